/*
 * Handles recommendation letters: saving, loading, deleting and the list query, all through the
 * pendaftarrekom table. SaveSuratRekom checks the insert right for a new letter and the edit right
 * for a stored one, then trims and validates the input before saveInTransaction runs in a numbered
 * transaction. That step checks the registration, the stored letter and the institution, takes the
 * number and writes the row through the field set. LoadSuratRekom reads the same fields back, with
 * the institution's and employee's names. DeleteSuratRekom and the list query work on the same
 * table.
 */
#include "followup/LetterService.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"
#include "units/Validation.h"

namespace {

const TDocumentNumberTarget &letterNumberTarget()
{
    // Every other letter, whatever its institution.
    static const TDocumentNumberTarget target{QStringLiteral("pendaftarrekom"), QStringLiteral("nomor_rekom"),
                                              QStringLiteral("Nomor bukti Surat Rekomendasi sudah ada"),
                                              QStringLiteral("idsuratrekom")};
    return target;
}

// The registration row is read without a lock. For an edit, the stored letter is locked and one
// deleted meanwhile is refused. The cancellation check applies only when the letter moves to
// another registration. Example: letter 5, stored for cancelled registration 9, may still be saved
// for 9 but not moved to cancelled registration 12.
TSavedSuratRekom saveInTransaction(TKxConnection &tx, const TSuratRekomInput &in)
{
    const auto reg = tx.select(QStringLiteral("select batal from pendaftaran where idpendaftaran = %1").arg(in.idPendaftaran.toLongLong()));
    Check(!reg->isEmpty(), QStringLiteral("Data pendaftaran tidak ditemukan"), QStringLiteral("idpendaftaran"));
    if (!in.id.isNull()) {
        const auto stored = tx.select(QStringLiteral("select idpendaftaran from pendaftarrekom where idsuratrekom = %1 for update")
                                          .arg(in.id.toLongLong()));
        Check(!stored->isEmpty(), GoneMessage());
        // A letter already written for a registration cancelled later may be
        // corrected; none is written anew for a cancelled one.
        if (stored->valueAt(0, 0).toLongLong() != in.idPendaftaran.toLongLong())
            Check(reg->valueAt(0, 0).toInt() == 0, QStringLiteral("Pendaftaran sudah dibatalkan"), QStringLiteral("idpendaftaran"));
    } else {
        Check(reg->valueAt(0, 0).toInt() == 0, QStringLiteral("Pendaftaran sudah dibatalkan"), QStringLiteral("idpendaftaran"));
    }
    // A missing institution is refused before any number is taken.
    const auto instansi = tx.select(QStringLiteral("select 1 from instansi where idinstansi = %1").arg(in.idInstansi.toLongLong()));
    Check(!instansi->isEmpty(), QStringLiteral("Instansi tidak ditemukan"), QStringLiteral("idinstansi"));

    TSavedSuratRekom saved;
    // The number is taken with the letter's id, before the row is written.
    saved.nomor = TakeDocumentNumber(tx, dkSuratRekom, in.nomor, in.nomorUsulan, letterNumberTarget(), in.id);
    TKxSQL values;
    // nomor_rekom and tanggal are ffNoWrite in the field set and are set explicitly after it; an
    // invalid date is stored as the server's now().
    SetColumns(values, in, SuratRekomFields());
    values.Set(QStringLiteral("nomor_rekom"), QuoteStr(saved.nomor));
    values.Set(QStringLiteral("tanggal"), in.tanggal.isValid() ? QuoteDateTime(in.tanggal) : QStringLiteral("now()"));
    saved.id = TKxSQL::UpsertById(tx, QStringLiteral("pendaftarrekom"), QStringLiteral("idsuratrekom"), in.id, values);
    return saved;
}

} // namespace

// Three fields are required (employee, registration, institution). The number allows up to 50
// characters and perihal up to 200.
const TFieldSet<TSuratRekomInput> &SuratRekomFields()
{
    static const TFieldSet<TSuratRekomInput> set{
        QStringLiteral("pendaftarrekom"),
        {
            {QStringLiteral("idsuratrekom"), &TSuratRekomInput::id, QStringLiteral("Surat rekom"), 0, ffKey},
            {QStringLiteral("nomor_rekom"), &TSuratRekomInput::nomor, QStringLiteral("Nomor"), 50, ffNoWrite},
            {QStringLiteral("tanggal"), &TSuratRekomInput::tanggal, QStringLiteral("Tanggal"), 0, ffNoWrite},
            {QStringLiteral("idkaryawan"), &TSuratRekomInput::idKaryawan, QStringLiteral("Karyawan"), 0, ffRequired},
            {QStringLiteral("idpendaftaran"), &TSuratRekomInput::idPendaftaran, QStringLiteral("Data pendaftaran"), 0, ffRequired},
            {QStringLiteral("idinstansi"), &TSuratRekomInput::idInstansi, QStringLiteral("Instansi"), 0, ffRequired},
            {QStringLiteral("perihal"), &TSuratRekomInput::perihal, QStringLiteral("Perihal"), 200},
        },
        {}};
    return set;
}

