/*
 * Shows one booking's payment history and its costs per currency in a read-only modal window, with
 * totals from AllocatePayment over the stored cost rows. The window also lets the user reprint or
 * design the receipt of the selected payment. The constructor loads everything once: the booking
 * header for the label, the history into m_bayar and the cost rows into m_biaya. It then builds
 * the grids and figure fields from that data and selects the last payment. print follows the
 * history grid's current row, so the receipt matches the selection.
 */
#include "partners/FormDetailAngsuranBooking.h"

#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "registration/PaymentAllocation.h"
#include "registration/RegistrationBalance.h"
#include "reports/PrintDocument.h"
#include "units/DocumentNumbers.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Whole-row selection with no editing; print relies on the current row to pick a payment.
QTableView *detailGrid(QWidget *parent, const char *name, QAbstractItemModel *model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

// A read-only money field with two decimals, set once from a computed total.
MoneyEdit *detailFigure(QWidget *parent, const char *name, const Decimal &value)
{
    auto *edit = new MoneyEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setDecimals(2);
    edit->setValue(value);
    return edit;
}

// One helper serves kurs, biaya, bayar and titipan by reading the given Decimal member through a
// pointer to member. No setter is passed, so the column cannot be edited.
TLineColumn<TAllocationRow> money(const QString &caption, Decimal TAllocationRow::*member)
{
    return {caption, [member](const TAllocationRow &r) { return QVariant::fromValue(r.*member); }, nullptr, TLineFormat::Money,
            QString(), nullptr, QStringLiteral(",0.##")};
}

} // namespace

