/*
 * Records a partner's deposit: a single amount either put in (Masuk) or taken out (Keluar), in a
 * currency with its rate, together with a remark and the penyimpan it went through. _OnClearForm
 * proposes a document number, and _OnLoad always clears first and then, for a stored document,
 * fills the widgets from LoadDepositMitra. input() writes the amount into either masuk or keluar
 * according to the radio buttons. _OnSave passes that input to SaveDepositMitra and keeps the
 * saved id, and _OnPrint prints the receipt for that id when Cetak Nota is ticked and then forgets
 * it. A partner preset by the caller is restored on every clear.
 */
#include "partners/FormTransDepositMitra.h"

#include "access/FormDocumentHead.h"
#include "access/KaryawanPicker.h"
#include "access/MenuIndex.h"
#include "forms/CurrencyRatePanel.h"
#include "forms/DocumentDateWidget.h"
#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "partners/FormDataAgen.h"
#include "reports/PrintDocument.h"
#include "masters/PenyimpanPicker.h"
#include "units/DocumentNumbers.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmTransDepositMitra::TfrmTransDepositMitra(QWidget *parent)
    : TfrmTransaksi(parent)
{
    SetTitle(QStringLiteral("Deposit / Tabungan Mitra"), ActionIcon(QStringLiteral("_MitraDeposit")));
    SetAuditTable(QStringLiteral("agendeposit"));
    resize(720, 520);
    auto *outer = new QVBoxLayout(pnlTrans);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *group = new QGroupBox(QStringLiteral("Data Deposit"), pnlTrans);
    outer->addWidget(group);
    outer->addStretch();
    auto *form = new QFormLayout(group);

    // TDocumentHead supplies the number, date and employee widgets, and the form keeps its own
    // pointers to them.
    head = new TDocumentHead(group, {.nomorLength = 20, .clockSetsDate = true});
    edtNomor = head->edtNomor;
    tanggal = head->tanggal;
    karyawan = head->karyawan;
    agen = MakeSearchField(group, QStringLiteral("edtAgen"), QStringLiteral("btnCariAgen"));
    // The edit only shows the partner's name; the id is held in m_idAgen through setAgen.
    SetFieldWidget(agen.button, QStringLiteral("idagen"));
    edtNominal = new MoneyEdit(group);
    edtNominal->setObjectName(QStringLiteral("edtNominal"));
    edtNominal->setDecimals(2);
    SetFieldWidget(edtNominal, QStringLiteral("masuk"));
    mataUang = new TCurrencyRatePanel(group, QStringLiteral("edtKursBayar"));
    mmoKeterangan = new QPlainTextEdit(group);
    mmoKeterangan->setObjectName(QStringLiteral("mmoKeterangan"));
    mmoKeterangan->setFixedHeight(60);
    mmoKeterangan->setTabChangesFocus(true);
    SetFieldWidget(mmoKeterangan, QStringLiteral("keterangan"));
    penyimpan = new TPenyimpanPicker(group);
    auto *arah = new QWidget(group);
    auto *arahLayout = new QHBoxLayout(arah);
    arahLayout->setContentsMargins(0, 0, 0, 0);
    rbMasuk = new QRadioButton(QStringLiteral("Masuk"), arah);
    rbMasuk->setObjectName(QStringLiteral("rbMasuk"));
    rbKeluar = new QRadioButton(QStringLiteral("Keluar"), arah);
    rbKeluar->setObjectName(QStringLiteral("rbKeluar"));
    // The group, owned by the form, makes Masuk and Keluar exclusive.
    auto *rgnominal = new QButtonGroup(this);
    rgnominal->addButton(rbMasuk);
    rgnominal->addButton(rbKeluar);
    arahLayout->addWidget(rbMasuk);
    arahLayout->addWidget(rbKeluar);
    arahLayout->addStretch();

    head->addRows(form);
    form->addRow(QStringLiteral("Agen"), agen.row);
    form->addRow(QStringLiteral("Nominal"), edtNominal);
    form->addRow(QStringLiteral("Kode Uang"), mataUang);
    form->addRow(QStringLiteral("Keterangan"), mmoKeterangan);
    form->addRow(QStringLiteral("Dibayar via"), penyimpan->row);
    form->addRow(QString(), arah);
    chkNota = new QCheckBox(QStringLiteral("Cetak Nota"), group);
    chkNota->setObjectName(QStringLiteral("chkNota"));
    chkNota->setChecked(true);
    form->addRow(QString(), chkNota);

    bindPick<TDataAgen>(
        agen,
        [this](const QString &text, TDataAgen &picked) {
            // In view-only mode an unassigned partner is returned, so the pick does nothing.
            picked = viewOnly() ? TDataAgen() : CariAgen(QStringLiteral(" "), text);
            return picked.assigned();
        },
        [this](const TDataAgen &picked) { setAgen(picked.idagen, picked.nama); });
    // A quote typed into the remark is dropped.
    connect(mmoKeterangan, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = mmoKeterangan->toPlainText();
        // setPlainText fires textChanged again, but that second pass finds no quote and stops.
        if (text.contains(QLatin1Char('\'')))
            mmoKeterangan->setPlainText(QString(text).remove(QLatin1Char('\'')));
    });
    RunGuarded(this, [this] {
        if (!KxDB || !KxDB->FDBCon->isOpen())
            return;
        // The currencies are loaded only while a database connection is open.
        mataUang->setCurrencies(LoadMataUang(*KxDB->FDBCon));
        // The preset currency's rate is there from the start.
        setKodeUang(QStringLiteral("IDR"));
        penyimpan->reload();
    });
}

