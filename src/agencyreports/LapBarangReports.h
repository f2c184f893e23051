#pragma once

#include "agencyreports/LapCatalogue.h"

#include <vector>

// The goods reports of "Laporan Barang" (alias "LapBarang") in the
// catalogue: their captions, period panels, templates and data are the
// stock subsystem's (stock/LapBarangData.h); the catalogue only serves
// them to the form and to jelavactl.
void AddLapBarangEntries(std::vector<TLapEntry> &list);
