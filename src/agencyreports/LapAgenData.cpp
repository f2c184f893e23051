/*
 * Builds the data of the partner reports from the filter input. feeMitra, pesertaPerAgen and
 * piutangAgen each return one SQL query whose amounts are also given in the connection's reference
 * currency. depositAgen reads the deposit rows itself and returns a memory table that carries an
 * opening balance and a running balance for each partner. The two helpers at the top return SQL
 * text fragments that print amounts the way receipts do.
 */
#include "agencyreports/LapAgenData.h"

#include "registration/AngsuranPerPeserta.h"
#include "masters/CurrencyRates.h"
#include "registration/InvoiceTables.h"
#include "reports/ReportMemoryTable.h"
#include "units/SqlLiterals.h"

namespace {

using AngsuranPerPeserta::converted;

// An amount as the receipts write it: Indonesian grouping, decimals only
// when there are some ("1.500.000", "250,5").
QString amountText(const QString &amount)
{
    // For 1500000, MySQL format gives "1.500.000,00". Trimming the trailing zeros leaves
    // "1.500.000,", and the comma trim drops the separator. For 250.5 the steps are "250,50" and
    // then "250,5", with no comma left to trim. Zero goes "0,00", "0,", "0". The zeros must go
    // first, or the comma would not yet be last.
    return QStringLiteral("trim(trailing ',' from trim(trailing '0' from format(%1, 2, 'id_ID')))").arg(amount);
}

// Each currency's amount on its own line: "IDR 1.500.000".
QString perCurrency(const QString &amount)
{
    // Only fits queries that alias their table as v. Zero amounts become null, which group_concat
    // skips, so a group whose amounts are all zero yields null. The escaped \\n reaches SQL as a
    // newline inside the string literal.
    return QStringLiteral("group_concat(if(%1 = 0, null, concat(v.kodeuang, ' ', %2)) order by v.kodeuang separator '\\n')")
        .arg(amount, amountText(amount));
}

} // namespace

