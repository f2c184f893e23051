/*
 * Builds the SQL behind each printed receipt of the travel documents and registers it by print
 * kind. RegisterTravelDocuments walks the three kinds. It binds each kind's application and
 * settlement receipts to PermohonanNotaSql, its handover receipt to SerahTerimaNotaSql and its
 * cancellation number to PembatalanNotaSql, each keyed by the application id. The passport
 * manifest is registered once and keyed by a period. PermohonanNotaSql is given only the print
 * kind, so kindOfReceipt recovers the descriptor from it.
 */
#include "documents/TravelDocumentPrints.h"

#include "documents/TravelDocumentKind.h"
#include "reports/DocumentSql.h"
#include "units/SqlLiterals.h"

#include <QVariant>

namespace {

// Finds the kind that owns a receipt number of either sort. An unmatched number falls back to the
// passport kind rather than failing, so the statement is still built over the passport tables.
const TTravelDocumentKind &kindOfReceipt(int kind)
{
    for (const TTravelDocumentKind *k : TravelDocumentKinds())
        if (k->applicationReceiptKind == kind || k->settlementReceiptKind == kind)
            return *k;
    return TravelDocumentKind(TDocumentType::Paspor);
}

} // namespace

QString PermohonanNotaSql(int kind, qint64 idPermohonan)
{
    const TTravelDocumentKind &k = kindOfReceipt(kind);
    // The application receipt spells out the down payment, the settlement
    // receipt the whole amount settled; the handover's columns say how much
    // of it was paid at the counter and how much went back.
    const bool settlement = kind == k.settlementReceiptKind;
    // The handover is left-joined on the kind's key, so an application not yet handed over still
    // prints: sisabayar and pengembalian read 0 and the handover fields are null. Each .arg fills
    // the lowest placeholder left, so the chain fills %1, then %2, then %3 to %7 in one call.
    return QStringLiteral(
               "select a.*, k.nama namakaryawan, u.nama namauser, py.nama namapenyimpan, py.kodeuang kodeuangpy, "
               "b.nama namabank, ps.nama namapeserta, ps.alamat, ps.noktp, ps.jnskelamin, ps.jenismember, %4, %5, "
               "terbilang(%3) terbilang, st.nomor nomorserahterima, st.tanggal tglserahterima, "
               "ifnull(st.bayar, 0) sisabayar, ifnull(st.pengembalian, 0) pengembalian, st.diterimaoleh, "
               "sp.nama namapenyimpanserah "
               "from %1 a left join karyawan k on k.idkaryawan = a.idkaryawan left join `user` u on u.iduser = a.iduser "
               "left join penyimpan py on py.idpenyimpan = a.idpenyimpan left join bank b on b.idbank = py.idbank "
               "left join peserta ps on ps.idpeserta = a.idpeserta "
               "left join %6 st on st.%7 = a.%7 left join penyimpan sp on sp.idpenyimpan = st.idpenyimpan "
               "where a.%7 = %2")
        .arg(k.applicationTable)
        .arg(idPermohonan)
        .arg(settlement ? QStringLiteral("a.bayar") : QStringLiteral("a.dp"),
             DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("telp")),
             DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("hp")), k.handoverTable, k.keyColumn);
}

QString ManifestPasporSql(const QDate &from, const QDate &to)
{
    // The period as a range of the indexed date.
    return QStringLiteral(
               "select a.*, a.statuspermohonan + 0 istatus, ps.nama namapeserta, ps.tgllahir, ps.jnskelamin, "
               "kl.nama kotalahir, k.nama namakaryawan "
               "from permohonanpaspor a left join peserta ps on ps.idpeserta = a.idpeserta "
               "left join kota kl on kl.idkota = ps.idkotalahir left join karyawan k on k.idkaryawan = a.idkaryawan "
               "where a.tanggal >= %1 and a.tanggal < %2 order by a.tanggal, a.idpermohonanpaspor")
        .arg(QuoteDateTime(QDateTime(from, QTime(0, 0))), QuoteDateTime(QDateTime(to.addDays(1), QTime(0, 0))));
}

