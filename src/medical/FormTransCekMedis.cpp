/*
 * Builds and runs the entry form of one medical check. The constructor lays out a data group and a
 * cost group and ties each input to its column name, and the transaction base then calls
 * _OnClearForm, _OnLoad, _OnSave and _OnPrint in its own order. A new check gets a proposed number
 * and the preset registration. A stored one is read through LoadCekMedis, and the form turns
 * view-only when that check is posted. The save gathers every input, together with the version
 * read at load, and hands them to SaveCekMedis; m_savedId carries the saved key from the save to
 * the print, which clears it.
 */
#include "medical/FormTransCekMedis.h"

#include "access/FormDocumentHead.h"
#include "access/KaryawanPicker.h"
#include "access/MenuIndex.h"
#include "forms/DocumentDateWidget.h"
#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "medical/CekMedisService.h"
#include "registration/CariPendaftaran.h"
#include "reports/PrintDocument.h"
#include "masters/PenyimpanPicker.h"
#include "units/DocumentNumbers.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfrmTransCekMedis::TfrmTransCekMedis(QWidget *parent)
    : TfrmTransaksi(parent)
{
    setObjectName(QStringLiteral("frmTransCekMedis"));
    SetTitle(QStringLiteral("Cek Medis"), ActionIcon(QStringLiteral("_CekMedis")));
    resize(680, 640);
    // Both groups sit on the base's transaction panel, and the trailing stretch keeps them at the
    // top when the window is taller than they are.
    auto *outer = new QVBoxLayout(pnlTrans);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *data = new QGroupBox(QStringLiteral("Data Cek Medis"), pnlTrans);
    auto *money = new QGroupBox(QStringLiteral("Biaya"), pnlTrans);
    outer->addWidget(data);
    outer->addWidget(money);
    outer->addStretch();
    auto *form = new QFormLayout(data);
    auto *moneyForm = new QFormLayout(money);

    // The head builds the number, date and employee inputs; they are copied into members so that
    // load and save reach them directly.
    head = new TDocumentHead(data, {.nomorLength = 15, .clockSetsDate = true, .karyawanOnButton = true});
    edtNomor = head->edtNomor;
    tanggal = head->tanggal;
    karyawan = head->karyawan;
    // The registration is chosen only through this search field; its edit shows the number, while
    // the id itself is kept in m_idPendaftaran.
    pendaftaran = MakeSearchField(data, QStringLiteral("edtPendaftaran"), QStringLiteral("btnCariPendaftaran"));
    SetFieldWidget(pendaftaran.button, QStringLiteral("idpendaftaran"));
    edtPeserta = MakeReadOnlyEdit(data, QStringLiteral("edtPeserta"));
    edtPaket = MakeReadOnlyEdit(data, QStringLiteral("edtPaket"));
    edtTempat = new QLineEdit(data);
    edtTempat->setObjectName(QStringLiteral("edtTempat"));
    edtTempat->setMaxLength(100);
    edtTempat->setPlaceholderText(QStringLiteral("Klinik / rumah sakit / puskesmas"));
    SetFieldWidget(edtTempat, QStringLiteral("tempat"));
    cmbVaksin = new QComboBox(data);
    cmbVaksin->setObjectName(QStringLiteral("cmbVaksin"));
    // The combo is editable, so the listed vaccinations are only suggestions and any text up to
    // 100 characters can be typed; the empty first item means no vaccination.
    cmbVaksin->setEditable(true);
    cmbVaksin->addItems({QString(), QStringLiteral("Meningitis"), QStringLiteral("Meningitis, Influenza"),
                         QStringLiteral("Meningitis, Influenza, Polio")});
    cmbVaksin->lineEdit()->setMaxLength(100);
    SetFieldWidget(cmbVaksin, QStringLiteral("vaksin"));
    cmbHasil = new QComboBox(data);
    cmbHasil->setObjectName(QStringLiteral("cmbHasil"));
    // The result is not editable: its items come from HasilCekMedis, and _OnLoad maps a stored
    // text back to an index in the same list.
    cmbHasil->addItems(HasilCekMedis());
    SetFieldWidget(cmbHasil, QStringLiteral("hasil"));
    mmoKeterangan = new QPlainTextEdit(data);
    mmoKeterangan->setObjectName(QStringLiteral("mmoKeterangan"));
    mmoKeterangan->setFixedHeight(56);
    mmoKeterangan->setTabChangesFocus(true);
    SetFieldWidget(mmoKeterangan, QStringLiteral("keterangan"));
    head->addRows(form);
    form->addRow(QStringLiteral("No Pendaftaran"), pendaftaran.row);
    form->addRow(QStringLiteral("Peserta"), edtPeserta);
    form->addRow(QStringLiteral("Paket"), edtPaket);
    form->addRow(QStringLiteral("Tempat Cek"), edtTempat);
    form->addRow(QStringLiteral("Vaksinasi"), cmbVaksin);
    form->addRow(QStringLiteral("Hasil"), cmbHasil);
    form->addRow(QStringLiteral("Keterangan"), mmoKeterangan);

    edtBiaya = new MoneyEdit(money);
    edtBiaya->setObjectName(QStringLiteral("edtBiaya"));
    SetFieldWidget(edtBiaya, QStringLiteral("biaya"));
    edtBayar = new MoneyEdit(money);
    edtBayar->setObjectName(QStringLiteral("edtBayar"));
    SetFieldWidget(edtBayar, QStringLiteral("bayar"));
    edtSisa = new MoneyEdit(money);
    edtSisa->setObjectName(QStringLiteral("edtSisa"));
    // Sisa is only computed by updateSisa. Click-only focus keeps it out of the tab order between
    // the amounts.
    edtSisa->setReadOnly(true);
    edtSisa->setFocusPolicy(Qt::ClickFocus);
    penyimpan = new TPenyimpanPicker(money);
    SetFieldWidget(penyimpan->cmbPenyimpan, QStringLiteral("idpenyimpan"));
    // Read only by _OnPrint after a save. _OnClearForm checks it for every new document.
    chkCetak = new QCheckBox(QStringLiteral("Cetak Nota"), money);
    chkCetak->setObjectName(QStringLiteral("chkCetak"));
    moneyForm->addRow(QStringLiteral("Biaya"), edtBiaya);
    moneyForm->addRow(QStringLiteral("Bayar"), edtBayar);
    moneyForm->addRow(QStringLiteral("Sisa"), edtSisa);
    moneyForm->addRow(QStringLiteral("Dibayar ke"), penyimpan->row);
    moneyForm->addRow(QString(), chkCetak);

    // The connections need the widgets above to exist, so they are made last.
    connectInput();
}

