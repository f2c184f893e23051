#include "accounting/JournalPosting.h"

#include "access/MenuIndex.h"
#include "accounting/AccountSettings.h"
#include "accounting/JournalReads.h"
#include "accounting/JournalRoutines.h"
#include "accounting/JournalWriter.h"
#include "units/CommitOutcome.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/ReadAhead.h"
#include "units/SqlLiterals.h"

#include <QMutex>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace {

constexpr int Attempts = 4;
// Rows whose journal numbers are taken in one round trip.
constexpr int NumbersPerTrip = 50;
const QLatin1String NumbersSavepoint("jelava_numbers");

struct TWrittenJournal
{
    TJournalEntry entry;
    QString nojurnal;
};

QStringList numbersOf(const std::vector<TWrittenJournal> &written)
{
    QStringList numbers;
    for (const TWrittenJournal &w : written)
        if (!w.entry.removeOnly)
            numbers << w.nojurnal;
    return numbers;
}

// The journals this program kept after a lost answer to the main COMMIT
// whose outcome could not be read, by the row each was written for. The
// next posting of such a row writes over its own kept journal instead of
// adding a second one. Only this program knows their numbers: a journal
// another workstation has written, and may still be committing, is never
// taken (on a cluster two offices posting one row at once would otherwise
// share a number, and the one that lost would delete the winner's journal).
using TKeptKey = std::tuple<int, qint64, int>;

TKeptKey keptKey(const TJournalEntry &entry)
{
    return {entry.kind, entry.key.id, entry.key.idx};
}

std::map<TKeptKey, QString> &keptJournals()
{
    static std::map<TKeptKey, QString> kept;
    return kept;
}

QMutex &keptMutex()
{
    static QMutex mutex;
    return mutex;
}

void rememberKept(const std::vector<TWrittenJournal> &written)
{
    QMutexLocker lock(&keptMutex());
    for (const TWrittenJournal &w : written)
        if (!w.entry.removeOnly)
            keptJournals()[keptKey(w.entry)] = w.nojurnal;
}

// Stored or taken out: no longer kept.
void forgetKept(const std::vector<TWrittenJournal> &written)
{
    QMutexLocker lock(&keptMutex());
    for (const TWrittenJournal &w : written)
        keptJournals().erase(keptKey(w.entry));
}

QString keptJournalOf(const TJournalEntry &entry)
{
    if (entry.removeOnly)
        return QString();
    QMutexLocker lock(&keptMutex());
    const auto found = keptJournals().find(keptKey(entry));
    return found == keptJournals().end() ? QString() : found->second;
}

// The text of a failure as the screens show it.
QString reasonOf(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const EDatabaseError *>(&e)) {
        const QString text = TKxDB::DataErrorMessage(*db);
        return text.isEmpty() ? db->message() : text;
    }
    return ExceptionText(e);
}

// A connection whose answer was lost is opened again; a few tries, since
// a server that just dropped the link may take a moment.
bool reopen(TKxConnection &connection)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        QString ignored;
        if (connection.isOpen() && !connection.lostConnection())
            return true;
        if (connection.tryOpen(&ignored))
            return true;
        QThread::msleep(200);
    }
    return false;
}

// Writes the rows of one posting (a row or a chunk) through the protocol
// told in the header.
class TPostingRun
{
public:
    TPostingRun(TKxConnection &main, TKxConnection &accounting, int kind, TJournalRoutine routine)
        : m_main(main)
        , m_accounting(accounting)
        , m_kind(kind)
        , m_routine(routine)
        , m_accounts(main, accounting)
        , m_reads(JournalReadsOf(kind))
    {
    }

    // Before step 1: what the routine reads of each row, read for all the
    // rows at once.
    void readAhead(const std::vector<TJournalSourceRow> &rows)
    {
        m_accounts.setPlannedBefore(true);
        m_planReads.fetch(m_main, m_reads, idsOf(rows));
    }

    // The rows are planned under the lock only (step 1 left out): a
    // setting without a row then stops the posting with ESettingRowMissing
    // before it has written anything.
    void planUnderLockOnly() { m_accounts.setPlannedBefore(false); }

