/*
 * Lists, per partner and travel package, what is still owed and held, and under the grid shows the
 * payments behind the selected row. The rows come from PiutangAgenSql once. The partner and
 * "settled" filters never change the SQL; they install a row filter on qryDaftar, so toggling them
 * runs no new query. Each filter change, row change or data reset ends in showDetail, which reads
 * the two payment lists for the row's partner and package. A change made through a payment panel
 * or the installment screen calls refreshAll, which re-reads the grid and then the detail.
 */
#include "partners/FormDataAgenPiutang.h"

#include "access/MenuIndex.h"
#include "forms/AllOrOneFilter.h"
#include "forms/DisplayFormat.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "partners/BookingPaymentScreens.h"
#include "partners/FormDataAgen.h"
#include "payments/PaymentListWidget.h"
#include "registration/PaymentScreens.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the filter bar above the grid and the two payment panels below it, then wires them.
// applyFilter runs last, so the first display already has the row filter in place.
TfrmDataAgenPiutang::TfrmDataAgenPiutang(QWidget *parent)
    : TfrmData(parent)
{
    setObjectName(QStringLiteral("frmDataAgenPiutang"));
    SetTitle(QStringLiteral("Data Piutang Agen/Sales"), ActionIcon(QStringLiteral("_PiutangMitra")));
    SetSQL(PiutangAgenSql());
    SetColumns({{QStringLiteral("namaagen"), QStringLiteral("Nama Mitra"), 160},
                {QStringLiteral("namapaket"), QStringLiteral("Nama Paket"), 160},
                {QStringLiteral("kodeuang"), QStringLiteral("Uang"), 50},
                {QStringLiteral("biayapaket"), QStringLiteral("Biaya Paket"), 100, Qt::AlignRight | Qt::AlignVCenter, true},
                {QStringLiteral("jmlpeserta"), QStringLiteral("Peserta"), 70, Qt::AlignRight | Qt::AlignVCenter, true},
                {QStringLiteral("piutangrincian"), QStringLiteral("Piutang Dirinci per Peserta"), 210},
                {QStringLiteral("titipanrincian"), QStringLiteral("Titipan Dirinci"), 130},
                {QStringLiteral("piutangnonrincian"), QStringLiteral("Piutang Dihitung per Paket"), 210},
                {QStringLiteral("titipannonrincian"), QStringLiteral("Titipan Dijumlah"), 130}});
    SetMenuIndex(miPembayaranMitra);
    // The list is read-only here: payments are made and removed through the payment panels and the
    // "Angsuran" screen, not through the standard add, edit and delete actions.
    for (QAction *action : {_Insert, _Edit, _Delete})
        action->setVisible(false);

    auto *filters = new QGroupBox(QStringLiteral("Filter "), pnlGrid);
    auto *filterLayout = new QHBoxLayout(filters);
    semuaMitra = new TAllOrOneFilter(filters, QStringLiteral("Semua Mitra"), QStringLiteral("chkSemuaMitra"),
                                     QStringLiteral("edtAgen"), QStringLiteral("btnCariAgen"),
                                     TAllOrOneFilter::Lock::Row);
    chkSemuaMitra = semuaMitra->all;
    agen = semuaMitra->field;
    chkTampilkanLunas = new QCheckBox(QStringLiteral("Tampilkan Sudah Lunas"), filters);
    chkTampilkanLunas->setObjectName(QStringLiteral("chkTampilkanLunas"));
    btnAngsuran = new QPushButton(QStringLiteral("&Angsuran"), filters);
    btnAngsuran->setObjectName(QStringLiteral("btnAngsuran"));
    filterLayout->addWidget(chkSemuaMitra);
    filterLayout->addWidget(agen.row, 1);
    filterLayout->addWidget(chkTampilkanLunas);
    filterLayout->addWidget(btnAngsuran);
    // Index 0 puts the filter bar above the grid; the cast assumes pnlGrid's layout is a
    // QVBoxLayout.
    static_cast<QVBoxLayout *>(pnlGrid->layout())->insertWidget(0, filters);

    auto *detail = new QGroupBox(QStringLiteral("Detail Angsuran"), pnlGrid);
    auto *detailLayout = new QHBoxLayout(detail);
    // The per-participant panel works on registrations (lkPendaftaran) and gets a registration
    // picker. The per-package panel below works on bookings (lkBooking) and has neither the
    // partner flag nor a picker.
    perPeserta = new TPaymentListWidget(lkPendaftaran, QStringLiteral("Pembayaran mitra yg dirinci per peserta"),
                                        QStringLiteral("Ubah Angsuran"), true, detail);
    perPeserta->setObjectName(QStringLiteral("pnlPerPeserta"));
    perPeserta->mitra = true;
    perPeserta->cariInduk = PaymentRegistrationPicker(true);
    perPeserta->hapusQuestion = QStringLiteral("Anda yakin akan menghapus data detail angsuran per peserta?");
    perPaket = new TPaymentListWidget(lkBooking, QStringLiteral("Pembayaran mitra yg dihitung per paket"), QStringLiteral("Ubah Angsuran"),
                                      false, detail);
    perPaket->setObjectName(QStringLiteral("pnlPerPaket"));
    perPaket->hapusQuestion = QStringLiteral("Anda yakin akan menghapus data detail angsuran per paket?");
    // After either panel changes a payment, both the owed amounts in the grid and the detail lists
    // are stale, so the whole screen is re-read.
    for (TPaymentListWidget *panel : {perPeserta, perPaket})
        panel->changed = [this] { refreshAll(); };
    // The per-package part takes a third of the width.
    detailLayout->addWidget(perPeserta, 2);
    detailLayout->addWidget(perPaket, 1);
    detail->setMaximumHeight(230);
    pnlGrid->layout()->addWidget(detail);

    // Both filters only rebuild the row filter; no query is re-run.
    connect(semuaMitra, &TAllOrOneFilter::changed, this, [this] { applyFilter(); });
    connect(chkTampilkanLunas, &QCheckBox::toggled, this, [this] { applyFilter(); });
    // Typing in the partner field searches among the partners listed by AgenWithBookingSql. The
    // pick counts only when the search assigned a partner, and that partner's id and name become
    // the filter's choice.
    semuaMitra->bindPick<TDataAgen>(
        [](const QString &text, TDataAgen &picked) {
            picked = CariAgen(AgenWithBookingSql(), text);
            return picked.assigned();
        },
        [](const TDataAgen &picked) { return TAllOrOneFilter::Choice{picked.idagen, picked.nama}; });
    // Each reload reapplies the money format to biayapaket and refills the detail, because the
    // current row may now be a different one.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        SetDisplayFormat(*qryDaftar, QStringLiteral("biayapaket"), MoneyFormat());
        showDetail();
    });
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { RunGuarded(this, [this] { showDetail(); }); });
    // Opened with no registration or booking preset; when it finishes, refreshAll shows the new
    // amounts.
    connect(btnAngsuran, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { ShowTransAngsuranBooking(QVariant(), QVariant(), [this] { refreshAll(); }); }); });
    applyFilter();
}

