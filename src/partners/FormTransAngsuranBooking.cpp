/*
 * Records one down payment or instalment against a partner's per-package booking and shows how it
 * spreads over the booking's costs per currency. The user picks a booking, a payment kind and a
 * holder (a safe or a bank account). The holder fixes the payment currency and rate, holderChosen
 * proposes an amount, and proses runs AllocatePayment to fill the cost grid and the receivable
 * figures. m_rows holds the booking's cost rows as loaded; each allocation works on a copy with
 * the pay and deposit columns zeroed. Saving reruns proses and sends input(), including the rows
 * and rate on screen, to SaveBookingBayar. A posted payment opens view-only and its save is
 * refused.
 */
#include "partners/FormTransAngsuranBooking.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "access/CariKaryawan.h"
#include "partners/FormCariBooking.h"
#include "registration/RegistrationBalance.h"
#include "reports/PrintDocument.h"
#include "stock/KaryawanPicker.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QButtonGroup>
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
#include <QRadioButton>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A read-only, click-only line edit for text looked up from the booking or holder.
QLineEdit *display(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

// A read-only money field with two decimals; holderChosen and proses fill it.
MoneyEdit *paymentFigure(QWidget *parent, const char *name)
{
    auto *edit = new MoneyEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setDecimals(2);
    return edit;
}

// A read-only grid with 20-pixel rows and no row header.
QTableView *paymentGrid(QWidget *parent, const char *name, QAbstractItemModel *model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

// Reads the given Decimal member of a row through a pointer to member. With no setter, the column
// cannot be edited.
TLineColumn<TAllocationRow> moneyColumn(const QString &caption, Decimal TAllocationRow::*member)
{
    return {caption, [member](const TAllocationRow &r) { return QVariant::fromValue(r.*member); }, nullptr, TLineFormat::Money,
            QString(), nullptr, QStringLiteral(",0.##")};
}

} // namespace

TfrmTransAngsuranBooking::TfrmTransAngsuranBooking(QWidget *parent)
    : TfrmTransaksi(parent)
{
    setObjectName(QStringLiteral("frmTransAngsuranBooking"));
    SetTitle(QStringLiteral("Catat Pembayaran Uang Muka/Angsuran Mitra Per Paket"), ActionIcon(QStringLiteral("_MitraBayarPerPaket")));
    // Fits a 1366 x 768 screen with every row at its full height.
    resize(1200, 700);
    // Bayar and Titip show bayarkan and titipkan, which AllocatePayment fills in proses for the
    // amount being entered.
    m_biaya = new TLineModel<TAllocationRow>(
        {{QStringLiteral("Uang"), [](const TAllocationRow &r) { return QVariant(r.kodeUang); }},
         moneyColumn(QStringLiteral("Kurs Saat Ini"), &TAllocationRow::kurs), moneyColumn(QStringLiteral("Total Biaya"), &TAllocationRow::biaya),
         moneyColumn(QStringLiteral("Sudah Bayar"), &TAllocationRow::bayar), moneyColumn(QStringLiteral("Titipan"), &TAllocationRow::titipan),
         moneyColumn(QStringLiteral("Bayar"), &TAllocationRow::bayarkan), moneyColumn(QStringLiteral("Titip"), &TAllocationRow::titipkan)},
        this);
    m_riwayat = new TLineModel<TRiwayatBayar>(
        {{QStringLiteral("Tanggal"),
          [](const TRiwayatBayar &r) { return QVariant(FormatDateTimeID(QStringLiteral("dd/MM/yy"), r.tanggal)); }},
         {QStringLiteral("Uang"), [](const TRiwayatBayar &r) { return QVariant(r.kodeUang); }},
         {QStringLiteral("Nominal"), [](const TRiwayatBayar &r) { return QVariant::fromValue(r.nominal); }, nullptr, TLineFormat::Money,
          QString(), nullptr, QStringLiteral(",0.##")}},
        this);

    // Every part of the form goes into pnlTrans, the panel from the TfrmTransaksi base.
    auto *outer = new QVBoxLayout(pnlTrans);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *head = new QWidget(pnlTrans);
    auto *headLayout = new QGridLayout(head);
    headLayout->setContentsMargins(0, 0, 0, 0);
    edtNomor = new QLineEdit(head);
    edtNomor->setObjectName(QStringLiteral("edtNomor"));
    edtNomor->setMaxLength(25);
    SetFieldWidget(edtNomor, QStringLiteral("nomor"));
    dtpTanggal = new QDateEdit(head);
    dtpTanggal->setObjectName(QStringLiteral("dtpTanggal"));
    dtpTanggal->setCalendarPopup(true);
    dtpTanggal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpWaktu = new QTimeEdit(head);
    dtpWaktu->setObjectName(QStringLiteral("dtpWaktu"));
    dtpWaktu->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // MakeSearchField returns an edit, a button and their row; the code below uses all three.
    karyawan = MakeSearchField(head, QStringLiteral("edtKaryawan"), QStringLiteral("btnCariKaryawan"));
    SetFieldWidget(karyawan.edit, QStringLiteral("idkaryawan"));
    headLayout->addWidget(new QLabel(QStringLiteral("Nomor Pembayaran"), head), 0, 0);
    headLayout->addWidget(edtNomor, 0, 1);
    headLayout->addWidget(new QLabel(QStringLiteral("Tanggal"), head), 0, 2);
    headLayout->addWidget(dtpTanggal, 0, 3);
    headLayout->addWidget(dtpWaktu, 0, 4);
    headLayout->addWidget(new QLabel(QStringLiteral("Karyawan"), head), 1, 0);
    headLayout->addWidget(karyawan.row, 1, 1, 1, 4);
    outer->addWidget(head);

    auto *bookingBox = new QGroupBox(QStringLiteral("Booking "), pnlTrans);
    auto *bookingLayout = new QHBoxLayout(bookingBox);
    auto *bookingForm = new QFormLayout;
    booking = MakeSearchField(bookingBox, QStringLiteral("edtNoBooking"), QStringLiteral("btnCariBooking"));
    SetFieldWidget(booking.button, QStringLiteral("idbooking"));
    edtNamaAgen = display(bookingBox, "edtNamaAgen");
    edtAlamatAgen = display(bookingBox, "edtAlamatAgen");
    edtNamaPaket = display(bookingBox, "edtNamaPaket");
    edtTglBooking = display(bookingBox, "edtTglBooking");
    bookingForm->addRow(QStringLiteral("No. Booking"), booking.row);
    bookingForm->addRow(QStringLiteral("Nama Mitra"), edtNamaAgen);
    bookingForm->addRow(QStringLiteral("Alamat"), edtAlamatAgen);
    bookingForm->addRow(QStringLiteral("Nama Paket"), edtNamaPaket);
    bookingForm->addRow(QStringLiteral("Tgl Booking"), edtTglBooking);
    bookingLayout->addLayout(bookingForm, 3);
    auto *riwayatBox = new QGroupBox(QStringLiteral("Riwayat pembayaran"), bookingBox);
    auto *riwayatLayout = new QVBoxLayout(riwayatBox);
    grdRiwayat = paymentGrid(riwayatBox, "grdRiwayat", m_riwayat);
    riwayatLayout->addWidget(grdRiwayat);
    bookingLayout->addWidget(riwayatBox, 2);
    outer->addWidget(bookingBox);

    // In a group box title, "&&" shows a single ampersand.
    auto *biayaBox = new QGroupBox(QStringLiteral("Biaya perjalanan && Total pembayaran "), pnlTrans);
    auto *biayaLayout = new QVBoxLayout(biayaBox);
    grdBiaya = paymentGrid(biayaBox, "grdBiaya", m_biaya);
    // The cost grid is capped at 120 pixels, so the payment boxes below keep their room.
    grdBiaya->setMaximumHeight(120);
    grdBiaya->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    biayaLayout->addWidget(grdBiaya);
    outer->addWidget(biayaBox);

    auto *bottom = new QHBoxLayout;
    auto *bayarBox = new QGroupBox(QStringLiteral("Pembayaran "), pnlTrans);
    auto *bayarLayout = new QHBoxLayout(bayarBox);
    auto *bayarForm = new QFormLayout;
    auto *bankForm = new QFormLayout;
    edtBayar = new MoneyEdit(bayarBox);
    edtBayar->setObjectName(QStringLiteral("edtBayar"));
    edtBayar->setDecimals(2);
    SetFieldWidget(edtBayar, QStringLiteral("nominal"));
    cbxKeRekening = new QComboBox(bayarBox);
    cbxKeRekening->setObjectName(QStringLiteral("cbxKeRekening"));
    cbxKeRekening->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbxKeRekening->setMinimumContentsLength(18);
    SetFieldWidget(cbxKeRekening, QStringLiteral("idpenyimpan"));
    txtKodeUangBayar = display(bayarBox, "txtKodeUangBayar");
    edtKursBayar = paymentFigure(bayarBox, "edtKursBayar");
    cbxJnsBayar = new QComboBox(bayarBox);
    cbxJnsBayar->setObjectName(QStringLiteral("cbxJnsBayar"));
    // fillHolders treats index 0 of this list as a safe payment and every other index as a bank
    // payment.
    cbxJnsBayar->addItems(JenisBayarBookingList());
    cbxBank = new QComboBox(bayarBox);
    cbxBank->setObjectName(QStringLiteral("edtBank"));
    SetFieldWidget(cbxBank, QStringLiteral("idbank"));
    edtNoAC = new QLineEdit(bayarBox);
    edtNoAC->setObjectName(QStringLiteral("edtNoAC"));
    edtNoAC->setMaxLength(15);
    SetFieldWidget(edtNoAC, QStringLiteral("noac"));
    // The choice for a payment in another currency than the costs.
    auto *hitung = new QGroupBox(QStringLiteral("Pembayaran bila beda mata uang maka : "), bayarBox);
    auto *hitungLayout = new QVBoxLayout(hitung);
    rbKonversi = new QRadioButton(QStringLiteral("Untuk pembayaran dikonversi dg kurs sekarang"), hitung);
    rbKonversi->setObjectName(QStringLiteral("rbKonversi"));
    rbTitipan = new QRadioButton(QStringLiteral("Dianggap titipan (menggunakan kurs saat pelunasan)"), hitung);
    rbTitipan->setObjectName(QStringLiteral("rbTitipan"));
    // The two radio buttons are exclusive. _OnClearForm and loadBooking set one of them
    // explicitly.
    auto *rgHitung = new QButtonGroup(this);
    rgHitung->addButton(rbKonversi);
    rgHitung->addButton(rbTitipan);
    hitungLayout->addWidget(rbKonversi);
    hitungLayout->addWidget(rbTitipan);
    bayarForm->addRow(QStringLiteral("Jenis pembayaran"), cbxJnsBayar);
    bayarForm->addRow(QStringLiteral("Disimpan ke"), cbxKeRekening);
    bayarForm->addRow(QStringLiteral("Mata uang"), txtKodeUangBayar);
    bayarForm->addRow(QStringLiteral("Kurs"), edtKursBayar);
    bayarForm->addRow(QStringLiteral("Jumlah"), edtBayar);
    bankForm->addRow(QStringLiteral("Nama Bank"), cbxBank);
    bankForm->addRow(QStringLiteral("A/C"), edtNoAC);
    bankForm->addRow(hitung);
    bayarLayout->addLayout(bayarForm, 1);
    bayarLayout->addLayout(bankForm, 1);
    bottom->addWidget(bayarBox, 3);
    auto *piutangBox = new QGroupBox(QStringLiteral("Piutang dg asumsi kurs sekarang "), pnlTrans);
    auto *piutangForm = new QFormLayout(piutangBox);
    lblKonversi = new QLabel(piutangBox);
    lblKonversi->setObjectName(QStringLiteral("lblKonversi"));
    edtBiaya = paymentFigure(piutangBox, "edtBiaya");
    edtDibayar = paymentFigure(piutangBox, "edtDibayar");
    edtTitipan = paymentFigure(piutangBox, "edtTitipan");
    edtNilaiBayar = paymentFigure(piutangBox, "edtNilaiBayar");
    edtSaldoPiutang = paymentFigure(piutangBox, "edtSaldoPiutang");
    edtSelisihKurs = paymentFigure(piutangBox, "edtSelisihKurs");
    piutangForm->addRow(QStringLiteral("Dikonversi ke "), lblKonversi);
    piutangForm->addRow(QStringLiteral("Total Biaya"), edtBiaya);
    piutangForm->addRow(QStringLiteral("Sudah dibayar"), edtDibayar);
    piutangForm->addRow(QStringLiteral("Total Titipan"), edtTitipan);
    piutangForm->addRow(QStringLiteral("Pembayaran sekarang"), edtNilaiBayar);
    piutangForm->addRow(QStringLiteral("Saldo Piutang"), edtSaldoPiutang);
    piutangForm->addRow(QStringLiteral("Selisih pembayaran karena kurs"), edtSelisihKurs);
    chkNota = new QCheckBox(QStringLiteral("Cetak"), piutangBox);
    chkNota->setObjectName(QStringLiteral("chkNota"));
    piutangForm->addRow(QString(), chkNota);
    bottom->addWidget(piutangBox, 2);
    outer->addLayout(bottom);

    bindPick(karyawan, CariKaryawan, [this](const TDataKaryawan &k) { SetEditKey(karyawan.edit, k.id, k.nama); });
    // A booking can be picked only before cost rows are loaded and outside view-only mode, so a
    // payment stays on one booking. The search is limited to unpaid bookings (lunas=0) that have a
    // partner.
    bindPickAction(booking, [this](const QString &text) {
        if (!m_rows.empty() || viewOnly())
            return;
        const TCariBooking picked = CariBooking(QStringLiteral(" AND b.lunas=0 AND (a.idagen IS NOT NULL) "), text);
        if (!picked.idbooking.isNull()) {
            // A null payment id loads the booking alone. holderChosen then proposes an amount and
            // runs the allocation for it.
            loadBooking(picked.idbooking, QVariant());
            holderChosen();
        }
    });
    // A kind change refills the holders, which ends in holderChosen. A holder change rereads the
    // currency and rate.
    connect(cbxJnsBayar, &QComboBox::currentIndexChanged, this, [this] { RunGuarded(this, [this] { fillHolders(); }); });
    connect(cbxKeRekening, &QComboBox::currentIndexChanged, this, [this] { RunGuarded(this, [this] { holderChosen(); }); });
    // Leaving the amount field reruns the allocation, and so does switching between conversion and
    // deposit.
    connect(edtBayar, &QLineEdit::editingFinished, this, [this] { RunGuarded(this, [this] { proses(); }); });
    connect(rbTitipan, &QRadioButton::toggled, this, [this] { RunGuarded(this, [this] { proses(); }); });
    RunGuarded(this, [this] {
        // Without an open connection the lists stay empty, so the form can be built without a
        // database.
        if (!KxDB || !KxDB->FDBCon->isOpen())
            return;
        // Holders are loaded once; fillHolders filters this list by payment kind.
        m_holders = LoadPenyimpanList(*KxDB->FDBCon);
        const auto banks = KxDB->OpenReadOnlyQuery(QStringLiteral("select idbank, nama from bank order by nama"));
        // The bank list starts with an empty entry with null data, so "no bank" is a valid choice.
        cbxBank->addItem(QString(), QVariant());
        for (int r = 0; r < banks->recordCount(); ++r)
            cbxBank->addItem(banks->textAt(r, 1), banks->valueAt(r, 0).toLongLong());
        lblKonversi->setText(ReferenceCurrency(*KxDB->FDBCon));
    });
}

void TfrmTransAngsuranBooking::fillHolders()
{
    // Cash into a safe, a transfer or a cheque into a bank account.
    const int jenis = cbxJnsBayar->currentIndex() == 0 ? 1 : 2;
    // The previous holder is reselected if the filtered list still has it. Otherwise the first
    // entry is taken, or -1 when the list is empty.
    const QVariant kept = cbxKeRekening->currentData();
    // Blocking signals keeps the clear and refill from running holderChosen for each intermediate
    // index; it runs once at the end.
    QSignalBlocker block(cbxKeRekening);
    cbxKeRekening->clear();
    for (const TPenyimpanItem &h : m_holders)
        if (h.jenis == jenis)
            cbxKeRekening->addItem(QStringLiteral("%1;%2;%3").arg(h.nama, h.kodeUang, jenis == 1 ? QStringLiteral("Brankas")
                                                                                                      : QStringLiteral("Bank")),
                                   h.id);
    const int index = cbxKeRekening->findData(kept);
    cbxKeRekening->setCurrentIndex(index >= 0 ? index : (cbxKeRekening->count() > 0 ? 0 : -1));
    const bool bank = jenis == 2;
    // Bank name and A/C are enabled only for a bank holder, and never in view-only mode.
    cbxBank->setEnabled(bank && !viewOnly());
    edtNoAC->setEnabled(bank && !viewOnly());
    holderChosen();
}

void TfrmTransAngsuranBooking::holderChosen()
{
    const QVariant id = cbxKeRekening->currentData();
    // With no holder the currency is blanked and the rate reset to 1; proses then returns at once
    // because the currency text is empty.
    if (id.isNull()) {
        txtKodeUangBayar->clear();
        edtKursBayar->setValue(Decimal(1));
        return;
    }
    const TPaymentCurrency currency = BookingPaymentCurrency(*KxDB->FDBCon, id, documentKey());
    txtKodeUangBayar->setText(currency.kodeUang);
    edtKursBayar->setValue(currency.kurs);
    // An amount is proposed only for a new, unposted payment, so a stored payment keeps its own
    // nominal. The proposal is AllocatePayment's usulan for the booking's rows in the holder's
    // currency, with no amount set.
    if (!m_posted && isNewDocument()) {
        TAllocationInput in;
        in.rows = m_rows;
        for (TAllocationRow &r : in.rows)
            r.bayarkan = r.titipkan = Decimal();
        in.kodeUang = currency.kodeUang;
        in.kurs = currency.kurs;
        edtBayar->setValue(AllocatePayment(in).usulan);
    }
    proses();
}

void TfrmTransAngsuranBooking::proses()
{
    // Nothing is allocated until both a booking and a payment currency are known.
    if (txtKodeUangBayar->text().isEmpty() || m_idBooking.isNull())
        return;
    TAllocationInput in;
    in.rows = m_rows;
    // The pay and deposit columns are zeroed on the copy, so only the amount now entered is
    // spread.
    for (TAllocationRow &r : in.rows)
        r.bayarkan = r.titipkan = Decimal();
    in.kodeUang = txtKodeUangBayar->text();
    in.kurs = edtKursBayar->value();
    in.nominal = edtBayar->value();
    in.dianggapTitipan = rbTitipan->isChecked();
    m_allocation = AllocatePayment(in);
    // If the allocation returns no rows, the grid falls back to the booking's stored rows.
    m_biaya->setLines(m_allocation.rows.empty() ? m_rows : m_allocation.rows);
    edtBiaya->setValue(m_allocation.totalBiaya);
    edtDibayar->setValue(m_allocation.sudahBayar);
    edtTitipan->setValue(m_allocation.totalTitipan);
    edtNilaiBayar->setValue(m_allocation.pembayaran);
    edtSaldoPiutang->setValue(m_allocation.sisaPiutang);
    edtSelisihKurs->setValue(m_allocation.selisihKurs);
}

void TfrmTransAngsuranBooking::loadBooking(const QVariant &idBooking, const QVariant &idBookingBayar)
{
    const TBookingBayarData data = LoadBookingBayarData(*KxDB->FDBCon, idBooking, idBookingBayar);
    // m_idBooking comes from the loaded data rather than the argument. When a payment id is given,
    // the booking is the one stored with it.
    m_idBooking = data.input.idBooking;
    m_rows = data.rows;
    // A null booking leaves the number field empty.
    booking.edit->setText(m_idBooking.isNull() ? QString() : m_idBooking.toString());
    edtNamaAgen->setText(data.booking.namaAgen);
    edtAlamatAgen->setText(data.booking.alamatAgen);
    edtNamaPaket->setText(data.booking.namaPaket);
    edtTglBooking->setText(FormatDateTimeID(QStringLiteral("dd MMM yyyy"), data.booking.tanggal));
    m_riwayat->setLines(data.riwayat);
    m_biaya->setLines(m_rows);
    // The booking is chosen once its costs show.
    booking.button->setEnabled(m_rows.empty() && !viewOnly());
    // Both buttons are set explicitly, so the group shows the stored choice whichever was checked
    // before.
    rbTitipan->setChecked(data.input.dianggapTitipan);
    rbKonversi->setChecked(!data.input.dianggapTitipan);
}

void TfrmTransAngsuranBooking::_OnClearForm()
{
    // The employee is read before the base clear so it can be restored below.
    const QVariant idKaryawan = GetEditKey(karyawan.edit);
    const QString namaKaryawan = karyawan.edit->text();
    TfrmTransaksi::_OnClearForm();
    m_idBooking = QVariant();
    m_rows.clear();
    m_allocation = TAllocation();
    m_savedId = 0;
    m_posted = false;
    const QDateTime now = KxDB->ServerTime();
    dtpTanggal->setDate(now.date());
    dtpWaktu->setTime(now.time());
    // The proposed number is kept apart from the edited text. input sends both, and after saving
    // the returned number replaces the text.
    m_nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, dkAngsuranAgen);
    edtNomor->setText(m_nomorUsulan);
    edtNomor->setEnabled(true);
    // A user without an employee of his own keeps the one he chose for
    // the previous payment.
    if (!CurrentUser.employeeId.isNull() || idKaryawan.isNull())
        SetEditKey(karyawan.edit, CurrentUser.employeeId, CurrentUser.employeeName);
    else
        SetEditKey(karyawan.edit, idKaryawan, namaKaryawan);
    booking.edit->clear();
    // The bank account number is cleared with the booking fields.
    for (QLineEdit *e : {edtNamaAgen, edtAlamatAgen, edtNamaPaket, edtTglBooking, edtNoAC})
        e->clear();
    m_riwayat->setLines({});
    m_biaya->setLines({});
    booking.button->setEnabled(true);
    edtBayar->setValue(Decimal());
    rbKonversi->setChecked(true);
    chkNota->setChecked(true);
    // setCurrentIndex(0) emits nothing when the index is already 0, so fillHolders is called
    // directly below.
    cbxJnsBayar->setCurrentIndex(0);
    fillHolders();
    // A booking preset on the form is loaded again on every clear.
    if (!m_presetBooking.isNull())
        loadBooking(m_presetBooking, QVariant());
    // The holder's currency, the proposed amount and the allocation.
    holderChosen();
    setEntryStarted(false);
}

