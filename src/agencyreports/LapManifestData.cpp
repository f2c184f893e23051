/*
 * Builds the six manifest report datasets as plain statements. Three shared helpers each yield one
 * kind of report, with a table name and a column suffix filled into a single query text. The
 * per-package reports filter with the package panel, the application reports with the period, and
 * the history reports with the participant panel. None of the public makers reads the connection;
 * it is taken so they match the other report makers' signature.
 */
#include "agencyreports/LapManifestData.h"

namespace {

// The registrations of a package with their passport or visa: the two
// reports differ only in the document's table and names.
TLapDataset documentsPerPackage(const TLapInput &in, const QString &table, const QString &kind)
{
    // `%1` names the document table and the key that links it (`d.idpaspor = pd.idpaspor`). `%2`
    // is the suffix of the status and output columns, so "visa" gives `pd.statusvisa`, `tglvisa`,
    // `novisa`. The document is left-joined, so a registration whose linked document row is
    // missing still appears with null document columns.
    return TLapDataset::query(
        QStringLiteral("select pd.idpendaftaran, pd.tanggal tglpendaftaran, pd.nomor, pd.status%2, d.tanggal tgl%2, d.nomor no%2, "
                       "d.tglberlaku tglberlaku%2, d.nama nama%2, pt.idpakettravel, pt.nama namapaket, ps.idpeserta, ps.noktp, "
                       "ps.nama namapeserta, ps.alamat alamatpeserta, ps.telp, ps.hp from pendaftaran pd "
                       "join pakettravel pt on pt.idpakettravel = pd.idpakettravel join peserta ps on ps.idpeserta = pd.idpeserta "
                       "left join %1 d on d.id%1 = pd.id%1 "
                       "where pd.batal = 0 and pd.status%2 = 1 and %3 order by pt.nama, pt.idpakettravel, pd.idpendaftaran")
            .arg(table, kind, in.paket.sql(QStringLiteral("pt.idpakettravel"))));
}

TLapDataset applications(const TLapInput &in, const QString &table)
{
    // The table name forms the key column too, e.g. `permohonanpaspor` gives
    // `m.idpermohonanpaspor`. The participant is left-joined, so an application without a
    // participant still shows.
    return TLapDataset::query(
        QStringLiteral("select m.id%1, m.nomor, m.tanggal tglpermohonan, m.perkiraanbiaya, m.biaya, m.dp, m.bayar, m.batal, m.lunas, "
                       "m.statuspermohonan, ps.idpeserta, ps.noktp, ps.nama, ps.alamat, ps.telp, ps.hp from %1 m "
                       "left join peserta ps on ps.idpeserta = m.idpeserta where %2 order by m.tanggal, ps.nama, m.id%1")
            .arg(table, LapPeriodSql(QStringLiteral("m.tanggal"), in.dari, in.sampai)));
}

TLapDataset history(const TLapInput &in, const QString &table, const QString &extra)
{
    // `%2` is added right after the city column, so it must be empty or begin with a comma, as ",
    // d.provider" does.
    return TLapDataset::query(
        QStringLiteral("select d.id%1, d.tanggal, d.nomor, d.tglberlaku, d.nama nama%1, k.nama kota%1%2, ps.idpeserta, "
                       "ps.nama namapeserta, ps.alamat alamatpeserta, ps.telp, ps.hp from %1 d "
                       "join peserta ps on ps.idpeserta = d.idpeserta left join kota k on k.idkota = d.idkota "
                       "where %3 order by ps.nama, ps.idpeserta, d.tglberlaku, d.id%1")
            .arg(table, extra, in.peserta.sql(QStringLiteral("ps.idpeserta"))));
}

} // namespace

namespace LapManifestData {

TLapDataset pasporPerPaket(TKxConnection &, const TLapInput &in)
{
    // Here table and suffix are the same word; the helper takes them apart so they can differ.
    return documentsPerPackage(in, QStringLiteral("paspor"), QStringLiteral("paspor"));
}

TLapDataset visaPerPaket(TKxConnection &, const TLapInput &in)
{
    return documentsPerPackage(in, QStringLiteral("visa"), QStringLiteral("visa"));
}

TLapDataset mohonUrusPaspor(TKxConnection &, const TLapInput &in)
{
    return applications(in, QStringLiteral("permohonanpaspor"));
}

TLapDataset mohonUrusVisa(TKxConnection &, const TLapInput &in)
{
    return applications(in, QStringLiteral("permohonanvisa"));
}

TLapDataset riwayatPaspor(TKxConnection &, const TLapInput &in)
{
    return history(in, QStringLiteral("paspor"), QString());
}

TLapDataset riwayatVisa(TKxConnection &, const TLapInput &in)
{
    // Only the visa history adds a column, the visa's provider.
    return history(in, QStringLiteral("visa"), QStringLiteral(", d.provider"));
}

} // namespace LapManifestData
