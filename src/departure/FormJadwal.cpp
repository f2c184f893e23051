/*
 * Shows the scheduled travel packages, with the chosen package's participants and hotel nights
 * beneath the list, and starts scheduling, rooming lists and departures from there. The
 * constructor sets up the list, builds the actions, the filter panel and the detail grids in that
 * order, and only then connects the signals. Each filter change rebuilds the list statement from
 * the radio choice and the package filter, then reloads the list. Each change of current row, and
 * each reload, rebinds the two detail queries to the current package id. Which actions are
 * available depends on the user's rights on several menus and on whether the list has rows.
 */
#include "departure/FormJadwal.h"

#include "access/MenuIndex.h"
#include "departure/FormTransJadwal.h"
#include "departure/FormTransPemberangkatan.h"
#include "departure/FormTransRoomingList.h"
#include "departure/JadwalService.h"
#include "forms/AllOrOneFilter.h"
#include "forms/DataGrid.h"
#include "forms/DateRangePanel.h"
#include "forms/FormParts.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "reports/PrintDocument.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

#include <QPushButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Only packages with a departure date count as schedules. The statement ends in its where clause,
// so listSql can append conditions with "and". The terisi column counts the package's
// registrations that are not cancelled.
const QString JadwalListQuery = QStringLiteral(
    "select j.idpakettravel, j.nama namapaket, j.quota, j.jadwalberangkat, j.jadwalpulang, j.pesawatberangkat, "
    "j.pesawatpulang, j.berangkat, (select count(idpendaftaran) from pendaftaran where idpakettravel = j.idpakettravel "
    "and batal = 0) terisi from pakettravel j where (j.jadwalberangkat is not null)");

// Bound to :id by loadDetails. Cancelled registrations are left out, and participants appear in
// registration order.
const QString PesertaQuery = QStringLiteral(
    "select pd.idpendaftaran, pd.idpakettravel, ps.nama namapeserta, ps.alamat, pd.nokursiberangkat, pd.nokursipulang "
    "from pendaftaran pd left join peserta ps on ps.idpeserta = pd.idpeserta "
    "where pd.batal = 0 and pd.idpakettravel = :id order by pd.idpendaftaran");

// The city comes from the night's own idkota, not from the hotel. Nights on the same date keep
// their idx order.
const QString HotelQuery = QStringLiteral(
    "select jh.tanggal, h.nama hotel, k.nama kota, jh.keterangan from jadwalhotel jh "
    "left join hotel h on h.idhotel = jh.idhotel left join kotatujuan k on k.idkotatujuan = jh.idkota "
    "where jh.idpakettravel = :id order by jh.tanggal, jh.idx");

} // namespace

