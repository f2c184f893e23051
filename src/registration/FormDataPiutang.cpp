#include "registration/FormDataPiutang.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "registration/FormTransAngsuran.h"
#include "registration/RegistrationBalance.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

MoneyEdit *receivableFigure(QWidget *parent, const QString &name)
{
    auto *edit = new MoneyEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setDecimals(2);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

} // namespace

TfrmDataPiutang::TfrmDataPiutang(QWidget *parent)
    : TfrmData(parent)
{
    setObjectName(QStringLiteral("frmDataPiutang"));
    SetTitle(QStringLiteral("Data Piutang Peserta"), ActionIcon(QStringLiteral("_PiutangPeserta")));
    SetSQL(ListSql(true, QVariant(), false));
    SetColumns({{QStringLiteral("tanggal"), QStringLiteral("Tgl Daftar"), 110},
                {QStringLiteral("nomor"), QStringLiteral("Nomor"), 100},
                {QStringLiteral("namapeserta"), QStringLiteral("Nama Peserta"), 180},
                {QStringLiteral("namapaket"), QStringLiteral("Nama Paket"), 160},
                {QStringLiteral("kodeuangpaket"), QStringLiteral("Uang"), 52},
                {QStringLiteral("biayapaket"), QStringLiteral("Biaya Paket"), 110, Qt::AlignRight | Qt::AlignVCenter, true},
                {QStringLiteral("piutang"), QStringLiteral("Piutang"), 200},
                {QStringLiteral("titipan"), QStringLiteral("Titipan"), 150},
                {QStringLiteral("titipandijumlah"), QStringLiteral("Titipan Dijumlah"), 100}});
    SetMenuIndex(miAngsuran);
    // Payments are made in their own form; the list only changes them.
    for (QAction *action : {_Insert, _Edit, _Delete})
        action->setVisible(false);

    auto *filters = new QGroupBox(QStringLiteral("Filter "), pnlGrid);
    auto *filterLayout = new QHBoxLayout(filters);
    chkSemuaPaket = new QCheckBox(QStringLiteral("Semua Paket"), filters);
    chkSemuaPaket->setObjectName(QStringLiteral("chkSemuaPaket"));
    chkSemuaPaket->setChecked(true);
    paket = MakeSearchField(filters, QStringLiteral("edtPaket"), QStringLiteral("btnCariPaket"));
    paket.row->setEnabled(false);
    chkTampilkanLunas = new QCheckBox(QStringLiteral("Tampilkan Sudah Lunas"), filters);
    chkTampilkanLunas->setObjectName(QStringLiteral("chkTampilkanLunas"));
    filterLayout->addWidget(chkSemuaPaket);
    filterLayout->addWidget(paket.row, 1);
    filterLayout->addWidget(chkTampilkanLunas);
    static_cast<QVBoxLayout *>(pnlGrid->layout())->insertWidget(0, filters);

    auto *detail = new QWidget(pnlGrid);
    auto *detailLayout = new QHBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    auto *angsuran = new QGroupBox(QStringLiteral("Detail Angsuran"), detail);
    auto *angsuranLayout = new QVBoxLayout(angsuran);
    m_angsuran = new TLineModel<TRiwayatBayar>(
        {{QStringLiteral("Tanggal"),
          [](const TRiwayatBayar &r) { return QVariant(FormatDateTimeID(QStringLiteral("dd MMM yyyy HH:mm"), r.tanggal)); }},
         {QStringLiteral("Uang"), [](const TRiwayatBayar &r) { return QVariant(r.kodeUang); }},
         {QStringLiteral("Nominal"), [](const TRiwayatBayar &r) { return QVariant::fromValue(r.nominal); }, nullptr,
          TLineFormat::Money, QString(), nullptr, QStringLiteral(",0.##")}},
        this);
    grdAngsuran = new QTableView(angsuran);
    grdAngsuran->setObjectName(QStringLiteral("grdAngsuran"));
    grdAngsuran->setModel(m_angsuran);
    grdAngsuran->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAngsuran->setSelectionMode(QAbstractItemView::SingleSelection);
    grdAngsuran->verticalHeader()->hide();
    grdAngsuran->verticalHeader()->setDefaultSectionSize(20);
    grdAngsuran->horizontalHeader()->setStretchLastSection(true);
    grdAngsuran->setColumnWidth(0, 140);
    angsuranLayout->addWidget(grdAngsuran);
    auto *buttons = new QHBoxLayout;
    btnUbahAngsuran = new QPushButton(Glyph(glEdit), QStringLiteral("Ubah Angsuran Peserta"), angsuran);
    btnUbahAngsuran->setObjectName(QStringLiteral("btnUbahAngsuran"));
    btnHapusAngsuran = new QPushButton(Glyph(glDelete), QStringLiteral("Hapus Detail Angsuran Terakhir"), angsuran);
    btnHapusAngsuran->setObjectName(QStringLiteral("btnHapusAngsuran"));
    buttons->addWidget(btnUbahAngsuran);
    buttons->addWidget(btnHapusAngsuran);
    buttons->addStretch();
    angsuranLayout->addLayout(buttons);
    detailLayout->addWidget(angsuran, 2);
    auto *saldo = new QGroupBox(QStringLiteral("Piutang dg asumsi kurs sekarang "), detail);
    auto *saldoLayout = new QFormLayout(saldo);
    edtTotalBiaya = receivableFigure(saldo, QStringLiteral("edtTotalBiaya"));
    edtSudahBayar = receivableFigure(saldo, QStringLiteral("edtSudahBayar"));
    edtTotalTitipan = receivableFigure(saldo, QStringLiteral("edtTotalTitipan"));
    edtKekurangan = receivableFigure(saldo, QStringLiteral("edtKekurangan"));
    saldoLayout->addRow(QStringLiteral("Total Biaya"), edtTotalBiaya);
    saldoLayout->addRow(QStringLiteral("Sudah dibayar"), edtSudahBayar);
    saldoLayout->addRow(QStringLiteral("Total Titipan"), edtTotalTitipan);
    saldoLayout->addRow(QStringLiteral("Saldo Piutang"), edtKekurangan);
    detailLayout->addWidget(saldo, 1);
    detail->setMaximumHeight(200);
    pnlGrid->layout()->addWidget(detail);

    connect(chkSemuaPaket, &QCheckBox::toggled, this, [this](bool all) {
        paket.row->setEnabled(!all);
        if (all) {
            m_idPaket = QVariant();
            ClearEditKey(paket.edit);
        }
        RunGuarded(this, [this] { filter(); });
    });
    connect(chkTampilkanLunas, &QCheckBox::toggled, this, [this] { RunGuarded(this, [this] { filter(); }); });
    bindPick(paket, static_cast<bool (*)(const QString &, TDataPaketPerjalanan &)>(CariPaketPerjalanan),
             [this](const TDataPaketPerjalanan &p) {
                 m_idPaket = p.id;
                 SetEditKey(paket.edit, p.id, p.nama);
                 filter();
             });
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { RunGuarded(this, [this] { showDetail(); }); });
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] { RunGuarded(this, [this] { showDetail(); }); });
    connect(btnUbahAngsuran, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ubahAngsuran(); }); });
    connect(btnHapusAngsuran, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { hapusAngsuranTerakhir(); }); });
}

