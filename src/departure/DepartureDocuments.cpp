/*
 * Builds the SQL of the departure documents and binds it to their document kinds. Each builder
 * puts the numeric key in %1 through the first arg() call, then fills %2 and %3 with column
 * expressions in the second call, so the key never passes through the column texts.
 * RegisterDepartureDocuments turns the registry's QVariant key into a number for each builder. It
 * also gives the rooming list a second dataset of stays next to its night-by-night rows.
 */
#include "departure/DepartureDocuments.h"

#include "reports/DocumentSql.h"

#include <QVariant>

// One row per live registration of the package, ordered by departure seat, then name. %2 and %3
// are the phone expressions DocumentSql::phone builds over ps.telp and ps.hp, and the package
// columns repeat on every row.
QString ScheduleDocumentSql(qint64 package)
{
    // Cancelled registrations hold no seat and are left out of the list.
    return QStringLiteral(
               "select pt.*, pt.nama namapaket, pt.deskripsi keterangan, pd.nokursiberangkat, pd.nokursipulang, "
               "ps.nama namapeserta, ps.alamat, %2, %3, "
               // The package's texts, or else what the package and its
               // schedule record: its airlines and the hotels of its nights.
               "ifnull(nullif(trim(pt.airlines), ''), (select group_concat(distinct m.namamaskapai separator ', ') "
               "from pakettravelmaskapai pm join maskapai m on m.idmaskapai = pm.idmaskapai "
               "where pm.idpakettravel = pt.idpakettravel)) maskapaipaket, "
               "ifnull(nullif(trim(pt.akomodasi), ''), (select group_concat(distinct h.nama separator ', ') "
               "from jadwalhotel jh join hotel h on h.idhotel = jh.idhotel where jh.idpakettravel = pt.idpakettravel)) "
               "hotelpaket "
               "from pakettravel pt join pendaftaran pd on pd.idpakettravel = pt.idpakettravel and pd.batal = 0 "
               "left join peserta ps on ps.idpeserta = pd.idpeserta "
               "where pt.idpakettravel = %1 order by pd.nokursiberangkat, ps.nama")
        .arg(package)
        .arg(DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("telp")),
             DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("hp")));
}

QString ManifestDocumentSql(qint64 id)
{
    // Only registrations whose passport status is 1 and that are not cancelled appear, in the
    // manifest's idx order. The gender code is made numeric with + 0, then 1 maps to M, 2 to F and
    // anything else to an empty text. The date text joins the day, the month name from %3, the
    // year and the day again: a manifest on the 9th gives "9 <month> <year> (9 DAYS )".
    return QStringLiteral(
               "select md.idpendaftaran, pd.idpeserta, "
               "case ps.jnskelamin + 0 when 1 then 'M' when 2 then 'F' else '' end jkelamin, "
               "ps.tgllahir, kl.nama kotalahir, pp.nama, pp.nomor nopaspor, pp.tanggal tglpaspor, pp.tglberlaku, pp.idkota, "
               "kp.nama kotapaspor, md.hubungan, md.ket, %2, m.keterangan, "
               "concat(day(m.tanggal), ' ', %3, ' ', year(m.tanggal), ' (', day(m.tanggal), ' DAYS', ' )') keterangan_tanggal "
               "from manifestdtl md join manifest m on m.idmanifest = md.idmanifest "
               "join pendaftaran pd on pd.idpendaftaran = md.idpendaftaran "
               "left join peserta ps on ps.idpeserta = pd.idpeserta left join kota kl on kl.idkota = ps.idkotalahir "
               "left join paspor pp on pp.idpaspor = pd.idpaspor left join kota kp on kp.idkota = pp.idkota "
               "where md.idmanifest = %1 and pd.statuspaspor = 1 and pd.batal = 0 order by md.idx")
        .arg(id)
        .arg(DocumentSql::ages(QStringLiteral("ps.tgllahir")), DocumentSql::monthName(QStringLiteral("m.tanggal")));
}

