/*
 * Records a down payment or installment against a registration or a booking, with the amount split
 * over the currencies it owes. The constructor builds the head, owner, payment and figures panels,
 * adds the exchange difference and a print switch to the button bar, and binds widgets to the
 * payment table's fields. _OnClearForm starts a new payment and _OnLoad shows a stored one;
 * choosing an owner (cariData, loadInduk) fills m_rows, and choosing a holder (penyimpanChanged)
 * sets the currency and rate and may propose an amount. proses feeds m_rows, the amount, the
 * currency and the mode to AllocatePayment and shows the result. _OnSave runs proses again and
 * saves input(); _OnPrint then prints the receipt. While m_loading is set, the drop-down and radio
 * handlers do nothing, so filling fields from code never triggers recalculation halfway through.
 */
#include "payments/FormTransAngsuran.h"

#include "access/CariKaryawan.h"
#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "forms/MoneyEdit.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataBank.h"
#include "masters/CurrencyRates.h"
#include "masters/FormDataPenyimpan.h"
#include "reports/PrintDocument.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "units/Validation.h"

#include <QCheckBox>
#include <QComboBox>

#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Holder kind 1 is a safe and 2 a bank account; any other value is shown as an employee.
QString holderKind(int jenis)
{
    return jenis == 1 ? QStringLiteral("Brankas") : jenis == 2 ? QStringLiteral("Bank") : QStringLiteral("Karyawan");
}

// The first five columns show the debt per currency; "Bayar" and "Titip" show how much of this
// payment goes to settling (bayarkan) and to deposit (titipkan) in each currency.
std::vector<TLineColumn<TAllocationRow>> allocationColumns()
{
    auto money = [](Decimal TAllocationRow::*member) {
        return [member](const TAllocationRow &r) { return QVariant::fromValue(r.*member); };
    };
    return {
        {QStringLiteral("Uang"), [](const TAllocationRow &r) { return QVariant(r.kodeUang); }},
        {QStringLiteral("Kurs Saat Ini"), money(&TAllocationRow::kurs), nullptr, TLineFormat::Rate},
        {QStringLiteral("Total Biaya"), money(&TAllocationRow::biaya), nullptr, TLineFormat::Money, QString(), nullptr,
         QStringLiteral(",0.##")},
        {QStringLiteral("Sudah Bayar"), money(&TAllocationRow::bayar), nullptr, TLineFormat::Money, QString(), nullptr,
         QStringLiteral(",0.##")},
        {QStringLiteral("Titipan"), money(&TAllocationRow::titipan), nullptr, TLineFormat::Money, QString(), nullptr,
         QStringLiteral(",0.##")},
        {QStringLiteral("Bayar"), money(&TAllocationRow::bayarkan), nullptr, TLineFormat::Money, QString(), nullptr,
         QStringLiteral(",0.##")},
        {QStringLiteral("Titip"), money(&TAllocationRow::titipkan), nullptr, TLineFormat::Money, QString(), nullptr,
         QStringLiteral(",0.##")},
    };
}

// A booking always uses the booking menu entry whatever mitra is; registrations pick the partner
// or the participant entry.
int formMenu(TLedgerKind kind, bool mitra)
{
    if (kind == lkBooking)
        return miBooking;
    return mitra ? miPembayaranMitra : miAngsuran;
}

} // namespace

