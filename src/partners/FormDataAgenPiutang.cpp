#include "partners/FormDataAgenPiutang.h"

#include "access/MenuIndex.h"
#include "accounting/AccountingConnection.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "partners/BookingService.h"
#include "partners/FormDataAgen.h"
#include "partners/FormTransAngsuranBooking.h"
#include "registration/FormTransAngsuran.h"
#include "registration/PaymentService.h"
#include "stock/StockDisplay.h"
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

namespace {

QTableView *detailGrid(QWidget *parent, const char *name, QAbstractItemModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

TLineColumn<TPembayaranMitra> tanggalColumn()
{
    return {QStringLiteral("Tanggal"),
            [](const TPembayaranMitra &p) { return QVariant(FormatDateTimeID(QStringLiteral("dd MMM yyyy"), p.tanggal)); }};
}

TLineColumn<TPembayaranMitra> nominalColumn()
{
    return {QStringLiteral("Nominal"), [](const TPembayaranMitra &p) { return QVariant::fromValue(p.nominal); }, nullptr,
            TLineFormat::Money, QString(), nullptr, QStringLiteral(",0.##")};
}

} // namespace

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
    for (QAction *action : {_Insert, _Edit, _Delete})
        action->setVisible(false);

    auto *filters = new QGroupBox(QStringLiteral("Filter "), pnlGrid);
    auto *filterLayout = new QHBoxLayout(filters);
    chkSemuaMitra = new QCheckBox(QStringLiteral("Semua Mitra"), filters);
    chkSemuaMitra->setObjectName(QStringLiteral("chkSemuaMitra"));
    chkSemuaMitra->setChecked(true);
    agen = MakeSearchField(filters, QStringLiteral("edtAgen"), QStringLiteral("btnCariAgen"));
    agen.row->setEnabled(false);
    chkTampilkanLunas = new QCheckBox(QStringLiteral("Tampilkan Sudah Lunas"), filters);
    chkTampilkanLunas->setObjectName(QStringLiteral("chkTampilkanLunas"));
    btnAngsuran = new QPushButton(QStringLiteral("&Angsuran"), filters);
    btnAngsuran->setObjectName(QStringLiteral("btnAngsuran"));
    filterLayout->addWidget(chkSemuaMitra);
    filterLayout->addWidget(agen.row, 1);
    filterLayout->addWidget(chkTampilkanLunas);
    filterLayout->addWidget(btnAngsuran);
    static_cast<QVBoxLayout *>(pnlGrid->layout())->insertWidget(0, filters);

    m_perPeserta = new TLineModel<TPembayaranMitra>(
        {{QStringLiteral("Peserta"), [](const TPembayaranMitra &p) { return QVariant(p.namaPeserta); }}, tanggalColumn(),
         {QStringLiteral("Kode Uang"), [](const TPembayaranMitra &p) { return QVariant(p.kodeUang); }}, nominalColumn()},
        this);
    m_perPaket = new TLineModel<TPembayaranMitra>(
        {tanggalColumn(), {QStringLiteral("Kode Uang"), [](const TPembayaranMitra &p) { return QVariant(p.kodeUang); }},
         nominalColumn()},
        this);
    auto *detail = new QGroupBox(QStringLiteral("Detail Angsuran"), pnlGrid);
    auto *detailLayout = new QHBoxLayout(detail);
    auto makePanel = [&](const QString &title, QTableView *&grid, const char *gridName, TLineModel<TPembayaranMitra> *model,
                         QPushButton *&ubah, QPushButton *&hapus, const char *suffix) {
        auto *box = new QGroupBox(title, detail);
        auto *layout = new QVBoxLayout(box);
        grid = detailGrid(box, gridName, model);
        layout->addWidget(grid);
        auto *buttons = new QHBoxLayout;
        ubah = new QPushButton(Glyph(glEdit), QStringLiteral("Ubah Angsuran"), box);
        ubah->setObjectName(QStringLiteral("btnUbah") + QLatin1String(suffix));
        hapus = new QPushButton(Glyph(glDelete), QStringLiteral("Hapus Detail Angsuran Terakhir"), box);
        hapus->setObjectName(QStringLiteral("btnHapus") + QLatin1String(suffix));
        buttons->addWidget(ubah);
        buttons->addWidget(hapus);
        buttons->addStretch();
        layout->addLayout(buttons);
        return box;
    };
    detailLayout->addWidget(makePanel(QStringLiteral("Pembayaran mitra yg dirinci per peserta"), grdPerPeserta, "grdPerPeserta",
                                      m_perPeserta, btnUbahPerPeserta, btnHapusPerPeserta, "PerPeserta"),
                            2);
    detailLayout->addWidget(makePanel(QStringLiteral("Pembayaran mitra yg dihitung per paket"), grdPerPaket, "grdPerPaket", m_perPaket,
                                      btnUbahPerPaket, btnHapusPerPaket, "PerPaket"),
                            1);
    grdPerPeserta->setColumnWidth(0, 160);
    detail->setMaximumHeight(230);
    pnlGrid->layout()->addWidget(detail);