TfrmJadwal::TfrmJadwal(QWidget *parent)
    : TfrmDataTrans(parent)
{
    SetTitle(QStringLiteral("Data Jadwal Perjalanan"), ActionIcon(QStringLiteral("_Jadwal")));
    SetSQL(JadwalListQuery);
    SetColumns({{QStringLiteral("namapaket"), QStringLiteral("Paket Perjalanan")},
                {QStringLiteral("jadwalberangkat"), QStringLiteral("Berangkat"), 110},
                {QStringLiteral("jadwalpulang"), QStringLiteral("Pulang"), 110},
                {QStringLiteral("quota"), QStringLiteral("Quota"), 60},
                {QStringLiteral("terisi"), QStringLiteral("Terisi"), 60},
                {QStringLiteral("pesawatberangkat"), QStringLiteral("Pesawat Berangkat")},
                {QStringLiteral("pesawatpulang"), QStringLiteral("Pesawat Pulang")}});
    SetMenuIndex(miPenjadwalan);
    SetDocumentLinks({QStringLiteral("idpakettravel"),
                      [this](const QVariant &id) { ShowTransJadwal(id, [this] { trigger(_Refresh); }, this); },
                      {},
                      [](const QVariant &id, int mode) { PrintDocument(dkPenjadwalan, id, mode); }});
    ShowDatesOnly(qryDaftar, {QStringLiteral("jadwalberangkat"), QStringLiteral("jadwalpulang")});
    resize(1180, 700);

    // The filter and detail widgets must exist before the connections below refer to them. Because
    // the signals are connected last, setting the default radio choice while building does not
    // start a filter run.
    buildScheduleActions();
    buildFilter();
    buildDetails();

    // Moving to another package, or reloading the list, reloads the participant and hotel grids.
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { RunGuarded(this, [this] { loadDetails(); }); });
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] { RunGuarded(this, [this] { loadDetails(); }); });
    // Only the button turned on runs the filter. Changing the choice toggles two buttons, and
    // reacting to the one turned off as well would load the list twice.
    for (QRadioButton *rb : {rbTanggal, rbQuota, rbBelumBerangkat})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar);
        });
    connect(semuaPaket, &TAllOrOneFilter::changed, this,
            [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); });
    // Typing in the package field goes through the package search; a pick becomes the filter's id
    // and shown name.
    semuaPaket->bindPick<TDataPaketPerjalanan>(
        [](const QString &text, TDataPaketPerjalanan &picked) { return CariPaketPerjalanan(text, picked); },
        [](const TDataPaketPerjalanan &picked) { return TAllOrOneFilter::Choice{picked.id.toLongLong(), picked.nama}; });
    // Creating and editing a rooming list open the same window for the current package; they
    // differ only in the rights that updateActions checks.
    connect(_InsertRooming, &QAction::triggered, this, [this] {
        RunGuarded(this, [this] { ShowTransRoomingList(currentPaket(), [this] { trigger(_Refresh); }, this); });
    });
    connect(_EditRooming, &QAction::triggered, this, [this] {
        RunGuarded(this, [this] { ShowTransRoomingList(currentPaket(), [this] { trigger(_Refresh); }, this); });
    });
    connect(_Pemberangkatan, &QAction::triggered, this, [this] {
        RunGuarded(this, [this] { ShowTransPemberangkatan(currentPaket(), [this] { trigger(_Refresh); }, this); });
    });
    // This sets the statement and the date panel's visibility for the default choices without
    // reloading the list.
    applyFilter();
}

void TfrmJadwal::buildScheduleActions()
{
    _Insert->setText(QStringLiteral("&Buat Jadwal"));
    btnOptTambah->setText(_Insert->text());
    _Edit->setText(QStringLiteral("&Ubah Jadwal"));
    btnOptUbah->setText(_Edit->text());
    // Removing a schedule takes it off the package (its dates go back to
    // the planned departure): the package stays in the list.
    _Delete->setText(QStringLiteral("&Hapus Jadwal"));
    btnOptHapus->setText(_Delete->text());
    // The document links have no view entry, so the view action is hidden.
    _Lihat->setVisible(false);
    _Reprint->setText(QStringLiteral("Cetak Jadwal"));
    btnOptReprint->setText(_Reprint->text());
    _Reprint->setVisible(true);
    _LayoutNota->setText(QStringLiteral("Layout Jadwal"));
    _Cetak->setText(QStringLiteral("Cetak Roominglist"));
    btnOptCetak->setText(_Cetak->text());
    _Cetak->setVisible(true);
    _Layout->setText(QStringLiteral("Layout Roominglist"));
    // The three extra actions only exist once this has run; until then they are null, and
    // updateActions skips its checks.
    _InsertRooming = new QAction(ActionIcon(QStringLiteral("_RoomingList")), QStringLiteral("Buat Rooming List"), this);
    _EditRooming = new QAction(Glyph(glEdit), QStringLiteral("Edit Rooming List"), this);
    _Pemberangkatan = new QAction(ActionIcon(QStringLiteral("_Pemberangkatan")), QStringLiteral("Pemberangkatan"), this);
    for (QAction *a : {_InsertRooming, _EditRooming, _Pemberangkatan})
        AddOptionButton(this, a);
    // The two layouts are designer work: in the list's menu and on their
    // keys (Ctrl+Shift+F11, Ctrl+Shift+F12), so that the option panel
    // keeps its buttons whole on a 768-pixel screen.
    pmDaftar->addSeparator();
    // The list's context menu holds the extra actions and the schedule print, then both layouts
    // after a separator.
    for (QAction *a : {_InsertRooming, _EditRooming, _Pemberangkatan, _Reprint})
        pmDaftar->addAction(a);
    pmDaftar->addSeparator();
    pmDaftar->addAction(_LayoutNota);
    pmDaftar->addAction(_Layout);

}