void TfrmDataAgenPiutang::applyFilter()
{
    // On the rows read: a partner, and unless asked the settled ones left out.
    const QVariant idAgen = chkSemuaMitra->isChecked() ? QVariant() : semuaMitra->id();
    const bool lunas = chkTampilkanLunas->isChecked();
    // The lambda captures the partner id and the checkbox state by value, so the filter keeps the
    // values set at this call until applyFilter runs again.
    qryDaftar->setFilterFunction([idAgen, lunas](const TKxDataset::Record &row) {
        // If "Semua Mitra" is unchecked but no partner was picked, the id is null and no partner
        // test is made.
        if (!idAgen.isNull() && row.value(QStringLiteral("idagen")).toLongLong() != idAgen.toLongLong())
            return false;
        // A row passes when settled rows are asked for, or when at least one of the two owed
        // columns is non-null. With the box unchecked, a row whose piutangrincian and
        // piutangnonrincian are both null is hidden.
        return lunas || !row.isNull(row.dataset->fieldIndex(QStringLiteral("piutangrincian")))
               || !row.isNull(row.dataset->fieldIndex(QStringLiteral("piutangnonrincian")));
    });
    // Filtering can move or remove the current row, so the detail is refreshed right after.
    qryDaftar->setFiltered(true);
    showDetail();
}

void TfrmDataAgenPiutang::showDetail()
{
    // If the data is closed, has no rows or has no current record, both ids stay 0 and the panels
    // get empty lists without a query being run.
    const bool row = qryDaftar->isOpen() && !qryDaftar->isEmpty() && qryDaftar->recNo() >= 0;
    const qint64 idAgen = row ? qryDaftar->asInteger(QStringLiteral("idagen")) : 0;
    const qint64 idPaket = row ? qryDaftar->asInteger(QStringLiteral("idpakettravel")) : 0;
    // Both lists are read for the partner and package of the current row: one list per
    // participant, the other per package.
    perPeserta->setPayments(row ? PembayaranPerPeserta(*KxDB->FDBCon, idAgen, idPaket) : std::vector<TRiwayatBayar>());
    perPaket->setPayments(row ? PembayaranPerPaket(*KxDB->FDBCon, idAgen, idPaket) : std::vector<TRiwayatBayar>());
}

void TfrmDataAgenPiutang::refreshAll()
{
    // The dataset is re-read with its current SQL; the row filter set by applyFilter is not
    // touched here.
    KxDB->RefreshDataset(qryDaftar, 0);
    showDetail();
}

// Opens the screen under the partner-payment menu entry.
void ShowDataAgenPiutang()
{
    ShowListForm<TfrmDataAgenPiutang>(miPembayaranMitra);
}
