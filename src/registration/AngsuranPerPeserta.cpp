/*
 * Builds the SQL that fills the temporary payments table. steps() returns a drop, an empty typed
 * create and two inserts, and each amount in them goes through converted() into the reference
 * currency. The statements must run in the returned order on one connection, since the table is
 * temporary.
 */
#include "registration/AngsuranPerPeserta.h"

#include "masters/CurrencyRates.h"
#include "units/SqlLiterals.h"

namespace AngsuranPerPeserta {

// An amount already in the quoted reference currency stays as it is; otherwise it is multiplied by
// its stored rate. nullif makes a stored rate of 0 count as missing too, so 100 in a currency with
// rate 0 becomes 100 times RateSql's rate.
QString converted(const QString &amount, const QString &currency, const QString &rate, const QString &reference)
{
    // A missing stored rate falls back on the currency's selling rate today.
    return QStringLiteral("if(%2 = %4, %1, %1 * ifnull(nullif(%3, 0), %5))").arg(amount, currency, rate, QuoteStr(reference), RateSql(currency));
}

QStringList steps(const QString &condition, const QString &reference)
{
    QStringList statements;
    statements << QStringLiteral("drop temporary table if exists angsuran_per_peserta");
    // The 'where false' select copies pendaftarbayar's column types with no rows. The casts give
    // the added columns their types, and their order must match the select list of the inserts
    // below.
    statements << QStringLiteral(
        "create temporary table angsuran_per_peserta select pb.*, cast(null as datetime) tgldaftar, cast(null as signed) idpeserta2, "
        "cast(null as signed) idpakettravel, cast(null as char(150)) namapaket, cast(null as char(150)) namapeserta, "
        "cast(null as char(150)) noktp, cast(null as char(150)) alamat, cast(null as char(150)) angsurke, "
        "cast(null as char(150)) kodeuangacuan, cast(0 as decimal(19,4)) biayapaket, cast(0 as decimal(19,4)) totalbiaya, "
        "cast(0 as decimal(19,4)) angsuran, cast(null as char(150)) jenispaket, cast(0 as decimal(19,4)) hargapaketrupiah, "
        "cast(null as datetime) jadwalberangkat from pendaftarbayar pb where false");
    const QString package = converted(QStringLiteral("pd.biayapaket"), QStringLiteral("pd.kodeuangpaket"), QStringLiteral("pd.kurspaket"),
                                      reference);
    const QString costs = converted(QStringLiteral("l.biaya"), QStringLiteral("l.kodeuang"), QStringLiteral("l.kurs"), reference);
    const QString paid = converted(QStringLiteral("y.nominal"), QStringLiteral("y.kodeuang"), QStringLiteral("y.kurs"), reference);
    // The caller's condition is wrapped in parentheses so an 'or' in it cannot escape the 'and'
    // with the seq test. The two subselects total each registration's other costs and all its
    // payments, so every payment row of one registration carries the same totals.
    const QString insert = QStringLiteral(
        "insert into angsuran_per_peserta select pb.*, pd.tanggal, pd.idpeserta, pd.idpakettravel, pt.nama, ps.nama, ps.noktp, "
        "ps.alamat, %1, %2, %3, "
        "ifnull((select sum(%4) from pendaftarbiayalain l where l.idpendaftaran = pd.idpendaftaran), 0), "
        "ifnull((select sum(%5) from pendaftarbayar y where y.idpendaftaran = pd.idpendaftaran), 0), "
        "jp.nama, pt.harga * pd.kurspaket, pt.jadwalberangkat "
        "from pendaftarbayar pb join pendaftaran pd on pd.idpendaftaran = pb.idpendaftaran "
        "left join pakettravel pt on pt.idpakettravel = pd.idpakettravel left join peserta ps on ps.idpeserta = pd.idpeserta "
        "left join jnspaket jp on jp.idjnspaket = pt.idjnspaket "
        "where (%6) and %7 order by ps.nama, pb.seq");
    // Installments first, then the down payments.
    statements << insert.arg(QStringLiteral("concat('Angsuran ke-', pb.seq)"), QuoteStr(reference), package, costs, paid, condition,
                             QStringLiteral("pb.seq > 0"));
    statements << insert.arg(QStringLiteral("'Uang Muka'"), QuoteStr(reference), package, costs, paid, condition,
                             QStringLiteral("pb.seq = 0"));
    return statements;
}

} // namespace AngsuranPerPeserta
