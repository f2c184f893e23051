/*
 * Reads old .xls workbooks through libfreexl, and both entry points check the size on disk before
 * the library touches the file. FreeXlHandle owns one open workbook and closes it in its
 * destructor, so an EValidation thrown while a sheet is read still releases it. It also turns
 * every failing library call into the same damaged-file error. read opens the file twice. An
 * outline-only open adds up rows times columns over all sheets and picks the sheet. Only when that
 * total passes the cell limit is the full open made, which loads every sheet's cells, and the
 * chosen sheet is copied row by row into a TSheet, skipping empty cells and rows.
 */
#include "imports/XlsReader.h"

#include "units/KxErrors.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <freexl.h>

namespace {

// One open workbook, closed on every way out.
class FreeXlHandle
{
public:
    FreeXlHandle(const QString &path, bool outlineOnly)
        : m_name(QFileInfo(path).fileName())
    {
        // encodeName gives the path in the local file-system encoding that a C library expects.
        const QByteArray file = QFile::encodeName(path);
        const int rc = outlineOnly ? freexl_open_info(file.constData(), &m_handle) : freexl_open(file.constData(), &m_handle);
        if (rc != FREEXL_OK)
            damaged();
        unsigned int password = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
            throw EValidation(QStringLiteral("Buku kerja %1 dilindungi kata sandi; simpan ulang tanpa kata sandi.").arg(m_name));
    }
    ~FreeXlHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    // Not copyable: a copy would close the same handle twice.
    FreeXlHandle(const FreeXlHandle &) = delete;
    FreeXlHandle &operator=(const FreeXlHandle &) = delete;

    const void *get() const { return m_handle; }

    // Marked noreturn so callers can use it as the failing branch of an if with no return after
    // it.
    [[noreturn]] void damaged() const
    {
        throw EValidation(QStringLiteral("Berkas %1 rusak atau bukan buku kerja Excel 97-2003 (.xls). "
                                         "Buka di Excel lalu simpan ulang sebagai .xlsx atau .xls.")
                              .arg(m_name));
    }

    unsigned int info(unsigned short what) const
    {
        unsigned int value = 0;
        // A failing query is treated as damage, so callers never receive the zero default as if it
        // were read.
        if (freexl_get_info(m_handle, what, &value) != FREEXL_OK)
            damaged();
        return value;
    }

    std::vector<TSheetInfo> sheets() const
    {
        std::vector<TSheetInfo> list;
        const unsigned int count = info(FREEXL_BIFF_SHEET_COUNT);
        // Sheet indexes are passed as unsigned short, so the loop stops at 65535 to keep the cast
        // from wrapping.
        for (unsigned int i = 0; i < count && i < 65535; ++i) {
            const char *name = nullptr;
            if (freexl_get_worksheet_name(m_handle, (unsigned short)i, &name) != FREEXL_OK)
                damaged();
            // Hidden is always false here, as no visibility is queried.
            list.push_back({QString::fromUtf8(name ? name : ""), false});
        }
        return list;
    }

    // Rows and columns of a sheet, as its dimensions record says.
    std::pair<unsigned int, unsigned short> dimensions(unsigned short sheet) const
    {
        unsigned int rows = 0;
        unsigned short columns = 0;
        // freexl_worksheet_dimensions reports the active sheet, so the sheet is selected first;
        // the selection stays for later cell reads.
        if (freexl_select_active_worksheet(m_handle, sheet) != FREEXL_OK
            || freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK)
            damaged();
        return {rows, columns};
    }

private:
    QString m_name;
    const void *m_handle = nullptr;
};

void checkFileSize(const QString &path, const TSheetLimits &limits)
{
    // Checked before the library opens the file. With fileBytes at 200000000, the message says
    // more than 200 MB.
    if (QFileInfo(path).size() > limits.fileBytes)
        throw EValidation(QStringLiteral("Berkas %1 terlalu besar (lebih dari %2 MB)")
                              .arg(QFileInfo(path).fileName())
                              .arg(limits.fileBytes / 1000 / 1000));
}

// Integers become doubles and both text kinds become UTF-8 strings. Times stay text, and null or
// unknown kinds leave the cell empty, which read skips.
TSheetCell cellOf(const FreeXL_CellValue &v)
{
    TSheetCell cell;
    switch (v.type) {
    case FREEXL_CELL_INT:
        cell.value = double(v.value.int_value);
        break;
    case FREEXL_CELL_DOUBLE:
        cell.value = v.value.double_value;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        cell.value = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
        break;
    case FREEXL_CELL_DATE:
        cell.value = QDate::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd"));
        break;
    case FREEXL_CELL_DATETIME: {
        const QDateTime dt = QDateTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A date-time at exactly midnight is kept as a plain QDate, as the .xlsx reader does.
        cell.value = dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
        break;
    }
    case FREEXL_CELL_TIME:
        cell.value = QString::fromLatin1(v.value.text_value);
        break;
    default:
        break;
    }
    return cell;
}

} // namespace

