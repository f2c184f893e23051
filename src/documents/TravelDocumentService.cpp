/*
 * Runs the four stages of a travel document (application, processing, result, handover) over any
 * kind's tables, and reads the rows back for the forms. Each save checks the menu right, then
 * trims and validates the input before touching the database. Inside the transaction it locks the
 * application row first, then the processing and handover rows. It re-checks the state the form
 * assumed, writes with before-and-after audit records and moves statuspermohonan from 1 through 4;
 * the delete and clear operations step it back. Stages that take a number run in
 * InNumberedTransaction and turn duplicate-key errors into the form's messages.
 */
#include "documents/TravelDocumentService.h"

#include "access/LoginService.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

namespace {

using K = TTravelDocumentKind;

const QString PostedMessage = QStringLiteral("Data pembayaran sudah diposting");
const QString CancelledMessage = QStringLiteral("Permohonan sudah dibatalkan");
const QString InUseEditMessage = QStringLiteral("Data tidak dapat diubah karena sudah digunakan dalam proses");
const QString InUseDeleteMessage = QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses");
const QString ApplicationNumberTaken = QStringLiteral("Nomor permohonan sudah ada");
const QString ReceiptNumberTaken = QStringLiteral("Nomor nota sudah ada");
// The database error code the handlers below treat as a unique-key clash; any other code is
// rethrown unchanged.
constexpr int DuplicateKey = 1062;

// ---------------------------------------------------------------- literals

QString idLiteral(const QVariant &id)
{
    // Null, zero and negative ids all become SQL null, so a form's 0 for "none chosen" never
    // writes a key: QVariant(-1) gives null and QVariant(42) gives 42.
    return id.isNull() || id.toLongLong() <= 0 ? QStringLiteral("null") : QString::number(id.toLongLong());
}

// A document's date and time, or the server's clock for one not given.
QString timeLiteral(const QDateTime &value)
{
    // An invalid date-time lets the database stamp the row with now(), so the time is the server's
    // and not the workstation's.
    return value.isValid() ? QuoteDateTime(value) : QStringLiteral("now()");
}

qint64 keyOf(const QVariant &id)
{
    // Null maps to 0 rather than failing; checkKasAcuan and checkPendaftaran return on null before
    // they use it.
    return id.isNull() ? 0 : id.toLongLong();
}

// ---------------------------------------------------------------- rows under lock

// The application row, locked until the commit: every stage starts here,
// so two workstations working on one application take turns, and each
// sees the state the other left.
struct ApplicationRow
{
    qint64 id = 0;
    // status holds statuspermohonan+0, a TApplicationState value from 1 to 4.
    int status = 0;
    bool batal = false;
    bool posted = false;
    qint64 idPeserta = 0;
    // Kept as a QVariant so a missing registration is null rather than 0; SaveHasil tests it
    // before linking the registration.
    QVariant idPendaftaran;
    Decimal dp;
};

ApplicationRow lockApplication(TKxConnection &tx, const K &kind, qint64 id)
{
    // for update holds the lock until the caller's transaction ends. Every stage calls this before
    // touching other rows, so all stages take their locks in the same order: application,
    // processing, handover.
    const auto row = tx.select(QStringLiteral("select statuspermohonan+0 status, batal, posted, idpeserta, idpendaftaran, dp "
                                              "from %1 where %2 = %3 for update")
                                   .arg(kind.applicationTable, kind.keyColumn)
                                   .arg(id));
    // A missing application, for example one deleted on another workstation, becomes a validation
    // error on the key column.
    if (row->isEmpty())
        throw EValidation(GoneMessage(), kind.keyColumn);
    ApplicationRow a;
    a.id = id;
    const TKxRowReader in(*row);
    a.status = in.intValue(0, "status");
    a.batal = in.integer(0, "batal") != 0;
    a.posted = in.integer(0, "posted") != 0;
    a.idPeserta = in.integer(0, "idpeserta");
    a.idPendaftaran = in.idOrNull(0, "idpendaftaran");
    a.dp = in.decimal(0, "dp");
    return a;
}

// The processing row of the application (locked after the application).
struct ProcessingRow
{
    bool found = false;
    bool jadi = false;
    bool diambil = false;
    bool posted = false;
    QVariant idDokumen;
};

ProcessingRow lockProcessing(TKxConnection &tx, const K &kind, qint64 id)
{
    // The document key is aliased iddokumen, so the reader below does not depend on the kind's
    // column name.
    const auto row = tx.select(QStringLiteral("select jadi, diambil, posted, %1 iddokumen from %2 where %3 = %4 for update")
                                   .arg(kind.documentKey, kind.processingTable, kind.keyColumn)
                                   .arg(id));
    ProcessingRow p;
    // Having no processing row is normal before processing starts: found stays false and every
    // flag stays false.
    if (row->isEmpty())
        return p;
    p.found = true;
    const TKxRowReader in(*row);
    p.jadi = in.integer(0, "jadi") != 0;
    p.diambil = in.integer(0, "diambil") != 0;
    p.posted = in.integer(0, "posted") != 0;
    p.idDokumen = in.idOrNull(0, "iddokumen");
    return p;
}

// Whether the handover row exists, and whether it is posted.
struct HandoverRow
{
    bool found = false;
    bool posted = false;
};

HandoverRow lockHandover(TKxConnection &tx, const K &kind, qint64 id)
{
    const auto row = tx.select(QStringLiteral("select posted from %1 where %2 = %3 for update")
                                   .arg(kind.handoverTable, kind.keyColumn)
                                   .arg(id));
    HandoverRow h;
    h.found = !row->isEmpty();
    // posted reads as false when there is no handover row.
    h.posted = h.found && row->value(0).toLongLong() != 0;
    return h;
}

// ---------------------------------------------------------------- checks

void requireAdministratorLevel(int menuIndex)
{
    // Stored applications and handover corrections need administrator level on top of the menu
    // right.
    if (!CurrentUser.isAdministrator())
        throw ENoRight(menuIndex);
}

// The stage found the application elsewhere than the screen showed it:
// another workstation moved it on.
void checkState(bool ok)
{
    Check(ok, StaleDataMessage());
}

// Money of the travel documents is in the reference currency only.
void checkKasAcuan(TKxConnection &tx, const QVariant &idPenyimpan, const QString &field)
{
    // With no cash holder chosen, for example with no down payment, the check is skipped;
    // validation decides whether a holder is required.
    if (idPenyimpan.isNull())
        return;
    // Because of the left join, a holder whose currency has no matauang row still returns a row;
    // its acuan reads null, converts to 0 and fails the second check.
    const auto row = tx.select(QStringLiteral("select m.acuan from penyimpan p left join matauang m "
                                              "on m.kodeuang = p.kodeuang where p.idpenyimpan = %1")
                                   .arg(keyOf(idPenyimpan)));
    Check(!row->isEmpty(), QStringLiteral("Rekening penyimpan tidak ditemukan"), field);
    Check(row->value(0).toLongLong() == 1,
          QStringLiteral("Rekening penyimpan harus dalam mata uang acuan"), field);
}

// A registration the application may be linked to: the participant's,
// and one the registration picker of the kind offers.
void checkPendaftaran(TKxConnection &tx, const K &kind, const QVariant &idPendaftaran, const QVariant &idPeserta)
{
    if (idPendaftaran.isNull())
        return;
    // registrationCondition is appended as written, so only registrations the kind's picker would
    // list are accepted; the shared lock keeps the registration row from being changed until the
    // commit.
    const auto row = tx.select(QStringLiteral("select p.idpeserta from pendaftaran p where p.idpendaftaran = %1 %2 "
                                              "lock in share mode")
                                   .arg(keyOf(idPendaftaran))
                                   .arg(kind.registrationCondition));
    Check(!row->isEmpty(), QStringLiteral("Pendaftaran tidak dapat dipakai untuk permohonan %1").arg(kind.lowerName),
          QStringLiteral("idpendaftaran"));
    // A registration of another participant is refused even when it meets the kind's condition.
    Check(row->value(0).toLongLong() == keyOf(idPeserta), QStringLiteral("Pendaftaran bukan milik peserta ini"),
          QStringLiteral("idpendaftaran"));
}

// Runs a statement that writes a numbered row; the unique key of the
// number refuses a number another workstation stored a moment earlier
// (on another node of a cluster) with the form's message.
void execNumbered(TKxConnection &tx, const QString &sql, const QString &clashMessage, const QString &field)
{
    // Only the duplicate-key code becomes the form's message on the given field; every other
    // database error propagates as it is.
    try {
        tx.exec(sql);
    } catch (const EDatabaseError &e) {
        if (e.code() == DuplicateKey)
            throw EValidation(clashMessage, field);
        throw;
    }
}

TDocumentNumberTarget applicationNumbers(const K &kind)
{
    // Each target gives the table, the number column, the clash message and the key column, as
    // passed to TakeDocumentNumber or CheckDocumentNumberFree.
    return {kind.applicationTable, QStringLiteral("nomor"), ApplicationNumberTaken, kind.keyColumn};
}

TDocumentNumberTarget handoverNumbers(const K &kind)
{
    // The handover's clash reads as the application's.
    return {kind.handoverTable, QStringLiteral("nomor"), ApplicationNumberTaken, kind.keyColumn};
}

TDocumentNumberTarget receiptNumbers(const K &kind)
{
    // The result's receipt number is kept in the processing table's nomornota column.
    return {kind.processingTable, QStringLiteral("nomornota"), ReceiptNumberTaken, kind.keyColumn};
}

// A number typed on a form must not be emptied; jelavactl leaves it out
// to take the next one.
void checkNumberGiven(const QString &nomor, const QString &proposed, bool stored)
{
    // A stored row, or a form that proposed a number, must keep a non-blank number. With nomor and
    // nomorUsulan both empty on a new row, the check passes and the number is taken automatically;
    // with nomor empty and a non-empty proposal, it is refused.
    if (stored || !proposed.trimmed().isEmpty())
        Required(nomor, QStringLiteral("Nomor"), QStringLiteral("nomor"));
}

// ---------------------------------------------------------------- validation

TPermohonanInput trimmed(TPermohonanInput in)
{
    // Only the number is trimmed; the application's other fields are passed on as given.
    in.nomor = in.nomor.trimmed();
    return in;
}

void validatePermohonan(const K &kind, const TPermohonanInput &in)
{
    checkNumberGiven(in.nomor, in.nomorUsulan, !in.id.isNull());
    Required(in.idKaryawan, QStringLiteral("Karyawan"), QStringLiteral("idkaryawan"));
    Required(in.idPeserta, QStringLiteral("Peserta"), QStringLiteral("idpeserta"));
    NotNegative(in.perkiraanBiaya, QStringLiteral("Biaya"), QStringLiteral("perkiraanbiaya"));
    NotNegative(in.dp, QStringLiteral("Uang muka"), QStringLiteral("dp"));
    // A down payment needs a cash holder to receive it; with a dp of 0 the holder may stay null.
    if (in.dp > Decimal(0))
        Required(in.idPenyimpan, QStringLiteral("Masuk rekening"), QStringLiteral("idpenyimpan"));
    // The application's journal books the estimate less the down payment
    // as receivable: a larger down payment would not balance.
    Check(in.dp <= in.perkiraanBiaya, QStringLiteral("Uang muka melebihi perkiraan biaya"), QStringLiteral("dp"));
    // The limit of a DECIMAL(19,4) column. dp needs no check of its own because it may not exceed
    // the estimate.
    const Decimal limit = DecimalColumnLimit(19, 4);
    AtMost(in.perkiraanBiaya, limit, QStringLiteral("Biaya"), QStringLiteral("perkiraanbiaya"));
    // The generic checks from the kind's field set run last, after the specific messages above.
    ValidateFields(in, PermohonanFields(kind));
}

void validateUrus(const K &kind, const TUrusInput &in)
{
    Required(in.idKaryawan, QStringLiteral("Karyawan"), QStringLiteral("idkaryawan"));
    Required(in.idPermohonan, QStringLiteral("Nomor Permohonan"), kind.keyColumn);
    Required(in.keteranganMasuk, QStringLiteral("Keterangan"), QStringLiteral("keteranganmasuk"));
    ValidateFields(in, UrusFields(kind));
}

void validateHasil(const K &kind, const THasilInput &in)
{
    const QString doc = kind.documentTable + QLatin1Char('.');
    Required(in.nomorNota, QStringLiteral("Nomor Nota"), QStringLiteral("nomornota"));
    Required(in.idKaryawan2, QStringLiteral("Karyawan"), QStringLiteral("idkaryawan2"));
    Required(in.idPermohonan, QStringLiteral("Nomor permohonan"), kind.keyColumn);
    if (kind.resultCostRequired)
        RequiredIf(!in.biaya.isZero(), kind.handoverCostCaption, QStringLiteral("biaya"));
    NotNegative(in.biaya, QStringLiteral("Biaya"), QStringLiteral("biaya"));
    AtMost(in.biaya, DecimalColumnLimit(19, 4), QStringLiteral("Biaya"), QStringLiteral("biaya"));
    Required(in.idPenyimpan, QStringLiteral("Dibayar via"), QStringLiteral("idpenyimpan"));
    Required(in.dokumen.nama, kind.documentCaption(QStringLiteral("Nama")), doc + QStringLiteral("nama"));
    Required(in.dokumen.nomor, kind.documentCaption(QStringLiteral("Nomor")), doc + QStringLiteral("nomor"));
    // The issue date is required because writeDocumentRow finds the document row by participant
    // and issue date.
    Required(in.dokumen.tanggal, kind.documentCaption(QStringLiteral("Tanggal")), doc + QStringLiteral("tanggal"));
    // Every document row names its issuing city (the column is NOT NULL).
    Required(in.dokumen.idKota, kind.documentCaption(QStringLiteral("Kota")), doc + QStringLiteral("idkota"));
    if (kind.documentHasProvider)
        Required(in.dokumen.provider, kind.documentCaption(QStringLiteral("Provider")), doc + QStringLiteral("provider"));
    // A document valid only until the day it was issued is a typing slip.
    Check(!in.dokumen.tglBerlaku.isValid() || in.dokumen.tglBerlaku > in.dokumen.tanggal,
          QStringLiteral("Tanggal berlaku harus sesudah tanggal %1").arg(kind.lowerName),
          doc + QStringLiteral("tglberlaku"));
    ValidateFields(in, HasilFields(kind));
}

void validateSerahTerima(const K &kind, const TSerahTerimaInput &in)
{
    checkNumberGiven(in.nomor, in.nomorUsulan, in.koreksi);
    Required(in.idKaryawan, QStringLiteral("Karyawan"), QStringLiteral("idkaryawan"));
    Required(in.idPermohonan, QStringLiteral("Nomor permohonan"), kind.keyColumn);
    Required(in.diterimaOleh, kind.receiverCaption, QStringLiteral("diterimaoleh"));
    // Unlike the result's cost, the handover's total must be non-zero for every kind.
    RequiredIf(!in.biaya.isZero(), kind.handoverCostCaption, QStringLiteral("biaya"));
    NotNegative(in.biaya, kind.handoverCostCaption, QStringLiteral("biaya"));
    AtMost(in.biaya, DecimalColumnLimit(19, 4), kind.handoverCostCaption, QStringLiteral("biaya"));
    Required(in.idPenyimpan, QStringLiteral("Rekening penyimpan"), QStringLiteral("idpenyimpan"));
    ValidateFields(in, SerahTerimaFields(kind));
}

// ---------------------------------------------------------------- the document row

// The document row a result points to: this participant's row of that
// issue date when there is one; else the row the result had, when it is
// this participant's (a corrected issue date); else a new row. A row of
// another participant is never written. A row inserted by another
// workstation a moment earlier (the unique participant and date) is found
// on the second pass and used.
qint64 writeDocumentRow(TKxConnection &tx, const K &kind, qint64 idPeserta, const TDokumenInput &d,
                        const QVariant &previous)
{
    // These columns are shared by update and insert. tanggal is added only when the date changes
    // or the row is new, and idpeserta only on insert, so an existing row keeps its owner.
    TKxSQL values;
    values.Set(QStringLiteral("nomor"), QuoteStr(d.nomor));
    values.Set(QStringLiteral("tglberlaku"), QuoteDateSQL(d.tglBerlaku));
    values.Set(QStringLiteral("nama"), QuoteStr(d.nama));
    values.Set(QStringLiteral("idkota"), idLiteral(d.idKota));
    if (kind.documentHasProvider)
        values.Set(QStringLiteral("provider"), QuoteStr(d.provider));
    // Updates one document row by key and returns its id. withDate is false for a row found by
    // that very date, where rewriting tanggal would change nothing.
    auto update = [&](qint64 id, bool withDate) {
        TKxSQL sql = values;
        sql.TableName = kind.documentTable;
        if (withDate)
            sql.Set(QStringLiteral("tanggal"), QuoteDateSQL(d.tanggal));
        sql.Where(kind.documentKey, QString::number(id));
        tx.exec(sql.UpdateText());
        return id;
    };
    // There are at most two passes. The first may lose an insert race on the unique participant
    // and date; the retry then finds the other workstation's row with the select below. A
    // duplicate on the second pass, or any other error, is rethrown.
    for (int attempt = 0;; ++attempt) {
        const auto same = tx.select(QStringLiteral("select %1 from %2 where idpeserta = %3 and tanggal = %4 for update")
                                        .arg(kind.documentKey, kind.documentTable)
                                        .arg(idPeserta)
                                        .arg(QuoteDateSQL(d.tanggal)));
        // This participant's document with the same issue date takes precedence over the previous
        // row.
        if (!same->isEmpty())
            return update(same->value(0).toLongLong(), false);
        qint64 reuse = 0;
        // The previous document is reused only while it still belongs to this participant. A
        // result whose issue date was corrected therefore moves its own row to the new date
        // instead of adding a second row.
        if (!previous.isNull()) {
            const auto owner = tx.select(QStringLiteral("select idpeserta from %1 where %2 = %3 for update")
                                             .arg(kind.documentTable, kind.documentKey)
                                             .arg(previous.toLongLong()));
            if (!owner->isEmpty() && owner->value(0).toLongLong() == idPeserta)
                reuse = previous.toLongLong();
        }
        try {
            if (reuse > 0)
                return update(reuse, true);
            TKxSQL sql = values;
            sql.TableName = kind.documentTable;
            sql.Set(QStringLiteral("idpeserta"), QString::number(idPeserta));
            sql.Set(QStringLiteral("tanggal"), QuoteDateSQL(d.tanggal));
            tx.exec(sql.InsertText());
            // The key the insert produced; no highest-plus-one guess.
            return qint64(tx.lastInsertId());
        } catch (const EDatabaseError &e) {
            if (e.code() != DuplicateKey || attempt > 0)
                throw;
        }
    }
}

// ---------------------------------------------------------------- reading helpers

template <class T>
void readRow(T &input, const TFieldSet<T> &set, const TKxDataset &row)
{
    // Only columns the row actually has are read, so a field of the set that the query lacks keeps
    // its default.
    ReadFields(input, set, [&](const QString &c) { return row.hasField(c); },
               [&](const QString &c) { return row.value(c); });
}

QVariant idOrNull(const TKxDataset &row, const QString &column)
{
    // Null stays an invalid QVariant, so the forms can tell "none" apart from 0.
    return row.isNull(column) ? QVariant() : QVariant(row.asInteger(column));
}

} // namespace

