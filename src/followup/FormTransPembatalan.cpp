/*
 * Enters, edits or shows the cancellation of one registration. A registration, picked or given by
 * the opener, is read with LoadPembatalanData. showData spreads it over the registration fields,
 * the payment history, the per-currency balances and the heir list. The fee typed by the user is
 * combined with the balance lines through CancellationFigures, and showFigures writes the totals,
 * shortfall and refund into read-only boxes. m_data.stored decides whether a save changes an
 * existing cancellation, and fillInput packs the fields and shown figures for SavePembatalan.
 * ShowTransPembatalan, ShowPembatalanPendaftaran and ViewPembatalan open the form by cancellation
 * key, as a new cancellation of a registration, or read-only.
 */
#include "followup/FormTransPembatalan.h"

#include "access/FormDocumentHead.h"
#include "access/KaryawanPicker.h"
#include "access/MenuIndex.h"
#include "forms/DocumentDateWidget.h"
#include "forms/FormRoutines.h"
#include "forms/LineGrid.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "registration/CariPendaftaran.h"
#include "reports/PrintDocument.h"
#include "masters/PenyimpanPicker.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

MoneyEdit *moneyBox(QWidget *parent, const QString &name, bool readOnly)
{
    auto *edit = new MoneyEdit(parent);
    edit->setObjectName(name);
    edit->setDecimals(2);
    edit->setAlignment(Qt::AlignRight);
    edit->setReadOnly(readOnly);
    // Read-only boxes also take no focus, so Tab skips the computed figures.
    if (readOnly)
        edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// The registrations a cancellation may still be made of.
const QString OpenRegistrations = QStringLiteral(" and p.batal=0 and p.statusberangkat=0");

} // namespace

TfrmTransPembatalan::TfrmTransPembatalan(QWidget *parent)
    : TfrmTransaksi(parent)
{
    SetTitle(QStringLiteral("Form Pembatalan"), ActionIcon(QStringLiteral("_Pembatalan")));
    SetAuditTable(QStringLiteral("pembatalan"));
    resize(1000, 700);
    auto *columns = new QHBoxLayout(pnlTrans);
    columns->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    m_left = left;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // Head.
    auto *headRows = new QFormLayout;
    head = new TDocumentHead(pnlTrans, {.nomorLength = 25});
    edtNomor = head->edtNomor;
    tanggal = head->tanggal;
    karyawan = head->karyawan;
    head->addRows(headRows, QStringLiteral("Nomor Pembatalan"), QStringLiteral("Tanggal / Waktu"));
    left->addLayout(headRows);

    buildRegistration(left);
    buildBalances(left);
    buildCancellation(right);
    buildFee(right);

    // The box is left unchecked, so a print after saving has to be asked for.
    chkCetakNota = new QCheckBox(QStringLiteral("Cetak Nota"), pnlButton);
    chkCetakNota->setObjectName(QStringLiteral("chkCetakNota"));
    if (auto *buttons = qobject_cast<QBoxLayout *>(pnlButton->layout()))
        buttons->insertWidget(0, chkCetakNota);

    bindPickAction(pendaftaran, [this](const QString &text) { pickRegistration(text); });
    // A change of who cancels re-applies the heir rule. This handler also fires while _OnClearForm
    // and _OnLoad set the index, and both of them end with setEntryStarted(false).
    connect(cmbDibatalkan, &QComboBox::currentIndexChanged, this, [this] {
        enableHeir();
        setEntryStarted(true);
    });
    // Every fee change recomputes all derived figures at once.
    connect(edtBiayaPembatalan, &MoneyEdit::valueChanged, this, [this] {
        showFigures();
        setEntryStarted(true);
    });
    connect(mmoAlasan, &QPlainTextEdit::textChanged, this, [this] { setEntryStarted(true); });
}