TfrmTransAngsuran::TfrmTransAngsuran(TLedgerKind kind, bool mitra, QWidget *parent)
    : TfrmTransaksi(parent)
    , m_kind(kind)
    , m_mitra(mitra)
{
    setObjectName(QStringLiteral("frmTransAngsuran"));
    if (kind == lkBooking)
        SetTitle(QStringLiteral("Catat Pembayaran Uang Muka/Angsuran Mitra Per Paket"), ActionIcon(QStringLiteral("_MitraBayarPerPaket")));
    else
        SetTitle(QStringLiteral("Catat Pembayaran Uang Muka/Angsuran Per Peserta"),
                 ActionIcon(mitra ? QStringLiteral("_MitraBayarPerPeserta") : QStringLiteral("_PesertaBayar")));
    resize(1000, 650);
    // The ledger kind decides which payment table this form works on.
    SetAuditTable(Ledger(kind).paymentTable);
    m_biaya = new TLineModel<TAllocationRow>(allocationColumns(), this);
    // The cost lines are never typed in; proses replaces them with the allocation's rows.
    m_biaya->setLinesEditable(false);
    m_riwayat = new TLineModel<TRiwayatBayar>(
        {{QStringLiteral("Tanggal"), [](const TRiwayatBayar &r) { return QVariant(FormatDateTimeID(QStringLiteral("dd/MM/yyyy"), r.tanggal)); }},
         {QStringLiteral("Uang"), [](const TRiwayatBayar &r) { return QVariant(r.kodeUang); }},
         {QStringLiteral("Nominal"), [](const TRiwayatBayar &r) { return QVariant::fromValue(r.nominal); }, nullptr, TLineFormat::Money,
          QString(), nullptr, QStringLiteral(",0.##")}},
        this);

    auto *layout = new QGridLayout(pnlTrans);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildHead(), 0, 0, 1, 2);
    layout->addWidget(buildOwner(), 1, 0);
    layout->addWidget(buildPayment(), 1, 1);
    auto *biaya = new QGroupBox(QStringLiteral("Biaya perjalanan && Total pembayaran "), pnlTrans);
    auto *biayaLayout = new QVBoxLayout(biaya);
    grdBiaya = new TLineGrid(biaya);
    grdBiaya->setObjectName(QStringLiteral("grdBiaya"));
    grdBiaya->setLines(m_biaya);
    grdBiaya->setReadOnly(true);
    grdBiaya->setColumnWidths({50, 90, 0, 0, 0, 0, 0});
    biayaLayout->addWidget(grdBiaya);
    layout->addWidget(biaya, 2, 0);
    layout->addWidget(buildFigures(), 2, 1);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);

    // The exchange difference and printing live beside the buttons.
    auto *buttons = static_cast<QHBoxLayout *>(pnlButton->layout());
    auto *lblSelisih = new QLabel(QStringLiteral("Selisih pembayaran karena kurs"), pnlButton);
    edtSelisih = MakeFigureEdit(pnlButton, QStringLiteral("edtSelisih"));
    edtSelisih->setFixedWidth(140);
    chkCetak = new QCheckBox(QStringLiteral("Cetak"), pnlButton);
    chkCetak->setObjectName(QStringLiteral("chkCetak"));
    // Checked by default, so each save prints the receipt unless the user clears it (see
    // _OnPrint).
    chkCetak->setChecked(true);
    buttons->insertWidget(0, lblSelisih);
    buttons->insertWidget(1, edtSelisih);
    buttons->insertSpacing(2, 20);
    buttons->insertWidget(3, chkCetak);

    SetFieldWidget(edtNomor, QStringLiteral("nomor"));
    SetFieldWidget(karyawan.edit, QStringLiteral("idkaryawan"));
    // The owner column comes from the ledger, so the same edit maps to a registration's key or a
    // booking's key.
    SetFieldWidget(edtNomorDaftar, Ledger(kind).ownerKey);
    SetFieldWidget(cmbJenisBayar, QStringLiteral("jnsbayar"));
    SetFieldWidget(cmbPenyimpan, QStringLiteral("idpenyimpan"));
    SetFieldWidget(bank.edit, QStringLiteral("idbank"));
    SetFieldWidget(edtNoAc, QStringLiteral("noac"));
    SetFieldWidget(edtPembayaran, QStringLiteral("nominal"));
}

QWidget *TfrmTransAngsuran::buildHead()
{
    auto *head = new QWidget(pnlTrans);
    auto *layout = new QHBoxLayout(head);
    layout->setContentsMargins(0, 0, 0, 0);
    dtpTanggal = new QDateEdit(head);
    dtpTanggal->setObjectName(QStringLiteral("dtpTanggal"));
    dtpTanggal->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    dtpTanggal->setCalendarPopup(true);
    dtpJam = new QTimeEdit(head);
    dtpJam->setObjectName(QStringLiteral("dtpJam"));
    dtpJam->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    btnSekarang = new QToolButton(head);
    btnSekarang->setObjectName(QStringLiteral("btnSekarang"));
    btnSekarang->setIcon(Glyph(glToday));
    btnSekarang->setToolTip(QStringLiteral("Sekarang"));
    edtNomor = new QLineEdit(head);
    edtNomor->setObjectName(QStringLiteral("edtNomor"));
    edtNomor->setMaxLength(25);
    karyawan = MakeSearchField(head, QStringLiteral("edtKaryawan"), QStringLiteral("btnCariKaryawan"));
    layout->addWidget(new QLabel(QStringLiteral("Tanggal"), head));
    layout->addWidget(dtpTanggal);
    layout->addWidget(new QLabel(QStringLiteral("Waktu"), head));
    layout->addWidget(dtpJam);
    layout->addWidget(btnSekarang);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Nomor Pembayaran"), head));
    layout->addWidget(edtNomor);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Karyawan"), head));
    layout->addWidget(karyawan.row, 1);
    // Only the time is refreshed from the server clock; the chosen date stays.
    connect(btnSekarang, &QToolButton::clicked, this, [this] { dtpJam->setTime(KxDB->ServerTime().time()); });
    bindPick(karyawan, CariKaryawan, [this](const TDataKaryawan &k) { SetEditKey(karyawan.edit, k.id, k.nama); });
    return head;
}

