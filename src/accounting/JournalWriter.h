#pragma once

#include "accounting/JournalPlan.h"

#include <QString>
#include <map>
#include <vector>

class TKxConnection;

// The statements of a posting: on the accounting connection the journal
// number, header and lines; on the main connection the lock and the mark of
// the source row. Each runs inside the caller's transactions.

// The next number of the general journal: sp_kode('Jurnal Umum', @out)
// on the accounting connection, read in the same round trip.
QString NewJournalNumber(TKxConnection &accounting);
// The next count numbers, in order, in one round trip; the statements
// `before` (a savepoint) go first in it.
QStringList NewJournalNumbers(TKxConnection &accounting, int count, const QStringList &before = {});

// Writes one journal and returns its number: the entry's kept number or a
// new one; the header (replaced when the number has one), the old lines
// removed, the lines added (those of one account and currency add up; no
// statement at all without lines). A journal with nothing to book removes
// the number's header and lines instead. The statements go in one round
// trip, the new number read with them.
QString WriteJournal(TKxConnection &accounting, TAccountResolver &accounts, const TJournalEntry &entry);

// A journal whose number is taken (NewJournalNumber, or kept), to be
// written with others.
struct TNumberedJournal
{
    const TJournalEntry *entry;
    QString nojurnal;
};

// Writes journals numbered before, each as WriteJournal writes it under its
// number, in one round trip: the old lines of all removed, the headers, the
// lines, a statement each for up to a hundred journals. A refusal does not
// tell which journal it was.
void WriteJournals(TKxConnection &accounting, TAccountResolver &accounts, const std::vector<TNumberedJournal> &journals);

// Whether the accounting database holds the journal as written: the header
// with the entry's description, numbers and date and lines summing per
// account and currency to the entry's (or, for one with nothing to book,
// no header). Used after a commit whose answer was lost.
bool JournalMatches(TKxConnection &accounting, const TJournalEntry &entry, const QString &nojurnal);

// Locks the source row of the kind for the rest of the main transaction and
// tells whether it is there and posted.
enum class TSourceState { Missing, Unposted, Posted };
TSourceState LockSourceRow(TKxConnection &main, int kind, const TJournalRowKey &key);
// The same for the rows of a chunk in one statement: the state of each
// key, by position. Its statement (LockSourceRowsSql) may have been sent
// ahead with the reads that follow it.
std::vector<TSourceState> LockSourceRows(TKxConnection &main, int kind, const std::vector<TJournalRowKey> &keys);
QString LockSourceRowsSql(int kind, const std::vector<TJournalRowKey> &keys);

// The marks of the rows posted in one transaction: each source row posted
// under its journal's number, written together before the commits (one
// statement per kind), with a row of the audit trail for each (action
// "posting": the source's table and key, its number, the journal number).
class TSourceMarks
{
public:
    void add(int kind, const TJournalRowKey &key, const QString &nojurnal, const QString &nomor = QString());
    void write(TKxConnection &main);
    bool empty() const { return m_marks.empty(); }

private:
    struct Mark
    {
        TJournalRowKey key;
        QString nojurnal;
        QString nomor;
    };
    std::map<int, std::vector<Mark>> m_marks;
};

// Whether the source row is marked posted under the number (after a main
// commit whose answer was lost); with lock the row is read FOR UPDATE, so
// that the read waits for a transaction still holding it.
bool SourceRowMarked(TKxConnection &main, int kind, const TJournalRowKey &key, const QString &nojurnal, bool lock = false);