// ==================================================================== application

TSavedTravelDocument SavePermohonan(TKxConnection &connection, const K &kind, const TPermohonanInput &input)
{
    // The id decides insert or edit: null inserts a new application, anything else edits the
    // stored one.
    const bool stored = !input.id.isNull();
    RequireRight(kind.entryMenu, stored ? rmEdit : rmInsert);
    if (stored)
        requireAdministratorLevel(kind.entryMenu);
    // Validation runs before the transaction, so bad input is refused before any lock is taken.
    const TPermohonanInput in = trimmed(input);
    validatePermohonan(kind, in);
    return InNumberedTransaction(connection, [&](TKxConnection &tx) {
        TSavedTravelDocument saved;
        TAuditedRow audit(tx, kind.applicationTable, kind.keyColumn);
        if (stored) {
            // An edit is allowed only for a live, unposted application still at "Belum diproses".
            // The checks run on the locked row, so processing started elsewhere after the form
            // loaded is caught.
            const ApplicationRow a = lockApplication(tx, kind, keyOf(in.id));
            Check(!a.batal, CancelledMessage);
            Check(a.status == asBelumDiproses, InUseEditMessage);
            Check(!a.posted, PostedMessage);
            // before captures the stored row, so record can log what the save changed.
            audit.before(in.id);
        } else {
            // The registration is checked only for a new application, because only the insert
            // writes idpendaftaran.
            checkPendaftaran(tx, kind, in.idPendaftaran, in.idPeserta);
        }
        checkKasAcuan(tx, in.idPenyimpan, QStringLiteral("idpenyimpan"));
        // The typed number, the form's proposal and the stored id go to TakeDocumentNumber; its
        // result is written to the row and returned to the form.
        saved.nomor = TakeDocumentNumber(tx, kind.applicationNumberKind, in.nomor, in.nomorUsulan,
                                         applicationNumbers(kind), in.id);
        TKxSQL values;
        values.Set(QStringLiteral("tanggal"), timeLiteral(in.tanggal));
        values.Set(QStringLiteral("nomor"), QuoteStr(saved.nomor));
        values.Set(QStringLiteral("idkaryawan"), idLiteral(in.idKaryawan));
        values.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
        // Participant and registration of a stored application stay.
        if (!stored) {
            values.Set(QStringLiteral("idpeserta"), idLiteral(in.idPeserta));
            values.Set(QStringLiteral("idpendaftaran"), idLiteral(in.idPendaftaran));
        }
        values.Set(QStringLiteral("perkiraanbiaya"), FloatToSQL(in.perkiraanBiaya));
        values.Set(QStringLiteral("dp"), FloatToSQL(in.dp));
        values.Set(QStringLiteral("idpenyimpan"), idLiteral(in.idPenyimpan));
        try {
            // A new application takes the key its insert produces.
            saved.id = TKxSQL::UpsertById(tx, kind.applicationTable, kind.keyColumn, in.id, values);
        } catch (const EDatabaseError &e) {
            // A duplicate on the upsert is reported on the nomor field with the number-taken
            // message.
            if (e.code() == DuplicateKey)
                throw EValidation(ApplicationNumberTaken, QStringLiteral("nomor"));
            throw;
        }
        audit.record(stored ? aaUbah : aaTambah, saved.id);
        return saved;
    });
}