namespace LapAgenData {

TLapDataset feeMitra(TKxConnection &connection, const TLapInput &in)
{
    // A fee setting has no rate of its own: a fee in another currency is
    // added at that currency's selling rate.
    const QString reference = InvoiceTables::referenceCurrency(&connection);
    const QString feeInReference =
        converted(QStringLiteral("count(pd.idpendaftaran) * ifnull(sf.nominal, 0)"),
                  QStringLiteral("ifnull(sf.kodeuang, %1)").arg(QuoteStr(reference)), QStringLiteral("null"), reference);
    // Registrations are counted per partner, package type and fee setting. A pair with no
    // settingfee row still counts, with nominal 0 and a null currency that ifnull reads as the
    // reference. For example, 3 registrations at 500000 give a nominalfee of 1500000. Only
    // partners with a null idagendari appear. The multi-argument arg fills %1 to %4 in one pass.
    return TLapDataset::query(
        QStringLiteral("select a.idagen, a.kode kodeagen, a.nama namaagen, a.idjnsagen, ja.nama jnsagen, jp.idjnspaket, "
                       "jp.nama jenispaket, count(pd.idpendaftaran) jumlah, sf.kodeuang, ifnull(sf.nominal, 0) nominal, "
                       "count(pd.idpendaftaran) * ifnull(sf.nominal, 0) nominalfee, ifnull(%3, 0) nominalfeeacuan, "
                       "%4 kodeuangacuan "
                       "from pendaftaran pd join agen a on a.idagen = pd.idagen left join jnsagen ja on ja.idjnsagen = a.idjnsagen "
                       "join pakettravel pt on pt.idpakettravel = pd.idpakettravel left join jnspaket jp on jp.idjnspaket = pt.idjnspaket "
                       "left join settingfee sf on sf.idjnspaket = pt.idjnspaket and sf.idjnsagen = a.idjnsagen "
                       "where a.idagendari is null and %1 and %2 "
                       "group by a.idjnsagen, ja.nama, a.idagen, a.kode, a.nama, jp.idjnspaket, jp.nama, sf.kodeuang, sf.nominal "
                       "order by ja.nama, a.idjnsagen, a.nama, a.idagen, jp.nama")
            .arg(LapPeriodSql(QStringLiteral("pd.tanggal"), in.dari, in.sampai), in.agen.sql(QStringLiteral("a.idagen")),
                 feeInReference, QuoteStr(reference)));
}

TLapDataset pesertaPerAgen(TKxConnection &connection, const TLapInput &in)
{
    const QString reference = InvoiceTables::referenceCurrency(&connection);
    const QString paid = converted(QStringLiteral("d.bayarkan"), QStringLiteral("d.kodeuang"), QStringLiteral("d.kurs"), reference);
    // A fee line of 2000 with 500 paid, in a currency other than the reference, contributes 1500
    // times the mu rate. In the reference currency it contributes 1500 as is.
    const QString owed = QStringLiteral("if(b.kodeuang = %1, b.biaya - b.bayar, (b.biaya - b.bayar) * %2)")
                             .arg(QuoteStr(reference), JoinedRateSql(QStringLiteral("mu")));
    // Gives one row per registration that passes the partner and package filters, with no date
    // condition. bayar sums every payment detail, each converted at its own kurs, and both sums
    // are 0 when there is nothing to add. Every %1 gets the quoted reference, so kurs and kodeuang
    // both hold it. piutangteks lists only the fee lines not fully paid, and it is null when all
    // are settled.
    return TLapDataset::query(
        QStringLiteral("select pd.idpendaftaran, pd.idagen, pd.tanggal, a.nama agen, ps.nama, pd.nomor, pd.idpakettravel, "
                       "pt.nama namapaket, pd.lunas, %1 kurs, pd.batal, pd.statusberangkat, pd.statusfasilitas, "
                       "ifnull((select sum(%2) from pendaftarbayar y join pendaftarbayardtl d on d.idpendaftarbayar = y.idpendaftarbayar "
                       "where y.idpendaftaran = pd.idpendaftaran), 0) bayar, pd.biayapaket, pd.kodeuangpaket, "
                       "ifnull((select sum(%3) from pendaftarbiaya b left join matauang mu on mu.kodeuang = b.kodeuang "
                       "where b.idpendaftaran = pd.idpendaftaran), 0) piutang, %1 kodeuang, "
                       "(select group_concat(concat(b.kodeuang, ' ', %4) order by b.kodeuang separator '\\n') from pendaftarbiaya b "
                       "where b.idpendaftaran = pd.idpendaftaran and b.biaya <> b.bayar) piutangteks "
                       "from pendaftaran pd join agen a on a.idagen = pd.idagen left join peserta ps on ps.idpeserta = pd.idpeserta "
                       "left join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
                       "where %5 and %6 order by a.nama, pd.idagen, pt.nama, pd.idpendaftaran")
            .arg(QuoteStr(reference), paid, owed, amountText(QStringLiteral("b.biaya - b.bayar")),
                 in.agen.sql(QStringLiteral("pd.idagen")), in.paket.sql(QStringLiteral("pd.idpakettravel"))));
}

TLapDataset piutangAgen(TKxConnection &connection, const TLapInput &in)
{
    const QString reference = InvoiceTables::referenceCurrency(&connection);
    // The inner query sums v_piutangagen per partner, package and currency. The outer query folds
    // the currencies of each partner and package into one row: text lists from perCurrency, and a
    // piutangacuan in which amounts in other currencies are multiplied by the joined rate. A
    // currency whose two sums are both zero is dropped before folding.
    return TLapDataset::query(
        QStringLiteral("select a.idagen, a.kode kodeagen, a.nama namaagen, ja.nama jnsagen, v.idpakettravel, pt.nama namapaket, "
                       "%1 piutang, %2 titipan, sum(if(v.kodeuang = %3, v.piutang, v.piutang * %5)) piutangacuan, "
                       "%3 kodeuangacuan "
                       "from (select idagen, idpakettravel, kodeuang, sum(piutang) piutang, sum(titipan) titipan from v_piutangagen "
                       "group by idagen, idpakettravel, kodeuang) v "
                       "join agen a on a.idagen = v.idagen left join jnsagen ja on ja.idjnsagen = a.idjnsagen "
                       "left join pakettravel pt on pt.idpakettravel = v.idpakettravel left join matauang mu on mu.kodeuang = v.kodeuang "
                       "where (v.piutang <> 0 or v.titipan <> 0) and %4 "
                       "group by a.idagen, a.kode, a.nama, ja.nama, v.idpakettravel, pt.nama "
                       "order by a.nama, a.idagen, pt.nama, v.idpakettravel")
            .arg(perCurrency(QStringLiteral("v.piutang")), perCurrency(QStringLiteral("v.titipan")), QuoteStr(reference),
                 in.agen.sql(QStringLiteral("a.idagen")), JoinedRateSql(QStringLiteral("mu"))));
}

TLapDataset depositAgen(TKxConnection &connection, const TLapInput &in)
{
    const QString reference = InvoiceTables::referenceCurrency(&connection);
    // There is no lower date bound, because rows before dari build the opening balance. Comparing
    // with the day after sampai keeps every time on sampai itself. Sorting by name and then id
    // keeps each partner's rows together and in date order.
    const auto rows = LapQueryRows(
        connection,
        QStringLiteral("select d.idagen, a.kode kodeagen, a.nama namaagen, d.tanggal, d.nomor, d.keterangan, d.kodeuang, d.kurs, "
                       "ifnull(d.masuk, 0) masuk, ifnull(d.keluar, 0) keluar, %1 masukacuan, %2 keluaracuan "
                       "from agendeposit d join agen a on a.idagen = d.idagen where d.tanggal < %3 and %4 "
                       "order by a.nama, d.idagen, d.tanggal, d.iddeposit")
            .arg(converted(QStringLiteral("ifnull(d.masuk, 0)"), QStringLiteral("d.kodeuang"), QStringLiteral("d.kurs"), reference),
                 converted(QStringLiteral("ifnull(d.keluar, 0)"), QStringLiteral("d.kodeuang"), QStringLiteral("d.kurs"), reference),
                 QuoteDateSQL(in.sampai.addDays(1)), in.agen.sql(QStringLiteral("d.idagen"))));

    // The columns are in the order addRow fills them: the three partner values, then eleven more.
    auto table = std::make_shared<ReportMemoryTable>();
    using T = ReportFieldType;
    const std::pair<const char *, T> columns[] = {
        {"idagen", T::Integer},  {"kodeagen", T::Text},     {"namaagen", T::Text},    {"tanggal", T::DateTime},
        {"nomor", T::Text},      {"keterangan", T::Text},   {"kodeuang", T::Text},    {"kurs", T::Decimal},
        {"masuk", T::Decimal},   {"keluar", T::Decimal},    {"masukacuan", T::Decimal}, {"keluaracuan", T::Decimal},
        {"saldo", T::Decimal},   {"kodeuangacuan", T::Text}};
    for (const auto &[name, type] : columns)
        table->addColumn(QString::fromLatin1(name), type);

    const auto col = [&](const char *name) { return rows->columnIndex(QString::fromLatin1(name)); };
    const int cAgen = col("idagen"), cKode = col("kodeagen"), cNama = col("namaagen"), cTanggal = col("tanggal"),
              cNomor = col("nomor"), cKet = col("keterangan"), cUang = col("kodeuang"), cKurs = col("kurs"), cMasuk = col("masuk"),
              cKeluar = col("keluar"), cMasukAcuan = col("masukacuan"), cKeluarAcuan = col("keluaracuan");
    // Movements before midnight at the start of dari go into the opening balance, and later ones
    // are listed.
    const QDateTime opening(in.dari, QTime(0, 0));
    int r = 0;
    // Each pass handles one partner and always consumes row r, because either the first inner loop
    // or the second takes it. With no rows, the table keeps only its columns.
    while (r < rows->rowCount()) {
        // One partner: its earlier movements make the opening balance.
        const QVariant agen = rows->value(r, cAgen);
        const QVariantList who = {agen, rows->value(r, cKode), rows->value(r, cNama)};
        Decimal saldo;
        // Partners are compared through ReportKeyText of the id. The sum uses the
        // reference-currency columns, so mixed currencies add up.
        for (; r < rows->rowCount() && ReportKeyText(rows->value(r, cAgen)) == ReportKeyText(agen)
               && rows->value(r, cTanggal).toDateTime() < opening;
             ++r)
            saldo += rows->decimal(r, cMasukAcuan) - rows->decimal(r, cKeluarAcuan);
        const QVariant zero = QVariant::fromValue(Decimal());
        // Every partner that has any row gets this row, even when all of its movements come before
        // dari. The row carries the reference currency, rate 1, zero amounts and the opening
        // saldo.
        table->addRow(who + QVariantList{opening, QVariant(), QStringLiteral("Saldo Awal"), reference, QVariant::fromValue(Decimal(1)),
                                         zero, zero, zero, zero, QVariant::fromValue(saldo), reference});
        // Each movement adds to saldo before its row is written. For example, 1000 in and 300 out
        // before dari give an opening of 700, and a later 200 in shows a saldo of 900.
        for (; r < rows->rowCount() && ReportKeyText(rows->value(r, cAgen)) == ReportKeyText(agen); ++r) {
            saldo += rows->decimal(r, cMasukAcuan) - rows->decimal(r, cKeluarAcuan);
            table->addRow(who + QVariantList{rows->value(r, cTanggal), rows->value(r, cNomor), rows->value(r, cKet),
                                             rows->value(r, cUang), QVariant::fromValue(rows->decimal(r, cKurs)),
                                             QVariant::fromValue(rows->decimal(r, cMasuk)),
                                             QVariant::fromValue(rows->decimal(r, cKeluar)),
                                             QVariant::fromValue(rows->decimal(r, cMasukAcuan)),
                                             QVariant::fromValue(rows->decimal(r, cKeluarAcuan)), QVariant::fromValue(saldo), reference});
        }
    }
    return TLapDataset::memory(table);
}

} // namespace LapAgenData