QString TfrmDataPiutang::ListSql(bool semuaPaket, const QVariant &idPaket, bool tampilkanLunas)
{
    QString condition;
    if (!semuaPaket && !idPaket.isNull())
        condition += QStringLiteral(" and (p.idpakettravel=%1)").arg(idPaket.toLongLong());
    if (!tampilkanLunas)
        condition += QStringLiteral(" and (p.lunas=0)");
    return QStringLiteral("select p.idpendaftaran, p.tanggal, p.nomor, j.nama namapeserta, t.nama namapaket, p.kodeuangpaket, "
                          "p.biayapaket, %1 piutang, %2 titipan, '' titipandijumlah, p.lunas "
                          "from pendaftaran p join peserta j on j.idpeserta = p.idpeserta "
                          "join pakettravel t on t.idpakettravel = p.idpakettravel "
                          "where p.idagen is null and p.batal = 0 "
                          "and exists (select 1 from pendaftarbiaya b where b.idpendaftaran = p.idpendaftaran)%3 "
                          "order by p.tanggal, p.idpendaftaran")
        .arg(ReceivableTextSql(QStringLiteral("p")), DepositTextSql(QStringLiteral("p")), condition);
}

QVariant TfrmDataPiutang::currentPendaftaran() const
{
    if (!qryDaftar->isOpen() || qryDaftar->isEmpty() || qryDaftar->recNo() < 0)
        return QVariant();
    return qryDaftar->asInteger(QStringLiteral("idpendaftaran"));
}