// The registration or the booking: its number with the search, what it
// is, and its other payments. A registration shows its pilgrim and package
// (and its partner); a booking its partner and package.
QWidget *TfrmTransAngsuran::buildOwner()
{
    const bool booking = m_kind == lkBooking;
    grpInduk = new QGroupBox(booking ? QStringLiteral("Booking ") : QStringLiteral("Pendaftaran "), pnlTrans);
    grpInduk->setObjectName(QStringLiteral("grpInduk"));
    m_ownerForm = new QFormLayout(grpInduk);
    auto *nomorRow = new QWidget(grpInduk);
    auto *nomorLayout = new QHBoxLayout(nomorRow);
    nomorLayout->setContentsMargins(0, 0, 0, 0);
    edtNomorDaftar = new QLineEdit(nomorRow);
    edtNomorDaftar->setObjectName(QStringLiteral("edtNomorDaftar"));
    btnCariData = new QPushButton(Glyph(glSearch), QStringLiteral("Cari data"), nomorRow);
    btnCariData->setObjectName(QStringLiteral("btnCariData"));
    btnCariData->setAutoDefault(false);
    nomorLayout->addWidget(edtNomorDaftar, 1);
    nomorLayout->addWidget(btnCariData);
    edtTglDaftar = MakeDisplayEdit(grpInduk, QStringLiteral("edtTglDaftar"), Qt::ClickFocus);
    edtNamaPeserta = MakeDisplayEdit(grpInduk, QStringLiteral("edtNamaPeserta"), Qt::ClickFocus);
    edtAlamat = MakeDisplayEdit(grpInduk, QStringLiteral("edtAlamat"), Qt::ClickFocus);
    edtNamaPaket = MakeDisplayEdit(grpInduk, QStringLiteral("edtNamaPaket"), Qt::ClickFocus);
    edtNamaMitra = MakeDisplayEdit(grpInduk, QStringLiteral("edtNamaMitra"), Qt::ClickFocus);
    edtAlamatMitra = MakeDisplayEdit(grpInduk, QStringLiteral("edtAlamatMitra"), Qt::ClickFocus);
    lblNamaMitra = new QLabel(QStringLiteral("Nama Mitra"), grpInduk);
    grdRiwayat = new QTableView(grpInduk);
    grdRiwayat->setObjectName(QStringLiteral("grdRiwayat"));
    grdRiwayat->setModel(m_riwayat);
    grdRiwayat->verticalHeader()->hide();
    grdRiwayat->verticalHeader()->setDefaultSectionSize(20);
    grdRiwayat->horizontalHeader()->setStretchLastSection(true);
    grdRiwayat->setFocusPolicy(Qt::ClickFocus);
    if (booking) {
        m_ownerForm->addRow(QStringLiteral("Booking"), nomorRow);
        m_ownerForm->addRow(lblNamaMitra, edtNamaMitra);
        m_ownerForm->addRow(QStringLiteral("Alamat"), edtAlamatMitra);
        m_ownerForm->addRow(QStringLiteral("Nama Paket"), edtNamaPaket);
        m_ownerForm->addRow(QStringLiteral("Tgl Booking"), edtTglDaftar);
        edtNamaPeserta->hide();
        edtAlamat->hide();
    } else {
        m_ownerForm->addRow(QStringLiteral("Nomor Pendaftaran"), nomorRow);
        m_ownerForm->addRow(QStringLiteral("Tanggal"), edtTglDaftar);
        m_ownerForm->addRow(QStringLiteral("Nama Peserta"), edtNamaPeserta);
        m_ownerForm->addRow(QStringLiteral("Alamat Peserta"), edtAlamat);
        m_ownerForm->addRow(QStringLiteral("Nama Paket"), edtNamaPaket);
        m_ownerForm->addRow(lblNamaMitra, edtNamaMitra);
        edtAlamatMitra->hide();
    }
    m_ownerForm->addRow(QStringLiteral("Riwayat pembayaran"), grdRiwayat);
    connect(btnCariData, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { cariData(); }); });
    // Enter searches only while the button is enabled, which showData turns off once an owner is
    // chosen.
    connect(edtNomorDaftar, &QLineEdit::returnPressed, this, [this] {
        if (btnCariData->isEnabled())
            RunGuarded(this, [this] { cariData(); });
    });
    return grpInduk;
}

