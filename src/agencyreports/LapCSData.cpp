/*
 * Builds the main datasets of the customer-service reports and of the partner form's variants of
 * them, each from the filters and period in TLapInput. Most are one SQL statement in which each
 * filter becomes a condition through TLapFilter::sql and each date becomes a literal through
 * QuoteDateSQL or LapPeriodSql. The document report instead calls a stored routine and attaches
 * summariseDocuments to rewrite its rows in memory. The two receivables reports share one
 * statement, piutangSql, and convert amounts into the reference currency read from the connection.
 */
#include "agencyreports/LapCSData.h"

#include "registration/AngsuranPerPeserta.h"
#include "masters/CurrencyRates.h"
#include "registration/InvoiceTables.h"
#include "reports/ReportMemoryTable.h"
#include "units/SqlLiterals.h"

namespace {

// Columns of lappenyerahandokumen before the requirement columns.
constexpr int DokumenFixedColumns = 8;

// The routine's rows of registrations, with the requirement columns told
// in words: a template cannot know the requirements' names.
std::shared_ptr<const ReportDataSource> summariseDocuments(const std::shared_ptr<const ReportDataSource> &rows)
{
    // The routine's columns are copied with their types before the four derived columns, so
    // templates can still read the raw per-requirement counts.
    auto table = std::make_shared<ReportMemoryTable>();
    for (int c = 0; c < rows->columnCount(); ++c)
        table->addColumn(rows->columnName(c), rows->columnType(c));
    table->addColumn(QStringLiteral("dokumendiserahkan"));
    table->addColumn(QStringLiteral("dokumenbelum"));
    table->addColumn(QStringLiteral("jumlahdiserahkan"), ReportFieldType::Integer);
    table->addColumn(QStringLiteral("jumlahsyarat"), ReportFieldType::Integer);
    // The index is -1 when the routine returns no idpeserta column, and then no row is skipped.
    const int peserta = rows->columnIndex(QStringLiteral("idpeserta"));
    for (int r = 0; r < rows->rowCount(); ++r) {
        // A package without registrations gives one row without a participant.
        if (peserta >= 0 && rows->isNull(r, peserta))
            continue;
        QVariantList values;
        QStringList handed, missing;
        // A requirement is handed in when its count is above Decimal(), otherwise it is missing;
        // for example counts 2, 0 and 1 for requirements A, B and C give A and C as handed in, B
        // as missing, jumlahdiserahkan 2 and jumlahsyarat 3.
        for (int c = 0; c < rows->columnCount(); ++c) {
            values << rows->value(r, c);
            if (c < DokumenFixedColumns)
                continue;
            (rows->decimal(r, c) > Decimal() ? handed : missing) << rows->columnName(c);
        }
        // The values follow the addColumn order: the routine's columns first, then the four
        // derived ones.
        values << handed.join(QLatin1Char('\n')) << missing.join(QLatin1Char('\n')) << qint64(handed.size())
               << qint64(handed.size() + missing.size());
        table->addRow(values);
    }
    return table;
}

// The reference currency's code, in which every "acuan" amount and kodeuangacuan is stated.
QString reference(TKxConnection &connection)
{
    return InvoiceTables::referenceCurrency(&connection);
}

} // namespace