void DeletePermohonan(TKxConnection &connection, const K &kind, qint64 id)
{
    // Deleting is checked against the list menu rather than the entry menu, and always needs
    // administrator level.
    RequireRight(kind.listMenu, rmDelete);
    requireAdministratorLevel(kind.listMenu);
    connection.inTransaction([&](TKxConnection &tx) {
        const ApplicationRow a = lockApplication(tx, kind, id);
        Check(!a.batal, CancelledMessage);
        // Only an application that has never been processed can be deleted.
        Check(a.status == asBelumDiproses, InUseDeleteMessage);
        Check(!a.posted, PostedMessage);
        TAuditedRow audit(tx, kind.applicationTable, kind.keyColumn);
        audit.before(id);
        tx.exec(QStringLiteral("delete from %1 where %2 = %3").arg(kind.applicationTable, kind.keyColumn).arg(id));
        audit.record(aaHapus, id);
    });
}

// ==================================================================== processing

TSavedTravelDocument SaveUrus(TKxConnection &connection, const K &kind, const TUrusInput &input)
{
    // koreksi chooses between recording the handing in (insert right) and correcting it (edit
    // right).
    RequireRight(kind.processingMenu, input.koreksi ? rmEdit : rmInsert);
    TUrusInput in = input;
    in.keteranganMasuk = in.keteranganMasuk.trimmed();
    validateUrus(kind, in);
    return connection.inTransaction([&](TKxConnection &tx) {
        const qint64 id = keyOf(in.idPermohonan);
        const ApplicationRow a = lockApplication(tx, kind, id);
        Check(!a.batal, CancelledMessage);
        // Processing is locked after the application, in the same order as in every other stage.
        const ProcessingRow p = lockProcessing(tx, kind, id);
        TAuditedRow application(tx, kind.applicationTable, kind.keyColumn);
        TAuditedRow processing(tx, kind.processingTable, kind.keyColumn);
        application.before(id);
        processing.before(id);
        TKxSQL values;
        values.Set(QStringLiteral("tanggal"), timeLiteral(in.tanggal));
        values.Set(QStringLiteral("idkaryawan"), idLiteral(in.idKaryawan));
        values.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
        values.Set(QStringLiteral("keteranganmasuk"), QuoteStr(in.keteranganMasuk));
        values.TableName = kind.processingTable;
        if (!in.koreksi) {
            // A new processing needs the application still at state 1 with no processing row;
            // otherwise another workstation got there first and the form is stale.
            checkState(a.status == asBelumDiproses && !p.found);
            values.Set(kind.keyColumn, QString::number(id));
            tx.exec(values.InsertText());
            // The guard on statuspermohonan = 1 moves only 1 to 2 and leaves any other state as it
            // is.
            tx.exec(QStringLiteral("update %1 set statuspermohonan = 2 where %2 = %3 and statuspermohonan = 1")
                        .arg(kind.applicationTable, kind.keyColumn)
                        .arg(id));
        } else {
            // A correction needs the processing row and no result yet; once jadi is set, the
            // handing in is fixed.
            checkState(p.found);
            Check(!p.jadi, InUseEditMessage);
            Check(!p.posted, PostedMessage);
            values.Where(kind.keyColumn, QString::number(id));
            tx.exec(values.UpdateText());
        }
        processing.record(in.koreksi ? aaUbah : aaTambah, id);
        // Only the insert changes the application (its state), so only then is the application's
        // change recorded.
        if (!in.koreksi)
            application.record(aaUbah, id);
        TSavedTravelDocument saved;
        saved.id = id;
        return saved;
    });
}