void TfrmTransCekMedis::connectInput()
{
    // The first callback decides whether a search may run. It refuses in view-only mode and on a
    // stored check, and the extra condition offers only registrations that are not cancelled.
    bindPick<TCariPendaftaran>(
        pendaftaran,
        [this](const QString &text, TCariPendaftaran &picked) {
            // A stored check keeps its registration.
            return !viewOnly() && isNewDocument() && CariPendaftaran(QStringLiteral(" and p.batal=0 "), text, picked);
        },
        [this](const TCariPendaftaran &picked) { setPendaftaran(picked.id); });
    // Either amount changing recomputes the balance, so Sisa never lags behind an edit of Biaya or
    // Bayar.
    connect(edtBiaya, &MoneyEdit::valueChanged, this, [this] { updateSisa(); });
    connect(edtBayar, &MoneyEdit::valueChanged, this, [this] { updateSisa(); });
}

void TfrmTransCekMedis::updateSisa()
{
    // The balance is floored at 0. Biaya 500000 with Bayar 200000 gives 300000, while Bayar 650000
    // gives 0 rather than -150000.
    const Decimal sisa = edtBiaya->value() - edtBayar->value();
    edtSisa->setValue(sisa > Decimal(0) ? sisa : Decimal(0));
}

void TfrmTransCekMedis::setPendaftaran(const QVariant &id)
{
    // The id is kept before any lookup, so the save sends it even when the registration can't be
    // shown. Clearing first means a null id or a missing row leaves the three edits blank instead
    // of showing the previous registration.
    m_idPendaftaran = id;
    pendaftaran.edit->clear();
    edtPeserta->clear();
    edtPaket->clear();
    if (id.isNull() || !KxDB || !KxDB->FDBCon->isOpen())
        return;
    // Fills in only the number, participant and package names; a registration that isn't found
    // leaves them empty.
    const TCekMedisPendaftaran p = LoadCekMedisPendaftaran(*KxDB->FDBCon, id.toLongLong());
    if (!p.found)
        return;
    pendaftaran.edit->setText(p.nomor);
    edtPeserta->setText(p.namaPeserta);
    edtPaket->setText(p.namaPaket);
}

