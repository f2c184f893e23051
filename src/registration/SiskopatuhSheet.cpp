/*
 * Turns the dataset of the SISKOPATUH print into a sheet table and writes it as CSV or XLSX.
 * SiskopatuhSheet runs the print's statement, leaves out the period columns tgl1 and tgl2 because
 * the period goes into the heading, and copies the remaining columns row by row. A row whose
 * pilgrim was already seen is skipped. SaveSiskopatuhSheet builds the table, refuses an empty one,
 * and picks the writer from the file's extension.
 */
#include "registration/SiskopatuhSheet.h"

#include "registration/RegistrationDocuments.h"
#include "units/Formats.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QDateTime>
#include <QSet>

TSheetTable SiskopatuhSheet(TKxConnection &connection, const QString &condition, const QDate &from, const QDate &to)
{
    const auto rows = connection.select(SiskopatuhDocumentSql(condition, from, to));
    TSheetTable table;
    table.sheetName = QStringLiteral("SISKOPATUH");
    table.heading << QStringLiteral("DATA JAMAAH SISKOPATUH")
                  << QStringLiteral("Periode %1 s/d %2")
                         .arg(FormatDateID(QStringLiteral("dd MMMM yyyy"), from), FormatDateID(QStringLiteral("dd MMMM yyyy"), to));
    // The period is the heading's, not a column of each pilgrim.
    std::vector<int> columns;
    // columns maps each sheet column to its dataset field index, because the skipped period fields
    // leave gaps in the numbering.
    for (int c = 0; c < rows->fieldCount(); ++c) {
        const QString name = rows->field(c).name;
        if (name == QLatin1String("tgl1") || name == QLatin1String("tgl2"))
            continue;
        columns.push_back(c);
        table.columns.push_back({name, 0});
    }
    const int identity = rows->fieldIndex(QStringLiteral("noidentitas"));
    const int nama = rows->fieldIndex(QStringLiteral("nama"));
    const int birth = rows->fieldIndex(QStringLiteral("tgllahir"));
    QSet<QString> seen;
    for (int r = 0; r < rows->recordCount(); ++r) {
        const QString nik = rows->textAt(r, identity).trimmed();
        // A pilgrim is keyed by the trimmed identity number, or by name and birth date joined with
        // '|' when that number is blank. Only the first row for a key is kept, so the dataset's
        // order decides which registration appears.
        const QString who = nik.isEmpty() ? rows->textAt(r, nama) + QLatin1Char('|') + rows->textAt(r, birth) : nik;
        if (seen.contains(who))
            continue;
        seen.insert(who);
        std::vector<QVariant> row;
        for (int c : columns) {
            // Null cells become an invalid QVariant instead of whatever the dataset returns for
            // them.
            QVariant value = rows->isNullAt(r, c) ? QVariant() : rows->valueAt(r, c);
            // Dates of the data are days: a date cell, never a time.
            if (value.typeId() == QMetaType::QDateTime && value.toDateTime().time() == QTime(0, 0))
                value = value.toDateTime().date();
            row.push_back(value);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

void SaveSiskopatuhSheet(TKxConnection &connection, const QString &condition, const QDate &from, const QDate &to,
                         const QString &path)
{
    const TSheetTable table = SiskopatuhSheet(connection, condition, from, to);
    // The emptiness check comes before either writer runs, so no file is written for a period
    // without data.
    if (table.rows.empty())
        throw EValidation(NotFoundMessage());
    // The extension is matched without regard to case; any other path, including one with no
    // extension, is written as .xlsx.
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        WriteSheetCsv(table, path);
    else
        WriteSheetXlsx(table, path);
}
