/*
 * Asks the stored procedure datajurnalpending for what a filter selects, either as full rows
 * (LoadPendingJournals) or, for many filters in one round trip, as a count and oldest date per
 * filter (CountPendingJournals). Both build their CALL through PendingJournalStatement, so a list
 * and its count run the same query.
 */
#include "accounting/PendingJournals.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxRowStream.h"
#include "units/SqlLiterals.h"

#include <algorithm>

QString PendingJournalStatement(const TPendingJournalFilter &filter)
{
    // An invalid date, as in a filter without days, goes to the procedure as SQL null; the two
    // flags go as 1 or 0.
    const auto date = [](const QDate &d) { return d.isValid() ? QuoteDateSQL(d) : QStringLiteral("null"); };
    return QStringLiteral("CALL datajurnalpending(%1, %2, %3, %4, %5)")
        .arg(QuoteStr(filter.source))
        .arg(filter.posted ? 1 : 0)
        .arg(filter.byDate ? 1 : 0)
        .arg(date(filter.from), date(filter.to));
}

std::vector<TPendingJournal> LoadPendingJournals(TKxConnection &main, const TPendingJournalFilter &filter)
{
    const auto rows = main.select(PendingJournalStatement(filter));
    std::vector<TPendingJournal> list;
    list.reserve(std::size_t(rows->recordCount()));
    for (int r = 0; r < rows->recordCount(); ++r) {
        TPendingJournal row;
        row.id = rows->valueAt(r, rows->requireField(QStringLiteral("id"))).toLongLong();
        row.idx = rows->valueAt(r, rows->requireField(QStringLiteral("idx"))).toInt();
        row.tanggal = rows->valueAt(r, rows->requireField(QStringLiteral("tanggal"))).toDateTime();
        row.nomor = rows->textAt(r, rows->requireField(QStringLiteral("nomor")));
        // Only the value 1 counts as posted; null or any other number reads as false.
        row.posted = rows->valueAt(r, rows->requireField(QStringLiteral("posted"))).toInt() == 1;
        row.nojurnal = rows->textAt(r, rows->requireField(QStringLiteral("nojurnal")));
        row.keterangan = rows->textAt(r, rows->requireField(QStringLiteral("keterangan")));
        list.push_back(row);
    }
    // The sort is stable and has no second key, so rows of equal date keep the order the procedure
    // gave them.
    std::stable_sort(list.begin(), list.end(), [](const TPendingJournal &a, const TPendingJournal &b) {
        return a.tanggal < b.tanggal;
    });
    return list;
}

std::vector<TPendingJournalCount> CountPendingJournals(TKxConnection &main, const std::vector<TPendingJournalFilter> &filters)
{
    QStringList calls;
    for (const TPendingJournalFilter &filter : filters)
        calls << PendingJournalStatement(filter);
    std::vector<TPendingJournalCount> counts(filters.size());
    // With no filters no statement is sent, and the empty vector is returned.
    if (calls.isEmpty())
        return counts;
    TKxRowStream rows(main, calls);
    while (rows.nextResult()) {
        // The column is looked up again for each result set, as each CALL returns a set of its
        // own.
        const int cTanggal = rows.column("tanggal");
        // result() is the position of the CALL among those sent, and so the position of its filter
        // in counts.
        TPendingJournalCount &count = counts[std::size_t(rows.result())];
        // Dates as the server writes them (yyyy-MM-dd hh:mm:ss) sort as
        // texts; a row without one counts as the oldest, as in the list.
        std::string oldest;
        bool undated = false;
        while (rows.nextRow()) {
            ++count.count;
            const std::string_view tanggal = rows.raw(cTanggal);
            if (rows.isNull(cTanggal))
                undated = true;
            else if (oldest.empty() || tanggal < oldest)
                oldest.assign(tanggal);
        }
        // A result without rows, or one holding an undated row, leaves oldest invalid; otherwise
        // the smallest text is parsed back into a date.
        if (count.count > 0 && !undated)
            count.oldest = QDateTime::fromString(QString::fromLatin1(oldest.data(), qsizetype(oldest.size())),
                                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return counts;
}
