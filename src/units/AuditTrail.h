#pragma once

#include "units/Json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

class TKxConnection;

// The audit trail (`auditlog`): one row per save or delete of a money
// document, a right or a setting, per posting and per backup or restore,
// written by the service inside the very transaction that saves, so that a
// rolled-back save leaves no row and a committed one always has its row.
// The screens and the command line write nothing of their own; the program
// never changes or deletes a row of it.
//
// A row holds the server's time, the acting user (CurrentUser), the
// workstation's host name, the action, the table and the document's key as
// text, its number, and the changed columns as two JSON objects: before and
// after (a new document only after, a deleted one only before). Money is
// written as exact text ("1250000.0000"); a password column is never
// written, only that it changed.
//
// Tamper evidence: the rows of one document (table and key) are numbered by
// `urut` from 1 and each row's `hash` is the SHA-256 of its content and the
// previous row's hash of the same document (AuditRowDigest). The chains of
// two documents never meet, so two offices of a cluster saving different
// documents never contend on a row of the trail; two saves of one document
// meet on its key (table, key, urut) and the second runs again.
// VerifyAuditTrail recomputes every chain.
//
// The row of a document that had no row before is written by the server
// in one statement: its state, the chain's next number, the time and the
// hash; a change of a stored row reads the row (with its lines) before and
// after and writes the differing columns.
//
// How a service records its change: one call per table it touches.
//
//     TAuditedRow audit(tx, "pendaftaran", "idpendaftaran", {"pendaftarbiayalain"});
//     if (stored)
//         audit.before(id);                      // the stored row, after the service locked it
//     ... the service's own statements ...
//     audit.record(stored ? aaUbah : aaTambah, id);   // reads the row again and writes the trail's row
//
// A delete reads before() and records aaHapus (nothing is read after). A
// change that is not one row of a table (settings, a posting, a backup)
// builds its two states itself and calls WriteAudit. Both raise when no
// transaction is open: the trail is written with the change or not at all.

enum TAuditAction : int {
    aaTambah,       // a new document
    aaUbah,         // a change of a stored one
    aaHapus,        // a delete
    aaBatal,        // a cancellation
    aaUrungkan,     // a cancellation undone
    aaPosting,      // a journal written for the row
    aaCadangkan,    // a backup of the database
    aaPulihkan,     // a restore of the database
    aaKosongkan,    // the database emptied and seeded again
};
// "tambah", "ubah", "hapus", "batal", "urungkan", "posting", "cadangkan",
// "pulihkan", "kosongkan": the words stored in `aksi`.
QString AuditActionName(TAuditAction action);
QStringList AuditActionNames();

// One change for the trail. The states are JSON objects of column → value
// (null or an empty object: no row); WriteAudit keeps only the columns
// whose value differs, in the order of the states.
struct TAuditEntry
{
    TAuditAction action = aaUbah;
    QString table;          // the document's table, or a name of its own ("database", "setting")
    QString key;            // the key as text: "12", "12/3" (a line), "USD", "program"
    QString number;         // the document number; empty: the states' "nomor", if any
    TJson before;
    TJson after;
};

// Writes the trail's rows of the entries inside the caller's transaction
// (several in one statement). A delete of a row that was not there (both
// states empty) writes nothing.
void WriteAudit(TKxConnection &tx, const TAuditEntry &entry);
void WriteAudit(TKxConnection &tx, const std::vector<TAuditEntry> &entries);

// The key of a document as the trail writes it: an id as its number, a
// code as it is.
QString AuditKeyText(const QVariant &key);

// The state of one stored row, read inside the transaction: its columns
// (`versi`, which only counts saves, left out) and, for each detail table
// named, its lines as an array of objects under the table's name (the
// detail rows whose keyColumn is the key, without that column). An empty
// object when the row is gone.
TJson AuditRowState(TKxConnection &tx, const QString &table, const QString &keyColumn, const QVariant &key,
                    const QStringList &lineTables = {});
// The states of several rows of one table by their keys, read in one
// statement: the key as text (AuditKeyText of the stored value) → state.
// Rows that are not there are left out.
std::map<QString, TJson> AuditRowStates(TKxConnection &tx, const QString &table, const QString &keyColumn,
                                        const QVariantList &keys);
// The entries of a change of several rows of one table: one per key found
// before or after, with its two states.
std::vector<TAuditEntry> AuditRowEntries(TAuditAction action, const QString &table, const std::map<QString, TJson> &before,
                                         const std::map<QString, TJson> &after);
