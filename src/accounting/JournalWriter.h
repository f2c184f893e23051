#pragma once

#include "accounting/JournalPlan.h"

#include <QString>

class TKxConnection;

// The statements of a posting: on the accounting connection the journal
// number, header and lines; on the main connection the lock and the mark of
// the source row. Each runs inside the caller's transactions.

// The next number of the general journal: sp_kode('Jurnal Umum', @out)
// on the accounting connection.
QString NewJournalNumber(TKxConnection &accounting);

// Writes one journal and returns its number: the entry's kept number or a
// new one; the header (replaced when the number has one), the old lines
// removed, the lines added (those of one account and currency add up; no
// statement at all without lines). A journal with nothing to book removes
// the number's header and lines instead.
QString WriteJournal(TKxConnection &accounting, TAccountResolver &accounts, const TJournalEntry &entry);

// Whether the accounting database holds the journal as written: the header
// with the entry's description, numbers and date and lines summing per
// account and currency to the entry's (or, for one with nothing to book,
// no header). Used after a commit whose answer was lost.
bool JournalMatches(TKxConnection &accounting, const TJournalEntry &entry, const QString &nojurnal);

// Locks the source row of the kind for the rest of the main transaction and
// tells whether it is there and posted.
enum class TSourceState { Missing, Unposted, Posted };
TSourceState LockSourceRow(TKxConnection &main, int kind, const TJournalRowKey &key);

// Marks the source row posted under the journal's number.
void MarkSourceRow(TKxConnection &main, int kind, const TJournalRowKey &key, const QString &nojurnal);

// Whether the source row is marked posted under the number (after a main
// commit whose answer was lost).
bool SourceRowMarked(TKxConnection &main, int kind, const TJournalRowKey &key, const QString &nojurnal);
