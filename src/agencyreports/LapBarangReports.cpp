/*
 * Adds one catalogue entry for each goods report, indices 0 through LapBarangCount - 1, under the
 * goods form; each builder captures its report number and asks the stock subsystem for either a
 * statement or an in-memory table.
 */
#include "agencyreports/LapBarangReports.h"

#include "stock/LapBarangData.h"

void AddLapBarangEntries(std::vector<TLapEntry> &list)
{
    const QStringList names = LapBarangNames();
    for (int report = 0; report < LapBarangCount; ++report) {
        // Only reports with a period show the date panel, and none of these entries requires a
        // filter, so the required bits are 0.
        list.push_back({lfBarang, report, names[report], LapBarangHasPeriod(report) ? unsigned(lpTanggal) : 0u, 0u,
                        LapBarangTemplate(report), [report](TKxConnection &connection, const TLapInput &in) {
                            // The stock card is a table made in memory; every other
                            // goods report one statement.
                            const QString sql = LapBarangSql(report, in.dari, in.sampai);
                            if (sql.isEmpty())
                                return TLapDataset::memory(LapBarangData(connection, report, in.dari, in.sampai));
                            return TLapDataset::query(sql);
                        }});
    }
}
