/*
 * Shows one registration's or booking's debt per currency at today's rates, its payments and the
 * four totals, reading everything through LoadPemilik, LoadLedgerBalance and LoadRiwayatBayar on
 * the shared KxDB connection. The constructor builds two read-only line models, one for balance
 * rows and one for payments, and, for registrations only, a filter group whose three drop-downs
 * become a condition handed to the caller's cariInduk picker. loadInduk refills the header fields,
 * both grids and the totals, and cetak prints or designs the receipt of the selected payment.
 * ShowDetailPembayaran loads the first owner before the dialog is shown, places it near the bottom
 * right and deletes it after the modal run.
 */
#include "payments/FormDetailAngsuran.h"

#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "reports/PrintDocument.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The item order matters: searchCondition uses index 0 or 1 as the column's value and treats index
// 2 as "ignore".
QComboBox *filterCombo(QWidget *parent, const QString &name, const QStringList &items, int current)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setCurrentIndex(current);
    return combo;
}

// Single-row selection with no editing; cetak reads the current row of the payments grid to choose
// the receipt to reprint.
QTableView *plainGrid(QWidget *parent, const QString &name, QAbstractItemModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

} // namespace

TfrmDetailAngsuran::TfrmDetailAngsuran(TLedgerKind kind, QWidget *parent)
    : TfrmBase(parent)
    , m_kind(kind)
{
    const bool booking = kind == lkBooking;
    setObjectName(QStringLiteral("frmDetailAngsuran"));
    SetTitle(QStringLiteral("Detail Angsuran"), ActionIcon(booking ? QStringLiteral("_MitraBayarPerPaket") : QStringLiteral("_PiutangPeserta")));
    setModal(true);
    resize(900, 560);
    // Turns a Decimal member pointer into a column getter, e.g. money(&TBalanceRow::biaya) yields
    // a lambda returning r.biaya, so the money columns share one shape.
    auto money = [](Decimal TBalanceRow::*member) {
        return [member](const TBalanceRow &r) { return QVariant::fromValue(r.*member); };
    };
    m_biaya = new TLineModel<TBalanceRow>(
        {{QStringLiteral("Uang"), [](const TBalanceRow &r) { return QVariant(r.kodeUang); }},
         {QStringLiteral("Kurs Saat Ini"), money(&TBalanceRow::kurs), nullptr, TLineFormat::Rate},
         {QStringLiteral("Total Biaya"), money(&TBalanceRow::biaya), nullptr, TLineFormat::Money, QString(), nullptr,
          QStringLiteral(",0.##")},
         {QStringLiteral("Sudah Bayar"), money(&TBalanceRow::bayar), nullptr, TLineFormat::Money, QString(), nullptr,
          QStringLiteral(",0.##")},
         {QStringLiteral("Titipan"), money(&TBalanceRow::titipan), nullptr, TLineFormat::Money, QString(), nullptr,
          QStringLiteral(",0.##")}},
        this);
    m_angsuran = new TLineModel<TRiwayatBayar>(
        {{QStringLiteral("Tanggal"), [](const TRiwayatBayar &r) { return QVariant(FormatDateTimeID(QStringLiteral("dd/MM/yyyy"), r.tanggal)); }},
         {QStringLiteral("Uang"), [](const TRiwayatBayar &r) { return QVariant(r.kodeUang); }},
         {QStringLiteral("Nominal"), [](const TRiwayatBayar &r) { return QVariant::fromValue(r.nominal); }, nullptr,
          TLineFormat::Money, QString(), nullptr, QStringLiteral(",0.##")}},
        this);

    auto *layout = new QVBoxLayout;
    bodyLayout()->addLayout(layout, 1);
    grpCari = new QGroupBox(QStringLiteral("Pencarian data pendaftaran disaring berdasarkan "), body());
    auto *searchLayout = new QHBoxLayout(grpCari);
    const QString ignore = QStringLiteral("Abaikan");
    // Payment status starts at "Abaikan" (unfiltered), while departure and cancellation start at
    // index 0, so by default only registrations not yet departed and not cancelled are offered.
    cmbPembayaran = filterCombo(grpCari, QStringLiteral("cmbPembayaran"), {QStringLiteral("Belum lunas"), QStringLiteral("Sudah lunas"), ignore}, 2);
    cmbKeberangkatan = filterCombo(grpCari, QStringLiteral("cmbKeberangkatan"),
                                   {QStringLiteral("Belum berangkat"), QStringLiteral("Sudah berangkat"), ignore}, 0);
    cmbPembatalan = filterCombo(grpCari, QStringLiteral("cmbPembatalan"),
                                {QStringLiteral("Tidak dibatalkan"), QStringLiteral("Dibatalkan"), ignore}, 0);
    btnCari = new QPushButton(Glyph(glSearch), QStringLiteral("Cari"), grpCari);
    btnCari->setObjectName(QStringLiteral("btnCari"));
    btnCari->setAutoDefault(false);
    searchLayout->addWidget(new QLabel(QStringLiteral("Pembayaran"), grpCari));
    searchLayout->addWidget(cmbPembayaran);
    searchLayout->addWidget(new QLabel(QStringLiteral("Keberangkatan"), grpCari));
    searchLayout->addWidget(cmbKeberangkatan);
    searchLayout->addWidget(new QLabel(QStringLiteral("Pembatalan"), grpCari));
    searchLayout->addWidget(cmbPembatalan);
    searchLayout->addWidget(btnCari);
    layout->addWidget(grpCari);
    // A booking is shown from its list; only registrations are searched here.
    grpCari->setVisible(!booking);

    auto *top = new QHBoxLayout;
    auto *data = new QGroupBox(booking ? QStringLiteral("Booking ") : QStringLiteral("Pendaftaran "), body());
    auto *form = new QFormLayout(data);
    edtNomor = MakeDisplayEdit(data, QStringLiteral("edtNomor"), Qt::ClickFocus);
    edtTanggal = MakeDisplayEdit(data, QStringLiteral("edtTanggal"), Qt::ClickFocus);
    edtNamaPeserta = MakeDisplayEdit(data, QStringLiteral("edtNamaPeserta"), Qt::ClickFocus);
    edtAlamat = MakeDisplayEdit(data, QStringLiteral("edtAlamat"), Qt::ClickFocus);
    edtNamaPaket = MakeDisplayEdit(data, QStringLiteral("edtNamaPaket"), Qt::ClickFocus);
    edtNamaMitra = MakeDisplayEdit(data, QStringLiteral("edtNamaMitra"), Qt::ClickFocus);
    if (booking) {
        form->addRow(QStringLiteral("Booking"), edtNomor);
        form->addRow(QStringLiteral("Tgl Booking"), edtTanggal);
        form->addRow(QStringLiteral("Nama Mitra"), edtNamaMitra);
        form->addRow(QStringLiteral("Alamat"), edtAlamat);
        form->addRow(QStringLiteral("Nama Paket"), edtNamaPaket);
        edtNamaPeserta->hide();
    } else {
        form->addRow(QStringLiteral("Nomor Pendaftaran"), edtNomor);
        form->addRow(QStringLiteral("Tanggal"), edtTanggal);
        form->addRow(QStringLiteral("Nama Peserta"), edtNamaPeserta);
        form->addRow(QStringLiteral("Alamat Peserta"), edtAlamat);
        form->addRow(QStringLiteral("Nama Paket"), edtNamaPaket);
        edtNamaMitra->hide();
    }
    top->addWidget(data, 3);
    auto *figures = new QGroupBox(QStringLiteral("Piutang dg asumsi kurs sekarang "), body());
    auto *figureForm = new QFormLayout(figures);
    edtTotalBiaya = MakeFigureEdit(figures, QStringLiteral("edtTotalBiaya"));
    edtSudahBayar = MakeFigureEdit(figures, QStringLiteral("edtSudahBayar"));
    edtTotalTitipan = MakeFigureEdit(figures, QStringLiteral("edtTotalTitipan"));
    edtKekurangan = MakeFigureEdit(figures, QStringLiteral("edtKekurangan"));
    figureForm->addRow(QStringLiteral("Total Biaya"), edtTotalBiaya);
    figureForm->addRow(QStringLiteral("Sudah dibayar"), edtSudahBayar);
    figureForm->addRow(QStringLiteral("Total Titipan"), edtTotalTitipan);
    figureForm->addRow(QStringLiteral("Kekurangan"), edtKekurangan);
    top->addWidget(figures, 2);
    layout->addLayout(top);

    auto *grids = new QHBoxLayout;
    grdBiaya = plainGrid(body(), QStringLiteral("grdBiaya"), m_biaya);
    grdAngsuran = plainGrid(body(), QStringLiteral("grdAngsuran"), m_angsuran);
    grdBiaya->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdAngsuran->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grids->addWidget(grdBiaya, 3);
    grids->addWidget(grdAngsuran, 2);
    layout->addLayout(grids, 1);

    auto *buttons = new QHBoxLayout;
    btnReprint = new QPushButton(Glyph(glPrint), QStringLiteral("Reprint Nota"), body());
    btnReprint->setObjectName(QStringLiteral("btnReprint"));
    btnDesign = new QPushButton(Glyph(glLayout), QStringLiteral("Desain"), body());
    btnDesign->setObjectName(QStringLiteral("btnDesignReport"));
    auto *btnTutup = new QPushButton(Glyph(glClose), QStringLiteral("Tutup"), body());
    btnTutup->setObjectName(QStringLiteral("btnTutup"));
    for (QPushButton *b : {btnReprint, btnDesign, btnTutup})
        b->setAutoDefault(false);
    buttons->addWidget(btnReprint);
    buttons->addWidget(btnDesign);
    buttons->addStretch();
    buttons->addWidget(btnTutup);
    layout->addLayout(buttons);

    connect(btnCari, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { cari(); }); });
    // Mode 0 reprints the selected payment's receipt and mode 2 opens its layout; cetak lets mode
    // 2 run even with no payment selected.
    connect(btnReprint, &QPushButton::clicked, this, [this] { cetak(0); });
    connect(btnDesign, &QPushButton::clicked, this, [this] { cetak(2); });
    connect(btnTutup, &QPushButton::clicked, this, &QDialog::reject);
}