void DeleteUrus(TKxConnection &connection, const K &kind, qint64 idPermohonan)
{
    RequireRight(kind.processingMenu, rmDelete);
    connection.inTransaction([&](TKxConnection &tx) {
        // The returned row is not used; the call only takes the application lock first.
        lockApplication(tx, kind, idPermohonan);
        const ProcessingRow p = lockProcessing(tx, kind, idPermohonan);
        Check(p.found, GoneMessage());
        // Checks run from the furthest stage back: handed over, then result recorded, then posted.
        Check(!p.diambil, kind.handedOver);
        Check(!p.jadi, InUseDeleteMessage);
        Check(!p.posted, PostedMessage);
        TAuditedRow application(tx, kind.applicationTable, kind.keyColumn);
        TAuditedRow processing(tx, kind.processingTable, kind.keyColumn);
        application.before(idPermohonan);
        processing.before(idPermohonan);
        tx.exec(QStringLiteral("delete from %1 where %2 = %3").arg(kind.processingTable, kind.keyColumn).arg(idPermohonan));
        // Back to "Belum diproses": the processing picker offers it again.
        tx.exec(QStringLiteral("update %1 set statuspermohonan = 1 where %2 = %3 and statuspermohonan = 2")
                    .arg(kind.applicationTable, kind.keyColumn)
                    .arg(idPermohonan));
        processing.record(aaHapus, idPermohonan);
        application.record(aaUbah, idPermohonan);
    });
}

