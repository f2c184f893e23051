/*
 * Writes a TSheetTable to an .xlsx workbook or a CSV file. XlsxSheet wraps one libxlsxwriter
 * workbook: the constructor creates it, write() lays out heading lines, captions, rows and totals
 * with shared formats, and close() writes the file and raises on failure. The destructor closes
 * only a workbook that close() did not, as when write raises. csvText turns one value into a CSV
 * field, and WriteSheetCsv writes the captions and rows through a QSaveFile, so a failed write
 * leaves any earlier file in place.
 */
#include "units/SheetWriter.h"

#include "units/Decimal.h"
#include "units/KxErrors.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <xlsxwriter.h>

namespace {

[[noreturn]] void cannotWriteSheet(const QString &path, const QString &why = QString())
{
    throw EProgramError(QStringLiteral("File %1 tidak bisa ditulis%2").arg(path, why.isEmpty() ? QString() : QStringLiteral(": ") + why));
}

bool isDecimalValue(const QVariant &value)
{
    // Decimal is a user type, so it is recognised by its meta type rather than by a type id in the
    // switch below.
    return value.metaType() == QMetaType::fromType<Decimal>();
}

bool isNumberValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return isDecimalValue(value);
    }
}

double numberOf(const QVariant &value)
{
    // A spreadsheet holds doubles; amounts are exact to four decimals, far
    // inside what a double keeps.
    return isDecimalValue(value) ? value.value<Decimal>().toDouble() : value.toDouble();
}

lxw_datetime lxwDate(const QDateTime &dt)
{
    // Seconds are whole, so milliseconds of the time are dropped.
    return lxw_datetime{dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(), dt.time().minute(),
                        double(dt.time().second())};
}

class XlsxSheet
{
public:
    explicit XlsxSheet(const QString &path)
        : m_path(path)
    {
        // encodeName gives the path in the file system's encoding for the C library.
        const QByteArray file = QFile::encodeName(path);
        m_book = workbook_new(file.constData());
        if (!m_book)
            cannotWriteSheet(path);
    }
    ~XlsxSheet()
    {
        // Closing is what writes the file; close() reports its failure.
        if (m_book)
            workbook_close(m_book);
    }

    void write(const TSheetTable &table)
    {
        // A worksheet's name holds at most 31 characters and none of []:*?/\.
        QString name = table.sheetName;
        name.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral("-"));
        name = name.left(31).trimmed();
        // Example: "Laporan: Jan/Feb" becomes "Laporan- Jan-Feb"; a name that is empty after
        // trimming becomes "Data". The UTF-8 copy lives until the call returns.
        m_sheet = workbook_add_worksheet(m_book, name.isEmpty() ? "Data" : name.toUtf8().constData());
        // The library can refuse the name, for example one already used in the book; then it picks
        // a name of its own.
        if (!m_sheet)
            m_sheet = workbook_add_worksheet(m_book, nullptr);
        // Formats belong to the workbook; each is made once per write and shared by every cell
        // that uses it.
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "dd/mm/yyyy");
        m_dateTime = workbook_add_format(m_book);
        format_set_num_format(m_dateTime, "dd/mm/yyyy hh:mm");
        m_number = workbook_add_format(m_book);
        // Thousands separators and up to four decimals, the precision that amounts are kept to.
        format_set_num_format(m_number, "#,##0.####");
        m_boldNumber = workbook_add_format(m_book);
        format_set_bold(m_boldNumber);
        format_set_num_format(m_boldNumber, "#,##0.####");

        lxw_row_t r = 0;
        for (const QString &line : table.heading)
            text(r++, 0, line, m_bold);
        // A blank row separates the heading lines from the captions.
        if (!table.heading.isEmpty())
            ++r;
        // Each width starts at its caption's length and grows to the widest value in the column.
        std::vector<int> widths(table.columns.size());
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            text(r, lxw_col_t(c), table.columns[c].caption, m_bold);
            widths[c] = int(table.columns[c].caption.size());
        }
        ++r;
        for (const auto &row : table.rows) {
            // Values beyond the column list are left out; a short row leaves its last cells empty.
            for (std::size_t c = 0; c < row.size() && c < table.columns.size(); ++c) {
                cell(r, lxw_col_t(c), row[c], false);
                widths[c] = std::max(widths[c], int(displayWidth(row[c])));
            }
            ++r;
        }
        // Totals go in the row straight after the last data row, in bold.
        if (!table.totals.empty())
            for (std::size_t c = 0; c < table.totals.size() && c < table.columns.size(); ++c)
                cell(r, lxw_col_t(c), table.totals[c], true);
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            // Example: a caption of 4 characters and values up to 30 give 32; the clamp keeps the
            // result between 6 and 60, and a width set on the column is used as it is.
            const int width = table.columns[c].width > 0 ? table.columns[c].width : std::clamp(widths[c] + 2, 6, 60);
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr);
        }
    }

    void close()
    {
        // m_book is cleared even on failure, so the destructor does not close the workbook a
        // second time.
        const lxw_error rc = workbook_close(m_book);
        m_book = nullptr;
        if (rc != LXW_NO_ERROR)
            cannotWriteSheet(m_path, QString::fromLatin1(lxw_strerror(rc)));
    }