QWidget *TfrmTransAngsuran::buildPayment()
{
    auto *group = new QGroupBox(QStringLiteral("Pembayaran "), pnlTrans);
    auto *form = new QFormLayout(group);
    auto *amountRow = new QWidget(group);
    auto *amountLayout = new QHBoxLayout(amountRow);
    amountLayout->setContentsMargins(0, 0, 0, 0);
    edtPembayaran = new MoneyEdit(amountRow);
    edtPembayaran->setObjectName(QStringLiteral("edtPembayaran"));
    edtPembayaran->setDecimals(2);
    lblUang = new QLabel(amountRow);
    lblUang->setObjectName(QStringLiteral("lblUang"));
    lblUang->setMinimumWidth(30);
    amountLayout->addWidget(lblUang);
    amountLayout->addWidget(edtPembayaran, 1);
    edtKurs = MakeFigureEdit(group, QStringLiteral("edtKurs"), 4);
    auto *holderRow = new QWidget(group);
    auto *holderLayout = new QHBoxLayout(holderRow);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    cmbPenyimpan = new QComboBox(holderRow);
    cmbPenyimpan->setObjectName(QStringLiteral("cmbPenyimpan"));
    btnPenyimpanBaru = new QToolButton(holderRow);
    btnPenyimpanBaru->setObjectName(QStringLiteral("btnPenyimpanBaru"));
    btnPenyimpanBaru->setIcon(Glyph(glInsert));
    btnPenyimpanBaru->setToolTip(QStringLiteral("Tambah penyimpanan uang"));
    holderLayout->addWidget(cmbPenyimpan, 1);
    holderLayout->addWidget(btnPenyimpanBaru);
    cmbJenisBayar = new QComboBox(group);
    cmbJenisBayar->setObjectName(QStringLiteral("cmbJenisBayar"));
    // Each item carries its TJenisBayar value from jbTunai to jbCekBG as an int, which jenisBayar
    // reads back to choose holders and bank fields.
    for (int kind = jbTunai; kind <= jbCekBG; ++kind)
        cmbJenisBayar->addItem(JenisBayarCaption(TJenisBayar(kind)), kind);
    bank = MakeSearchField(group, QStringLiteral("edtBank"), QStringLiteral("btnCariBank"));
    edtNoAc = new QLineEdit(group);
    edtNoAc->setObjectName(QStringLiteral("edtNoAc"));
    edtNoAc->setMaxLength(15);
    btnProses = new QPushButton(Glyph(glProcess), QStringLiteral("Proses"), group);
    btnProses->setObjectName(QStringLiteral("btnProses"));
    btnProses->setAutoDefault(false);
    auto *mode = new QGroupBox(QStringLiteral("Pembayaran bila beda mata uang maka : "), group);
    auto *modeLayout = new QVBoxLayout(mode);
    rbKonversi = new QRadioButton(QStringLiteral("Untuk pembayaran dikonversi dg kurs sekarang"), mode);
    rbKonversi->setObjectName(QStringLiteral("rbKonversi"));
    rbTitipan = new QRadioButton(QStringLiteral("Dianggap titipan (menggunakan kurs saat pelunasan)"), mode);
    rbTitipan->setObjectName(QStringLiteral("rbTitipan"));
    rbKonversi->setChecked(true);
    modeLayout->addWidget(rbKonversi);
    modeLayout->addWidget(rbTitipan);
    form->addRow(QStringLiteral("Pembayaran"), amountRow);
    form->addRow(QStringLiteral("Kurs"), edtKurs);
    form->addRow(QStringLiteral("Disimpan ke"), holderRow);
    form->addRow(QStringLiteral("Jenis pembayaran"), cmbJenisBayar);
    form->addRow(QStringLiteral("Nama Bank"), bank.row);
    form->addRow(QStringLiteral("A/C"), edtNoAc);
    form->addRow(QString(), btnProses);
    form->addRow(mode);

    connect(cmbJenisBayar, &QComboBox::currentIndexChanged, this, [this] { RunGuarded(this, [this] { jenisBayarChanged(); }); });
    // fillPenyimpan clears and refills this combo, raising this signal on each change; m_loading
    // keeps those changes from proposing amounts.
    connect(cmbPenyimpan, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            RunGuarded(this, [this] { penyimpanChanged(true); });
    });
    connect(btnPenyimpanBaru, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { tambahPenyimpan(); }); });
    connect(btnProses, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { proses(); }); });
    // Leaving the amount field also reallocates, so the figures follow the typed amount without
    // pressing Proses.
    connect(edtPembayaran, &QLineEdit::editingFinished, this, [this] { RunGuarded(this, [this] { proses(); }); });
    // The two radio buttons are exclusive, so toggling rbTitipan catches every change of mode.
    connect(rbTitipan, &QRadioButton::toggled, this, [this] {
        if (!m_loading)
            RunGuarded(this, [this] { proses(); });
    });
    bindPick(bank, CariBank, [this](const TDataBank &b) { SetEditKey(bank.edit, b.id, b.nama); });
    return group;
}