// ==================================================================== result

TSavedTravelDocument SaveHasil(TKxConnection &connection, const K &kind, const THasilInput &input)
{
    RequireRight(kind.processingMenu, input.koreksi ? rmEdit : rmInsert);
    THasilInput in = input;
    // Every text the result stores, including the document's, is trimmed before validation sees
    // it.
    for (QString *text : {&in.nomorNota, &in.keteranganKeluar, &in.dokumen.nomor, &in.dokumen.nama, &in.dokumen.provider})
        *text = text->trimmed();
    // An expiry left blank is proposed from the issue date before validation, so the "after the
    // issue date" check covers the proposal too; a visa issued on day D gets D plus 30.
    if (!in.dokumen.tglBerlaku.isValid())
        in.dokumen.tglBerlaku = ProposeExpiry(kind, in.dokumen.tanggal);
    validateHasil(kind, in);
    return connection.inTransaction([&](TKxConnection &tx) {
        const qint64 id = keyOf(in.idPermohonan);
        const ApplicationRow a = lockApplication(tx, kind, id);
        Check(!a.batal, CancelledMessage);
        const ProcessingRow p = lockProcessing(tx, kind, id);
        if (!in.koreksi) {
            // A result recorded by another workstation meanwhile is never
            // recorded twice.
            checkState(a.status == asSedangDiproses && p.found && !p.jadi);
        } else {
            // A correction needs a recorded result that is not yet handed over or posted.
            checkState(p.found && p.jadi);
            Check(!p.diambil, kind.handedOver);
            Check(!p.posted, PostedMessage);
        }
        checkKasAcuan(tx, in.idPenyimpan, QStringLiteral("idpenyimpan"));
        // The receipt number must not already belong to another application; execNumbered's
        // duplicate handling still catches a number stored at the same moment.
        CheckDocumentNumberFree(tx, in.nomorNota, receiptNumbers(kind), id);
        TAuditedRow application(tx, kind.applicationTable, kind.keyColumn);
        TAuditedRow processing(tx, kind.processingTable, kind.keyColumn);
        application.before(id);
        processing.before(id);

        // The document row is written for the participant of the locked application, not one from
        // the input, and may reuse the document the processing row already points to.
        const qint64 idDokumen = writeDocumentRow(tx, kind, a.idPeserta, in.dokumen, p.idDokumen);
        TKxSQL values;
        values.TableName = kind.processingTable;
        values.Set(QStringLiteral("tglkeluar"), timeLiteral(in.tglKeluar));
        values.Set(QStringLiteral("nomornota"), QuoteStr(in.nomorNota));
        values.Set(QStringLiteral("idkaryawan2"), idLiteral(in.idKaryawan2));
        values.Set(QStringLiteral("biaya"), FloatToSQL(in.biaya));
        values.Set(QStringLiteral("keterangankeluar"), QuoteStr(in.keteranganKeluar));
        // jadi = 1 marks the result as recorded; ClearHasil sets it back to 0.
        values.Set(QStringLiteral("jadi"), QStringLiteral("1"));
        values.Set(QStringLiteral("idpenyimpan"), idLiteral(in.idPenyimpan));
        values.Set(kind.documentKey, QString::number(idDokumen));
        values.Where(kind.keyColumn, QString::number(id));
        execNumbered(tx, values.UpdateText(), ReceiptNumberTaken, QStringLiteral("nomornota"));
        // The office's cost is copied onto the application along with state 3 (Sudah jadi). With
        // no state guard, a correction rewrites the cost while the state stays 3.
        tx.exec(QStringLiteral("update %1 set biaya = %2, statuspermohonan = 3 where %3 = %4")
                    .arg(kind.applicationTable, FloatToSQL(in.biaya), kind.keyColumn)
                    .arg(id));
        // With a linked registration, the document id and the kind's "complete" status go onto it.
        // registrationStatusValue is an SQL literal: 1 for passports and visas, and the quoted
        // 'Lengkap' for insurance.
        if (!a.idPendaftaran.isNull())
            tx.exec(QStringLiteral("update pendaftaran set %1 = %2, %3 = %4 where idpendaftaran = %5")
                        .arg(kind.registrationDocumentColumn)
                        .arg(idDokumen)
                        .arg(kind.registrationStatusColumn, kind.registrationStatusValue)
                        .arg(a.idPendaftaran.toLongLong()));
        // The processing's audit record carries the receipt number.
        processing.record(aaUbah, id, in.nomorNota);
        application.record(aaUbah, id);
        TSavedTravelDocument saved;
        saved.id = id;
        saved.nomor = in.nomorNota;
        saved.idDokumen = idDokumen;
        return saved;
    });
}

