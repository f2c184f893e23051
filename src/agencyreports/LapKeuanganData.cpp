/*
 * Builds the two finance report datasets as SQL text. The "Laporan Pendapatan" query joins
 * payments to their registration, package, participant and partner. It adds a converted
 * reference-currency amount, and the form's choices become extra `AND` conditions. "Rekapitulasi
 * Pemasukan" is a plain select over a temporary table. That table is first built by steps in a
 * fixed order: drop, create, insert one row per registration, then one update per payment pair.
 * Both datasets take the reference currency from the connection before building the text.
 */
#include "agencyreports/LapKeuanganData.h"

#include "registration/AngsuranPerPeserta.h"
#include "registration/InvoiceTables.h"
#include "units/SqlLiterals.h"

namespace {

// Rows written before currencies were kept are in the reference currency.
QString orReference(const QString &currency, const QString &reference)
{
    // For example, `orReference("p.kodeuangpaket", ref)` gives `ifnull(p.kodeuangpaket, <quoted
    // ref>)`, so a null currency reads as the reference one.
    return QStringLiteral("ifnull(%1, %2)").arg(currency, QuoteStr(reference));
}

} // namespace

namespace LapKeuanganData {

TLapDataset pendapatan(TKxConnection &connection, const TLapInput &in)
{
    const QString reference = InvoiceTables::referenceCurrency(&connection);
    // Each condition starts with " AND " and ends with a space, because the query places them
    // right after the period with no separator. The default " AND TRUE " keeps that text well
    // formed when nothing is chosen.
    QString keagenan = QStringLiteral(" AND TRUE ");
    if (in.keagenan == kgMitra)
        keagenan = QStringLiteral(" AND pd.idagen IS NOT NULL ");
    else if (in.keagenan == kgCustomerService)
        keagenan = QStringLiteral(" AND pd.idagen IS NULL ");
    // The kinds by their position in the column's list (PaymentKind.h).
    QString jenis = QStringLiteral(" AND TRUE ");
    // A choice k places after `jbTunai` matches rows whose `jnsbayar` is k+1. For example,
    // `jbTunai` itself gives `(pb.jnsbayar-1)=0`, which is `jnsbayar` 1. Values outside
    // `jbTunai..jbCekBG`, `jbAbaikan` among them, keep every kind.
    if (in.jenisBayar >= jbTunai && in.jenisBayar <= jbCekBG)
        jenis = QStringLiteral(" AND (pb.jnsbayar-1)=%1 ").arg(in.jenisBayar - jbTunai);
    return TLapDataset::query(
        QStringLiteral("select pb.*, pd.tanggal tgldaftar, pd.idpakettravel, pt.nama namapaket, ps.nama namapeserta, ps.noktp, "
                       "ps.alamat, if(pb.seq > 0, concat('Angsuran ke-', pb.seq), 'Uang Muka') angsurke, %1 kodeuangacuan, "
                       "%2 nominalacuan, pd.idagen, a.nama namamitra from pendaftarbayar pb "
                       "join pendaftaran pd on pd.idpendaftaran = pb.idpendaftaran "
                       "left join pakettravel pt on pt.idpakettravel = pd.idpakettravel left join peserta ps on ps.idpeserta = pd.idpeserta "
                       "left join agen a on a.idagen = pd.idagen where %3%4%5order by pb.tanggal, pb.idpendaftarbayar")
            .arg(QuoteStr(reference),
                 AngsuranPerPeserta::converted(QStringLiteral("pb.nominal"), QStringLiteral("pb.kodeuang"), QStringLiteral("pb.kurs"),
                                               reference),
                 LapPeriodSql(QStringLiteral("pb.tanggal"), in.dari, in.sampai), keagenan, jenis));
}

// The steps must run in the order built here, and on the connection that then reads the table. A
// temporary table is visible only to the connection that made it.
QStringList rekapPemasukanSteps(const TLapInput &in, const QString &reference)
{
    using AngsuranPerPeserta::converted;
    QStringList steps;
    // Dropping first means a second report on the same connection starts from an empty table, not
    // from the last report's rows.
    steps << QStringLiteral("drop temporary table if exists rekappemasukan");
    // A shared table of that name left by an older version stays untouched:
    // within the connection the temporary table goes first.
    QString pairs;
    // Each of the `RekapPaymentPairs` pairs adds four columns numbered alike: date, amount,
    // currency and amount in reference currency, e.g. `tglbayar1`, `bayar1`, `kodeuang1`,
    // `bayaracuan1`.
    for (int i = 1; i <= RekapPaymentPairs; ++i)
        pairs += QStringLiteral(", tglbayar%1 DATETIME, bayar%1 DECIMAL(19,4) NOT NULL DEFAULT 0, kodeuang%1 VARCHAR(10), "
                                "bayaracuan%1 DECIMAL(19,4) NOT NULL DEFAULT 0")
                     .arg(i);
    steps << QStringLiteral("create temporary table rekappemasukan (idpakettravel INT(11) NOT NULL DEFAULT 0, "
                            "namapakettravel VARCHAR(200), idpeserta INT(11) NOT NULL DEFAULT 0, namapeserta VARCHAR(200), "
                            "id_pendaftaran INT(11) NOT NULL DEFAULT 0, biayapaket DECIMAL(19,4) NOT NULL DEFAULT 0, "
                            "tgldaftar DATETIME%1, kodeuangpaket VARCHAR(10), biayapaketacuan DECIMAL(19,4) NOT NULL DEFAULT 0, "
                            "kodeuangacuan VARCHAR(10), KEY id_pendaftaran (id_pendaftaran))")
                 .arg(pairs);
    // The package filter decides which registrations get a row. The registration's
    // reference-currency cost is computed here once. Its currency falls back to the reference one
    // when null.
    steps << QStringLiteral("insert into rekappemasukan (idpakettravel, namapakettravel, idpeserta, namapeserta, id_pendaftaran, "
                            "biayapaket, tgldaftar, kodeuangpaket, biayapaketacuan, kodeuangacuan) "
                            "select p.idpakettravel, pt.nama, p.idpeserta, ps.nama, p.idpendaftaran, p.biayapaket, p.tanggal, "
                            "%4, %2, %3 from pendaftaran p left join pakettravel pt on pt.idpakettravel = p.idpakettravel "
                            "left join peserta ps on ps.idpeserta = p.idpeserta where %1 order by pt.nama, p.idpakettravel, p.tanggal")
                 .arg(in.paket.sql(QStringLiteral("p.idpakettravel")),
                      converted(QStringLiteral("p.biayapaket"), orReference(QStringLiteral("p.kodeuangpaket"), reference),
                                QStringLiteral("p.kurspaket"), reference),
                      QuoteStr(reference), orReference(QStringLiteral("p.kodeuangpaket"), reference));
    // The n-th payment of its registration by date, then seq: n-1 payments
    // come before it.
    const QString paidInReference =
        converted(QStringLiteral("b.nominal"), orReference(QStringLiteral("b.kodeuang"), reference), QStringLiteral("b.kurs"), reference);
    // Update i fills pair i from the payment that has exactly i-1 earlier payments in its
    // registration. Take payments on 1 March with seq 0, 1 March with seq 1 and 5 March with seq
    // 2. The second has one earlier payment, so it goes to pair 2. A seventh or later payment
    // matches no update.
    for (int i = 1; i <= RekapPaymentPairs; ++i) {
        // `.arg(i)` then `.arg(i - 1)` replace `%1` and `%2`. The last call fills `%3` and `%4`
        // with the converted amount and the currency.
        steps << QStringLiteral("update rekappemasukan r join pendaftarbayar b on b.idpendaftaran = r.id_pendaftaran "
                                "set r.tglbayar%1 = b.tanggal, r.bayar%1 = b.nominal, r.kodeuang%1 = %4, "
                                "r.bayaracuan%1 = %3 "
                                "where (select count(*) from pendaftarbayar e where e.idpendaftaran = b.idpendaftaran "
                                "and (e.tanggal < b.tanggal or (e.tanggal = b.tanggal and e.seq < b.seq))) = %2")
                     .arg(i)
                     .arg(i - 1)
                     .arg(paidInReference, orReference(QStringLiteral("b.kodeuang"), reference));
    }
    return steps;
}

TLapDataset rekapPemasukan(TKxConnection &connection, const TLapInput &in)
{
    // Only reads the table; the rebuilding is left to the steps passed with it, which
    // `OpenLapDataset` runs first.
    return TLapDataset::query(QStringLiteral(" SELECT * from rekappemasukan  ORDER BY namapakettravel, namapeserta "),
                              rekapPemasukanSteps(in, InvoiceTables::referenceCurrency(&connection)));
}

} // namespace LapKeuanganData