void TfrmTransDepositMitra::setAgen(const QVariant &id, const QString &nama)
{
    m_idAgen = id;
    agen.edit->setText(nama);
}

void TfrmTransDepositMitra::setKodeUang(const QString &kodeUang)
{
    mataUang->setKodeUang(kodeUang);
}

void TfrmTransDepositMitra::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    // A fresh number is proposed on every clear and sent with input() as nomorUsulan, while
    // edtNomor stays editable.
    m_nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, dkDepositMitra);
    m_versi = -1;
    head->startNew(m_nomorUsulan);
    edtNomor->setReadOnly(false);
    // Restores the caller's preset partner; without a preset both the id and the name are empty.
    setAgen(m_presetAgen, m_presetNamaAgen);
    edtNominal->setValue(Decimal());
    mmoKeterangan->clear();
    setKodeUang(QStringLiteral("IDR"));
    rbMasuk->setChecked(true);
    setEntryStarted(false);
}

void TfrmTransDepositMitra::_OnLoad()
{
    // Clearing first gives a new document its defaults and starts a stored one from a clean state.
    _OnClearForm();
    if (isNewDocument())
        return;
    TDepositMitraData data;
    try {
        data = LoadDepositMitra(*KxDB->FDBCon, documentKey().toLongLong());
    } catch (const EValidation &) {
        setDocumentKey(QVariant());
        ShowMsg(QStringLiteral("Data tidak ditemukan"));
        return;
    }
    const TDepositMitraInput &in = data.input;
    // A stored document keeps its own number, so no proposal is sent.
    m_nomorUsulan.clear();
    m_versi = in.versi;
    edtNomor->setText(in.nomor);
    tanggal->setDateTime(in.tanggal);
    karyawan->set(in.idKaryawan, data.namaKaryawan);
    setAgen(in.idAgen, data.namaAgen);
    // Example: masuk 500000 with keluar 0 shows 500000 as Masuk, and masuk 0 with keluar 200000
    // shows 200000 as Keluar. Equal values pick Keluar.
    const bool masuk = in.masuk > in.keluar;
    edtNominal->setValue(masuk ? in.masuk : in.keluar);
    (masuk ? rbMasuk : rbKeluar)->setChecked(true);
    setKodeUang(in.kodeUang);
    mmoKeterangan->setPlainText(in.keterangan);
    penyimpan->setId(in.idPenyimpan);
}

TDepositMitraInput TfrmTransDepositMitra::input() const
{
    TDepositMitraInput in;
    in.id = documentKey();
    in.nomor = edtNomor->text();
    in.nomorUsulan = m_nomorUsulan;
    in.tanggal = tanggal->dateTime();
    in.idKaryawan = karyawan->id();
    in.idAgen = m_idAgen;
    in.kodeUang = mataUang->kodeUang();
    in.kurs = mataUang->kurs();
    (rbKeluar->isChecked() ? in.keluar : in.masuk) = edtNominal->value();
    in.keterangan = mmoKeterangan->toPlainText();
    in.idPenyimpan = penyimpan->id();
    in.versi = m_versi;
    return in;
}

void TfrmTransDepositMitra::_OnSave(TKxConnection &connection)
{
    const TSavedDepositMitra saved = SaveDepositMitra(connection, input());
    // _OnPrint uses this id for the receipt.
    m_savedId = saved.id;
    // The number returned by the save replaces the one shown.
    edtNomor->setText(saved.nomor);
    ShowInfo(QStringLiteral("Deposit mitra berhasil disimpan"));
}

void TfrmTransDepositMitra::_OnPrint()
{
    // The partner takes the receipt of what he put in or took out.
    if (chkNota->isChecked() && m_savedId > 0)
        PrintDocument(dkDepositMitra, m_savedId, 0);
    // Resetting the id means a print without a new save prints nothing.
    m_savedId = 0;
}

int ShowTransDepositMitra(const QVariant &key, const std::function<void()> &afterSaved, const QVariant &idAgen,
                          const QString &namaAgen)
{
    auto *form = new TfrmTransDepositMitra();
    // The form closes after saving only when the caller passed a callback.
    form->setCloseAfterSave(bool(afterSaved));
    // A null partner id leaves the partner empty after each clear.
    if (!idAgen.isNull()) {
        // The partner of the calling form, once the form is cleared.
        form->presetAgen(idAgen, namaAgen);
    }
    return ShowTransaksiForm(form, miDepositMitra, key, afterSaved);
}
