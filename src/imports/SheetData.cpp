/*
 * Gives the sheet model its lookups and conversions: whether a cell is empty, a cell's display
 * text, bounds-checked access to cells and hidden columns, the lookup of merges that span rows,
 * column letters in both directions, and Excel serial numbers turned into dates. The functions
 * share no state.
 */
#include "imports/SheetData.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

bool TSheetCell::isEmpty() const
{
    // A cell with a problem counts as filled, so a row holding only an error value is kept and
    // refused with its reason instead of being passed over as blank.
    if (!problem.isEmpty())
        return false;
    if (value.isNull() || !value.isValid())
        return true;
    // Text of spaces only is empty too; a number 0 or FALSE is not.
    return value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

QString TSheetCell::text() const
{
    switch (value.typeId()) {
    case QMetaType::Double: {
        const double d = value.toDouble();
        // Integers up to 2^53 are exact in a double: written without ".0".
        if (d == double(qint64(d)) && std::abs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return value.toString();
    }
}

const TSheetCell &TSheetRow::cell(int column) const
{
    // Column 0, negative columns and columns past the row's last cell all get this shared empty
    // cell, so callers can read any column without checking the row's length.
    static const TSheetCell empty;
    if (column < 1 || column > int(cells.size()))
        return empty;
    return cells[std::size_t(column - 1)];
}

bool TSheet::isEmpty() const
{
    for (const TSheetRow &row : rows)
        for (const TSheetCell &cell : row.cells)
            if (!cell.isEmpty())
                return false;
    return true;
}

bool TSheet::columnHidden(int column) const
{
    return column > 0 && column < int(hiddenColumns.size()) && hiddenColumns[std::size_t(column)];
}

const TSheetRange *TSheet::verticalMergeAt(int row, int column) const
{
    for (const TSheetRange &range : merged)
        if (range.lastRow > range.firstRow && range.contains(row, column))
            return &range;
    return nullptr;
}

QString ColumnLetters(int column)
{
    QString letters;
    while (column > 0) {
        // Base 26 with no zero digit: 28 gives rest 1 ("B") and leaves 1, which gives rest 0
        // ("A"), so "AB".
        const int rest = (column - 1) % 26;
        letters.prepend(QChar(char16_t(u'A' + rest)));
        column = (column - 1) / 26;
    }
    return letters;
}

int ColumnFromLetters(const QString &reference)
{
    int column = 0;
    for (const QChar c : reference) {
        const char16_t u = c.toUpper().unicode();
        // Reading stops at the first non-letter: "AB12" gives 1, then 1*26+2 = 28.
        if (u < u'A' || u > u'Z')
            break;
        column = column * 26 + (u - u'A' + 1);
        // Past Excel's last column (XFD): not a column.
        if (column > 16384)
            return 0;
    }
    return column;
}

QDateTime DateFromExcelSerial(double serial, bool date1904)
{
    if (!(serial >= 0) || serial > 2958465.99999)
        return QDateTime();
    qint64 days = qint64(std::floor(serial));
    const qint64 msecs = std::llround((serial - double(days)) * 86400000.0);
    QDate base;
    if (date1904) {
        base = QDate(1904, 1, 1);
    } else {
        // Excel counts 29 February 1900, a day that never was: serial 60.
        // Before it the days start one later.
        if (days < 1)
            return QDateTime();
        base = days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
        // Serial 60 becomes 61 and yields 1 March 1900. Serial 59 from base 31 December 1899 is 28
        // February.
        if (days == 60)
            days = 61;
    }
    const QDate date = base.addDays(days);
    // Rounding a fraction just below 1 can give 86,400,000 ms. The cap holds the time at
    // 23:59:59.999 of the same day instead of wrapping to midnight.
    return QDateTime(date, QTime(0, 0).addMSecs(int(std::min<qint64>(msecs, 86399999))));
}