void TfrmTransPembatalan::buildRegistration(QVBoxLayout *left)
{
    // The registration.
    grpPendaftaran = new QGroupBox(QStringLiteral("Pendaftaran "), pnlTrans);
    auto *reg = new QFormLayout(grpPendaftaran);
    pendaftaran = MakeSearchField(grpPendaftaran, QStringLiteral("edtNomorPendaftaran"), QStringLiteral("btnPendaftaran"));
    SetFieldWidget(pendaftaran.edit, QStringLiteral("idpendaftaran"));
    edtTglDaftar = MakeDisplayEdit(grpPendaftaran, QStringLiteral("edtTglDaftar"));
    edtNamaPeserta = MakeDisplayEdit(grpPendaftaran, QStringLiteral("edtNamaPeserta"));
    edtAlamatPeserta = MakeDisplayEdit(grpPendaftaran, QStringLiteral("edtAlamatPeserta"));
    edtNamaPaket = MakeDisplayEdit(grpPendaftaran, QStringLiteral("edtNamaPaket"));
    reg->addRow(QStringLiteral("Nomor Pendaftaran"), pendaftaran.row);
    reg->addRow(QStringLiteral("Tanggal"), edtTglDaftar);
    reg->addRow(QStringLiteral("Nama Peserta"), edtNamaPeserta);
    reg->addRow(QStringLiteral("Alamat Peserta"), edtAlamatPeserta);
    reg->addRow(QStringLiteral("Nama Paket"), edtNamaPaket);
    m_riwayat = new TLineModel<TPembatalanData::Riwayat>(
        {
            {QStringLiteral("Tanggal"), [](const TPembatalanData::Riwayat &r) { return QVariant(r.tanggal.date()); }, nullptr,
             TLineFormat::Date},
            {QStringLiteral("Uang"), [](const TPembatalanData::Riwayat &r) { return QVariant(r.kodeUang); }},
            {QStringLiteral("Nominal"), [](const TPembatalanData::Riwayat &r) { return QVariant::fromValue(r.nominal); },
             nullptr, TLineFormat::Money},
        },
        this);
    grdRiwayat = new TLineGrid(grpPendaftaran);
    grdRiwayat->setObjectName(QStringLiteral("grdRiwayat"));
    grdRiwayat->setLines(m_riwayat);
    grdRiwayat->setReadOnly(true);
    grdRiwayat->setColumnWidths({90, 60, 0});
    grdRiwayat->setMinimumHeight(72);   // a few payments stay readable on a small screen
    reg->addRow(new QLabel(QStringLiteral("Riwayat pembayaran"), grpPendaftaran));
    reg->addRow(grdRiwayat);
    left->addWidget(grpPendaftaran, 1);
}

void TfrmTransPembatalan::buildBalances(QVBoxLayout *left)
{
    // The currency lines.
    auto *grpBiaya = new QGroupBox(QStringLiteral("Biaya perjalanan && pembayaran [berdasar kurs saat ini]"), pnlTrans);
    auto *biayaLayout = new QVBoxLayout(grpBiaya);
    m_biaya = new TLineModel<TBalanceRow>(
        {
            {QStringLiteral("Uang"), [](const TBalanceRow &r) { return QVariant(r.kodeUang); }},
            {QStringLiteral("Kurs Skrg"), [](const TBalanceRow &r) { return QVariant::fromValue(r.kurs); }, nullptr,
             TLineFormat::Rate},
            {QStringLiteral("Total Biaya"), [](const TBalanceRow &r) { return QVariant::fromValue(r.biaya); }, nullptr,
             TLineFormat::Money},
            {QStringLiteral("Sudah Bayar"), [](const TBalanceRow &r) { return QVariant::fromValue(r.bayar); }, nullptr,
             TLineFormat::Money},
            {QStringLiteral("Titipan"), [](const TBalanceRow &r) { return QVariant::fromValue(r.titipan); }, nullptr,
             TLineFormat::Money},
        },
        this);
    grdBiaya = new TLineGrid(grpBiaya);
    grdBiaya->setObjectName(QStringLiteral("grdBiaya"));
    grdBiaya->setLines(m_biaya);
    grdBiaya->setReadOnly(true);
    grdBiaya->setColumnWidths({50, 80, 0, 110, 100});
    grdBiaya->setMaximumHeight(120);
    biayaLayout->addWidget(grdBiaya);
    left->addWidget(grpBiaya);
}

