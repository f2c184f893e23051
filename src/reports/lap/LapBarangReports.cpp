/*
 * Adds no entries: the list passed in is left unchanged.
 */
#include "reports/lap/LapBarangReports.h"

void AddLapBarangEntries(std::vector<TLapEntry> &)
{
}