QWidget *TfrmTransAngsuran::buildFigures()
{
    auto *group = new QGroupBox(QStringLiteral("Piutang dg asumsi kurs sekarang "), pnlTrans);
    auto *form = new QFormLayout(group);
    lblAcuan = new QLabel(group);
    lblAcuan->setObjectName(QStringLiteral("lblAcuan"));
    edtTotalBiaya = MakeFigureEdit(group, QStringLiteral("edtTotalBiaya"));
    edtSudahBayar = MakeFigureEdit(group, QStringLiteral("edtSudahBayar"));
    edtTotalTitipan = MakeFigureEdit(group, QStringLiteral("edtTotalTitipan"));
    edtSaldo = MakeFigureEdit(group, QStringLiteral("edtSaldo"));
    edtBayarSekarang = MakeFigureEdit(group, QStringLiteral("edtBayarSekarang"));
    form->addRow(QStringLiteral("Dikonversi ke "), lblAcuan);
    form->addRow(QStringLiteral("Total Biaya"), edtTotalBiaya);
    form->addRow(QStringLiteral("Sudah dibayar"), edtSudahBayar);
    form->addRow(QStringLiteral("Total Titipan"), edtTotalTitipan);
    form->addRow(QStringLiteral("Saldo Piutang"), edtSaldo);
    form->addRow(QStringLiteral("Pembayaran sekarang"), edtBayarSekarang);
    return group;
}

// ---------------------------------------------------------------- states

void TfrmTransAngsuran::_OnClearForm()
{
    // The employee is saved before the base class clears the fields, so it can be put back below.
    const QVariant idKaryawan = GetEditKey(karyawan.edit);
    const QString namaKaryawan = karyawan.edit->text();
    // Kept on across the reset so that setting the payment type and refilling holders runs no
    // change handlers with half-cleared state.
    m_loading = true;
    TfrmTransaksi::_OnClearForm();
    const QDateTime now = KxDB->ServerTime();
    dtpTanggal->setDate(now.date());
    dtpJam->setTime(now.time());
    dtpJam->setEnabled(true);
    btnSekarang->setEnabled(true);
    edtNomor->setEnabled(true);
    // The proposed number is kept apart from the edit so that saving can tell whether the user
    // changed it.
    m_nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, Ledger(m_kind).numberKind);
    edtNomor->setText(m_nomorUsulan);
    // A user without an employee of his own keeps the one he chose for the
    // previous payment.
    if (!CurrentUser.employeeId.isNull() || idKaryawan.isNull())
        SetEditKey(karyawan.edit, CurrentUser.employeeId, CurrentUser.employeeName);
    else
        SetEditKey(karyawan.edit, idKaryawan, namaKaryawan);
    ClearEditKey(bank.edit);
    edtNoAc->clear();
    m_savedId = QVariant();
    m_posted = false;
    // A form opened for a given owner starts each new payment on that owner again; a null value
    // leaves the user to search.
    m_idInduk = m_idIndukAwal;
    m_rows.clear();
    m_allocation = TAllocation();
    m_biaya->setLines({});
    m_riwayat->setLines({});
    for (QLineEdit *edit : {edtNomorDaftar, edtTglDaftar, edtNamaPeserta, edtAlamat, edtNamaPaket, edtNamaMitra, edtAlamatMitra})
        edit->clear();
    edtPembayaran->setValue(Decimal());
    rbKonversi->setChecked(true);
    cmbJenisBayar->setCurrentIndex(0);
    fillPenyimpan();
    btnCariData->setEnabled(true);
    edtNomorDaftar->setReadOnly(false);
    // The partner row shows for bookings and partner forms; showData also shows it when the loaded
    // registration has a partner.
    m_ownerForm->setRowVisible(edtNamaMitra, m_kind == lkBooking || m_mitra);
    lblAcuan->setText(ReferenceCurrency(*KxDB->FDBCon));
    // Turned off before loading the owner so that proses, run from penyimpanChanged, is no longer
    // skipped.
    m_loading = false;
    updateBankFields();
    // With an owner, loadInduk proposes an amount; without one, only the currency and rate of the
    // first holder are set.
    if (!m_idInduk.isNull())
        loadInduk(m_idInduk);
    else
        penyimpanChanged(false);
    showFigures();
    setEntryStarted(false);
}