void TfrmTransPembatalan::buildCancellation(QVBoxLayout *right)
{
    // Who cancels and why.
    m_groups = new QVBoxLayout;
    right->addLayout(m_groups);
    auto *grpPembatalan = new QGroupBox(QStringLiteral("Pembatalan "), pnlTrans);
    auto *batal = new QFormLayout(grpPembatalan);
    mmoAlasan = new QPlainTextEdit(grpPembatalan);
    mmoAlasan->setObjectName(QStringLiteral("mmoAlasan"));
    // Tab moves to the next field instead of typing a tab into the reason.
    mmoAlasan->setTabChangesFocus(true);
    mmoAlasan->setFixedHeight(56);
    SetFieldWidget(mmoAlasan, QStringLiteral("alasan"));
    cmbDibatalkan = new QComboBox(grpPembatalan);
    cmbDibatalkan->setObjectName(QStringLiteral("cmbDibatalkan"));
    cmbDibatalkan->addItems(DibatalkanList());
    SetFieldWidget(cmbDibatalkan, QStringLiteral("dibatalkan"));
    cmbWaris = new QComboBox(grpPembatalan);
    cmbWaris->setObjectName(QStringLiteral("cmbWaris"));
    SetFieldWidget(cmbWaris, QStringLiteral("idxpendaftarwaris"));
    batal->addRow(QStringLiteral("Keterangan/Alasan Pembatalan"), mmoAlasan);
    batal->addRow(QStringLiteral("Dibatalkan oleh "), cmbDibatalkan);
    batal->addRow(QStringLiteral("Ahli waris"), cmbWaris);
    right->addWidget(grpPembatalan);
}

void TfrmTransPembatalan::buildFee(QVBoxLayout *right)
{
    // The fee and what follows from it.
    auto *grpFee = new QGroupBox(QStringLiteral("Biaya Pembatalan "), pnlTrans);
    auto *fee = new QFormLayout(grpFee);
    penyimpan = new TPenyimpanPicker(grpFee);
    // The fee is the only editable amount in the group; showFigures fills Bayar, Kekurangan and
    // Pengembalian.
    edtBiayaPembatalan = moneyBox(grpFee, QStringLiteral("edtBiayaPembatalan"), false);
    SetFieldWidget(edtBiayaPembatalan, QStringLiteral("biayapembatalan"));
    edtBayar = moneyBox(grpFee, QStringLiteral("edtBayar"), true);
    edtKekurangan = moneyBox(grpFee, QStringLiteral("edtKekurangan"), true);
    edtPengembalian = moneyBox(grpFee, QStringLiteral("edtPengembalian"), true);
    // m_lblAcuan1 and m_lblAcuan2 show the reference currency the figures are converted to. It is
    // set on clear and from the loaded data.
    m_lblAcuan1 = new QLabel(grpFee);
    fee->addRow(QStringLiteral("Masuk Ke / Ambil dari Penyimpan"), penyimpan->row);
    fee->addRow(QStringLiteral("Biaya Pembatalan"), edtBiayaPembatalan);
    fee->addRow(QStringLiteral("Bayar"), edtBayar);
    fee->addRow(QStringLiteral("Kekurangan"), edtKekurangan);
    fee->addRow(QStringLiteral("Pengembalian"), edtPengembalian);
    fee->addRow(QStringLiteral("Dikonversi ke "), m_lblAcuan1);
    right->addWidget(grpFee);

    auto *grpTotal = new QGroupBox(QStringLiteral("Total berdasar kurs sekarang "), pnlTrans);
    auto *total = new QFormLayout(grpTotal);
    edtTotalBiaya = moneyBox(grpTotal, QStringLiteral("edtTotalBiaya"), true);
    edtTotalBayar = moneyBox(grpTotal, QStringLiteral("edtTotalBayar"), true);
    edtTotalTitipan = moneyBox(grpTotal, QStringLiteral("edtTotalTitipan"), true);
    m_lblAcuan2 = new QLabel(grpTotal);
    total->addRow(QStringLiteral("Total Biaya"), edtTotalBiaya);
    total->addRow(QStringLiteral("Total Bayar"), edtTotalBayar);
    total->addRow(QStringLiteral("Total Titipan"), edtTotalTitipan);
    total->addRow(QStringLiteral("Dikonversi ke "), m_lblAcuan2);
    right->addWidget(grpTotal);
    right->addStretch();

}

