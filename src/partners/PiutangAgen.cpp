/*
 * Builds SQL for partners' receivables per package and loads payment histories per participant or
 * per booking.
 */
#include "partners/PiutangAgen.h"

namespace {

// Lists one amount column per currency for one ditotal value, such as "IDR 1.500.000, USD 200" in
// the id_ID format with no decimals. Zero amounts are skipped, and if none remain, the result is
// null.
QString perCurrency(const QString &column, int ditotal, const QString &alias)
{
    return QStringLiteral("group_concat(if(pa.ditotal = %2 and pa.%1 <> 0, concat(pa.kodeuang, ' ', format(pa.%1, 0, 'id_ID')), null) "
                          "order by pa.kodeuang separator ', ') %3")
        .arg(column)
        .arg(ditotal)
        .arg(alias);
}

} // namespace

// Returns one row per partner and package, with the booking left-joined so that packages without a
// booking still show. jmlpeserta counts every registration of that partner for that package.
QString PiutangAgenSql()
{
    return QStringLiteral("select b.idbooking, pa.idagen, a.nama namaagen, ifnull(b.lunas, 0) lunas, pa.idpakettravel, "
                          "t.nama namapaket, b.kodeuang, b.biayapaket, "
                          "(select count(*) from pendaftaran p where p.idagen = pa.idagen and p.idpakettravel = pa.idpakettravel) "
                          "jmlpeserta, ")
           + perCurrency(QStringLiteral("piutang"), 0, QStringLiteral("piutangrincian")) + QStringLiteral(", ")
           + perCurrency(QStringLiteral("titipan"), 0, QStringLiteral("titipanrincian")) + QStringLiteral(", ")
           + perCurrency(QStringLiteral("piutang"), 1, QStringLiteral("piutangnonrincian")) + QStringLiteral(", ")
           + perCurrency(QStringLiteral("titipan"), 1, QStringLiteral("titipannonrincian"))
           + QStringLiteral(" from v_piutangagen pa left join booking b on b.idagen = pa.idagen and b.idpakettravel = pa.idpakettravel "
                            "left join pakettravel t on t.idpakettravel = pa.idpakettravel left join agen a on a.idagen = pa.idagen "
                            "group by pa.idagen, pa.idpakettravel order by a.nama, t.nama");
}

// A fragment to append to a partner query: only partners with a booking, one row each.
QString AgenWithBookingSql()
{
    return QStringLiteral(" left join booking b on b.idagen=a.idagen where b.idagen is not null group by b.idagen ");
}

std::vector<TRiwayatBayar> PembayaranPerPeserta(TKxConnection &connection, qint64 idAgen, qint64 idPaket)
{
    // Only registrations not counted in a booking, whose payments are made per participant.
    return LoadRiwayatBayarWhere(connection, lkPendaftaran,
                                 QStringLiteral("p.idagen = %1 and p.idpakettravel = %2 and p.idbooking is null").arg(idAgen).arg(idPaket));
}

std::vector<TRiwayatBayar> PembayaranPerPaket(TKxConnection &connection, qint64 idAgen, qint64 idPaket)
{
    // Payments made on the booking of that partner and package.
    return LoadRiwayatBayarWhere(connection, lkBooking, QStringLiteral("p.idagen = %1 and p.idpakettravel = %2").arg(idAgen).arg(idPaket));
}
