/*
 * Turns dates, times and numbers into Indonesian-style text and reads typed numbers back. Day and
 * month names come from fixed tables indexed Sunday-first and January-first. FormatDateTimeID
 * walks a pattern by runs of one letter and fills each run from those tables or from the date
 * parts. Number output and ParseUserNumber both read g_separators, so SetNumberSeparators changes
 * formatting and parsing at once.
 */
#include "units/Formats.h"

#include <QStringList>

namespace {

const char *const LongDays[] = {"Ahad", "Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu"};
const char *const ShortDays[] = {"Ahd", "Sen", "Sel", "Rab", "Kam", "Jum", "Sab"};
const char *const LongMonths[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                  "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
const char *const ShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                   "Jul", "Agt", "Sep", "Okt", "Nov", "Des"};

// This is the one shared separator state; it starts as '.' for thousands and ',' for decimals.
NumberSeparators g_separators;

// QDate::dayOfWeek: 1 Monday ... 7 Sunday; our tables start on Sunday.
int sundayFirst(int dayOfWeek)
{
    // Example: Sunday is 7, and 7 % 7 gives 0, the first entry; Monday, 1, stays 1 and gives
    // "Senin".
    return dayOfWeek % 7;
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

int runLength(const QString &format, qsizetype pos)
{
    const QChar c = format[pos];
    qsizetype end = pos;
    while (end < format.size() && format[end] == c)
        ++end;
    return int(end - pos);
}

QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each digit whose count of digits to its right is a multiple of
        // three. For "1234567" (n 7) that is before index 1 and index 4, giving "1.234.567". Only
        // digits are expected, with no sign.
        if (i > 0 && (n - i) % 3 == 0)
            out += g_separators.thousands;
        out += digits[i];
    }
    return out;
}

} // namespace

void SetIndonesianNames()
{
    // The names are fixed tables of this file; nothing to switch. Kept
    // as the one place the start-up calls, should the names ever become
    // settable.
}

QString LongDayName(int dayOfWeek)
{
    return QString::fromLatin1(LongDays[sundayFirst(dayOfWeek)]);
}

QString ShortDayName(int dayOfWeek)
{
    return QString::fromLatin1(ShortDays[sundayFirst(dayOfWeek)]);
}

QString LongMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(LongMonths[month - 1]) : QString();
}

QString ShortMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(ShortMonths[month - 1]) : QString();
}

QString FormatDateTimeID(const QString &format, const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        // Text between single quotes is copied as is. Two quotes in a row give one quote, and a
        // quote that is never closed copies the rest of the pattern.
        if (c == QLatin1Char('\'')) {
            const qsizetype close = format.indexOf(QLatin1Char('\''), i + 1);
            if (close < 0) {
                out += format.mid(i + 1);
                break;
            }
            out += close == i + 1 ? QStringLiteral("'") : format.mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        // Each run of one letter is consumed whole, so "dd" and "dddd" are read as one item each.
        // For example, day 5 of month 3 with "dd MMM" gives "05 Mar".
        const int n = runLength(format, i);
        switch (c.unicode()) {
        case 'd':
            out += n == 1 ? QString::number(date.day())
                 : n == 2 ? twoDigits(date.day())
                 : n == 3 ? ShortDayName(date.dayOfWeek())
                          : LongDayName(date.dayOfWeek());
            break;
        case 'M':
            out += n == 1 ? QString::number(date.month())
                 : n == 2 ? twoDigits(date.month())
                 : n == 3 ? ShortMonthName(date.month())
                          : LongMonthName(date.month());
            break;
        case 'y':
            // One or two y give the last two digits of the year; three or more give the full year.
            out += n <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
            break;
        case 'H':
        // Lower-case h gives a 24-hour count, the same as H.
        case 'h':
            out += n == 1 ? QString::number(time.hour()) : twoDigits(time.hour());
            break;
        case 'm':
        case 'n':
            out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            break;
        case 's':
            out += n == 1 ? QString::number(time.second()) : twoDigits(time.second());
            break;
        default:
            out += format.mid(i, n);
        }
        i += n;
    }
    return out;
}