void TfrmTransAngsuranBooking::_OnLoad()
{
    TfrmTransaksi::_OnLoad();
    // Clearing first gives a fresh new payment, which is what stays if the load fails.
    _OnClearForm();
    TBookingBayarData data;
    try {
        // A null booking id with the document key loads by payment; the booking comes back in
        // data.input.
        data = LoadBookingBayarData(*KxDB->FDBCon, QVariant(), documentKey());
    } catch (const EValidation &) {
        // Gone meanwhile: a new payment.
        setDocumentKey(QVariant());
        return;
    }
    const TBookingBayarInput &in = data.input;
    m_posted = data.posted;
    // A stored payment keeps its number: there is no proposal, and the number cannot be edited.
    m_nomorUsulan.clear();
    edtNomor->setText(in.nomor);
    edtNomor->setEnabled(false);
    dtpTanggal->setDate(in.tanggal.date());
    dtpWaktu->setTime(in.tanggal.time());
    // A stored kind missing from the list gives indexOf -1, which std::max turns into index 0.
    cbxJnsBayar->setCurrentIndex(std::max(0, int(JenisBayarBookingList().indexOf(in.jnsBayar))));
    // The holders are filtered for the stored kind before the stored holder is selected. That
    // selection is not blocked, so holderChosen runs through the signal.
    fillHolders();
    cbxKeRekening->setCurrentIndex(cbxKeRekening->findData(in.idPenyimpan));
    cbxBank->setCurrentIndex(cbxBank->findData(in.idBank));
    edtNoAC->setText(in.noAc);
    // The booking loads after the holder and before the stored amount, and proses then runs with
    // that amount.
    loadBooking(in.idBooking, documentKey());
    edtBayar->setValue(in.nominal);
    proses();
    // View-only mode is set only after every field is filled, and the user is told why.
    if (m_posted) {
        SetViewOnly(true);
        ShowMsg(QStringLiteral("Data pembayaran sudah diposting"));
    }
    setEntryStarted(false);
}