TPembatalanFigures TfrmTransPembatalan::figuresOf(const std::vector<TBalanceRow> &lines, const Decimal &fee) const
{
    // All the arithmetic lives in CancellationFigures; the form only passes the balance lines and
    // the fee.
    return CancellationFigures(lines, fee);
}

TPembatalanFigures TfrmTransPembatalan::figures() const
{
    // The figures always follow the lines now in the grid and the fee as currently typed.
    return figuresOf(m_biaya->lines(), edtBiayaPembatalan->value());
}

void TfrmTransPembatalan::showFigures()
{
    const TPembatalanFigures f = figures();
    edtTotalBiaya->setValue(f.totalBiaya);
    edtTotalBayar->setValue(f.totalBayar);
    edtTotalTitipan->setValue(f.totalTitipan);
    edtKekurangan->setValue(f.kekurangan);
    // Bayar shows bayarPembatalan from the figures, not the total paid, which goes to Total Bayar.
    edtBayar->setValue(f.bayarPembatalan);
    edtPengembalian->setValue(f.pengembalian);
}

void TfrmTransPembatalan::enableHeir()
{
    // The heir list is usable only for the second entry of DibatalkanList, and never in view-only
    // mode.
    cmbWaris->setEnabled(!viewOnly() && cmbDibatalkan->currentIndex() == 1);
    // For any other entry the heir choice drops to -1, so fillInput sends a null heir and
    // validation asks for none.
    if (cmbDibatalkan->currentIndex() != 1)
        cmbWaris->setCurrentIndex(-1);
}

void TfrmTransPembatalan::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    // Resetting m_data also resets stored, which fillInput uses to choose between a new
    // cancellation and a change.
    m_data = TPembatalanData();
    m_nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, dkPembatalan);
    head->startNew(m_nomorUsulan);
    ClearEditKey(pendaftaran.edit);
    pendaftaran.button->setEnabled(true);
    cmbWaris->clear();
    cmbDibatalkan->setCurrentIndex(0);
    penyimpan->reload();
    penyimpan->setId(QVariant());
    edtBiayaPembatalan->setValue(Decimal());
    m_riwayat->setLines({});
    m_biaya->setLines({});
    // Without a registration, the labels take the reference currency straight from the database.
    const QString acuan = ReferenceCurrency(*KxDB->FDBCon);
    m_lblAcuan1->setText(acuan);
    m_lblAcuan2->setText(acuan);
    enableHeir();
    showFigures();
    edtNomor->setFocus();
    // This comes last, so the signals fired by resetting the fee and the combo boxes do not leave
    // the blank form marked as started.
    setEntryStarted(false);
}

void TfrmTransPembatalan::showData(const TPembatalanData &data)
{
    m_data = data;
    // The key field takes the id with the registration number as its text. Its button is disabled,
    // so the registration cannot be swapped.
    SetEditKey(pendaftaran.edit, data.input.idPendaftaran, data.nomorPendaftaran);
    pendaftaran.button->setEnabled(false);
    // The registration date is shown as day, month name and year through FormatDateTimeID.
    edtTglDaftar->setText(FormatDateTimeID(QStringLiteral("dd MMMM yyyy"), data.tanggalPendaftaran));
    edtNamaPeserta->setText(data.namaPeserta);
    edtAlamatPeserta->setText(data.alamatPeserta);
    edtNamaPaket->setText(data.namaPaket);
    std::vector<TPembatalanData::Riwayat> riwayat = data.riwayat;
    m_riwayat->setLines(riwayat);
    m_biaya->setLines(data.biaya);
    {
        // The heir list's signals are blocked while it is refilled with (index, name) pairs, and
        // it starts with nothing chosen.
        QSignalBlocker block(cmbWaris);
        cmbWaris->clear();
        for (const auto &[idx, nama] : data.waris)
            cmbWaris->addItem(nama, idx);
        cmbWaris->setCurrentIndex(-1);
    }
    const QString acuan = data.kodeUangAcuan;
    m_lblAcuan1->setText(acuan);
    m_lblAcuan2->setText(acuan);
    showFigures();
    registrationShown();
}