// Each drop-down at index 0 or 1 adds " and p.<column>=<index>"; "Abaikan" adds nothing. Example:
// "Belum lunas" (0), "Sudah berangkat" (1), "Abaikan" (2) give " and p.lunas=0 and
// p.statusberangkat=1". With all three at "Abaikan" the result is empty.
QString TfrmDetailAngsuran::searchCondition() const
{
    QString condition;
    const auto add = [&condition](const QComboBox *combo, const QString &column) {
        if (combo->currentIndex() < 2)
            condition += QStringLiteral(" and p.%1=%2").arg(column).arg(combo->currentIndex());
    };
    add(cmbPembayaran, QStringLiteral("lunas"));
    add(cmbKeberangkatan, QStringLiteral("statusberangkat"));
    add(cmbPembatalan, QStringLiteral("batal"));
    return condition;
}

void TfrmDetailAngsuran::cari()
{
    // Without a picker from the caller the search button does nothing.
    if (!cariInduk)
        return;
    const QVariant picked = cariInduk(searchCondition());
    // A null result means the user picked nothing, so the registration already shown stays.
    if (!picked.isNull())
        loadInduk(picked.toLongLong());
}

void TfrmDetailAngsuran::loadInduk(qint64 idInduk)
{
    // The owner is read before m_idInduk changes, so if LoadPemilik throws, the dialog keeps the
    // previous owner's key.
    const TPemilikData owner = LoadPemilik(*KxDB->FDBCon, m_kind, idInduk);
    m_idInduk = idInduk;
    edtNomor->setText(owner.nomor);
    edtTanggal->setText(FormatDateTimeID(QStringLiteral("dd MMM yyyy"), owner.tanggal));
    edtNamaPeserta->setText(owner.namaPeserta);
    // A booking has no participant, so the shared address field shows the partner's address
    // instead.
    edtAlamat->setText(m_kind == lkBooking ? owner.alamatAgen : owner.alamat);
    edtNamaPaket->setText(owner.namaPaket);
    edtNamaMitra->setText(owner.namaAgen);
    const TLedgerBalance balance = LoadLedgerBalance(*KxDB->FDBCon, Ledger(m_kind), idInduk);
    const std::vector<TRiwayatBayar> payments = LoadRiwayatBayar(*KxDB->FDBCon, m_kind, idInduk);
    m_biaya->setLines(balance.rows);
    m_angsuran->setLines(payments);
    // Selecting the last payment line lets Reprint work at once without the user choosing a row.
    if (!payments.empty())
        grdAngsuran->setCurrentIndex(m_angsuran->index(int(payments.size()) - 1, 0));
    edtTotalBiaya->setValue(balance.totalBiaya());
    edtSudahBayar->setValue(balance.sudahBayar());
    edtTotalTitipan->setValue(balance.totalTitipan());
    edtKekurangan->setValue(balance.saldoPiutang());
}