QString FormatDateID(const QString &format, const QDate &value)
{
    return FormatDateTimeID(format, QDateTime(value, QTime(0, 0)));
}

void SetNumberSeparators(const NumberSeparators &separators)
{
    g_separators = separators;
}

NumberSeparators CurrentNumberSeparators()
{
    return g_separators;
}

QString FormatNumber(int decimals, const Decimal &value)
{
    // The toFixed text is read as an optional leading '-' with '.' as the point. With 2 decimals,
    // -1234.5 becomes "-1234.50", the integer part groups to "1.234", and the result is
    // "-1.234,50".
    const QString fixed = value.toFixed(decimals);
    const bool negative = fixed.startsWith(QLatin1Char('-'));
    const QString body = negative ? fixed.mid(1) : fixed;
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    const QString units = dot < 0 ? body : body.left(dot);
    QString out = groupThousands(units);
    if (dot >= 0)
        out += g_separators.decimal + body.mid(dot + 1);
    return negative ? QLatin1Char('-') + out : out;
}

QString FormatNumber(int decimals, double value)
{
    return FormatNumber(decimals, Decimal::fromDouble(value));
}

QString FormatNumber(int decimals, qint64 value)
{
    return FormatNumber(decimals, Decimal(static_cast<long long>(value)));
}

QString FormatWithPattern(const QString &pattern, const Decimal &value)
{
    const bool grouping = pattern.contains(QLatin1Char(','));
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    int decimals = 0;
    int optional = 0;
    if (dot >= 0) {
        for (qsizetype i = dot + 1; i < pattern.size(); ++i) {
            if (pattern[i] == QLatin1Char('0'))
                ++decimals;
            else if (pattern[i] == QLatin1Char('#'))
                ++optional;
        }
    }
    // Required and optional places are added and capped at four. "0.####" gives 0 required and 4
    // optional places, so 2.5 first becomes "2,5000" with the default separators.
    QString text = FormatNumber(std::min(decimals + optional, 4), value);
    if (optional > 0) {
        // Drop trailing zeros of the optional places.
        const qsizetype sep = text.indexOf(g_separators.decimal);
        if (sep >= 0) {
            int keep = int(text.size());
            int removable = optional;
            // At most the optional count of trailing zeros is removed, so required places stay.
            // "2,5000" becomes "2,5", and "3,0000" becomes "3," and then "3" once the bare
            // separator is chopped.
            while (removable > 0 && text[keep - 1] == QLatin1Char('0')) {
                --keep;
                --removable;
            }
            text.truncate(keep);
            if (text.endsWith(g_separators.decimal))
                text.chop(1);
        }
    }
    if (!grouping)
        text.remove(g_separators.thousands);
    return text;
}

std::optional<Decimal> ParseUserNumber(const QString &text)
{
    QString t = text.trimmed();
    // Blank input gives a default-constructed Decimal, not an empty optional.
    if (t.isEmpty())
        return Decimal();
    // With the Indonesian separators a "." groups thousands unless it is
    // the only separator and is followed by other than three digits.
    const QChar thousands = g_separators.thousands;
    const QChar decimal = g_separators.decimal;
    // "1.250.000,50" holds the decimal separator, so the dots are removed and the comma becomes a
    // point, giving "1250000.50". "1.250" has one dot followed by three digits and reads as 1250.
    // "1250000.5" keeps its dot. "1.2.3" has several dots and reads as 123.
    if (t.contains(decimal)) {
        t.remove(thousands);
        t.replace(decimal, QLatin1Char('.'));
    } else if (thousands == QLatin1Char('.')) {
        const QStringList parts = t.split(QLatin1Char('.'));
        bool grouped = parts.size() > 2;
        if (parts.size() == 2)
            grouped = parts[1].size() == 3;
        if (grouped)
            t.remove(QLatin1Char('.'));
    } else {
        t.remove(thousands);
    }
    return Decimal::parse(QStringView(t));
}