std::vector<TSheetInfo> XlsReader::sheets(const QString &path, const TSheetLimits &limits)
{
    checkFileSize(path, limits);
    return FreeXlHandle(path, true).sheets();
}

TSheet XlsReader::read(const QString &path, const QString &sheetName, const TSheetLimits &limits)
{
    checkFileSize(path, limits);
    const QString fileName = QFileInfo(path).fileName();
    int chosen = -1;
    QString chosenName;
    {
        // The outline first: the cells of every sheet are loaded at once
        // by the full open, so their number is checked before it.
        FreeXlHandle outline(path, true);
        const std::vector<TSheetInfo> list = outline.sheets();
        qint64 cells = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto [rows, columns] = outline.dimensions((unsigned short)i);
            // Widened to qint64 before multiplying, so 65536 rows by 256 columns (16777216) cannot
            // overflow. All sheets are summed because the full open loads them all.
            cells += qint64(rows) * qint64(columns);
            // An empty name takes the first sheet in workbook order, a given name the first exact
            // match. The loop goes on after the match so every sheet is counted.
            if (chosen < 0 && (sheetName.isEmpty() || list[i].name == sheetName)) {
                chosen = int(i);
                chosenName = list[i].name;
            }
        }
        if (cells > limits.cells)
            throw EValidation(QStringLiteral("Buku kerja %1 berisi lebih dari %2 sel; "
                                             "simpan hanya data peserta di buku kerja tersendiri.")
                                  .arg(fileName)
                                  .arg(limits.cells));
        if (chosen < 0) {
            if (sheetName.isEmpty())
                throw EValidation(QStringLiteral("Buku kerja %1 tidak berisi lembar kerja").arg(fileName));
            throw EValidation(QStringLiteral("Lembar kerja \"%1\" tidak ada di buku kerja %2").arg(sheetName, fileName));
        }
    }
    // Opened in full only after the outline handle has closed at the end of the block above.
    FreeXlHandle book(path, false);
    // dimensions also makes the chosen sheet active, and freexl_get_cell_value reads from the
    // active sheet.
    const auto [rows, columns] = book.dimensions((unsigned short)chosen);
    TSheet sheet;
    sheet.name = chosenName;
    sheet.date1904 = book.info(FREEXL_BIFF_DATEMODE) == FREEXL_BIFF_DATEMODE_1904;
    // Columns beyond the limit are never read.
    const int usedColumns = std::min<int>(columns, limits.columns);
    for (unsigned int r = 0; r < rows; ++r) {
        TSheetRow row;
        // Row numbers are 1-based and counted over every row, empty ones included, so they match
        // the sheet's own row labels: r = 0 is row 1.
        row.number = int(r) + 1;
        for (int c = 0; c < usedColumns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(book.get(), r, (unsigned short)c, &value) != FREEXL_OK)
                book.damaged();
            TSheetCell cell = cellOf(value);
            if (cell.isEmpty())
                continue;
            // The vector grows only to the last filled column, and gaps stay empty: values in
            // columns 0 and 3 give four cells.
            if (int(row.cells.size()) <= c)
                row.cells.resize(std::size_t(c + 1));
            row.cells[std::size_t(c)] = cell;
            sheet.columnCount = std::max(sheet.columnCount, c + 1);
        }
        // Rows with no value are dropped, while later rows keep their own numbers.
        if (!row.cells.empty())
            sheet.rows.push_back(std::move(row));
    }
    return sheet;
}