void ClearHasil(TKxConnection &connection, const K &kind, qint64 idPermohonan)
{
    RequireRight(kind.processingMenu, rmDelete);
    connection.inTransaction([&](TKxConnection &tx) {
        lockApplication(tx, kind, idPermohonan);
        const ProcessingRow p = lockProcessing(tx, kind, idPermohonan);
        // Clearing needs a recorded result that is neither handed over nor posted.
        checkState(p.found && p.jadi);
        Check(!p.diambil, kind.handedOver);
        // A posted result cleared here would never be journaled again.
        Check(!p.posted, PostedMessage);
        TAuditedRow application(tx, kind.applicationTable, kind.keyColumn);
        TAuditedRow processing(tx, kind.processingTable, kind.keyColumn);
        application.before(idPermohonan);
        processing.before(idPermohonan);
        // The document row and the registration link stay; tglkeluar null
        // is "no result" to every reader.
        tx.exec(QStringLiteral("update %1 set jadi = 0, tglkeluar = null, nomornota = '', idkaryawan2 = null, "
                               "keterangankeluar = '', biaya = 0, diambil = 0 where %2 = %3")
                    .arg(kind.processingTable, kind.keyColumn)
                    .arg(idPermohonan));
        // Back to "Sedang diproses": the result picker offers it again.
        tx.exec(QStringLiteral("update %1 set statuspermohonan = 2, biaya = 0 where %2 = %3 and statuspermohonan = 3")
                    .arg(kind.applicationTable, kind.keyColumn)
                    .arg(idPermohonan));
        processing.record(aaUbah, idPermohonan);
        application.record(aaUbah, idPermohonan);
    });
}

// ==================================================================== handover

TSavedTravelDocument SaveSerahTerima(TKxConnection &connection, const K &kind, const TSerahTerimaInput &input)
{
    // Correcting a handover needs the edit right and administrator level; a new one needs only the
    // insert right.
    RequireRight(kind.entryMenu, input.koreksi ? rmEdit : rmInsert);
    if (input.koreksi)
        requireAdministratorLevel(kind.entryMenu);
    TSerahTerimaInput in = input;
    in.nomor = in.nomor.trimmed();
    in.diterimaOleh = in.diterimaOleh.trimmed();
    validateSerahTerima(kind, in);
    return InNumberedTransaction(connection, [&](TKxConnection &tx) {
        const qint64 id = keyOf(in.idPermohonan);
        const ApplicationRow a = lockApplication(tx, kind, id);
        Check(!a.batal, CancelledMessage);
        const ProcessingRow p = lockProcessing(tx, kind, id);
        // All three rows are locked in application, processing, handover order.
        const HandoverRow h = lockHandover(tx, kind, id);
        if (!in.koreksi) {
            // A new handover needs state 3 and no handover row; a correction needs state 4, an
            // existing handover row and no posting.
            checkState(a.status == asSudahJadi && !h.found);
        } else {
            checkState(a.status == asSudahDiambil && h.found);
            Check(!h.posted, PostedMessage);
        }
        checkKasAcuan(tx, in.idPenyimpan, QStringLiteral("idpenyimpan"));
        TAuditedRow application(tx, kind.applicationTable, kind.keyColumn);
        TAuditedRow handover(tx, kind.handoverTable, kind.keyColumn);
        application.before(id);
        // before is taken only for an existing handover; a new one has no earlier row to log.
        if (h.found)
            handover.before(id);
        TSavedTravelDocument saved;
        saved.id = id;
        // The application id is passed as the owner only for a stored handover; a new handover
        // passes null.
        saved.nomor = TakeDocumentNumber(tx, kind.handoverNumberKind, in.nomor, in.nomorUsulan, handoverNumbers(kind),
                                         h.found ? QVariant(id) : QVariant());
        // The total is set against the down payment on the locked row. A total of 1,500,000 with
        // dp 500,000 gives bayar 1,000,000 and pengembalian 0; a total of 300,000 gives bayar 0
        // and pengembalian 200,000.
        const THandoverAmounts amounts = HandoverAmounts(in.biaya, a.dp);
        TKxSQL values;
        values.TableName = kind.handoverTable;
        values.Set(QStringLiteral("tanggal"), timeLiteral(in.tanggal));
        values.Set(QStringLiteral("nomor"), QuoteStr(saved.nomor));
        values.Set(QStringLiteral("idkaryawan"), idLiteral(in.idKaryawan));
        values.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
        values.Set(QStringLiteral("biaya"), FloatToSQL(in.biaya));
        values.Set(QStringLiteral("sudahbayar"), FloatToSQL(a.dp));
        values.Set(QStringLiteral("bayar"), FloatToSQL(amounts.bayar));
        values.Set(QStringLiteral("pengembalian"), FloatToSQL(amounts.pengembalian));
        values.Set(QStringLiteral("diterimaoleh"), QuoteStr(in.diterimaOleh));
        // The handover records the document id from the locked processing row, which is null when
        // there is none.
        values.Set(kind.documentKey, idLiteral(p.idDokumen));
        values.Set(QStringLiteral("idpenyimpan"), idLiteral(in.idPenyimpan));
        if (h.found) {
            values.Where(kind.keyColumn, QString::number(id));
            execNumbered(tx, values.UpdateText(), ApplicationNumberTaken, QStringLiteral("nomor"));
        } else {
            values.Set(kind.keyColumn, QString::number(id));
            execNumbered(tx, values.InsertText(), ApplicationNumberTaken, QStringLiteral("nomor"));
        }
        // The application takes the total as both biaya and bayar, is marked lunas and moves to
        // state 4 (Sudah diambil).
        tx.exec(QStringLiteral("update %1 set biaya = %2, bayar = %2, lunas = 1, statuspermohonan = 4 where %3 = %4")
                    .arg(kind.applicationTable, FloatToSQL(in.biaya), kind.keyColumn)
                    .arg(id));
        // The diambil = 0 guard makes this a no-op on a correction, where the flag is already set.
        tx.exec(QStringLiteral("update %1 set diambil = 1 where %2 = %3 and diambil = 0")
                    .arg(kind.processingTable, kind.keyColumn)
                    .arg(id));
        handover.record(h.found ? aaUbah : aaTambah, id);
        application.record(aaUbah, id);
        return saved;
    });
}