void TfrmTransPembatalan::loadRegistration(qint64 idPendaftaran)
{
    TPembatalanData data = LoadPembatalanData(*KxDB->FDBCon, idPendaftaran);
    // An existing cancellation of the registration blocks a new one with a validation error on
    // idpendaftaran; in view-only mode it is shown instead.
    if (data.stored && !viewOnly())
        throw EValidation(AlreadyCancelledMessage(), QStringLiteral("idpendaftaran"));
    showData(data);
    setEntryStarted(true);
}

void TfrmTransPembatalan::pickRegistration(const QString &text)
{
    if (!pendaftaran.button->isEnabled())
        return;
    TCariPendaftaran picked;
    // Only registrations with batal and statusberangkat at 0 are offered; a cancelled search
    // changes nothing.
    if (!CariPendaftaran(OpenRegistrations, text, picked))
        return;
    loadRegistration(picked.id.toLongLong());
    mmoAlasan->setFocus();
}

void TfrmTransPembatalan::_OnLoad()
{
    TfrmTransaksi::_OnLoad();
    // In every branch the key is a registration id.
    const qint64 id = documentKey().toLongLong();
    // With m_forRegistration the key marks a new cancellation, so the blank form is prepared first
    // and the registration is loaded into it.
    if (m_forRegistration) {
        // A new cancellation of the given registration.
        _OnClearForm();
        loadRegistration(id);
        return;
    }
    // Otherwise the same key is looked up as an existing cancellation of that registration.
    const TPembatalanData data = LoadPembatalanData(*KxDB->FDBCon, id);
    // If no stored cancellation exists, the key is dropped and a blank form is offered with a
    // message.
    if (!data.stored) {
        setDocumentKey(QVariant());
        _OnClearForm();
        ShowMsg(QStringLiteral("Data tidak ditemukan"));
        return;
    }
    penyimpan->reload();
    showData(data);
    const TPembatalanInput &in = data.input;
    edtNomor->setText(in.nomor);
    // A stored cancellation keeps its own number, so no proposed number is held for it.
    m_nomorUsulan.clear();
    tanggal->setDateTime(in.tanggal);
    karyawan->set(in.idKaryawan, data.namaKaryawan);
    mmoAlasan->setPlainText(in.alasan);
    cmbDibatalkan->setCurrentIndex(in.dibatalkan);
    // The stored heir index is looked up among the item data; a null index, or one not in the
    // list, leaves nothing chosen.
    cmbWaris->setCurrentIndex(in.idxPendaftarWaris.isNull() ? -1 : cmbWaris->findData(in.idxPendaftarWaris.toInt()));
    penyimpan->setId(in.idPenyimpan);
    edtBiayaPembatalan->setValue(in.biayaPembatalan);
    enableHeir();
    showFigures();
    // Filling the fields fired the change handlers; ending with false keeps an unchanged load from
    // counting as an entry.
    setEntryStarted(false);
}

void TfrmTransPembatalan::fillInput(TPembatalanInput &in) const
{
    in.idPendaftaran = GetEditKey(pendaftaran.edit);
    in.tanggal = tanggal->dateTime();
    in.nomor = edtNomor->text();
    // The proposed number goes along only for a new cancellation.
    in.nomorUsulan = m_data.stored ? QString() : m_nomorUsulan;
    in.idKaryawan = karyawan->id();
    in.idPenyimpan = penyimpan->id();
    in.biayaPembatalan = edtBiayaPembatalan->value();
    in.alasan = mmoAlasan->toPlainText();
    // When nothing is chosen in the combo, 0 is sent rather than -1.
    in.dibatalkan = cmbDibatalkan->currentIndex() < 0 ? 0 : cmbDibatalkan->currentIndex();
    in.idxPendaftarWaris = cmbWaris->currentIndex() < 0 ? QVariant() : cmbWaris->currentData();
    in.ubah = m_data.stored;
    const TPembatalanFigures f = figures();
    // The totals the user saw, the cost and sudahBayar(), travel in shown, computed by the same
    // figures() that fills the boxes.
    in.shown = TPembatalanShown{f.totalBiaya, f.sudahBayar()};
}