// The rows of a statement as one state: each row a member named by its
// first column and valued by its second (with more columns: an object of
// them). For documents made of several rows (the program settings).
TJson AuditRowsState(TKxConnection &tx, const QString &sql);

// One row of a table around a change (see the example at the top).
class TAuditedRow
{
public:
    TAuditedRow(TKxConnection &tx, const QString &table, const QString &keyColumn, const QStringList &lineTables = {});

    // Reads the stored row before the change; a new row needs none.
    TAuditedRow &before(const QVariant &key);
    const TJson &beforeState() const { return m_before; }
    // Writes the trail's row of the change: the row as it is now (not read
    // for a delete; the chain's head comes in the same round trip) against
    // the state before. The number, when empty, is the row's `nomor`.
    void record(TAuditAction action, const QVariant &key, const QString &number = QString());

private:
    TKxConnection &m_tx;
    QString m_table;
    QString m_keyColumn;
    QStringList m_lines;
    TJson m_before = TJson::object();
};

// ---- reading the trail

// One row of the trail as stored, with the user's name.
struct TAuditRecord
{
    QString table;
    QString key;
    int seq = 0;                 // urut
    QDateTime time;              // waktu
    int userId = 0;
    QString userName;            // the login name, "#7" for a user deleted since
    QString computer;
    QString action;
    QString number;
    TJson before;                // null: none
    TJson after;
    QString hash;
};

// A document's rows in their order (urut).
std::vector<TAuditRecord> LoadAuditHistory(TKxConnection &connection, const QString &table, const QString &key);

// What the global list filters by; empty parts do not filter.
struct TAuditFilter
{
    QDate from;
    QDate to;
    QVariant userId;
    QString table;
    QString action;
};
// The statement of the global list (newest first): waktu, iduser, uname,
// komputer, aksi, tabel, kunci, urut, nomor, sebelum, sesudah.
QString AuditListSql(const TAuditFilter &filter);
std::vector<TAuditRecord> LoadAuditList(TKxConnection &connection, const TAuditFilter &filter);
// The tables the trail names, for the list's filter.
QStringList AuditTables(TKxConnection &connection);

// One column of a row side by side: the value before and after as the
// screen shows them ("" for none).
struct TAuditFieldChange
{
    QString column;
    QString before;
    QString after;
};
// The columns of a row: those of the state after in their order, then
// those only the state before has.
std::vector<TAuditFieldChange> AuditFieldChanges(const TAuditRecord &record);
// A value as the screen shows it: text as it is, numbers as written, null
// as "", an array of lines one line each.
QString AuditValueText(const TJson &value);

// ---- tamper evidence

// The hash of a row: SHA-256 (libsodium) of its parts in the order urut,
// waktu, iduser, komputer, aksi, tabel, kunci, nomor, sebelum, sesudah and
// the previous row's hash ("" for the first row), each written as its
// length in UTF-8 bytes, a colon and its text ("~" for a null sebelum or
// sesudah, which hold their stored texts); lower-case hex. The server
// computes the same for the row of a new document (SHA2 over the same
// parts), so that a row it writes in one statement verifies as well.
struct TAuditRowContent
{
    int seq = 0;
    QString time;                // 'yyyy-MM-dd HH:mm:ss' as stored
    qint64 userId = 0;
    QString computer;
    QString action;
    QString table;
    QString key;
    QString number;
    QVariant before;             // the stored text, or null
    QVariant after;
};
QString AuditRowDigest(const TAuditRowContent &row, const QString &previousHash);

// The first broken row of a document's chain.
struct TAuditBreak
{
    QString table;
    QString key;
    int seq = 0;
    QString reason;
};
struct TAuditVerifyResult
{
    qint64 rows = 0;
    qint64 documents = 0;
    std::vector<TAuditBreak> breaks;
    bool ok() const { return breaks.empty(); }
};
// Reads the whole trail once, in key order without holding it in memory,
// and recomputes every chain: a row missing in the middle ("baris ke-N
// tidak ada"), a changed row ("isi atau hash berubah") or rows moved out of
// their order all break the chain at the first row concerned.
TAuditVerifyResult VerifyAuditTrail(TKxConnection &connection);

// Points where the tests and the benchmarks interfere with the trail:
// afterWrite runs after each trail row inside the saving transaction
// (a test kills the connection there, before the COMMIT); off leaves the
// trail unwritten, for the benchmark that measures what it costs. Empty
// and false in the program.
struct TAuditTrailHooks
{
    std::function<void(TKxConnection &)> afterWrite;
    bool off = false;
};
TAuditTrailHooks &AuditTrailHooks();