// ==================================================================== reading

TPermohonanView LoadPermohonan(TKxConnection &connection, const K &kind, qint64 id)
{
    // The reading takes no locks; the left joins keep an application whose participant,
    // registration or employee row is missing, with those names empty.
    const auto row = connection.select(
        QStringLiteral("select p.*, (p.statuspermohonan+0) istatus, f.nomor nodaftar, j.nama namapeserta, "
                       "k.nama namakaryawan from %1 p left join peserta j on j.idpeserta = p.idpeserta "
                       "left join pendaftaran f on f.idpendaftaran = p.idpendaftaran "
                       "left join karyawan k on k.idkaryawan = p.idkaryawan where p.%2 = %3 limit 1")
            .arg(kind.applicationTable, kind.keyColumn)
            .arg(id));
    TPermohonanView view;
    // An unknown id gives a view with found false and a default input.
    if (row->isEmpty())
        return view;
    view.found = true;
    readRow(view.input, PermohonanFields(kind), *row);
    view.namaKaryawan = row->text(QStringLiteral("namakaryawan"));
    view.namaPeserta = row->text(QStringLiteral("namapeserta"));
    view.noPendaftaran = row->text(QStringLiteral("nodaftar"));
    view.status = int(row->asInteger(QStringLiteral("istatus")));
    view.batal = row->asInteger(QStringLiteral("batal")) != 0;
    view.posted = row->asInteger(QStringLiteral("posted")) != 0;
    return view;
}

TUrusView LoadUrus(TKxConnection &connection, const K &kind, qint64 idPermohonan)
{
    const auto row = connection.select(
        QStringLiteral("select u.*, f.nomor nopermohonan, j.nama namapeserta, k.nama namakaryawan "
                       "from %1 u left join %2 f on f.%3 = u.%3 left join peserta j on j.idpeserta = f.idpeserta "
                       "left join karyawan k on k.idkaryawan = u.idkaryawan where u.%3 = %4 limit 1")
            .arg(kind.processingTable, kind.applicationTable, kind.keyColumn)
            .arg(idPermohonan));
    TUrusView view;
    if (row->isEmpty())
        return view;
    view.found = true;
    readRow(view.input, UrusFields(kind), *row);
    // A loaded processing is marked as a correction, so saving the form takes the update branch of
    // SaveUrus.
    view.input.koreksi = true;
    view.namaKaryawan = row->text(QStringLiteral("namakaryawan"));
    view.nomorPermohonan = row->text(QStringLiteral("nopermohonan"));
    view.namaPeserta = row->text(QStringLiteral("namapeserta"));
    view.jadi = row->asInteger(QStringLiteral("jadi")) != 0;
    return view;
}

THasilView LoadHasil(TKxConnection &connection, const K &kind, qint64 idPermohonan)
{
    // The provider column is selected only for kinds that have one, matching the read further
    // down.
    const QString provider = kind.documentHasProvider ? QStringLiteral(", d.provider") : QString();
    // u.jadi = 1 limits the reading to a recorded result, so a cleared result reads as not found.
    const auto row = connection.select(
        QStringLiteral("select u.*, k.nama namakaryawan, m.nomor nopermohonan, m.idpendaftaran, s.nama namapemohon, "
                       "d.nama namadokumen, d.nomor nodokumen, d.tanggal tgldokumen, d.tglberlaku tglberlakudokumen, "
                       "d.idkota idkotadokumen, o.nama kotadokumen%1 from %2 u "
                       "left join karyawan k on k.idkaryawan = u.idkaryawan2 "
                       "left join %3 m on m.%4 = u.%4 left join peserta s on s.idpeserta = m.idpeserta "
                       "left join %5 d on d.%6 = u.%6 left join kota o on o.idkota = d.idkota "
                       "where u.%4 = %7 and u.jadi = 1 limit 1")
            .arg(provider, kind.processingTable, kind.applicationTable, kind.keyColumn, kind.documentTable,
                 kind.documentKey)
            .arg(idPermohonan));
    THasilView view;
    if (row->isEmpty())
        return view;
    view.found = true;
    readRow(view.input, HasilFields(kind), *row);
    view.input.koreksi = true;
    // idDokumen comes from the processing row's document key, the row writeDocumentRow chose.
    view.idDokumen = idOrNull(*row, kind.documentKey);
    TDokumenInput &d = view.input.dokumen;
    d.nama = row->text(QStringLiteral("namadokumen"));
    d.nomor = row->text(QStringLiteral("nodokumen"));
    // Dates are read as date-times and cut to the day.
    d.tanggal = row->asDateTime(QStringLiteral("tgldokumen")).date();
    d.tglBerlaku = row->asDateTime(QStringLiteral("tglberlakudokumen")).date();
    d.idKota = idOrNull(*row, QStringLiteral("idkotadokumen"));
    if (kind.documentHasProvider)
        d.provider = row->text(QStringLiteral("provider"));
    view.namaKota = row->text(QStringLiteral("kotadokumen"));
    view.namaKaryawan = row->text(QStringLiteral("namakaryawan"));
    view.nomorPermohonan = row->text(QStringLiteral("nopermohonan"));
    view.namaPeserta = row->text(QStringLiteral("namapemohon"));
    view.idPendaftaran = idOrNull(*row, QStringLiteral("idpendaftaran"));
    view.diambil = row->asInteger(QStringLiteral("diambil")) != 0;
    return view;
}