void TfrmTransPembatalan::_OnValidasiInput()
{
    CheckRequired(edtNomor, QStringLiteral("Nomor"), edtNomor->text().trimmed().isEmpty());
    CheckRequired(karyawan->field.edit, QStringLiteral("Karyawan"), karyawan->id().isNull());
    CheckRequired(pendaftaran.edit, QStringLiteral("Data pendaftaran"), GetEditKey(pendaftaran.edit).isNull());
    // The heir is required only when the second entry of Dibatalkan is chosen, the same case in
    // which enableHeir opens the list.
    if (cmbDibatalkan->currentIndex() == 1)
        CheckRequired(cmbWaris, QStringLiteral("Yang membatalkan"), cmbWaris->currentIndex() < 0);
    CheckRequired(penyimpan->cmbPenyimpan, QStringLiteral("Rekening penyimpan"), penyimpan->id().isNull());
    // A fee the box cannot accept as a number is reported, with focus on the box.
    if (!edtBiayaPembatalan->hasAcceptableValue()) {
        edtBiayaPembatalan->setFocus();
        ShowMsg(QStringLiteral("Biaya Pembatalan harus berupa angka"), true);
    }
    // Declining the final question aborts the save through EAbort.
    if (!Confirm(QStringLiteral("Anda yakin ingin melanjutkan proses pembatalan pendaftaran?")))
        throw EAbort();
}

void TfrmTransPembatalan::_OnSave(TKxConnection &connection)
{
    // A stored cancellation is re-saved at the moment of saving.
    if (m_data.stored)
        tanggal->setServerTime();
    TPembatalanInput in;
    fillInput(in);
    const TSavedPembatalan saved = SavePembatalan(connection, in);
    // The cancellation is printed by registration id, the same key _OnLoad uses to find it.
    m_savedId = saved.idPendaftaran;
    m_printAfterSave = chkCetakNota->isChecked();
    ShowInfo(QStringLiteral("Data berhasil disimpan"));
}

void TfrmTransPembatalan::_OnPrint()
{
    if (m_printAfterSave && m_savedId > 0)
        PrintDocument(dkPembatalan, QVariant(m_savedId), 0);
    // Cleared so one save prints at most once.
    m_printAfterSave = false;
}

int ShowTransPembatalan(const QVariant &key, const std::function<void()> &afterSaved)
{
    auto *form = new TfrmTransPembatalan();
    // The form closes after saving only when a callback is given.
    form->setCloseAfterSave(bool(afterSaved));
    return ShowTransaksiForm(form, miPembatalan, key, afterSaved);
}

int ShowPembatalanPendaftaran(const QVariant &idPendaftaran, const std::function<void()> &afterSaved)
{
    // A new cancellation, though the form is given a key: the insert right.
    if (!HasRight(miPembatalan, rmInsert))
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    auto form = std::make_unique<TfrmTransPembatalan>();
    // This makes _OnLoad treat the key as a registration for a new cancellation rather than as a
    // stored one.
    form->setForRegistration(true);
    // The form always closes after the save, with or without a callback.
    form->setCloseAfterSave(true);
    form->setDocumentKey(idPendaftaran);
    form->_OnAfterSaved = afterSaved;
    if (!RunGuarded(form.get(), [&form] { form->start(); }))
        return QDialog::Rejected;
    return ExecModal(form.get());
}

int ViewPembatalan(const QVariant &idPendaftaran)
{
    auto form = std::make_unique<TfrmTransPembatalan>();
    form->setDocumentKey(idPendaftaran);
    // View-only is set before start, so enableHeir keeps the heir list disabled while loading.
    form->SetViewOnly(true);
    if (!RunGuarded(form.get(), [&form] { form->start(); }))
        return QDialog::Rejected;
    // The whole entry panel is disabled after loading, so none of its fields can be edited.
    form->pnlTrans->setEnabled(false);
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // At the bottom right of the screen, out of the list's way.
    if (const QScreen *screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // On a 1920x1080 screen a 1000x700 form goes to (920, 320), 60 pixels clear of the bottom
        // edge.
        form->move(area.width() - form->width(), area.height() - form->height() - 60);
    }
    return ExecModal(form.get());
}