    connect(chkSemuaMitra, &QCheckBox::toggled, this, [this](bool all) {
        agen.row->setEnabled(!all);
        if (all) {
            m_idAgen = QVariant();
            agen.edit->clear();
        }
        applyFilter();
    });
    connect(chkTampilkanLunas, &QCheckBox::toggled, this, [this] { applyFilter(); });
    bindPick<TDataAgen>(
        agen,
        [](const QString &text, TDataAgen &picked) {
            picked = CariAgen(AgenWithBookingSql(), text);
            return picked.assigned();
        },
        [this](const TDataAgen &picked) {
            m_idAgen = picked.idagen;
            agen.edit->setText(picked.nama);
            applyFilter();
        });
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        SetDisplayFormat(*qryDaftar, QStringLiteral("biayapaket"), MoneyFormat());
        showDetail();
    });
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { RunGuarded(this, [this] { showDetail(); }); });
    connect(btnAngsuran, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { ShowTransAngsuranBooking(QVariant(), QVariant(), [this] { refreshAll(); }); }); });
    connect(btnUbahPerPeserta, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ubahPerPeserta(); }); });
    connect(btnUbahPerPaket, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ubahPerPaket(); }); });
    connect(btnHapusPerPeserta, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { hapusPerPeserta(); }); });
    connect(btnHapusPerPaket, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { hapusPerPaket(); }); });
    applyFilter();
}

void TfrmDataAgenPiutang::applyFilter()
{
    // On the rows read: a partner, and unless asked the settled ones left out.
    const QVariant idAgen = chkSemuaMitra->isChecked() ? QVariant() : m_idAgen;
    const bool lunas = chkTampilkanLunas->isChecked();
    qryDaftar->setFilterFunction([idAgen, lunas](const TKxDataset::Record &row) {
        if (!idAgen.isNull() && row.value(QStringLiteral("idagen")).toLongLong() != idAgen.toLongLong())
            return false;
        return lunas || !row.isNull(row.dataset->fieldIndex(QStringLiteral("piutangrincian")))
               || !row.isNull(row.dataset->fieldIndex(QStringLiteral("piutangnonrincian")));
    });
    qryDaftar->setFiltered(true);
    showDetail();
}