void TfrmTransAngsuran::_OnLoad()
{
    TfrmTransaksi::_OnLoad();
    TPembayaranData data;
    try {
        // Looked up by the payment's key with no owner key; the owner comes back in the result.
        data = LoadPembayaranData(*KxDB->FDBCon, m_kind, QVariant(), documentKey());
    } catch (const EValidation &) {
        // Gone meanwhile: a new payment, as the form starts one.
        setDocumentKey(QVariant());
        // The form falls back to a new payment, with its key cleared first, before the message is
        // shown.
        _OnClearForm();
        ShowMsg(NotFoundMessage());
        return;
    }
    m_loading = true;
    const TPembayaranInput &in = data.input;
    dtpTanggal->setDate(in.tanggal.date());
    dtpJam->setTime(in.tanggal.time());
    // A stored payment keeps its date and number.
    dtpJam->setEnabled(false);
    btnSekarang->setEnabled(false);
    edtNomor->setText(in.nomor);
    edtNomor->setEnabled(false);
    m_nomorUsulan.clear();
    m_idInduk = in.idInduk;
    m_uangMuka = in.uangMuka;
    m_posted = data.posted;
    SetEditKey(karyawan.edit, in.idKaryawan,
               KxDB->GetValue(QStringLiteral("select nama from karyawan where idkaryawan = %1").arg(in.idKaryawan.toLongLong()),
                              vkText)
                   .toString());
    // The payment type is stored as its caption; JenisBayarOf maps it back and findData selects
    // the matching item. m_loading makes the change handler only update the bank fields.
    cmbJenisBayar->setCurrentIndex(cmbJenisBayar->findData(int(JenisBayarAt(JenisBayarOf(in.jnsBayar)))));
    fillPenyimpan();
    // Holders are filled for the restored payment type before the stored holder is selected; a
    // holder no longer listed leaves no selection.
    cmbPenyimpan->setCurrentIndex(cmbPenyimpan->findData(in.idPenyimpan.toLongLong()));
    if (!in.idBank.isNull())
        SetEditKey(bank.edit, in.idBank,
                   KxDB->GetValue(QStringLiteral("select nama from bank where idbank = %1").arg(in.idBank.toLongLong()), vkText).toString());
    else
        ClearEditKey(bank.edit);
    edtNoAc->setText(in.noAc);
    (in.dianggapTitipan ? rbTitipan : rbKonversi)->setChecked(true);
    showData(data);
    m_loading = false;
    updateBankFields();
    // No amount is proposed here, so the stored nominal set next is what proses allocates.
    penyimpanChanged(false);
    edtPembayaran->setValue(in.nominal);
    proses();
    // A posted payment is shown, never changed.
    if (data.posted) {
        SetViewOnly(true);
        ShowMsg(QStringLiteral("Data pembayaran sudah diposting"));
    }
    setEntryStarted(false);
}

// Fills the owner fields and the two grids from the loaded data and locks the owner, so a payment
// never moves to another registration or booking.
void TfrmTransAngsuran::showData(const TPembayaranData &data)
{
    const TPemilikData &owner = data.pemilik;
    edtNomorDaftar->setText(owner.nomor);
    edtTglDaftar->setText(FormatDateTimeID(QStringLiteral("dd MMM yyyy"), owner.tanggal));
    edtNamaPeserta->setText(owner.namaPeserta);
    edtAlamat->setText(owner.alamat);
    edtNamaPaket->setText(owner.namaPaket);
    edtNamaMitra->setText(owner.namaAgen);
    edtAlamatMitra->setText(owner.alamatAgen);
    m_ownerForm->setRowVisible(edtNamaMitra, m_kind == lkBooking || m_mitra || !owner.idAgen.isNull());
    lblAcuan->setText(data.kodeUangAcuan);
    m_rows = data.rows;
    // The allocation works on copies with the amounts of this payment zeroed, so proses starts
    // from the debt alone; the grid first shows the rows as loaded.
    for (TAllocationRow &row : m_rows)
        row.bayarkan = row.titipkan = Decimal();
    m_biaya->setLines(data.rows);
    m_riwayat->setLines(data.riwayat);
    // The owner is chosen: another one needs a new payment.
    btnCariData->setEnabled(false);
    edtNomorDaftar->setReadOnly(true);
}

void TfrmTransAngsuran::loadInduk(const QVariant &idInduk)
{
    const TPembayaranData data = LoadPembayaranData(*KxDB->FDBCon, m_kind, idInduk, QVariant());
    // Check throws before m_idInduk is set, so a cancelled registration leaves the form on its
    // previous owner.
    Check(!data.pemilik.batal, QStringLiteral("Pendaftaran sudah dibatalkan"));
    m_idInduk = idInduk;
    showData(data);
    // The down payment is taken by the employee who made the registration;
    // an installment by the user's own employee, else by the owner's.
    if (!data.pemilik.idKaryawan.isNull() && (m_uangMuka || GetEditKey(karyawan.edit).isNull()))
        SetEditKey(karyawan.edit, data.pemilik.idKaryawan, data.pemilik.namaKaryawan);
    // A cash holder in the currency first owed, when one is at hand.
    const QString currency = FirstOwedCurrency(data.rows);
    // With nothing owed in any currency the current holder stays.
    if (!currency.isEmpty()) {
        // The flag is saved and restored so that stepping through the combo does not run
        // penyimpanChanged for each index; it runs once below.
        const bool loading = m_loading;
        m_loading = true;
        for (int i = 0; i < cmbPenyimpan->count(); ++i) {
            const qint64 id = cmbPenyimpan->itemData(i).toLongLong();
            // The combo holds only ids, so each one is matched back to its cached holder to
            // compare currencies.
            const auto item = std::find_if(m_penyimpan.cbegin(), m_penyimpan.cend(),
                                           [id](const TPenyimpanItem &p) { return p.id == id; });
            if (item != m_penyimpan.cend() && item->kodeUang == currency) {
                cmbPenyimpan->setCurrentIndex(i);
                break;
            }
        }
        m_loading = loading;
    }
    // Proposes an amount for the newly chosen owner in the selected holder's currency.
    penyimpanChanged(true);
}