QString SerahTerimaNotaSql(const TTravelDocumentKind &k, qint64 idPermohonan)
{
    // The handover with its application, the pilgrim, the document handed
    // over and the money settled at the counter in words.
    return QStringLiteral(
               "select st.*, a.nomor nomorpermohonan, a.tanggal tglpermohonan, a.perkiraanbiaya, a.dp, "
               "k.nama namakaryawan, py.nama namapenyimpan, ps.nama namapeserta, ps.alamat, ps.noktp, %5, %6, "
               "d.nomor nodokumen, d.nama namadokumen, d.tanggal tgldokumen, d.tglberlaku tglberlakudokumen, "
               "kt.nama kotadokumen, %7 jenisdokumen, "
               "terbilang(st.bayar) terbilangbayar, terbilang(st.pengembalian) terbilangpengembalian "
               "from %1 st join %2 a on a.%3 = st.%3 left join karyawan k on k.idkaryawan = st.idkaryawan "
               "left join penyimpan py on py.idpenyimpan = st.idpenyimpan left join peserta ps on ps.idpeserta = a.idpeserta "
               "left join %8 d on d.%9 = st.%9 left join kota kt on kt.idkota = d.idkota where st.%3 = %4")
        .arg(k.handoverTable, k.applicationTable, k.keyColumn)
        .arg(idPermohonan)
        .arg(DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("telp")),
             DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("hp")), QuoteStr(k.name), k.documentTable,
             k.documentKey);
}

QString PembatalanNotaSql(const TTravelDocumentKind &k, qint64 idPermohonan)
{
    // The cancellation is inner-joined to its application, so an application with no cancellation
    // row yields no rows; the refund is the amount spelled out.
    return QStringLiteral(
               "select b.*, a.nomor nomorpermohonan, a.tanggal tglpermohonan, a.perkiraanbiaya, a.dp, "
               "a.statuspermohonan, k.nama namakaryawan, py.nama namapenyimpan, ps.nama namapeserta, ps.alamat, ps.noktp, "
               "%5, %6, %7 jenisdokumen, terbilang(b.pengembalian) terbilang "
               "from %1 b join %2 a on a.%3 = b.%3 left join karyawan k on k.idkaryawan = b.idkaryawan "
               "left join penyimpan py on py.idpenyimpan = b.idpenyimpan left join peserta ps on ps.idpeserta = a.idpeserta "
               "where b.%3 = %4")
        .arg(k.cancellationTable, k.applicationTable, k.keyColumn)
        .arg(idPermohonan)
        .arg(DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("telp")),
             DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("hp")), QuoteStr(k.name));
}

void RegisterTravelDocuments()
{
    for (const TTravelDocumentKind *k : TravelDocumentKinds()) {
        // Both receipt numbers of a kind go to PermohonanNotaSql; the lambda captures the number
        // by value, so each registration keeps its own.
        for (int kind : {k->applicationReceiptKind, k->settlementReceiptKind})
            RegisterDocumentSql(kind, [kind](const QVariant &key) { return PermohonanNotaSql(kind, key.toLongLong()); });
        // k points into the static array of TravelDocumentKinds, so the captured pointer stays
        // valid for every later print.
        RegisterDocumentSql(k->handoverReceiptKind, [k](const QVariant &key) { return SerahTerimaNotaSql(*k, key.toLongLong()); });
        RegisterDocumentSql(k->cancellationNumberKind,
                            [k](const QVariant &key) { return PembatalanNotaSql(*k, key.toLongLong()); });
    }
    // The manifest is passport-only and is registered once, outside the loop.
    RegisterDocumentSql(dkManifestPaspor, [](const QVariant &key) {
        QDate from, to;
        DocumentSql::splitPeriodKey(key, &from, &to);
        // A half of the period key that does not parse becomes a fixed early day rather than an
        // invalid date, so the statement stays well-formed; with both halves missing, only that
        // one day is selected.
        const QDate none(1900, 1, 1);
        return ManifestPasporSql(from.isValid() ? from : none, to.isValid() ? to : none);
    });
}