    // Step 1: the row planned outside the transactions; its accounts stay
    // resolved for step 2.
    void prepare(const TJournalRowKey &key)
    {
        TPostingPlan plan;
        TPlanContext ctx{m_main, m_accounts, &m_planReads};
        m_routine(ctx, key, plan);
        for (const TJournalEntry &entry : plan.entries)
            for (const TJournalLine &line : entry.lines)
                m_accounts.currencyId(line.currency);
    }

    // Steps 2 to 4, again from the start on a deadlock or cluster conflict.
    std::vector<TJournalPostResult> write(const std::vector<TJournalSourceRow> &rows, bool skipPosted,
                                          const std::function<bool(int)> &afterRow)
    {
        if (auto hook = JournalPostingHooks().beforeTransactions)
            hook();
        // One row's journal is written with its number; a chunk's journals
        // take their numbers row by row and are written together at the
        // end, unless that was refused: then the chunk runs again with
        // each journal written with its row, so that the refusal names it.
        m_oneByOne = rows.size() == 1;
        for (int attempt = 1;; ++attempt) {
            try {
                if (std::optional<std::vector<TJournalPostResult>> results = writeOnce(rows, skipPosted, afterRow))
                    return std::move(*results);
                --attempt;
            } catch (const EDatabaseError &e) {
                if (!e.isRetryable() || attempt >= Attempts)
                    throw;
            }
        }
    }

    // The row being written when a failure came (-1 before the first).
    int currentRow() const { return m_current; }
    int skipped() const { return m_skipped; }
    bool stopped() const { return m_stopped; }

private:
    static std::vector<qint64> idsOf(const std::vector<TJournalSourceRow> &rows)
    {
        std::vector<qint64> ids;
        ids.reserve(rows.size());
        for (const TJournalSourceRow &row : rows)
            ids.push_back(row.key.id);
        return ids;
    }

    std::optional<std::vector<TJournalPostResult>> writeOnce(const std::vector<TJournalSourceRow> &rows, bool skipPosted,
                                                             const std::function<bool(int)> &afterRow)
    {
        std::vector<TJournalPostResult> results;
        std::vector<TWrittenJournal> written;
        m_current = -1;
        m_skipped = 0;
        m_stopped = false;
        m_planReads.clear();
        TKxTransaction mainTx(m_main);
        TKxTransaction accountingTx(m_accounting);
        m_accounts.setLocked(true);
        auto unlock = qScopeGuard([this] { m_accounts.setLocked(false); });
        std::vector<TJournalRowKey> keys;
        for (const TJournalSourceRow &row : rows)
            keys.push_back(row.key);
        // The lock and, behind it, the reads of every row's planning go in
        // one round trip; the reads see what was committed before the lock.
        const std::vector<qint64> ids = idsOf(rows);
        SendAhead(m_main, {}, QStringList{LockSourceRowsSql(m_kind, keys)} + TPlanReads::statements(m_reads, ids));
        const std::vector<TSourceState> states = LockSourceRows(m_main, m_kind, keys);
        m_planReads.fetch(m_main, m_reads, ids);
        // Every row of the main database this posting marks is locked
        // before the accounting database is touched. A journal takes its
        // number on a counter row there, held until the commit; had a
        // workstation then waited for a row of the main database that
        // another one holds while waiting for that counter, the two would
        // wait for each other across their two connections, where the
        // server sees no deadlock, until the lock wait timed out.
        std::vector<std::optional<TRowPlan>> plans;
        for (int i = 0; i < int(rows.size()); ++i) {
            m_current = i;
            const TSourceState state = states[std::size_t(i)];
            if (state == TSourceState::Missing)
                throw EValidation(QStringLiteral("Data tidak ditemukan"));
            if (state == TSourceState::Posted && !skipPosted)
                throw ETransactionPosted();
            plans.push_back(state == TSourceState::Posted ? std::nullopt : std::optional(planRow(rows[std::size_t(i)])));
        }
        // The rows take their numbers a group at a time, in one round trip
        // each; the progress still comes after each row. A stop inside a
        // group gives the numbers of the rows after it back (the counter
        // row stays this transaction's until the commit), so that the
        // numbering has no gap. The reliability tests' point after a row
        // lies between two rows' statements: then a row is a group.
        const int rowCount = int(rows.size());
        const int group = m_oneByOne || JournalPostingHooks().afterRow ? 1 : NumbersPerTrip;
        for (int start = 0; start < rowCount && !m_stopped; start += group) {
            const int end = std::min(start + group, rowCount);
            const std::size_t writtenBefore = written.size();
            const std::size_t resultsBefore = results.size();
            m_current = start;
            const bool numbered = numberRows(rows, plans, start, end, written, results);
            for (int i = start; i < end; ++i) {
                m_current = i;
                if (!plans[std::size_t(i)])
                    ++m_skipped;
                if (auto hook = JournalPostingHooks().afterRow)
                    hook(i + 1);
                if (afterRow && !afterRow(i) && i + 1 < rowCount) {
                    m_stopped = true;
                    if (i + 1 < end) {
                        if (numbered)
                            m_accounting.exec(QStringLiteral("ROLLBACK TO SAVEPOINT %1").arg(NumbersSavepoint));
                        written.resize(writtenBefore);
                        results.resize(resultsBefore);
                        numberRows(rows, plans, start, i + 1, written, results);
                    }
                    break;
                }
            }
        }
        if (!writeTogether(written))
            return std::nullopt;
        TSourceMarks marks;
        for (const TWrittenJournal &w : written)
            marks.add(w.entry.kind, w.entry.key, w.nojurnal, w.entry.nomor);
        marks.write(m_main);
        if (auto hook = JournalPostingHooks().beforeAccountingCommit)
            hook();
        commitAccounting(accountingTx, written);
        commitMain(mainTx, written);
        return results;
    }