void TfrmTransAngsuran::cariData()
{
    if (!cariInduk)
        return;
    // The trimmed typed number is passed to the picker; a null result means nothing was picked and
    // the form stays as it is.
    const QVariant picked = cariInduk(edtNomorDaftar->text().trimmed());
    if (picked.isNull())
        return;
    loadInduk(picked);
    // Focus moves to the amount, the next field to fill.
    edtPembayaran->setFocus();
}

// ---------------------------------------------------------------- payment

TJenisBayar TfrmTransAngsuran::jenisBayar() const
{
    // Converts the selected item's stored int back into a payment type.
    return JenisBayarAt(cmbJenisBayar->currentData().toInt());
}

// Cash goes into a safe, a transfer or a cheque into a bank account.
void TfrmTransAngsuran::fillPenyimpan()
{
    const bool loading = m_loading;
    m_loading = true;
    // The holder list is read once and reused; tambahPenyimpan clears it to force a fresh read.
    if (m_penyimpan.empty())
        m_penyimpan = LoadPenyimpanList(*KxDB->FDBCon);
    cmbPenyimpan->clear();
    for (const TPenyimpanItem &item : m_penyimpan)
        if (item.jenis == HolderKindFor(jenisBayar()))
            cmbPenyimpan->addItem(QStringLiteral("%1 - %2 - %3").arg(item.nama, item.kodeUang, holderKind(item.jenis)), item.id);
    // The first matching holder is selected, or none (-1) when no holder suits the payment type.
    cmbPenyimpan->setCurrentIndex(cmbPenyimpan->count() > 0 ? 0 : -1);
    m_loading = loading;
}

void TfrmTransAngsuran::jenisBayarChanged()
{
    updateBankFields();
    // While loading, only the bank fields follow the type; the caller refills holders itself.
    if (m_loading)
        return;
    fillPenyimpan();
    penyimpanChanged(true);
}

void TfrmTransAngsuran::updateBankFields()
{
    const bool withBank = JenisBayarWithBank(jenisBayar());
    bank.edit->setEnabled(withBank);
    // The search button also stays disabled when the form is view-only, while the edit only
    // follows the payment type.
    bank.button->setEnabled(withBank && !viewOnly());
    edtNoAc->setEnabled(withBank);
    // Switching to a type without a bank clears bank and A/C, so input() sends a null bank.
    if (!withBank) {
        ClearEditKey(bank.edit);
        edtNoAc->clear();
    }
}

void TfrmTransAngsuran::penyimpanChanged(bool propose)
{
    // With no holder selected the currency is empty and the rate is forced to 1, so the allocation
    // still has a rate to work with.
    const QVariant id = cmbPenyimpan->currentIndex() < 0 ? QVariant() : cmbPenyimpan->currentData();
    m_currency = id.isNull() ? TPaymentCurrency() : PaymentCurrency(*KxDB->FDBCon, m_kind, id, documentKey());
    if (id.isNull())
        m_currency.kurs = Decimal(1);
    lblUang->setText(m_currency.kodeUang);
    edtKurs->setValue(m_currency.kurs);
    // An amount is proposed only for an owner that is set and a payment not posted.
    if (propose && !m_idInduk.isNull() && !m_posted) {
        TAllocationInput figures;
        figures.rows = m_rows;
        figures.kodeUang = m_currency.kodeUang;
        figures.kurs = m_currency.kurs;
        // Never more than is owed: the amount that settles a debt in
        // other currencies exactly is typed by the clerk.
        edtPembayaran->setValue(ProposedWithinBalance(AllocatePayment(figures).saldoPiutang, m_currency.kurs));
    }
    proses();
}

void TfrmTransAngsuran::tambahPenyimpan()
{
    TDataPenyimpan picked;
    if (!CariPenyimpan(NewDataText, picked))
        return;
    m_penyimpan.clear();
    // Holder kind 1 is a safe, so cash (index 0) is selected; any other holder switches a cash
    // payment to index 1. The index change runs jenisBayarChanged, which reloads the cleared list.
    if (picked.jenis == 1)
        cmbJenisBayar->setCurrentIndex(0);
    else if (jenisBayar() == jbTunai)
        cmbJenisBayar->setCurrentIndex(1);
    // Refilled again so the new holder is listed even when the payment type did not change.
    fillPenyimpan();
    // Selecting the new holder fires penyimpanChanged, which sets the currency and proposes an
    // amount.
    const int index = cmbPenyimpan->findData(picked.id.toLongLong());
    if (index >= 0)
        cmbPenyimpan->setCurrentIndex(index);
}