TfrmDetailAngsuranBooking::TfrmDetailAngsuranBooking(qint64 idBooking, QWidget *parent)
    : TfrmBase(parent)
{
    setObjectName(QStringLiteral("frmDetailAngsuranBooking"));
    SetTitle(QStringLiteral("Detail Angsuran"), ActionIcon(QStringLiteral("_MitraBayarPerPaket")));
    resize(760, 520);
    // The booking's fields are used only in the header label below.
    const TBookingData booking = LoadBooking(*KxDB->FDBCon, idBooking);
    m_bayar = new TLineModel<TRiwayatBayar>(
        {{QStringLiteral("Tanggal"), [](const TRiwayatBayar &r) { return QVariant(FormatDateTimeID(QStringLiteral("dd MMM yyyy HH:mm"), r.tanggal)); }},
         {QStringLiteral("Uang"), [](const TRiwayatBayar &r) { return QVariant(r.kodeUang); }},
         {QStringLiteral("Nominal"), [](const TRiwayatBayar &r) { return QVariant::fromValue(r.nominal); }, nullptr, TLineFormat::Money,
          QString(), nullptr, QStringLiteral(",0.##")}},
        this);
    m_bayar->setLines(LoadBookingRiwayat(*KxDB->FDBCon, idBooking));
    m_biaya = new TLineModel<TAllocationRow>({{QStringLiteral("Uang"), [](const TAllocationRow &r) { return QVariant(r.kodeUang); }},
                                               money(QStringLiteral("Kurs Saat Ini"), &TAllocationRow::kurs),
                                               money(QStringLiteral("Total Biaya"), &TAllocationRow::biaya),
                                               money(QStringLiteral("Sudah Bayar"), &TAllocationRow::bayar),
                                               money(QStringLiteral("Titipan"), &TAllocationRow::titipan)},
                                              this);
    // Only the rows are set on the allocation input, so every other member keeps its default and
    // no payment amount is spread.
    TAllocationInput totals;
    totals.rows = BookingPaymentRows(*KxDB->FDBCon, idBooking, QVariant());
    m_biaya->setLines(totals.rows);
    const TAllocation figures = AllocatePayment(totals);

    // Under the title panel: the form itself already has the base's layout.
    auto *layout = new QVBoxLayout;
    bodyLayout()->addLayout(layout, 1);
    // arg(idBooking) fills %1, and the four-argument arg fills %2 to %5 in order: booking date,
    // package, partner name and partner address.
    lblBooking = new QLabel(QStringLiteral("Booking %1, %2 — %3 (%4), %5")
                                .arg(idBooking)
                                .arg(FormatDateTimeID(QStringLiteral("dd MMM yyyy"), booking.tanggal), booking.namaPaket,
                                     booking.namaAgen, booking.alamatAgen),
                            this);
    lblBooking->setObjectName(QStringLiteral("lblBooking"));
    layout->addWidget(lblBooking);
    grdBayar = detailGrid(this, "grdBayar", m_bayar);
    grdBiaya = detailGrid(this, "grdBiaya", m_biaya);
    layout->addWidget(grdBayar, 2);
    layout->addWidget(grdBiaya, 1);
    auto *bottom = new QHBoxLayout;
    auto *form = new QFormLayout;
    // The reference currency's code is shown in the Total Biaya label.
    const QString acuan = ReferenceCurrency(*KxDB->FDBCon);
    edtTotalBiaya = detailFigure(this, "edtTotalBiaya", figures.totalBiaya);
    edtSudahBayar = detailFigure(this, "edtSudahBayar", figures.sudahBayar);
    edtTotalTitipan = detailFigure(this, "edtTotalTitipan", figures.totalTitipan);
    edtKekurangan = detailFigure(this, "edtKekurangan", figures.saldoPiutang);
    form->addRow(QStringLiteral("Total Biaya (%1)").arg(acuan), edtTotalBiaya);
    form->addRow(QStringLiteral("Sudah dibayar"), edtSudahBayar);
    form->addRow(QStringLiteral("Total Titipan"), edtTotalTitipan);
    form->addRow(QStringLiteral("Kekurangan"), edtKekurangan);
    bottom->addLayout(form);
    bottom->addStretch();
    btnReprint = new QPushButton(QStringLiteral("Reprint Nota"), this);
    btnReprint->setObjectName(QStringLiteral("btnReprint"));
    btnDesign = new QPushButton(QStringLiteral("Design"), this);
    btnDesign->setObjectName(QStringLiteral("btnDesign"));
    auto *close = new QPushButton(QStringLiteral("Tutup"), this);
    bottom->addWidget(btnReprint);
    bottom->addWidget(btnDesign);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    // Reprint passes 0 and Design passes 2 to print, which forwards the number as PrintDocument's
    // mode.
    connect(btnReprint, &QPushButton::clicked, this, [this] { print(0); });
    connect(btnDesign, &QPushButton::clicked, this, [this] { print(2); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Selecting the last payment lets Reprint work without a click. With no payments nothing is
    // selected, and print returns at once.
    if (m_bayar->lineCount() > 0)
        grdBayar->setCurrentIndex(m_bayar->index(m_bayar->lineCount() - 1, 0));
}

void TfrmDetailAngsuranBooking::print(int mode)
{
    // With no selection the row is -1, and the range check turns that into a silent return.
    const int row = grdBayar->currentIndex().row();
    if (row < 0 || row >= m_bayar->lineCount())
        return;
    // A cancelled print (EAbort) shows nothing. Any other std::exception becomes a message instead
    // of leaving the button handler.
    try {
        PrintDocument(dkAngsuranAgen, m_bayar->line(row).id, mode);
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") + ExceptionText(e));
    }
}

void ShowDetailAngsuranBooking(qint64 idBooking)
{
    // The form is on the stack, so it is destroyed when exec returns.
    TfrmDetailAngsuranBooking form(idBooking);
    form.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (const QScreen *screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Puts the form's right edge at the screen's right edge and its bottom 60 pixels above the
        // screen's bottom. For example, a 1366 x 768 screen and the 760 x 520 form give a position
        // of (606, 188).
        form.move(area.width() - form.width(), area.height() - form.height() - 60);
    }
    form.exec();
}
