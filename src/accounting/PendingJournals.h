#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

class TKxConnection;

// The transactions of one source waiting for posting (or posted), as the
// stored procedure datajurnalpending lists them.
struct TPendingJournal
{
    qint64 id = 0;
    int idx = 0;              // fee marketing only; 0 otherwise
    QDateTime tanggal;
    QString nomor;
    bool posted = false;
    QString nojurnal;
    QString keterangan;
};

// The parameters of datajurnalpending: the source name, posted or not,
// and with byDate the days from..to (both included).
struct TPendingJournalFilter
{
    QString source;
    bool posted = false;
    bool byDate = false;
    QDate from;
    QDate to;

    bool operator==(const TPendingJournalFilter &other) const = default;
};

// The CALL statement of the filter.
QString PendingJournalStatement(const TPendingJournalFilter &filter);

// The rows in the procedure's order, sorted by date (then number).
std::vector<TPendingJournal> LoadPendingJournals(TKxConnection &main, const TPendingJournalFilter &filter);

// How many rows each filter finds and the oldest one's date, read in one
// round trip without keeping the rows (the reminders count them), in the
// filters' order.
struct TPendingJournalCount
{
    int count = 0;
    QDateTime oldest;   // invalid when none, or when one has no date
};
std::vector<TPendingJournalCount> CountPendingJournals(TKxConnection &main, const std::vector<TPendingJournalFilter> &filters);