private:
    static qsizetype displayWidth(const QVariant &value)
    {
        // Dates, date-times and numbers get fixed widths because their shown text is not their
        // toString.
        if (value.typeId() == QMetaType::QDate)
            return 10;
        if (value.typeId() == QMetaType::QDateTime)
            return 16;
        return isNumberValue(value) ? 14 : value.toString().size();
    }

    void text(lxw_row_t r, lxw_col_t c, const QString &value, lxw_format *format)
    {
        worksheet_write_string(m_sheet, r, c, value.toUtf8().constData(), format);
    }

    void cell(lxw_row_t r, lxw_col_t c, const QVariant &value, bool bold)
    {
        // A null value leaves the cell empty rather than writing 0 or an empty string.
        if (!value.isValid() || value.isNull())
            return;
        if (isNumberValue(value)) {
            worksheet_write_number(m_sheet, r, c, numberOf(value), bold ? m_boldNumber : m_number);
        } else if (value.typeId() == QMetaType::QDate) {
            if (value.toDate().isValid()) {
                // A date is written as midnight of that day, in the date-only format.
                lxw_datetime dt = lxwDate(value.toDate().startOfDay());
                worksheet_write_datetime(m_sheet, r, c, &dt, m_date);
            }
        } else if (value.typeId() == QMetaType::QDateTime) {
            if (value.toDateTime().isValid()) {
                lxw_datetime dt = lxwDate(value.toDateTime());
                // A date-time of exactly midnight is shown as a date without a time.
                worksheet_write_datetime(m_sheet, r, c, &dt, value.toDateTime().time() == QTime(0, 0) ? m_date : m_dateTime);
            }
        } else {
            text(r, c, value.toString(), bold ? m_bold : nullptr);
        }
    }

    QString m_path;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
    lxw_format *m_number = nullptr;
    lxw_format *m_boldNumber = nullptr;
};

QString csvText(const QVariant &value)
{
    QString text;
    if (!value.isValid() || value.isNull())
        return text;
    // Decimals and doubles get a decimal comma. For a double, 12.5 prints as "12.5000"; the
    // pattern strips the trailing zeros, and the point too when nothing follows it (100.0 gives
    // "100"); then the point becomes a comma, giving "12,5".
    if (isDecimalValue(value))
        text = value.value<Decimal>().toString().replace(QLatin1Char('.'), QLatin1Char(','));
    else if (value.typeId() == QMetaType::Double)
        text = QString::number(value.toDouble(), 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$"))).replace(QLatin1Char('.'), QLatin1Char(','));
    else if (value.typeId() == QMetaType::QDate)
        text = value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    else if (value.typeId() == QMetaType::QDateTime)
        text = value.toDateTime().toString(value.toDateTime().time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                                                    : QStringLiteral("dd/MM/yyyy HH:mm"));
    else
        text = value.toString();
    // A field holding the separator, a quote or a line break is wrapped in quotes with the inner
    // quotes doubled: a"b;c becomes "a""b;c".
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')))
        text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return text;
}

} // namespace

void WriteSheetXlsx(const TSheetTable &table, const QString &path)
{
    XlsxSheet sheet(path);
    sheet.write(table);
    sheet.close();
}

void WriteSheetCsv(const TSheetTable &table, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWriteSheet(path, file.errorString());
    // The byte order mark comes first, then the captions line; every line ends in CR LF.
    QByteArray out("\xEF\xBB\xBF");
    QStringList captions;
    for (const TSheetTable::Column &column : table.columns)
        captions << csvText(column.caption);
    out += captions.join(QLatin1Char(';')).toUtf8() + "\r\n";
    for (const auto &row : table.rows) {
        QStringList cells;
        // Each row gets exactly as many fields as there are columns, padded with empty fields;
        // extra values are dropped.
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            cells << (c < row.size() ? csvText(row[c]) : QString());
        out += cells.join(QLatin1Char(';')).toUtf8() + "\r\n";
    }
    file.write(out);
    // Only commit replaces the target, so a write that failed leaves the old file untouched.
    if (!file.commit())
        cannotWriteSheet(path, file.errorString());
}
