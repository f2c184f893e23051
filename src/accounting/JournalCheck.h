#pragma once

#include <QString>
#include <vector>

class TKxConnection;

// "jelavactl journal check": whether the two databases agree, read as an
// auditor would. Every money row of a source kind is either posted (and a
// journal of the accounting database holds it) or waiting in the pending
// list of its kind; every journal the program wrote belongs to a row.
//
// A journal is the program's when a source row holds its number, or when
// its description is one the posting routines write (an expense payment's
// journal carries the payment's own remark and is known only by its row).
// A passport or visa handover settled exactly has no journal by design.

struct TJournalFinding
{
    QString table;       // the source table, or "ak_jurnal"
    qint64 id = 0;       // the row's key (0 for a journal)
    int idx = 0;         // fee marketing's line
    QString nomor;       // the document's number
    QString nojurnal;
};

struct TJournalCheck
{
    // Marked posted, but no journal holds the row.
    std::vector<TJournalFinding> postedWithoutJournal;
    // Not posted, and no pending list shows the row.
    std::vector<TJournalFinding> unpostedNotPending;
    // A journal of the program whose row is gone (or holds another number).
    std::vector<TJournalFinding> journalWithoutSource;

    bool clean() const { return postedWithoutJournal.empty() && unpostedNotPending.empty() && journalWithoutSource.empty(); }
};

// Reads both databases; needs the view right of the pending-journal list.
TJournalCheck CheckJournals(TKxConnection &main, TKxConnection &accounting);