    // A row planned again under its lock (what another workstation saved
    // before the lock counts), and which of its journals to write.
    struct TRowPlan
    {
        TPostingPlan plan;
        std::vector<bool> write;   // per entry
    };

    TRowPlan planRow(const TJournalSourceRow &row)
    {
        TRowPlan planned;
        TPlanContext ctx{m_main, m_accounts, &m_planReads};
        m_routine(ctx, row.key, planned.plan);
        // A journal this program kept from a posting whose outcome was lost
        // is the row's.
        for (TJournalEntry &entry : planned.plan.entries)
            if (entry.nojurnal.isEmpty())
                entry.nojurnal = keptJournalOf(entry);
        for (std::size_t e = 0; e < planned.plan.entries.size(); ++e) {
            const TJournalEntry &entry = planned.plan.entries[e];
            // A down payment that went its own way meanwhile stays as it is.
            planned.write.push_back(e == 0 || LockSourceRow(m_main, entry.kind, entry.key) == TSourceState::Unposted);
        }
        return planned;
    }

    // The journals of rows [start, end) numbered (or, one by one, written)
    // in row order. True when new numbers were taken behind the savepoint
    // of the group.
    bool numberRows(const std::vector<TJournalSourceRow> &rows, const std::vector<std::optional<TRowPlan>> &plans, int start,
                    int end, std::vector<TWrittenJournal> &written, std::vector<TJournalPostResult> &results)
    {
        if (m_oneByOne) {
            for (int i = start; i < end; ++i) {
                m_current = i;
                if (plans[std::size_t(i)])
                    writeRow(rows[std::size_t(i)], *plans[std::size_t(i)], written, results, nullptr);
            }
            return false;
        }
        int needed = 0;
        for (int i = start; i < end; ++i)
            if (const std::optional<TRowPlan> &planned = plans[std::size_t(i)])
                for (std::size_t e = 0; e < planned->plan.entries.size(); ++e)
                    if (planned->write[e] && planned->plan.entries[e].nojurnal.isEmpty())
                        ++needed;
        const bool savepoint = needed > 0 && end - start > 1;
        const QStringList numbers = NewJournalNumbers(
            m_accounting, needed, savepoint ? QStringList{QStringLiteral("SAVEPOINT %1").arg(NumbersSavepoint)} : QStringList());
        qsizetype next = 0;
        for (int i = start; i < end; ++i)
            if (plans[std::size_t(i)])
                writeRow(rows[std::size_t(i)], *plans[std::size_t(i)], written, results, [&] { return numbers[next++]; });
        return savepoint;
    }