void TfrmTransCekMedis::_OnClearForm()
{
    // The base clears first, then this form resets its own inputs.
    TfrmTransaksi::_OnClearForm();
    // A number is proposed on every clear. It goes to the save as nomorUsulan, and _OnLoad drops
    // it for a stored check.
    m_nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, dkCekMedis);
    // -1 marks a check with no stored version; _OnLoad replaces it with the stored one.
    m_versi = -1;
    head->startNew(m_nomorUsulan);
    // The registration handed over from the list, if any; a null preset leaves the field empty.
    setPendaftaran(m_presetPendaftaran);
    edtTempat->clear();
    cmbVaksin->setCurrentText(QString());
    cmbHasil->setCurrentIndex(0);
    edtBiaya->setValue(Decimal());
    edtBayar->setValue(Decimal());
    mmoKeterangan->clear();
    // The holders are reloaded before the selection is cleared, so the picker offers the current
    // list with nothing chosen.
    penyimpan->reload();
    penyimpan->setId(QVariant());
    chkCetak->setChecked(true);
    setEntryStarted(false);
}

void TfrmTransCekMedis::_OnLoad()
{
    // Starting from a cleared form gives defaults to anything the stored check doesn't set; the
    // number proposed there is discarded below.
    _OnClearForm();
    if (isNewDocument())
        return;
    TCekMedisView view;
    // When the key no longer exists, LoadCekMedis throws EValidation. The key is dropped and the
    // message shown, leaving the cleared form.
    try {
        view = LoadCekMedis(*KxDB->FDBCon, documentKey().toLongLong());
    } catch (const EValidation &) {
        setDocumentKey(QVariant());
        ShowMsg(QStringLiteral("Data tidak ditemukan"));
        return;
    }
    const TCekMedisInput &in = view.input;
    // With no proposal, the save takes the number shown as the stored one.
    m_nomorUsulan.clear();
    m_versi = in.versi;
    edtNomor->setText(in.nomor);
    tanggal->setDateTime(in.tanggal);
    karyawan->set(in.idKaryawan, view.namaKaryawan);
    setPendaftaran(in.idPendaftaran);
    edtTempat->setText(in.tempat);
    cmbVaksin->setCurrentText(in.vaksin);
    // indexOf gives -1 for a stored result that is no longer in HasilCekMedis; the max turns that
    // into the first item. For example, "X" maps to -1, then to 0.
    cmbHasil->setCurrentIndex(std::max<qsizetype>(HasilCekMedis().indexOf(in.hasil), 0));
    edtBiaya->setValue(in.biaya);
    edtBayar->setValue(in.bayar);
    mmoKeterangan->setPlainText(in.keterangan);
    penyimpan->setId(in.idPenyimpan);
    // A posted check can be viewed but not changed.
    if (view.posted)
        SetViewOnly(true);
}

void TfrmTransCekMedis::_OnSave(TKxConnection &connection)
{
    TCekMedisInput in;
    // A null key tells SaveCekMedis to insert; otherwise it updates that check, passing the
    // version read at load.
    in.id = documentKey();
    in.nomor = edtNomor->text();
    in.nomorUsulan = m_nomorUsulan;
    in.tanggal = tanggal->dateTime();
    in.idKaryawan = karyawan->id();
    in.idPendaftaran = m_idPendaftaran;
    in.tempat = edtTempat->text();
    // For the editable combo this is the typed text, not just a listed item.
    in.vaksin = cmbVaksin->currentText();
    in.hasil = cmbHasil->currentText();
    in.biaya = edtBiaya->value();
    in.bayar = edtBayar->value();
    in.keterangan = mmoKeterangan->toPlainText();
    in.idPenyimpan = penyimpan->id();
    in.versi = m_versi;
    const TSavedCekMedis saved = SaveCekMedis(connection, in);
    // Kept for _OnPrint, which runs after the save.
    m_savedId = saved.id;
    // Shows the number actually stored, which can differ from the one proposed.
    edtNomor->setText(saved.nomor);
    // The reply also reports the registration's medical status after this check.
    ShowInfo(QStringLiteral("Cek medis berhasil disimpan\nStatus cek medis pendaftaran: %1")
                 .arg(saved.statusPendaftaran ? QStringLiteral("Sudah") : QStringLiteral("Belum")));
}

void TfrmTransCekMedis::_OnPrint()
{
    // Prints only when Cetak Nota is ticked and a save produced a key. The reset means a later
    // print call without a new save prints nothing.
    if (chkCetak->isChecked() && m_savedId > 0)
        PrintDocument(dkCekMedis, m_savedId, 0);
    m_savedId = 0;
}

int ShowTransCekMedis(const QVariant &idCekMedis, const std::function<void()> &afterSaved, const QVariant &idPendaftaran)
{
    // A new form is made on each call. With a callback it closes after saving, so the caller can
    // refresh.
    auto *form = new TfrmTransCekMedis();
    form->setCloseAfterSave(bool(afterSaved));
    // Set before ShowTransaksiForm, because clearing the form for a new check reads
    // m_presetPendaftaran.
    form->presetPendaftaran(idPendaftaran);
    return ShowTransaksiForm(form, miCekMedis, idCekMedis, afterSaved);
}