namespace {

// The document columns both handover readings show.
QString handoverDocumentColumns()
{
    return QStringLiteral("d.nama namadokumen, d.nomor nodokumen, d.tanggal tgldokumen, "
                          "d.tglberlaku tglberlakudokumen, o.nama kotadokumen");
}

void readHandoverDocument(TSerahTerimaView &view, const TKxDataset &row, const K &kind)
{
    view.idDokumen = idOrNull(row, kind.documentKey);
    view.namaDokumen = row.text(QStringLiteral("namadokumen"));
    view.nomorDokumen = row.text(QStringLiteral("nodokumen"));
    view.tanggalDokumen = row.asDateTime(QStringLiteral("tgldokumen")).date();
    view.tglBerlakuDokumen = row.asDateTime(QStringLiteral("tglberlakudokumen")).date();
    view.kotaDokumen = row.text(QStringLiteral("kotadokumen"));
}

} // namespace

TSerahTerimaView LoadSerahTerima(TKxConnection &connection, const K &kind, qint64 idPermohonan)
{
    const auto row = connection.select(
        QStringLiteral("select st.*, f.nomor nopermohonan, f.idpendaftaran, j.nama namapeserta, k.nama namakaryawan, "
                       "%1 from %2 st left join %3 f on f.%4 = st.%4 left join peserta j on j.idpeserta = f.idpeserta "
                       "left join karyawan k on k.idkaryawan = st.idkaryawan left join %5 d on d.%6 = st.%6 "
                       "left join kota o on o.idkota = d.idkota where st.%4 = %7 limit 1")
            .arg(handoverDocumentColumns(), kind.handoverTable, kind.applicationTable, kind.keyColumn,
                 kind.documentTable, kind.documentKey)
            .arg(idPermohonan));
    TSerahTerimaView view;
    if (row->isEmpty())
        return view;
    view.found = true;
    readRow(view.input, SerahTerimaFields(kind), *row);
    view.input.koreksi = true;
    view.namaKaryawan = row->text(QStringLiteral("namakaryawan"));
    view.nomorPermohonan = row->text(QStringLiteral("nopermohonan"));
    view.namaPeserta = row->text(QStringLiteral("namapeserta"));
    view.idPendaftaran = idOrNull(*row, QStringLiteral("idpendaftaran"));
    // sudahBayar is the down payment stored with the handover, not the application's current dp.
    view.sudahBayar = row->asDecimal(QStringLiteral("sudahbayar"));
    readHandoverDocument(view, *row, kind);
    return view;
}

TSerahTerimaView ProposeSerahTerima(TKxConnection &connection, const K &kind, qint64 idPermohonan)
{
    // Proposes a new handover from the application. The total starts from the processing row's
    // office cost and sudahBayar from the application's down payment; the document is reached
    // through the processing row's document key.
    const auto row = connection.select(
        QStringLiteral("select p.%1, p.nomor nopermohonan, p.idpendaftaran, p.dp, j.nama namapeserta, "
                       "u.biaya, u.%2, %3 from %4 p left join peserta j on j.idpeserta = p.idpeserta "
                       "left join %5 u on u.%1 = p.%1 left join %6 d on d.%2 = u.%2 "
                       "left join kota o on o.idkota = d.idkota where p.%1 = %7 limit 1")
            .arg(kind.keyColumn, kind.documentKey, handoverDocumentColumns(), kind.applicationTable,
                 kind.processingTable, kind.documentTable)
            .arg(idPermohonan));
    TSerahTerimaView view;
    if (row->isEmpty())
        return view;
    view.found = true;
    // Only idPermohonan and biaya of the input are filled, and koreksi stays false, so saving
    // inserts a new handover.
    view.input.idPermohonan = idPermohonan;
    view.input.biaya = row->asDecimal(QStringLiteral("biaya"));
    view.nomorPermohonan = row->text(QStringLiteral("nopermohonan"));
    view.namaPeserta = row->text(QStringLiteral("namapeserta"));
    view.idPendaftaran = idOrNull(*row, QStringLiteral("idpendaftaran"));
    view.sudahBayar = row->asDecimal(QStringLiteral("dp"));
    readHandoverDocument(view, *row, kind);
    return view;
}

std::vector<TKasAcuan> LoadKasAcuan(TKxConnection &connection)
{
    // The where on m.acuan drops holders with no matching currency despite the left join; elt
    // turns jenis 1 to 3 into its label and gives null outside that range.
    const auto rows = connection.select(QStringLiteral(
        "select p.idpenyimpan, p.nama, p.kodeuang, elt(p.jenis, 'Brankas', 'Bank', 'Kas Ditangan') tipe "
        "from penyimpan p left join matauang m on m.kodeuang = p.kodeuang where m.acuan = 1 order by p.nama, p.idpenyimpan"));
    std::vector<TKasAcuan> list;
    for (int r = 0; r < rows->recordCount(); ++r)
        list.push_back({rows->valueAt(r, 0).toLongLong(), rows->textAt(r, 1), rows->textAt(r, 2), rows->textAt(r, 3)});
    return list;
}

QString KodeUangAcuan(TKxConnection &connection)
{
    const auto row = connection.select(QStringLiteral("select kodeuang from matauang where acuan = 1 limit 1"));
    // Empty when no currency is marked as the reference currency.
    return row->isEmpty() ? QString() : row->text(0);
}

QVariant PendaftaranPeserta(TKxConnection &connection, const QVariant &idPeserta)
{
    if (idPeserta.isNull())
        return QVariant();
    // Takes the participant's lowest registration id without the kind's registration condition.
    const auto row = connection.select(
        QStringLiteral("select idpendaftaran from pendaftaran where idpeserta = %1 order by idpendaftaran limit 1")
            .arg(keyOf(idPeserta)));
    return row->isEmpty() ? QVariant() : QVariant(row->value(0).toLongLong());
}