void TfrmTransAngsuran::proses()
{
    // Skipped while fields are filled from code; each loader calls it once afterwards.
    if (m_loading)
        return;
    TAllocationInput in;
    in.rows = m_rows;
    in.kodeUang = m_currency.kodeUang;
    in.kurs = m_currency.kurs;
    in.nominal = edtPembayaran->value();
    in.dianggapTitipan = rbTitipan->isChecked();
    m_allocation = AllocatePayment(in);
    // The grid takes the allocated rows only when the allocation reports dialokasikan and an owner
    // is set; otherwise it keeps its previous lines.
    if (m_allocation.dialokasikan && !m_idInduk.isNull())
        m_biaya->setLines(m_allocation.rows);
    showFigures();
}

void TfrmTransAngsuran::showFigures()
{
    edtTotalBiaya->setValue(m_allocation.totalBiaya);
    edtSudahBayar->setValue(m_allocation.sudahBayar);
    edtTotalTitipan->setValue(m_allocation.totalTitipan);
    edtSaldo->setValue(m_allocation.sisaPiutang);
    edtBayarSekarang->setValue(m_allocation.pembayaran);
    edtSelisih->setValue(m_allocation.selisihKurs);
}

TPembayaranInput TfrmTransAngsuran::input() const
{
    TPembayaranInput in;
    in.id = documentKey();
    in.idInduk = m_idInduk;
    // Date and time come from separate editors and are joined into one timestamp.
    in.tanggal = QDateTime(dtpTanggal->date(), dtpJam->time());
    in.nomor = edtNomor->text();
    in.nomorUsulan = m_nomorUsulan;
    in.idKaryawan = GetEditKey(karyawan.edit);
    in.jnsBayar = JenisBayarCaption(jenisBayar());
    in.idBank = GetEditKey(bank.edit);
    in.noAc = edtNoAc->text();
    in.idPenyimpan = cmbPenyimpan->currentIndex() < 0 ? QVariant() : cmbPenyimpan->currentData();
    in.nominal = edtPembayaran->value();
    in.dianggapTitipan = rbTitipan->isChecked();
    in.uangMuka = m_uangMuka;
    // What the form shows is what the user agreed to.
    in.shown = TPaymentSnapshot{m_rows, m_currency.kodeUang, m_currency.kurs};
    return in;
}

void TfrmTransAngsuran::_OnSave(TKxConnection &connection)
{
    // A posted payment cannot be saved; Check throws before anything is written.
    Check(!m_posted, QStringLiteral("Data pembayaran sudah diposting"));
    // A new payment takes the server's time at the moment of saving; a stored one keeps its own.
    if (isNewDocument())
        dtpJam->setTime(KxDB->ServerTime().time());
    // Runs the allocation again so the figures on screen match the values being saved.
    proses();
    const TSavedPembayaran saved = SavePembayaran(connection, m_kind, input());
    // Kept for _OnPrint, which prints only after a successful save.
    m_savedId = saved.id;
    // The saved number is shown, since it may differ from what was proposed or typed.
    edtNomor->setText(saved.nomor);
    ShowInfo(QStringLiteral("Data berhasil disimpan"));
}

void TfrmTransAngsuran::_OnPrint()
{
    // Printing needs the switch checked and an id from a save; an aborted print is ignored and
    // other errors are reported.
    if (!chkCetak->isChecked() || m_savedId.isNull())
        return;
    try {
        PrintDocument(Ledger(m_kind).receiptKind, m_savedId, 0);
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") + ExceptionText(e));
    }
}

int ShowPembayaran(TLedgerKind kind, const QVariant &idPembayaran, const QVariant &idInduk, bool uangMuka,
                   const std::function<QVariant(const QString &)> &cariInduk, const std::function<void()> &afterSaved,
                   QWidget *caller, bool mitra)
{
    QVariant key = idPembayaran;
    // The down payment of a registration that has one is that payment.
    if (uangMuka && key.isNull() && !idInduk.isNull() && Ledger(kind).downPayment)
        key = DownPaymentOf(*KxDB->FDBCon, idInduk.toLongLong());
    // The form is built for the ledger and whether it serves partners, then given the picker, the
    // preset owner and the down-payment flag before it is shown.
    auto *form = new TfrmTransAngsuran(kind, mitra, caller);
    form->cariInduk = cariInduk;
    form->setPendaftaran(idInduk);
    // Only ledgers that have down payments treat this payment as one.
    form->setUangMuka(uangMuka && Ledger(kind).downPayment);
    // The form closes after saving when the caller wants a callback or when it records a down
    // payment.
    form->setCloseAfterSave(bool(afterSaved) || uangMuka);
    // The menu entry from formMenu and the payment key, which is null for a new payment, decide
    // what ShowTransaksiForm opens; its result is returned as it is.
    return ShowTransaksiForm(form, formMenu(kind, mitra), key, afterSaved);
}