void TfrmJadwal::buildFilter()
{
    // "Tampilkan data ".
    auto *tampil = new QGroupBox(QStringLiteral("Tampilkan data "), pnlOption);
    auto *choices = new QVBoxLayout(tampil);
    choices->setContentsMargins(6, 4, 6, 4);
    choices->setSpacing(2);
    rbTanggal = new QRadioButton(QStringLiteral("Jadwal keberangkatan sesuai\nfilter tanggal"), tampil);
    rbTanggal->setObjectName(QStringLiteral("rbTanggal"));
    rbQuota = new QRadioButton(QStringLiteral("Quota belum terpenuhi &&\nbelum berangkat"), tampil);
    rbQuota->setObjectName(QStringLiteral("rbQuota"));
    rbBelumBerangkat = new QRadioButton(QStringLiteral("Semua perjalanan yang\nbelum berangkat"), tampil);
    rbBelumBerangkat->setObjectName(QStringLiteral("rbBelumBerangkat"));
    for (QRadioButton *rb : {rbTanggal, rbQuota, rbBelumBerangkat})
        choices->addWidget(rb);
    // The date choice is the default, so applyFilter shows the date panel at the start.
    rbTanggal->setChecked(true);
    semuaPaket = new TAllOrOneFilter(tampil, QStringLiteral("Semua"), QStringLiteral("chkSemuaPaket"),
                                     QStringLiteral("edtPaket"), QStringLiteral("btnCariPaket"),
                                     TAllOrOneFilter::Lock::Button);
    semuaPaket->setKeepsChoice(true);
    // listSql reads the filter's check box and id through these aliases.
    chkSemuaPaket = semuaPaket->all;
    paket = semuaPaket->field;
    choices->addWidget(chkSemuaPaket);
    choices->addWidget(paket.row);
    auto *optionLayout = static_cast<QVBoxLayout *>(pnlOption->layout());
    // The choice group goes just above the date panel in the option panel.
    optionLayout->insertWidget(optionLayout->indexOf(pnlOptTanggal), tampil);

}

void TfrmJadwal::buildDetails()
{
    // The participants and nights of the chosen package.
    m_peserta = std::make_unique<TKxDataset>(KxDB ? KxDB->FDBCon : nullptr);
    m_peserta->setReadOnly(true);
    m_peserta->setSQL(PesertaQuery);
    // The unique pointers own the datasets; qryPeserta and qryHotel are plain aliases used by the
    // grids and by loadDetails.
    qryPeserta = m_peserta.get();
    m_hotel = std::make_unique<TKxDataset>(KxDB ? KxDB->FDBCon : nullptr);
    m_hotel->setReadOnly(true);
    m_hotel->setSQL(HotelQuery);
    qryHotel = m_hotel.get();
    auto *details = new QWidget(pnlGrid);
    auto *detailLayout = new QHBoxLayout(details);
    detailLayout->setContentsMargins(0, 4, 0, 0);
    auto *left = new QVBoxLayout;
    left->addWidget(MakeCaption(details, QStringLiteral("Peserta")));
    dbgPeserta = MakeDetailGrid(details, QStringLiteral("dbgPeserta"), qryPeserta,
                                {{QStringLiteral("namapeserta"), QStringLiteral("Nama")},
                                 {QStringLiteral("alamat"), QStringLiteral("Alamat")},
                                 {QStringLiteral("nokursiberangkat"), QStringLiteral("Kursi Berangkat"), 125},
                                 {QStringLiteral("nokursipulang"), QStringLiteral("Kursi Pulang"), 100}});
    left->addWidget(dbgPeserta);
    auto *right = new QVBoxLayout;
    right->addWidget(MakeCaption(details, QStringLiteral("Hotel")));
    dbgHotel = MakeDetailGrid(details, QStringLiteral("dbgHotel"), qryHotel,
                              {{QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 100},
                               {QStringLiteral("hotel"), QStringLiteral("Hotel")},
                               {QStringLiteral("kota"), QStringLiteral("Kota"), 90},
                               {QStringLiteral("keterangan"), QStringLiteral("Keterangan")}});
    right->addWidget(dbgHotel);
    // Participants take three parts of the width and hotels two.
    detailLayout->addLayout(left, 3);
    detailLayout->addLayout(right, 2);
    // The detail strip keeps a fixed height of 210 and does not grow with the window.
    details->setFixedHeight(210);
    pnlGrid->layout()->addWidget(details);

}

TfrmJadwal::~TfrmJadwal() = default;