void TfrmDetailAngsuran::cetak(int mode)
{
    const QModelIndex index = grdAngsuran->currentIndex();
    // Reprinting needs a selected payment; only the layout mode (2) may go on without one.
    if (!index.isValid() && mode != 2)
        return;
    // In layout mode with nothing selected the key is 0.
    const QVariant key = index.isValid() ? QVariant(m_angsuran->line(index.row()).id) : QVariant(0);
    try {
        // A cancelled print (EAbort) is dropped silently; any other error is shown with its text
        // instead of escaping the click handler.
        PrintDocument(Ledger(m_kind).receiptKind, key, mode);
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") + ExceptionText(e));
    }
}

// With create false the function returns before building anything, so callers can skip the dialog
// with the same call.
void ShowDetailPembayaran(TLedgerKind kind, QWidget *owner, qint64 idInduk, const std::function<QVariant(const QString &)> &cariInduk,
                          bool create)
{
    if (!create)
        return;
    auto *form = new TfrmDetailAngsuran(kind, owner);
    form->cariInduk = cariInduk;
    // If loading the first owner fails, the form is freed without ever being shown.
    if (!RunGuarded(form, [form, idInduk] { form->loadInduk(idInduk); })) {
        delete form;
        return;
    }
    if (QScreen *screen = form->screen()) {
        const QRect area = screen->geometry();
        // Puts the frame's right edge on the screen's right edge and its bottom 60 pixels above
        // the screen's bottom. Example: a 1920x1080 screen and a 900x560 frame give a position of
        // (1020, 460).
        form->move(area.width() - form->frameGeometry().width(), area.height() - form->frameGeometry().height() - 60);
    }
    ExecModal(form);
    // ExecModal returns only once the dialog closes, so deleting here frees it after use.
    delete form;
}