TBookingBayarInput TfrmTransAngsuranBooking::input() const
{
    TBookingBayarInput in;
    in.id = documentKey();
    in.idBooking = m_idBooking;
    // Date and time come from separate editors and are combined here.
    in.tanggal = QDateTime(dtpTanggal->date(), dtpWaktu->time());
    in.nomor = edtNomor->text();
    in.nomorUsulan = m_nomorUsulan;
    in.idKaryawan = GetEditKey(karyawan.edit);
    in.jnsBayar = cbxJnsBayar->currentText();
    in.idBank = cbxBank->currentData();
    in.noAc = edtNoAC->text();
    in.idPenyimpan = cbxKeRekening->currentData();
    in.nominal = edtBayar->value();
    in.dianggapTitipan = rbTitipan->isChecked();
    // What the form shows is what the user agreed to.
    TPaymentSnapshot shown;
    // The snapshot holds the stored cost rows, not the allocated ones, together with the currency
    // and rate on screen.
    shown.rows = m_rows;
    shown.kodeUang = txtKodeUangBayar->text();
    shown.kurs = edtKursBayar->value();
    in.shown = shown;
    return in;
}

void TfrmTransAngsuranBooking::_OnSave(TKxConnection &connection)
{
    // The posted flag is checked again here, apart from view-only mode.
    Check(!m_posted, QStringLiteral("Data pembayaran sudah diposting"));
    // A new payment takes the server's time at saving; the date stays as entered.
    if (isNewDocument())
        dtpWaktu->setTime(KxDB->ServerTime().time());
    // Rerunning the allocation makes the figures match the fields being saved.
    proses();
    const TSavedBookingBayar saved = SaveBookingBayar(connection, input());
    // _OnPrint prints this id. The number returned by the save replaces the shown number.
    m_savedId = saved.id;
    edtNomor->setText(saved.nomor);
    ShowInfo(QStringLiteral("Data berhasil disimpan"));
}

void TfrmTransAngsuranBooking::_OnPrint()
{
    // Prints only when a payment was saved since the last clear, which resets m_savedId to 0, and
    // Cetak is checked.
    if (m_savedId <= 0 || !chkNota->isChecked())
        return;
    try {
        // A cancelled print shows nothing; any other std::exception becomes a message.
        PrintDocument(dkAngsuranAgen, m_savedId, 0);
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") + ExceptionText(e));
    }
}

int ShowTransAngsuranBooking(const QVariant &idBookingBayar, const QVariant &idBooking, const std::function<void()> &afterSaved)
{
    auto *form = new TfrmTransAngsuranBooking();
    form->setBookingKey(idBooking);
    // With a callback, the form closes after its save.
    form->setCloseAfterSave(bool(afterSaved));
    // The form opens under miBooking's rights, for the given payment or for a new one.
    return ShowTransaksiForm(form, miBooking, idBookingBayar, afterSaved);
}