// A missing letter raises EValidation "Data tidak ditemukan". Only the columns the row holds are
// read, and the id comes from the argument.
TSuratRekomData LoadSuratRekom(TKxConnection &connection, qint64 id)
{
    const auto row = connection.select(
        QStringLiteral("select f.*, i.nama namainstansi, k.nama namakaryawan from pendaftarrekom f "
                       "left join instansi i on i.idinstansi = f.idinstansi left join karyawan k on k.idkaryawan = f.idkaryawan "
                       "where f.idsuratrekom = %1")
            .arg(id));
    if (row->isEmpty())
        throw EValidation(QStringLiteral("Data tidak ditemukan"));
    TSuratRekomData data;
    ReadFields(data.input, SuratRekomFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->value(c); });
    data.input.id = id;
    data.namaInstansi = row->text(QStringLiteral("namainstansi"));
    data.namaKaryawan = row->text(QStringLiteral("namakaryawan"));
    return data;
}

// The number is required when the form proposed one or when a stored letter is edited.
void ValidateSuratRekom(const TSuratRekomInput &in)
{
    if (!in.nomorUsulan.isEmpty() || !in.id.isNull())
        Required(in.nomor, QStringLiteral("Nomor"), QStringLiteral("nomor_rekom"));
    ValidateFields(in, SuratRekomFields());
}

// Trimming comes before validation, so a number made of spaces fails the Required check.
TSavedSuratRekom SaveSuratRekom(TKxConnection &connection, const TSuratRekomInput &input)
{
    RequireRight(miPendaftaran, input.id.isNull() ? rmInsert : rmEdit);
    TSuratRekomInput in = input;
    in.nomor = in.nomor.trimmed();
    in.nomorUsulan = in.nomorUsulan.trimmed();
    in.perihal = in.perihal.trimmed();
    ValidateSuratRekom(in);
    return InNumberedTransaction(connection, [&](TKxConnection &tx) { return saveInTransaction(tx, in); });
}

// Deleting a letter that is already gone raises GoneMessage inside the transaction.
void DeleteSuratRekom(TKxConnection &connection, qint64 id)
{
    RequireRight(miPendaftaran, rmDelete);
    connection.inTransaction([id](TKxConnection &tx) {
        tx.exec(QStringLiteral("delete from pendaftarrekom where idsuratrekom = %1").arg(id));
        Check(tx.affectedRows() > 0, GoneMessage());
    });
}

// The range is compared on the letter's date, with both ends included. Left joins keep a letter in
// the list even when its registration, package, pilgrim, employee or institution row is missing.
QString SuratRekomListSql(const TSuratRekomFilter &f)
{
    QString where = QStringLiteral(" and cast(f.tanggal as date) between %1 and %2").arg(QuoteDateSQL(f.dari), QuoteDateSQL(f.sampai));
    if (!f.idPaketTravel.isNull())
        where += QStringLiteral(" and (p.idpakettravel=%1)").arg(f.idPaketTravel.toLongLong());
    if (!f.idKaryawan.isNull())
        where += QStringLiteral(" and (f.idkaryawan=%1)").arg(f.idKaryawan.toLongLong());
    if (!f.idPeserta.isNull())
        where += QStringLiteral(" and (p.idpeserta=%1)").arg(f.idPeserta.toLongLong());
    if (!f.idInstansi.isNull())
        where += QStringLiteral(" and (f.idinstansi=%1)").arg(f.idInstansi.toLongLong());
    return QStringLiteral("select f.idsuratrekom, f.idpendaftaran, f.idinstansi, f.idkaryawan, f.tanggal, f.nomor_rekom, f.perihal, "
                          "ps.nama namapeserta, i.nama namainstansi, pp.nama pakettravel, "
                          "(ps.jnskelamin = 'laki-laki') jlaki, (ps.jnskelamin = 'perempuan') jperempuan, "
                          "p.nomor nomor_pendaftaran, k.nama karyawan from pendaftarrekom f "
                          "left join pendaftaran p on f.idpendaftaran = p.idpendaftaran "
                          "left join pakettravel pp on p.idpakettravel = pp.idpakettravel "
                          "left join peserta ps on p.idpeserta = ps.idpeserta left join karyawan k on f.idkaryawan = k.idkaryawan "
                          "left join instansi i on f.idinstansi = i.idinstansi where true%1")
        .arg(where);
}