QString TfrmJadwal::listSql() const
{
    // With the date choice, only packages departing within the period are listed. With the quota
    // choice, packages not yet departed are listed while their quota exceeds the non-cancelled
    // registrations: quota 45 with 40 registered stays in, 45 with 45 drops out. Otherwise every
    // package not yet departed is listed.
    QString sql = BaseSQL();
    if (rbTanggal->isChecked())
        sql += QStringLiteral(" and cast(j.jadwalberangkat as date) between %1 and %2")
                   .arg(QuoteDateSQL(dtp1->date()), QuoteDateSQL(dtp2->date()));
    else if (rbQuota->isChecked())
        sql += QStringLiteral(" and j.berangkat=0 and j.quota> (select count(idpendaftaran) from pendaftaran "
                              "where idpakettravel=j.idpakettravel and batal=0)");
    else
        sql += QStringLiteral(" and j.berangkat=0 ");
    // A package narrows the list only when "Semua" is cleared and the picked id is above 0. With
    // "Semua" cleared and nothing picked, every package is still listed.
    if (!chkSemuaPaket->isChecked() && semuaPaket->id().toLongLong() > 0)
        sql += QStringLiteral(" and j.idpakettravel=%1").arg(semuaPaket->id().toLongLong());
    return sql + QStringLiteral(" order by j.jadwalberangkat, j.nama");
}

void TfrmJadwal::applyFilter()
{
    // The date panel is hidden for the "all not departed" choice, which has no date condition, and
    // whenever the option panel is closed.
    pnlOptTanggal->setVisible(optionPanelOpen() && !rbBelumBerangkat->isChecked());
    qryDaftar->setSQL(listSql());
}

void TfrmJadwal::_FilterExecute()
{
    applyFilter();
    // The refresh mode depends on whether the list is already open; totals and actions then follow
    // the new rows.
    KxDB->RefreshDataset(qryDaftar, qryDaftar->isOpen() ? 0 : 2);
    _OnGetTotal();
    updateActions();
}

void TfrmJadwal::loadDetails()
{
    const QVariant id = currentPaket();
    for (TKxDataset *detail : {qryPeserta, qryHotel}) {
        if (!detail->connection())
            continue;
        // With no current package, 0 is bound instead of null.
        detail->setParam(QStringLiteral("id"), id.isNull() ? QVariant(0) : id);
        // An open detail query is refreshed; a closed one is opened on first use.
        if (detail->isOpen())
            detail->refresh();
        else
            detail->open();
    }
}

QVariant TfrmJadwal::currentPaket() const
{
    return CurrentId(qryDaftar, QStringLiteral("idpakettravel"));
}

void TfrmJadwal::_OnDelete()
{
    // Without a current package nothing happens. Otherwise the schedule is removed through
    // DeleteJadwal, a notice is shown, and the list is refreshed.
    if (currentPaket().isNull())
        return;
    DeleteJadwal(*KxDB->FDBCon, currentPaket().toLongLong());
    ShowInfo(QStringLiteral("Jadwal sudah dihapus"));
    trigger(_Refresh);
}

void TfrmJadwal::_CetakExecute()
{
    // The print right is checked, then the current package's rooming list (dkRoomingList) is
    // printed in mode 0. Without a current package nothing is printed.
    if (!canPrint())
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    if (!currentPaket().isNull())
        PrintDocument(dkRoomingList, currentPaket(), 0);
}

void TfrmJadwal::_LayoutExecute()
{
    // The layout opens in mode 2 even when there is no current package, with id 0 in place of
    // null.
    PrintDocument(dkRoomingList, currentPaket().isNull() ? QVariant(0) : currentPaket(), 2);
}

void TfrmJadwal::updateActions()
{
    TfrmDataTrans::updateActions();
    // updateActions can run before buildScheduleActions has created the extra actions; they start
    // null, so the checks stop here.
    if (!_Pemberangkatan)
        return;
    const bool rows = listHasRows();
    // Each extra action needs rows in the list plus its own right. Creating a rooming list needs
    // the rooming menu's insert right, editing one its edit right, and a departure the departure
    // menu's edit right.
    _Cetak->setEnabled(canPrint() && rows);
    _InsertRooming->setEnabled(HasRight(miRoomingList, rmInsert) && rows);
    _EditRooming->setEnabled(HasRight(miRoomingList, rmEdit) && rows);
    _Pemberangkatan->setEnabled(HasRight(miPemberangkatan, rmEdit) && rows);
}

void ShowJadwal()
{
    ShowListForm<TfrmJadwal>(miPenjadwalan);
}
