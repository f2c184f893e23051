#pragma once

#include "units/Decimal.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

// Indonesian names and number formats for everything shown or printed.

// Long day names, Sunday first ("Ahad", "Senin" ... "Sabtu"), and long
// month names ("Januari" ... "Desember") become the names every date
// format uses; the main window calls it once. They are the default.
void SetIndonesianNames();
// dayOfWeek as QDate::dayOfWeek (1 Monday ... 7 Sunday).
QString LongDayName(int dayOfWeek);
QString ShortDayName(int dayOfWeek);
QString LongMonthName(int month);
QString ShortMonthName(int month);

// Formats with Qt's date pattern letters (d dd ddd dddd M MM MMM MMMM yy
// yyyy H HH h hh m mm s ss AP, quoted literals), with the Indonesian names
// above. "nn" is read as minutes as well, for patterns such as "HH:nn".
QString FormatDateTimeID(const QString &format, const QDateTime &value);
QString FormatDateID(const QString &format, const QDate &value);

// Separators of numbers on screen and in print; Indonesian by default
// (1.234.567,50). SQL text never uses them.
struct NumberSeparators
{
    QChar thousands = QLatin1Char('.');
    QChar decimal = QLatin1Char(',');
};
void SetNumberSeparators(const NumberSeparators &separators);
NumberSeparators CurrentNumberSeparators();

// Thousands separators and exactly that many decimals (rounded half away
// from zero); 0 decimals shows no decimal separator.
QString FormatNumber(int decimals, const Decimal &value);
QString FormatNumber(int decimals, double value);
QString FormatNumber(int decimals, qint64 value);
// A display format of the forms ",0", ",0.00", "#,##0.00", "0", "0.####".
QString FormatWithPattern(const QString &pattern, const Decimal &value);
// Reads a number typed by the user with the current separators
// ("1.250.000,50"); a plain "1250000.5" is read too.
std::optional<Decimal> ParseUserNumber(const QString &text);
