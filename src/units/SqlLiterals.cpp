/*
 * Builds SQL text from values: escaped and quoted strings, hex blobs, backquoted identifiers,
 * dates in the server's format, and numbers written with a point whatever the locale. SqlLiteral
 * picks one of these by a QVariant's type, and the Quote functions wrap the Format and ToSQL ones
 * in quotes.
 */
#include "units/SqlLiterals.h"

#include <charconv>
#include <cmath>

QString EscapeStr(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0:
            out += QLatin1String("\\0");
            break;
        case '\'':
            // A quote is doubled: O'Brien becomes O''Brien, so QuoteStr gives 'O''Brien'.
            out += QLatin1String("''");
            break;
        case '\\':
            // A backslash is doubled so that the server does not read it as the start of an
            // escape.
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case 0x1a:
            out += QLatin1String("\\Z");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString QuoteStr(const QString &text)
{
    return QLatin1Char('\'') + EscapeStr(text) + QLatin1Char('\'');
}

QString QuoteBlob(const QByteArray &data)
{
    // An empty array gives an empty string literal.
    if (data.isEmpty())
        return QStringLiteral("''");
    // Each byte becomes two hex digits: bytes 0x01 and 0xFF give X'01ff'.
    return QStringLiteral("X'") + QString::fromLatin1(data.toHex()) + QLatin1Char('\'');
}

QString QuoteIdent(const QString &name)
{
    QString inner = name;
    // A backquote inside the name is doubled: a`b becomes `a``b`.
    inner.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + inner + QLatin1Char('`');
}

QString FormatDateOnly(const QString &format, const QDateTime &value)
{
    // The time is set to midnight, so a format with time parts prints 00:00.
    return QDateTime(value.date(), QTime(0, 0)).toString(format);
}

QString FormatDateAndTime(const QString &format, const QDateTime &timeSource, const QDateTime &dateSource)
{
    // The date comes from the second argument and the time from the first.
    return QDateTime(dateSource.date(), timeSource.time()).toString(format);
}

QString QuoteDate(const QString &format, const QDateTime &value)
{
    return QuoteStr(FormatDateOnly(format, value));
}

QString QuoteDateTime(const QDateTime &value)
{
    return QuoteStr(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString QuoteDateAndTime(const QDateTime &timeSource, const QDateTime &dateSource)
{
    return QuoteStr(FormatDateAndTime(QStringLiteral("yyyy-MM-dd HH:mm:ss"), timeSource, dateSource));
}

QString QuoteDateSQL(const QDate &value)
{
    return QuoteStr(value.toString(QStringLiteral("yyyy-MM-dd")));
}

QString FloatToSQL(const Decimal &value)
{
    return value.toString();
}

QString FloatToSQL(double value)
{
    // Infinity and NaN have no SQL literal, so they are written as 0.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    char buffer[64];
    // to_chars writes the shortest text that reads back as the same double, always with a point:
    // 0.1 gives "0.1", and 1e20 gives "1e+20".
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, int(ptr - buffer));
}

QString QuoteFloat(const Decimal &value)
{
    return QuoteStr(FloatToSQL(value));
}

QString QuoteFloat(double value)
{
    return QuoteStr(FloatToSQL(value));
}

int BoolToInt(bool value)
{
    return value ? 1 : 0;
}

QVariant IfNull(const QVariant &value, const QVariant &fallback)
{
    return value.isNull() ? fallback : value;
}

QString SqlLiteral(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    // Decimal is a user type, so it is checked before the switch on type ids.
    if (value.userType() == qMetaTypeId<Decimal>())
        return FloatToSQL(value.value<Decimal>());
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        // Integers print as plain digits, without quotes.
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToSQL(value.toDouble());
    case QMetaType::QDateTime:
        return QuoteDateTime(value.toDateTime());
    case QMetaType::QDate:
        return QuoteDateSQL(value.toDate());
    case QMetaType::QTime:
        return QuoteStr(value.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::QByteArray:
        return QuoteBlob(value.toByteArray());
    default:
        // Any other type is quoted as its text.
        return QuoteStr(value.toString());
    }
}
