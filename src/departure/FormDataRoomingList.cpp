/*
 * Lists rooming stays for a chosen period, and opens, views and prints a package's rooming list
 * from them. The statement merges each participant's consecutive nights in one hotel into one row.
 * The constructor sets the statement, columns and actions, and each filter run rebuilds the
 * statement from the period and reloads the list. Every link on a row works on that row's package,
 * so all stays of one package lead to the same rooming list.
 */
#include "departure/FormDataRoomingList.h"

#include "access/MenuIndex.h"
#include "departure/FormTransRoomingList.h"
#include "forms/FormParts.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "reports/PrintDocument.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

#include <QPushButton>

namespace {

// One row per participant and stay: the nights of one hotel that follow
// each other make one stay (a hotel left and come back to is two).
const QString StayQuery = QStringLiteral(
    "select s.idpakettravel, min(pt.nama) namapaket, s.idpendaftaran, min(ps.nama) namapeserta, s.idhotel, "
    "min(h.nama) namahotel, min(k.nama) kota, min(s.idtipekamar) idtipekamar, min(tk.nama) tipekamar, "
    "min(s.nokamar) nokamar, min(s.keterangan) keterangan, min(s.tanggal) tglawal, max(s.tanggal) tglakhir, "
    "count(*) malam "
    "from (select r.*, datediff(r.tanggal, '2000-01-01') - row_number() over "
    "(partition by r.idpakettravel, r.idpendaftaran, r.idhotel order by r.tanggal) pulau "
    "from roominglist r where true%1) s "
    "join pendaftaran pd on pd.idpendaftaran = s.idpendaftaran and pd.batal = 0 "
    "join pakettravel pt on pt.idpakettravel = s.idpakettravel "
    "left join peserta ps on ps.idpeserta = pd.idpeserta left join hotel h on h.idhotel = s.idhotel "
    "left join kotatujuan k on k.idkotatujuan = h.idkota left join tipekamar tk on tk.idtipekamar = s.idtipekamar "
    "group by s.idpakettravel, s.idpendaftaran, s.idhotel, s.pulau "
    "order by tglawal, namapaket, namahotel, nokamar, namapeserta");

} // namespace

TfrmDataRoomingList::TfrmDataRoomingList(QWidget *parent)
    : TfrmDataTrans(parent)
{
    SetTitle(QStringLiteral("Data Rooming List"), ActionIcon(QStringLiteral("_DataRoomingList")));
    // The base statement is the stay query with its filter slot left empty, so it has no period
    // condition.
    SetSQL(StayQuery.arg(QString()));
    SetColumns({{QStringLiteral("tglawal"), QStringLiteral("Tanggal"), 100},
                {QStringLiteral("tglakhir"), QStringLiteral("Sampai Tgl"), 100},
                {QStringLiteral("namapaket"), QStringLiteral("Paket Perjalanan")},
                {QStringLiteral("namapeserta"), QStringLiteral("Nama")},
                {QStringLiteral("kota"), QStringLiteral("Kota"), 90},
                {QStringLiteral("namahotel"), QStringLiteral("Hotel")},
                {QStringLiteral("tipekamar"), QStringLiteral("Tipe Kamar"), 90},
                {QStringLiteral("nokamar"), QStringLiteral("No.Kamar"), 80},
                {QStringLiteral("keterangan"), QStringLiteral("Keterangan")}});
    // The overview's own rights are those of the passport and rooming menu.
    SetMenuIndex(miPermohonanPaspor);
    // Rows are stays, not documents: edit, view and print all take the row's idpakettravel. The
    // edit window refreshes this list through the callback when it is done.
    SetDocumentLinks({QStringLiteral("idpakettravel"),
                      [this](const QVariant &id) { ShowTransRoomingList(id, [this] { trigger(_Refresh); }, this); },
                      [this](const QVariant &id) { ShowRoomingListView(this, id, true); },
                      [](const QVariant &id, int mode) { PrintDocument(dkRoomingList, id, mode); }});
    resize(1180, 640);
    _Insert->setText(QStringLiteral("&Rooming List"));
    btnOptTambah->setText(_Insert->text());
    _Delete->setVisible(false);
    _Cetak->setVisible(false);
    _Reprint->setVisible(true);
    AddOptionButton(this, _LayoutNota);
    // The list's own statement carries the period from the start, so even its first load is
    // limited to the dates.
    qryDaftar->setSQL(listSql());
}

QString TfrmDataRoomingList::listSql() const
{
    // The period condition sits inside the subquery, before the nights are grouped, so a stay that
    // runs past either end is cut to the nights inside the period. A night's day count minus its
    // row number per participant and hotel stays constant while the nights follow each other.
    // Nights on days 10, 11 and 12 give 9, 9 and 9, one stay of 3 nights; a return on day 15 gives
    // 11, a new stay.
    return StayQuery.arg(QStringLiteral(" and cast(r.tanggal as date) between %1 and %2")
                             .arg(QuoteDateSQL(dateFrom()), QuoteDateSQL(dateTo())));
}

void TfrmDataRoomingList::_FilterExecute()
{
    // The statement is rebuilt first so the refresh reads the current period; the refresh mode
    // depends on whether the list is already open.
    qryDaftar->setSQL(listSql());
    KxDB->RefreshDataset(qryDaftar, qryDaftar->isOpen() ? 0 : 2);
    // Totals and the actions' enabled state then follow the new rows.
    _OnGetTotal();
    updateActions();
}

QVariant TfrmDataRoomingList::currentPaket() const
{
    return CurrentId(qryDaftar, QStringLiteral("idpakettravel"));
}

void ShowDataRoomingList()
{
    ShowListForm<TfrmDataRoomingList>(miRoomingList);
}
