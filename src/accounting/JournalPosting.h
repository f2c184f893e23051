#pragma once

#include "accounting/JournalPlan.h"
#include "units/KxErrors.h"

#include <QString>
#include <functional>
#include <vector>

class TKxConnection;

// Posting saved transactions into the accounting database: the journal a
// source row becomes is written on the accounting connection and the row
// is marked posted with its journal number on the main connection.
//
// The two databases are written in two transactions that end together:
//  1. the row is planned first, outside any transaction: loaded, checked,
//     its accounts and currencies resolved (a settings row that is added
//     on demand commits on its own). In a batch only the first chunk is:
//     the later ones are planned in step 2 only, and one that needs a
//     settings row that is not there yet is planned here first and
//     written again;
//  2. main: the source rows are locked (SELECT ... FOR UPDATE) and their
//     `posted` read again: a row another workstation posted meanwhile is
//     refused ("Transaksi sudah diposting"), or passed by in a batch; each
//     row is planned again under the lock (the rows of a kind that reads
//     them together (JournalReadsOf) are read again behind the lock, in
//     the same round trip);
//  3. accounting: the number, the header, the old lines removed, the new
//     lines; then the marks on main. A chunk's rows take their numbers in
//     row order, fifty in a round trip, and its journals are written
//     together at its end; when they are refused, the chunk runs again
//     with each journal written with its row, so that the refusal names
//     it;
//  4. accounting commits first, then main. When main cannot commit, the
//     journals just written are deleted by their numbers; when that fails
//     too, the error names them so that they can be removed by hand. When
//     the answer to the accounting COMMIT is lost, the accounting
//     connection is opened again and main commits only when the accounting
//     database holds the journals as written, else rolls back. A lost
//     answer to the main COMMIT is settled by reading the marks again
//     (ReadCommitOutcome: causal and locking): marked, the posting stands;
//     not marked, the journals are deleted; when the marks cannot be read,
//     the journals stay and EJournalKept names them, and the next posting
//     of those rows by this program writes over its kept journal instead
//     of adding a second one.
// A deadlock or cluster conflict (1213) re-runs steps 2 to 4.

// A source row of a kind: key and (fee marketing) idx, with its number for
// messages.
struct TJournalSourceRow
{
    TJournalRowKey key;
    QString nomor;
};

// What posting one row gives.
struct TJournalPostResult
{
    qint64 id = 0;
    int idx = 0;
    QString nomor;        // the source's document number
    QString nojurnal;     // the number of its journal
};

// Posts one source row of a kind. Raises EValidation with the routine's
// message ("Data tidak ditemukan", "Periode tidak valid", "Transaksi sudah
// diposting", "Akun kas penyimpan belum disetting", ..., the setting and
// currency of an account that is not set (AccountSettingsMissingMessage),
// "Belum tersedia" for a kind without routine), EDatabaseError for the
// server's refusals; nothing is written then. Needs the view right of the
// pending-journal list.
TJournalPostResult PostJournal(TKxConnection &main, TKxConnection &accounting, int kind, const TJournalRowKey &key);

// Progress of a batch: rows done and the total, after each row. Returning
// false stops the batch after that row, keeping what was posted.
using TJournalBatchProgress = std::function<bool(int done, int total)>;

struct TJournalBatchResult
{
    int posted = 0;       // rows posted by this run
    int skipped = 0;      // rows found posted by another workstation
    bool stopped = false; // stopped through the progress
};

// "Posting SEMUA data": the rows in chunks of chunkSize (500). The first
// chunk's rows are planned before it begins (read together where the kind
// allows), every chunk's under its lock; its journals and marks are written in one accounting and one
// main transaction that commit together at the chunk's end (accounting
// first, settled as for one row) and roll back together on any failure,
// which ends the run with EJournalBatchFailed:
// the chunks before it stay posted, nothing of the failing chunk does.
TJournalBatchResult PostJournalBatch(TKxConnection &main, TKxConnection &accounting, int kind,
                                     const std::vector<TJournalSourceRow> &rows,
                                     const TJournalBatchProgress &progress = {}, int chunkSize = 500);

// The end of a batch at a failing row: "Posting berhenti pada data
// <nomor>: <message>" with the number of rows posted before it. The
// cause is kept for the screens' error translation.
class EJournalBatchFailed : public EProgramError
{
public:
    EJournalBatchFailed(const QString &nomor, const QString &reason, int posted, std::exception_ptr cause);
    QString nomor() const { return m_nomor; }
    QString reason() const { return m_reason; }
    int posted() const { return m_posted; }
    std::exception_ptr cause() const { return m_cause; }

private:
    QString m_nomor;
    QString m_reason;
    int m_posted;
    std::exception_ptr m_cause;
};

// Journals written and kept in the accounting database while the answer to
// the main database's COMMIT was lost and the marks could not be read:
// their numbers; the next posting settles the rows from what is stored.
class EJournalKept : public EProgramError
{
public:
    EJournalKept(const QStringList &numbers, const QString &error);
    QStringList numbers() const { return m_numbers; }

private:
    QStringList m_numbers;
};

// Journals that the accounting database kept although their source rows
// could not be marked, and that could not be deleted again: the numbers
// and what went wrong, for the bookkeeper to remove them by hand.
class EJournalOrphaned : public EProgramError
{
public:
    EJournalOrphaned(const QStringList &numbers, const QString &error);
    QStringList numbers() const { return m_numbers; }

private:
    QStringList m_numbers;
};

// Points where the reliability tests interfere with a posting (a killed
// connection, a failing commit). Empty in the program.
struct TJournalPostingHooks
{
    std::function<void()> beforeTransactions;   // the rows are planned, nothing begun
    // After each row of a batch has its journals numbered (a single row:
    // written); while it is set, each row takes its numbers in a round trip
    // of its own, so that the point lies between two rows' statements.
    std::function<void(int rowsWritten)> afterRow;
    std::function<void()> beforeAccountingCommit;
    std::function<void()> beforeMainCommit;
};
TJournalPostingHooks &JournalPostingHooks();
