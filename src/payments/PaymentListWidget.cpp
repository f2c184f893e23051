/*
 * Lists the payments of a registration, a booking or a partner's registrations in a read-only
 * grid, with buttons to change, delete or trace them. setPayments fills the model, selects the
 * newest row and enables the buttons. Each button acts on the selected row: it opens the payment
 * form, deletes the owner's latest payment with its journal, or shows the audit trail. The caller
 * sets cariInduk, mitra and changed. changed is called after a change or deletion so the caller
 * can reload the list.
 */
#include "payments/PaymentListWidget.h"

#include "accounting/AccountingConnection.h"
#include "forms/FormRiwayatAudit.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "payments/FormTransAngsuran.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

std::vector<TLineColumn<TRiwayatBayar>> paymentColumns(bool withPeserta)
{
    // The optional pilgrim column comes first, which is why the constructor's width for column 0
    // depends on withPeserta.
    std::vector<TLineColumn<TRiwayatBayar>> columns;
    if (withPeserta)
        columns.push_back({QStringLiteral("Peserta"), [](const TRiwayatBayar &p) { return QVariant(p.namaPeserta); }});
    columns.push_back({QStringLiteral("Tanggal"),
                       [](const TRiwayatBayar &p) { return QVariant(FormatDateTimeID(QStringLiteral("dd MMM yyyy HH:mm"), p.tanggal)); }});
    columns.push_back({QStringLiteral("Uang"), [](const TRiwayatBayar &p) { return QVariant(p.kodeUang); }});
    // The amount is the only column given a Money format and a number pattern, and its value is
    // passed as it is rather than as text.
    columns.push_back({QStringLiteral("Nominal"), [](const TRiwayatBayar &p) { return QVariant::fromValue(p.nominal); }, nullptr,
                       TLineFormat::Money, QString(), nullptr, QStringLiteral(",0.##")});
    return columns;
}

} // namespace

TPaymentListWidget::TPaymentListWidget(TLedgerKind kind, const QString &title, const QString &ubahCaption, bool withPeserta,
                                       QWidget *parent)
    : QGroupBox(title, parent)
    , m_kind(kind)
{
    m_model = new TLineModel<TRiwayatBayar>(paymentColumns(withPeserta), this);
    auto *layout = new QVBoxLayout(this);
    grid = new QTableView(this);
    grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Column 0 holds the pilgrim when withPeserta is set and the date otherwise, hence the two
    // widths.
    grid->setColumnWidth(0, withPeserta ? 160 : 140);
    layout->addWidget(grid);
    auto *buttons = new QHBoxLayout;
    btnUbah = new QPushButton(Glyph(glEdit), ubahCaption, this);
    btnHapus = new QPushButton(Glyph(glDelete), QStringLiteral("Hapus Detail Angsuran Terakhir"), this);
    btnRiwayat = new QPushButton(Glyph(glDetail), QStringLiteral("Riwayat"), this);
    btnRiwayat->setToolTip(QStringLiteral("Riwayat perubahan pembayaran yang dipilih"));
    btnUbah->setAutoDefault(false);
    btnHapus->setAutoDefault(false);
    btnRiwayat->setAutoDefault(false);
    buttons->addWidget(btnUbah);
    buttons->addWidget(btnHapus);
    buttons->addWidget(btnRiwayat);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(btnUbah, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ubah(); }); });
    connect(btnHapus, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { hapus(); }); });
    connect(btnRiwayat, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { riwayat(); }); });
    // Starting empty disables all three buttons until payments are set.
    setPayments({});
}

void TPaymentListWidget::setPayments(const std::vector<TRiwayatBayar> &payments)
{
    m_model->setLines(payments);
    // The newest payment is the one a clerk changes or deletes.
    if (!payments.empty())
        grid->setCurrentIndex(m_model->index(int(payments.size()) - 1, 0));
    // Each button needs a selected row, and any non-empty list has its newest row selected.
    btnUbah->setEnabled(!payments.empty());
    btnHapus->setEnabled(!payments.empty());
    btnRiwayat->setEnabled(!payments.empty());
}

void TPaymentListWidget::riwayat()
{
    const TRiwayatBayar *payment = selected();
    if (!payment)
        return;
    // The trail is keyed by the ledger's payment table and the payment id as text.
    ShowRiwayatAudit(this, Ledger(m_kind).paymentTable, QString::number(payment->id),
                     QStringLiteral("Pembayaran %1").arg(payment->nomor));
}

const TRiwayatBayar *TPaymentListWidget::selected() const
{
    const int row = grid->currentIndex().row();
    // Any row outside the model, including -1 when nothing is current, gives null, and every
    // caller returns on null.
    return row >= 0 && row < m_model->lineCount() ? &m_model->line(row) : nullptr;
}

void TPaymentListWidget::ubah()
{
    const TRiwayatBayar *p = selected();
    if (!p)
        return;
    // A posted payment is the accounting's: the form shows it and refuses.
    ShowPembayaran(m_kind, p->id, p->idInduk, false, cariInduk, [this] {
        // changed is optional, so the form's callback forwards only when it is set.
        if (changed)
            changed();
    }, window(), mitra);
}

void TPaymentListWidget::hapus()
{
    const TRiwayatBayar *p = selected();
    if (!p)
        return;
    // Only the selected row's owner is used. What gets deleted is that owner's latest payment,
    // which need not be the selected one.
    const qint64 idInduk = p->idInduk;
    // This is read without a lock, only to word the question. deleteInTransaction selects the
    // latest payment again under lock.
    const TLatestPembayaran latest = LatestPembayaran(*KxDB->FDBCon, m_kind, idInduk);
    // An owner without payments returns without asking.
    if (latest.id.isNull())
        return;
    if (!Confirm(QStringLiteral("%1\r\n(pembayaran terakhir %2, %3)")
                     .arg(hapusQuestion, latest.nomor, FormatDateTimeID(QStringLiteral("dd MMM yyyy HH:mm"), latest.tanggal))))
        return;
    // A posted payment's journal goes with it: the accounting database is
    // reached first.
    if (!latest.nojurnal.trimmed().isEmpty() && !KxDB->FAkCon->isOpen())
        OpenAccountingConnection();
    // Only EProgramError is caught here, to refresh the list before the message. Other exceptions
    // propagate without calling changed.
    try {
        DeleteLatestPembayaran(*KxDB->FDBCon, KxDB->FAkCon, m_kind, idInduk);
    } catch (const EProgramError &) {
        // The payment may be gone while its journal could not follow: the
        // message tells which, after the lists show what is stored.
        if (changed)
            changed();
        // The exception is rethrown after the refresh so its message still reaches the clerk.
        throw;
    }
    // Reached only when the payment is gone and any journal was removed as well.
    ShowInfo(QStringLiteral("Data berhasil dihapus"));
    if (changed)
        changed();
}