    // The row's journals, each written at once (without newNumber) or
    // numbered for the chunk's end.
    void writeRow(const TJournalSourceRow &row, const TRowPlan &planned, std::vector<TWrittenJournal> &written,
                  std::vector<TJournalPostResult> &results, const std::function<QString()> &newNumber)
    {
        const TPostingPlan &plan = planned.plan;
        TJournalPostResult result{row.key.id, row.key.idx, row.nomor, QString()};
        for (std::size_t e = 0; e < plan.entries.size(); ++e) {
            const TJournalEntry &entry = plan.entries[e];
            if (!planned.write[e])
                continue;
            QString nojurnal;
            if (!newNumber)
                nojurnal = WriteJournal(m_accounting, m_accounts, entry);
            else
                nojurnal = entry.nojurnal.isEmpty() ? newNumber() : entry.nojurnal;
            written.push_back({entry, nojurnal});
            if (e == 0) {
                result.nomor = entry.nomor;
                result.nojurnal = nojurnal;
            }
        }
        results.push_back(result);
    }

    // The chunk's journals numbered row by row, written together; false
    // when the accounting database refused them.
    bool writeTogether(const std::vector<TWrittenJournal> &written)
    {
        if (m_oneByOne || written.empty())
            return true;
        std::vector<TNumberedJournal> journals;
        journals.reserve(written.size());
        for (const TWrittenJournal &w : written)
            journals.push_back({&w.entry, w.nojurnal});
        try {
            WriteJournals(m_accounting, m_accounts, journals);
        } catch (const EDatabaseError &e) {
            if (e.isRetryable() || e.isConnectionLost())
                throw;
            m_oneByOne = true;
            return false;
        }
        return true;
    }

    void commitAccounting(TKxTransaction &accountingTx, const std::vector<TWrittenJournal> &written)
    {
        try {
            accountingTx.commit();
        } catch (const EDatabaseError &e) {
            if (!e.isConnectionLost())
                throw;
            // The answer was lost, not necessarily the commit: what the
            // accounting database holds decides.
            if (!reopen(m_accounting))
                throw EProgramError(
                    QStringLiteral("Koneksi ke database akuntansi terputus saat menyimpan jurnal %1. Periksa di "
                                   "aplikasi akuntansi apakah jurnal itu tersimpan; datanya belum ditandai "
                                   "diposting.")
                        .arg(numbersOf(written).join(QStringLiteral(", "))));
            for (const TWrittenJournal &w : written)
                if (!JournalMatches(m_accounting, w.entry, w.nojurnal))
                    throw;
        }
    }

    void commitMain(TKxTransaction &mainTx, const std::vector<TWrittenJournal> &written)
    {
        try {
            if (auto hook = JournalPostingHooks().beforeMainCommit)
                hook();
            mainTx.commit();
            forgetKept(written);
        } catch (const EDatabaseError &e) {
            if (e.isConnectionLost()) {
                // The answer was lost, not necessarily the COMMIT: the marks
                // stored decide. Journals whose marks cannot be read stay;
                // the next posting of their rows writes over them.
                const std::optional<bool> marked = ReadCommitOutcome(m_main, [&](TKxConnection &tx) { return marksStored(tx, written); });
                if (marked == true) {
                    forgetKept(written);
                    return;
                }
                if (!marked) {
                    rememberKept(written);
                    throw EJournalKept(numbersOf(written), reasonOf(e));
                }
            }
            removeJournals(written, e);
            throw;
        } catch (const std::exception &e) {
            removeJournals(written, e);
            throw;
        }
    }

    // Every row marked under its journal (true) or none (false); a mixture
    // cannot come from one transaction and is not taken as either.
    static bool marksStored(TKxConnection &tx, const std::vector<TWrittenJournal> &written)
    {
        int marked = 0;
        for (const TWrittenJournal &w : written)
            if (SourceRowMarked(tx, w.entry.kind, w.entry.key, w.nojurnal, true))
                ++marked;
        if (marked > 0 && marked < int(written.size()))
            throw EProgramError(QStringLiteral("Tanda posting tersimpan sebagian"));
        return marked > 0;
    }