QVariant TfrmDataPiutang::currentPembayaran() const
{
    const QModelIndex index = grdAngsuran->currentIndex();
    if (!index.isValid() || index.row() >= m_angsuran->lineCount())
        return QVariant();
    return m_angsuran->line(index.row()).id;
}

void TfrmDataPiutang::filter()
{
    SetSQL(ListSql(chkSemuaPaket->isChecked(), m_idPaket, chkTampilkanLunas->isChecked()));
    openList();
}

void TfrmDataPiutang::showDetail()
{
    const QVariant id = currentPendaftaran();
    m_angsuran->setLines(id.isNull() ? std::vector<TRiwayatBayar>() : LoadRiwayatBayar(*KxDB->FDBCon, id.toLongLong()));
    if (m_angsuran->lineCount() > 0)
        grdAngsuran->setCurrentIndex(m_angsuran->index(m_angsuran->lineCount() - 1, 0));
    const TRegistrationBalance balance = id.isNull() ? TRegistrationBalance() : LoadRegistrationBalance(*KxDB->FDBCon, id.toLongLong());
    edtTotalBiaya->setValue(balance.totalBiaya());
    edtSudahBayar->setValue(balance.sudahBayar());
    edtTotalTitipan->setValue(balance.totalTitipan());
    edtKekurangan->setValue(balance.saldoPiutang());
    btnUbahAngsuran->setEnabled(m_angsuran->lineCount() > 0);
    btnHapusAngsuran->setEnabled(m_angsuran->lineCount() > 0);
}

void TfrmDataPiutang::ubahAngsuran()
{
    const QVariant payment = currentPembayaran();
    const QVariant registration = currentPendaftaran();
    if (payment.isNull() || registration.isNull())
        return;
    ShowTransAngsuran(payment, registration, false, [this] { KxDB->RefreshDataset(qryDaftar, 0); }, this);
}

void TfrmDataPiutang::hapusAngsuranTerakhir()
{
    const QVariant registration = currentPendaftaran();
    if (registration.isNull() || m_angsuran->lineCount() == 0)
        return;
    if (!Confirm(QStringLiteral("Anda yakin akan menghapus data detail angsuran?")))
        return;
    try {
        DeleteLatestPembayaran(*KxDB->FDBCon, KxDB->FAkCon, registration.toLongLong());
    } catch (const EProgramError &) {
        // The payment is gone; its journal could not follow: the message
        // tells which, after the lists show the deletion.
        KxDB->RefreshDataset(qryDaftar, 0);
        showDetail();
        throw;
    }
    ShowInfo(QStringLiteral("Data berhasil dihapus"));
    KxDB->RefreshDataset(qryDaftar, 0);
    showDetail();
}

void ShowDataPiutang()
{
    ShowListForm<TfrmDataPiutang>(miAngsuran);
}
