/*
 * Loads the summary of one registration that the follow-up screens show in their registration
 * block. A single select joins the registration row with its pilgrim, package and agent, and each
 * column is copied into a TPendaftaranRingkas. Nullable id columns become an empty QVariant rather
 * than 0, and status columns become booleans by testing for non-zero. A missing registration
 * raises EValidation before anything is filled.
 */
#include "registration/RegistrationSummary.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"

namespace {

// A null id gives an invalid QVariant, so a registration without an agent, passport or visa is
// told apart from one holding id 0.
QVariant summaryIdOf(const TKxDataset &row, const QString &column)
{
    return row.isNull(column) ? QVariant() : QVariant(row.asInteger(column));
}

// Any non-zero value counts as set; statusvisa reaches here already turned from null into 0 by the
// query's ifnull.
bool flag(const TKxDataset &row, const QString &column)
{
    return row.asInteger(column) != 0;
}

} // namespace

TPendaftaranRingkas LoadPendaftaranRingkas(TKxConnection &connection, qint64 id)
{
    // Pilgrim, package and agent come through left joins, so a registration whose related row is
    // gone still loads, with those names empty. The id is put into the statement as a number.
    const auto row = connection.select(
        QStringLiteral("select p.idpendaftaran, p.nomor, p.tanggal, p.idpeserta, j.noktp, j.nama namapeserta, j.alamat, j.telp, j.hp, "
                       "p.idpakettravel, t.nama namapaket, p.blnthnberangkat, p.kodeuangpaket, p.biayapaket, p.idagen, "
                       "a.nama namaagen, p.batal, p.lunas, p.posted, p.statusberangkat, p.statusfasilitas, p.statuspaspor, "
                       "ifnull(p.statusvisa, 0) statusvisa, p.idpaspor, p.idvisa from pendaftaran p "
                       "left join peserta j on j.idpeserta = p.idpeserta left join pakettravel t on t.idpakettravel = p.idpakettravel "
                       "left join agen a on a.idagen = p.idagen where p.idpendaftaran = %1")
            .arg(id));
    if (row->isEmpty())
        throw EValidation(QStringLiteral("Data tidak ditemukan"));
    TPendaftaranRingkas r;
    r.id = id;
    r.nomor = row->text(QStringLiteral("nomor"));
    r.tanggal = row->asDateTime(QStringLiteral("tanggal"));
    r.idPeserta = summaryIdOf(*row, QStringLiteral("idpeserta"));
    r.noKtp = row->text(QStringLiteral("noktp"));
    r.namaPeserta = row->text(QStringLiteral("namapeserta"));
    r.alamatPeserta = row->text(QStringLiteral("alamat"));
    r.telp = row->text(QStringLiteral("telp"));
    r.hp = row->text(QStringLiteral("hp"));
    r.idPaketTravel = summaryIdOf(*row, QStringLiteral("idpakettravel"));
    r.namaPaket = row->text(QStringLiteral("namapaket"));
    // Only the date part of the planned departure is kept; any time of day is dropped.
    r.blnThnBerangkat = row->asDateTime(QStringLiteral("blnthnberangkat")).date();
    r.kodeUangPaket = row->text(QStringLiteral("kodeuangpaket"));
    r.biayaPaket = row->asDecimal(QStringLiteral("biayapaket"));
    r.idAgen = summaryIdOf(*row, QStringLiteral("idagen"));
    r.namaAgen = row->text(QStringLiteral("namaagen"));
    r.batal = flag(*row, QStringLiteral("batal"));
    r.lunas = flag(*row, QStringLiteral("lunas"));
    r.posted = flag(*row, QStringLiteral("posted"));
    r.berangkat = flag(*row, QStringLiteral("statusberangkat"));
    r.statusFasilitas = flag(*row, QStringLiteral("statusfasilitas"));
    r.statusPaspor = flag(*row, QStringLiteral("statuspaspor"));
    r.statusVisa = flag(*row, QStringLiteral("statusvisa"));
    r.idPaspor = summaryIdOf(*row, QStringLiteral("idpaspor"));
    r.idVisa = summaryIdOf(*row, QStringLiteral("idvisa"));
    return r;
}