QString RoomingListDocumentSql(qint64 package)
{
    // One row per roominglist night. The inner join on pendaftaran drops nights of cancelled
    // registrations, while the left joins keep, with nulls, nights whose package, hotel, room type
    // or participant row is missing.
    return QStringLiteral(
               "select r.*, pt.nama namapaket, h.nama namahotel, tk.nama tipekamar, ps.nama namapeserta, ps.jnskelamin, "
               "ps.alamat, %2, %3 "
               "from roominglist r left join pakettravel pt on pt.idpakettravel = r.idpakettravel "
               "left join hotel h on h.idhotel = r.idhotel left join tipekamar tk on tk.idtipekamar = r.idtipekamar "
               "join pendaftaran pd on pd.idpendaftaran = r.idpendaftaran and pd.batal = 0 "
               "left join peserta ps on ps.idpeserta = pd.idpeserta "
               "where r.idpakettravel = %1 order by r.tanggal, h.nama, r.idtipekamar, r.nokamar")
        .arg(package)
        .arg(DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("telp")),
             DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("hp")));
}

// Trace for one participant in one hotel: nights 100, 101 and 102 days after the base date rank 1,
// 2 and 3, and all give 99, so they group into one stay of three nights. A further night at 105
// ranks 4 and gives 101, which starts a new stay. Any fixed base date groups the same way. Every
// other column is taken with min() because the query groups, and the phone columns become '-' when
// empty or null.
QString RoomingStaysSql(qint64 package)
{
    // Nights that follow each other in one hotel make one stay: the date
    // minus the night's rank is the same for all of them.
    return QStringLiteral(
               "select s.idhotel, min(h.nama) namahotel, min(k.nama) kota, s.idpendaftaran, min(ps.nama) namapeserta, "
               "min(ps.jnskelamin) jnskelamin, min(ps.alamat) alamat, %2, %3, min(s.idtipekamar) idtipekamar, "
               "min(tk.nama) tipekamar, min(s.nokamar) nokamar, min(s.keterangan) keterangan, min(s.tanggal) tglawal, "
               "max(s.tanggal) tglakhir, count(*) malam "
               "from (select r.*, datediff(r.tanggal, '2000-01-01') - row_number() over "
               "(partition by r.idpendaftaran, r.idhotel order by r.tanggal) pulau "
               "from roominglist r where r.idpakettravel = %1) s "
               "join pendaftaran pd on pd.idpendaftaran = s.idpendaftaran and pd.batal = 0 "
               "left join peserta ps on ps.idpeserta = pd.idpeserta left join hotel h on h.idhotel = s.idhotel "
               "left join kotatujuan k on k.idkotatujuan = h.idkota left join tipekamar tk on tk.idtipekamar = s.idtipekamar "
               "group by s.idpendaftaran, s.idhotel, s.pulau "
               "order by tglawal, namahotel, idtipekamar, nokamar, namapeserta")
        .arg(package)
        .arg(QStringLiteral("min(if(ifnull(ps.telp, '') = '', '-', ps.telp)) telp"),
             QStringLiteral("min(if(ifnull(ps.hp, '') = '', '-', ps.hp)) hp"));
}

// Each lambda converts the registry's key with toLongLong before building: the schedule and the
// rooming list take a package id, the manifest takes a manifest id.
void RegisterDepartureDocuments()
{
    RegisterDocumentSql(dkPenjadwalan, [](const QVariant &key) { return ScheduleDocumentSql(key.toLongLong()); });
    RegisterDocumentSql(dkManifest, [](const QVariant &key) { return ManifestDocumentSql(key.toLongLong()); });
    RegisterDocumentSql(dkRoomingList, [](const QVariant &key) { return RoomingListDocumentSql(key.toLongLong()); });
    // The rooms by stay, so that a stay of several nights prints once.
    RegisterDocumentDataset(dkRoomingList, QStringLiteral("Kamar"),
                            [](const QVariant &key) { return RoomingStaysSql(key.toLongLong()); });
}