namespace LapCSData {

// The left join keeps participants without a matching city, with a null namakota; only the city
// condition decides which participants are listed.
TLapDataset pesertaPerKota(TKxConnection &, const TLapInput &in)
{
    return TLapDataset::query(QStringLiteral("select p.*, k.nama namakota from peserta p left join kota k on k.idkota = p.idkota "
                                             "where %1 order by k.nama, p.nama, p.idpeserta")
                                  .arg(in.kota.sql(QStringLiteral("p.idkota"))));
}

// The %1 slot is either "ps.hp, ps.telp, " or empty, so the column list stays valid either way;
// the period is compared with between against the package's blnthnberangkat.
TLapDataset pesertaPerPaket(TKxConnection &, const TLapInput &in, bool withPhones)
{
    return TLapDataset::query(
        QStringLiteral("select pd.*, ps.nama namapeserta, ps.alamat alamatpeserta, ps.noktp, ps.jnskelamin, %1pt.nama namapaket, "
                       "pt.blnthnberangkat berangkat, a.nama namaagen from pendaftaran pd "
                       "join peserta ps on ps.idpeserta = pd.idpeserta join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
                       "left join agen a on a.idagen = pd.idagen "
                       "where pd.batal = 0 and pt.blnthnberangkat between %2 and %3 and %4 "
                       "order by pt.nama, pd.idpakettravel, pd.idpendaftaran")
            .arg(withPhones ? QStringLiteral("ps.hp, ps.telp, ") : QString(), QuoteDateSQL(in.dari), QuoteDateSQL(in.sampai),
                 in.paket.sql(QStringLiteral("pd.idpakettravel"))));
}

// The inner join drops a cancellation whose registration is missing, while the left joins keep
// rows whose package or participant is missing.
TLapDataset pembatalan(TKxConnection &, const TLapInput &in)
{
    return TLapDataset::query(
        QStringLiteral("select pb.*, pd.idpakettravel, pd.idpeserta, pd.nomor nomorpendaftaran, pt.nama namapaket, "
                       "ps.nama namapeserta, ps.alamat from pembatalan pb join pendaftaran pd on pd.idpendaftaran = pb.idpendaftaran "
                       "left join pakettravel pt on pt.idpakettravel = pd.idpakettravel left join peserta ps on ps.idpeserta = pd.idpeserta "
                       "where %1 and %2 order by pt.nama, pd.idpakettravel, pb.idpendaftaran")
            .arg(LapPeriodSql(QStringLiteral("pb.tanggal"), in.dari, in.sampai), in.paket.sql(QStringLiteral("pd.idpakettravel"))));
}

// fasilitasdiberikan is 0 when qtydiberikan is zero or negative and 1 otherwise, so a quantity of
// 3 gives 1.
TLapDataset penyerahanFasilitas(TKxConnection &, const TLapInput &in)
{
    return TLapDataset::query(
        QStringLiteral("select pf.*, if(pf.qtydiberikan <= 0, 0, 1) fasilitasdiberikan, b.nama, pd.idpakettravel, pd.idpeserta, "
                       "pd.tanggal tglpendaftaran, pd.nomor, ps.nama namapeserta, ps.noktp, pt.nama namapaket, "
                       "pt.blnthnberangkat berangkat from pendaftarfasilitas pf "
                       "join pendaftaran pd on pd.idpendaftaran = pf.idpendaftaran left join barang b on b.idbarang = pf.idbarang "
                       "left join peserta ps on ps.idpeserta = pd.idpeserta left join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
                       "where %1 and %2 order by pf.idpendaftaran, b.nama, ps.nama, pf.idx")
            .arg(in.peserta.sql(QStringLiteral("pd.idpeserta")), in.paket.sql(QStringLiteral("pt.idpakettravel"))));
}

TLapDataset penyerahanDokumenCS(TKxConnection &, const TLapInput &in)
{
    // The routine gets a null package both when "Semua Paket" is ticked (first argument 1) and
    // when it is unticked with no package chosen (first argument 0).
    const QVariant package = in.paket.semua || in.paket.empty() ? QVariant() : QVariant(in.paket.id.toLongLong());
    TLapDataset d = TLapDataset::routine(QStringLiteral("lappenyerahandokumen"), {in.paket.semua ? 1 : 0, package});
    // Sets summariseDocuments as the derive step for the routine's rows.
    d.derive = summariseDocuments;
    return d;
}

TLapDataset penyerahanDokumenAgen(TKxConnection &, const TLapInput &in)
{
    return TLapDataset::query(
        QStringLiteral("select pdoc.idpendaftaran, pdoc.idx, pdoc.idsyarat, pdoc.diserahkan, pd.tanggal tglpendaftaran, pd.nomor, "
                       "pd.idpeserta, pd.idpakettravel, s.nama syarat, pt.nama namapaket, ps.nama, ps.noktp, a.nama namaagen "
                       "from pendaftardokumen pdoc left join pendaftaran pd on pd.idpendaftaran = pdoc.idpendaftaran "
                       "left join syarat s on s.idsyarat = pdoc.idsyarat left join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
                       "left join peserta ps on ps.idpeserta = pd.idpeserta left join agen a on a.idagen = pd.idagen "
                       "where %1 and %2 order by pdoc.idpendaftaran, pt.nama, ps.nama, pdoc.idx")
            .arg(in.peserta.sql(QStringLiteral("pd.idpeserta")), in.paket.sql(QStringLiteral("pd.idpakettravel"))));
}

TLapDataset angsuranPerPeserta(TKxConnection &connection, const TLapInput &in)
{
    // The participant and package conditions are joined with "and" and handed, together with the
    // reference currency, to the steps that rebuild angsuran_per_peserta before this select reads
    // it.
    const QString condition = in.peserta.sql(QStringLiteral("pd.idpeserta")) + QStringLiteral(" and ")
                              + in.paket.sql(QStringLiteral("pd.idpakettravel"));
    return TLapDataset::query(
        QStringLiteral("select * from angsuran_per_peserta order by namapeserta, idpendaftaran, tanggal, seq"),
        AngsuranPerPeserta::steps(condition, reference(connection)));
}

// The arguments fill %1 with the quoted reference code, %2 with the raw condition and %3 with the
// rate expression of the left-joined matauang row. piutang stays in the line's own currency, and
// piutangacuan is kept as is for lines in the reference currency and otherwise multiplied by that
// rate. For example, a foreign line with biaya 2000 and bayar 500 gives piutang 1500 and
// piutangacuan 1500 times the rate. tglberangkat falls back to blnthnberangkat when
// jadwalberangkat is null.
QString piutangSql(const QString &condition, const QString &reference)
{
    return QStringLiteral(
               "select b.*, b.biaya - b.bayar piutang, if(b.kodeuang = %1, b.biaya - b.bayar, (b.biaya - b.bayar) * %3) "
               "piutangacuan, %1 kodeuangacuan, pd.nomor, pd.tanggal tglpendaftaran, pd.idpeserta, ps.nama namapeserta, ps.telp, ps.hp, "
               "pd.idpakettravel, pt.nama namapaket, ifnull(pt.jadwalberangkat, pt.blnthnberangkat) tglberangkat "
               "from pendaftarbiaya b join pendaftaran pd on pd.idpendaftaran = b.idpendaftaran "
               "join peserta ps on ps.idpeserta = pd.idpeserta join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
               "left join matauang mu on mu.kodeuang = b.kodeuang "
               // A cancelled registration was settled by its cancellation.
               "where b.biaya - b.bayar > 0 and pd.lunas = 0 and pd.batal = 0 and %2 "
               "order by pt.nama, pd.idpakettravel, ps.nama, pd.idpendaftaran, b.kodeuang")
        .arg(QuoteStr(reference), condition, JoinedRateSql(QStringLiteral("mu")));
}

// Uses the same "participant and package" condition as angsuranPerPeserta.
TLapDataset piutangPerPeserta(TKxConnection &connection, const TLapInput &in)
{
    return TLapDataset::query(piutangSql(in.peserta.sql(QStringLiteral("pd.idpeserta")) + QStringLiteral(" and ")
                                             + in.paket.sql(QStringLiteral("pd.idpakettravel")),
                                         reference(connection)));
}

TLapDataset piutangPerTanggal(TKxConnection &connection, const TLapInput &in)
{
    // A package matches when its jadwalberangkat falls on the chosen day according to LapDaySql,
    // or, when it has no schedule, when its blnthnberangkat equals the date exactly.
    const QString departs = QStringLiteral("((%1) or (pt.jadwalberangkat is null and pt.blnthnberangkat = %2))")
                                .arg(LapDaySql(QStringLiteral("pt.jadwalberangkat"), in.tanggal), QuoteDateSQL(in.tanggal));
    return TLapDataset::query(piutangSql(departs, reference(connection)));
}

} // namespace LapCSData