    // The journals of rows that stay unposted are taken out again.
    void removeJournals(const std::vector<TWrittenJournal> &written, const std::exception &cause)
    {
        const QStringList numbers = numbersOf(written);
        if (numbers.isEmpty())
            return;
        try {
            if (!reopen(m_accounting))
                throw EProgramError(QStringLiteral("database akuntansi tidak dapat dihubungi"));
            m_accounting.inTransaction([&numbers](TKxConnection &tx) {
                QStringList quoted;
                for (const QString &number : numbers)
                    quoted << QuoteStr(number);
                const QString list = quoted.join(QStringLiteral(", "));
                tx.exec(QStringLiteral("delete from ak_jurnal_detail where nojurnal in (%1)").arg(list));
                tx.exec(QStringLiteral("delete from ak_jurnal where nojurnal in (%1)").arg(list));
            });
            forgetKept(written);
        } catch (const std::exception &e) {
            throw EJournalOrphaned(numbers, reasonOf(cause) + QStringLiteral("; ") + reasonOf(e));
        }
    }

    TKxConnection &m_main;
    TKxConnection &m_accounting;
    int m_kind;
    TJournalRoutine m_routine;
    TAccountResolver m_accounts;
    const std::vector<TSourceRead> m_reads;
    TPlanReads m_planReads;
    int m_current = -1;
    int m_skipped = 0;
    bool m_stopped = false;
    bool m_oneByOne = false;
};

TJournalRoutine requireRoutine(TKxConnection &main, int kind)
{
    RequireRight(miJurnalPending, rmView);
    const TJournalRoutine routine = JournalRoutineOf(kind);
    if (!routine)
        throw EValidation(QStringLiteral("Belum tersedia"));
    const QString missing = MissingAccountSetting(main, kind);
    if (!missing.isEmpty())
        throw EValidation(missing);
    return routine;
}

// One chunk of a batch: its rows and their places in the batch.
struct TBatchChunk
{
    std::vector<TJournalSourceRow> rows;
    std::vector<int> positions;
};

// Step 1 for the rows [start, end) of a batch: read together and planned
// before the transactions; rows posted meanwhile are passed by.
TBatchChunk planBeforeTransactions(TPostingRun &run, const std::vector<TJournalSourceRow> &rows, int start, int end,
                                   TJournalBatchResult &result)
{
    TBatchChunk chunk;
    try {
        run.readAhead(std::vector<TJournalSourceRow>(rows.begin() + start, rows.begin() + end));
    } catch (const std::exception &e) {
        throw EJournalBatchFailed(rows[std::size_t(start)].nomor, reasonOf(e), result.posted, std::current_exception());
    }
    for (int i = start; i < end; ++i) {
        const TJournalSourceRow &row = rows[std::size_t(i)];
        try {
            run.prepare(row.key);
            chunk.rows.push_back(row);
            chunk.positions.push_back(i);
        } catch (const ETransactionPosted &) {
            ++result.skipped;
        } catch (const std::exception &e) {
            throw EJournalBatchFailed(row.nomor, reasonOf(e), result.posted, std::current_exception());
        }
    }
    return chunk;
}

TBatchChunk wholeChunk(const std::vector<TJournalSourceRow> &rows, int start, int end)
{
    TBatchChunk chunk;
    chunk.rows.assign(rows.begin() + start, rows.begin() + end);
    for (int i = start; i < end; ++i)
        chunk.positions.push_back(i);
    return chunk;
}

// Steps 2 to 4 for a chunk; a failure ends the batch naming its row.
void writeChunk(TPostingRun &run, const TBatchChunk &chunk, int total, const TJournalBatchProgress &progress,
                TJournalBatchResult &result)
{
    try {
        const auto posted = run.write(chunk.rows, true, [&](int i) {
            return !progress || progress(chunk.positions[std::size_t(i)] + 1, total);
        });
        result.posted += int(posted.size());
        result.skipped += run.skipped();
        result.stopped = run.stopped();
    } catch (const ESettingRowMissing &) {
        throw;
    } catch (const EJournalOrphaned &) {
        throw;
    } catch (const EJournalKept &) {
        throw;
    } catch (const std::exception &e) {
        const int failing = std::clamp(run.currentRow(), 0, std::max(int(chunk.rows.size()) - 1, 0));
        const QString nomor = chunk.rows.empty() ? QString() : chunk.rows[std::size_t(failing)].nomor;
        throw EJournalBatchFailed(nomor, reasonOf(e), result.posted, std::current_exception());
    }
}

} // namespace

