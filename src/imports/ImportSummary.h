#pragma once

#include "imports/PesertaImport.h"
#include "units/SheetWriter.h"

#include <QString>
#include <memory>

class ReportMemoryTable;

// What the clerk is left with after an import: the counts, the refused
// rows to send back to the partner, and the summary to print.

// "12 baru, 3 diperbarui, 1 dilewati, 2 ditolak", and why nothing was
// stored when an all-or-nothing import met a refusal.
QString ImportSummaryText(const TImportResult &result);

// The refused rows as the partner sent them (the sheet's own headings and
// cells, the values as they were typed) with the reason in a last column
// "Alasan": corrected, the sheet can be sent and imported again.
TSheetTable RefusedRowsSheet(const TImportSource &source, const TImportResult &result);

// Every row for the printed summary ("RingkasanImporPeserta.fr3", dataset
// "Impor"): baris, status, noktp, nama, nomor (the registration's),
// keterangan.
std::shared_ptr<ReportMemoryTable> ImportSummaryTable(const TImportResult &result);