void TfrmDataAgenPiutang::showDetail()
{
    const bool row = qryDaftar->isOpen() && !qryDaftar->isEmpty() && qryDaftar->recNo() >= 0;
    const qint64 idAgen = row ? qryDaftar->asInteger(QStringLiteral("idagen")) : 0;
    const qint64 idPaket = row ? qryDaftar->asInteger(QStringLiteral("idpakettravel")) : 0;
    m_perPeserta->setLines(row ? PembayaranPerPeserta(*KxDB->FDBCon, idAgen, idPaket) : std::vector<TPembayaranMitra>());
    m_perPaket->setLines(row ? PembayaranPerPaket(*KxDB->FDBCon, idAgen, idPaket) : std::vector<TPembayaranMitra>());
    for (auto [grid, model] : {std::pair{grdPerPeserta, m_perPeserta}, std::pair{grdPerPaket, m_perPaket}})
        if (model->lineCount() > 0)
            grid->setCurrentIndex(model->index(model->lineCount() - 1, 0));
    btnUbahPerPeserta->setEnabled(m_perPeserta->lineCount() > 0);
    btnHapusPerPeserta->setEnabled(m_perPeserta->lineCount() > 0);
    btnUbahPerPaket->setEnabled(m_perPaket->lineCount() > 0);
    btnHapusPerPaket->setEnabled(m_perPaket->lineCount() > 0);
}

const TPembayaranMitra *TfrmDataAgenPiutang::selected(QTableView *grid, TLineModel<TPembayaranMitra> *model) const
{
    const int row = grid->currentIndex().row();
    return row >= 0 && row < model->lineCount() ? &model->line(row) : nullptr;
}

void TfrmDataAgenPiutang::refreshAll()
{
    KxDB->RefreshDataset(qryDaftar, 0);
    showDetail();
}

void TfrmDataAgenPiutang::ubahPerPeserta()
{
    const TPembayaranMitra *p = selected(grdPerPeserta, m_perPeserta);
    if (!p)
        return;
    // A posted payment is the accounting's: the form shows it and refuses.
    ShowTransAngsuran(p->id, p->idInduk, false, [this] { refreshAll(); }, this, true);
}

void TfrmDataAgenPiutang::ubahPerPaket()
{
    const TPembayaranMitra *p = selected(grdPerPaket, m_perPaket);
    if (!p)
        return;
    ShowTransAngsuranBooking(p->id, p->idInduk, [this] { refreshAll(); });
}

namespace {

// The accounting connection, opened when a payment with a journal goes.
TKxConnection *accountingConnection()
{
    if (!KxDB->FAkCon->isOpen())
        OpenAccountingConnection();
    return KxDB->FAkCon;
}

} // namespace

void TfrmDataAgenPiutang::hapusPerPeserta()
{
    const TPembayaranMitra *p = selected(grdPerPeserta, m_perPeserta);
    if (!p)
        return;
    const qint64 idPendaftaran = p->idInduk;
    if (!Confirm(QStringLiteral("Anda yakin akan menghapus data detail angsuran per peserta?\r\n(pembayaran terakhir %1)")
                     .arg(p->namaPeserta)))
        return;
    try {
        DeleteLatestPembayaran(*KxDB->FDBCon, accountingConnection(), idPendaftaran);
    } catch (const EProgramError &) {
        refreshAll();
        throw;
    }
    ShowInfo(QStringLiteral("Data berhasil dihapus"));
    refreshAll();
}

void TfrmDataAgenPiutang::hapusPerPaket()
{
    const TPembayaranMitra *p = selected(grdPerPaket, m_perPaket);
    if (!p)
        return;
    const qint64 idBooking = p->idInduk;
    const TLatestBookingBayar latest = LatestBookingBayar(*KxDB->FDBCon, idBooking);
    if (latest.id.isNull())
        return;
    if (!Confirm(QStringLiteral("Anda yakin akan menghapus data detail angsuran per paket?\r\n(pembayaran terakhir %1, %2)")
                     .arg(latest.nomor, FormatDateTimeID(QStringLiteral("dd MMM yyyy HH:mm"), latest.tanggal))))
        return;
    try {
        DeleteLatestBookingBayar(*KxDB->FDBCon, latest.nojurnal.isEmpty() ? KxDB->FAkCon : accountingConnection(), idBooking);
    } catch (const EProgramError &) {
        refreshAll();
        throw;
    }
    ShowInfo(QStringLiteral("Data berhasil dihapus"));
    refreshAll();
}

void ShowDataAgenPiutang()
{
    ShowListForm<TfrmDataAgenPiutang>(miPembayaranMitra);
}