TJournalPostResult PostJournal(TKxConnection &main, TKxConnection &accounting, int kind, const TJournalRowKey &key)
{
    const TJournalRoutine routine = requireRoutine(main, kind);
    TPostingRun run(main, accounting, kind, routine);
    run.readAhead({TJournalSourceRow{key, QString()}});
    run.prepare(key);
    const std::vector<TJournalPostResult> results = run.write({TJournalSourceRow{key, QString()}}, false, {});
    return results.front();
}

TJournalBatchResult PostJournalBatch(TKxConnection &main, TKxConnection &accounting, int kind,
                                     const std::vector<TJournalSourceRow> &rows, const TJournalBatchProgress &progress,
                                     int chunkSize)
{
    const TJournalRoutine routine = requireRoutine(main, kind);
    TJournalBatchResult result;
    const int total = int(rows.size());
    chunkSize = std::max(chunkSize, 1);
    for (int start = 0; start < total && !result.stopped; start += chunkSize) {
        const int end = std::min(start + chunkSize, total);
        TPostingRun run(main, accounting, kind, routine);
        // The first chunk is planned before its transactions: a batch that
        // cannot post stops before it locks anything, and the settings rows
        // it lacks are added. Every chunk is planned again under its lock,
        // so the chunks after it are planned there only; one that meets a
        // setting without a row is planned before, like the first, and
        // written again.
        TBatchChunk chunk;
        if (start == 0) {
            chunk = planBeforeTransactions(run, rows, start, end, result);
        } else {
            chunk = wholeChunk(rows, start, end);
            run.planUnderLockOnly();
        }
        if (chunk.rows.empty())
            continue;
        try {
            writeChunk(run, chunk, total, progress, result);
        } catch (const ESettingRowMissing &) {
            chunk = planBeforeTransactions(run, rows, start, end, result);
            if (chunk.rows.empty())
                continue;
            writeChunk(run, chunk, total, progress, result);
        }
        if (!result.stopped && progress && end < total && !progress(end, total))
            result.stopped = true;
    }
    return result;
}

EJournalBatchFailed::EJournalBatchFailed(const QString &nomor, const QString &reason, int posted,
                                         std::exception_ptr cause)
    : EProgramError(QStringLiteral("Posting berhenti pada data %1: %2\n%3 data sebelumnya sudah diposting.")
                        .arg(nomor, reason)
                        .arg(posted))
    , m_nomor(nomor)
    , m_reason(reason)
    , m_posted(posted)
    , m_cause(std::move(cause))
{
}

EJournalKept::EJournalKept(const QStringList &numbers, const QString &error)
    : EProgramError(QStringLiteral("Koneksi ke database utama terputus saat data ditandai diposting (%2), dan tandanya tidak "
                                   "dapat dibaca lagi. Jurnal %1 tetap tersimpan di database akuntansi: jalankan posting lagi "
                                   "sebelum program ini ditutup; data yang belum bertanda diposting memakai jurnal itu, "
                                   "tanpa jurnal ganda. Bila program sudah ditutup, jelavactl journal check menunjukkannya.")
                        .arg(numbers.join(QStringLiteral(", ")), error))
    , m_numbers(numbers)
{
}

EJournalOrphaned::EJournalOrphaned(const QStringList &numbers, const QString &error)
    : EProgramError(QStringLiteral("Jurnal %1 tersimpan di database akuntansi, tetapi datanya gagal ditandai "
                                   "diposting dan jurnal itu gagal dihapus lagi: %2. Hapus jurnal itu dari "
                                   "aplikasi akuntansi.")
                        .arg(numbers.join(QStringLiteral(", ")), error))
    , m_numbers(numbers)
{
}

TJournalPostingHooks &JournalPostingHooks()
{
    static TJournalPostingHooks hooks;
    return hooks;
}
