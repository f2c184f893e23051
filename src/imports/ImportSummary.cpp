/*
 * Turns an import's result into what the clerk keeps: a one-line count text, a sheet of the
 * refused rows rebuilt from the source sheet's own cells, and a memory table for the printed
 * summary. All three only read the result. The refused-rows sheet finds each refused row's
 * original sheet row by its row number, so it needs the same source the result was built from.
 */
#include "imports/ImportSummary.h"

#include "reports/ReportMemoryTable.h"

#include <QFileInfo>

QString ImportSummaryText(const TImportResult &result)
{
    // Each count is one pass of TImportResult::count over the rows; rows Baru, Baru, Tolak give "2
    // baru, 0 diperbarui, 0 dilewati, 1 ditolak".
    QString text = QStringLiteral("%1 baru, %2 diperbarui, %3 dilewati, %4 ditolak")
                       .arg(result.count(TImportStatus::Baru))
                       .arg(result.count(TImportStatus::Perbarui))
                       .arg(result.count(TImportStatus::Lewati))
                       .arg(result.count(TImportStatus::Tolak));
    if (result.aborted)
        text += QStringLiteral(". Tidak ada yang disimpan: ada baris yang ditolak dan dipilih \"semua atau tidak sama sekali\"");
    return text;
}

TSheetTable RefusedRowsSheet(const TImportSource &source, const TImportResult &result)
{
    TSheetTable table;
    table.sheetName = QStringLiteral("Ditolak");
    const int columns = source.sheet.columnCount;
    for (int c = 1; c <= columns; ++c) {
        // Headings are indexed by sheet column number, so index 0 is never read; a column past the
        // headings or with an empty heading is titled by its letters, e.g. column 3 becomes "C".
        const QString heading = c < int(source.headings.size()) ? source.headings[std::size_t(c)] : QString();
        table.columns.push_back({heading.isEmpty() ? ColumnLetters(c) : heading, 0});
    }
    // The reason column comes after all the sheet's columns, so the partner's layout is unchanged
    // to its left.
    table.columns.push_back({QStringLiteral("Alasan"), 60});
    // Sheet rows by row number, so each refused row finds its original cells without a scan per
    // row.
    std::map<int, const TSheetRow *> rows;
    for (const TSheetRow &row : source.sheet.rows)
        rows[row.number] = &row;
    for (const TImportRow &row : result.rows) {
        if (!row.refused())
            continue;
        std::vector<QVariant> cells;
        const auto it = rows.find(row.baris);
        for (int c = 1; c <= columns; ++c) {
            // A refused row with no sheet row behind it gets the empty cells of a default row, so
            // every output row has the same number of columns.
            const TSheetCell &cell = it == rows.end() ? TSheetRow().cell(c) : it->second->cell(c);
            // Typed numbers go back as they were typed, so that a NIK or a
            // phone number is not turned into a number again.
            cells.push_back(cell.value.typeId() == QMetaType::Double ? QVariant(cell.text()) : cell.value);
        }
        // The reason repeats the row number, e.g. "Baris 7: D: NIK harus 16 digit angka ...", so
        // it still points at the source after the sheet is sorted.
        cells.push_back(QStringLiteral("Baris %1: %2").arg(row.baris).arg(row.alasan()));
        table.rows.push_back(std::move(cells));
    }
    return table;
}

std::shared_ptr<ReportMemoryTable> ImportSummaryTable(const TImportResult &result)
{
    auto table = std::make_shared<ReportMemoryTable>(QStringList{QStringLiteral("baris"), QStringLiteral("status"),
                                                                  QStringLiteral("noktp"), QStringLiteral("nama"),
                                                                  QStringLiteral("nomor"), QStringLiteral("keterangan")});
    for (const TImportRow &row : result.rows) {
        // A refused row shows its reasons; a kept row shows the captions of the fields filled into
        // a stored pilgrim; a new or skipped row with nothing filled gets an empty remark.
        QStringList remarks;
        if (row.refused())
            remarks << row.alasan();
        else if (!row.filled.isEmpty())
            remarks << QStringLiteral("Diisi: %1").arg(row.filled.join(QStringLiteral(", ")));
        // nomorPendaftaran stays empty for rows that were not registered or not committed.
        table->addRow({QString::number(row.baris), ImportStatusText(row.status), row.peserta.noKtp, row.peserta.nama,
                       row.nomorPendaftaran, remarks.join(QStringLiteral("; "))});
    }
    return table;
}
