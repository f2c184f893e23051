/*
 * Turns report values into Indonesian text without asking the system locale. Numbers are printed
 * in fixed notation and regrouped by hand, whole amounts are spelled out three digits at a time
 * through below1000, and dates go through a small pattern language over the Indonesian name
 * tables. display is what a text object uses: it picks a number, currency or date rendering from
 * the format and the value's type, and toDecimal and toDateTime do the conversions.
 */
#include "reports/ReportFormat.h"

#include <QHash>
#include <QLocale>
#include <cmath>

const QString ReportFormat::monthNames[12] = {
    QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maret"),
    QStringLiteral("April"), QStringLiteral("Mei"), QStringLiteral("Juni"),
    QStringLiteral("Juli"), QStringLiteral("Agustus"), QStringLiteral("September"),
    QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Desember")};

const QString ReportFormat::dayNames[7] = {
    QStringLiteral("Ahad"), QStringLiteral("Senin"), QStringLiteral("Selasa"), QStringLiteral("Rabu"),
    QStringLiteral("Kamis"), QStringLiteral("Jumat"), QStringLiteral("Sabtu")};

namespace {

// Puts a '.' before every digit that has a multiple of three digits after it, never before the
// first: "1234567" (n = 7) gets one before index 1 and one before index 4, giving "1.234.567".
// Expects digits only, with no sign.
QString grouped(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

// "-1234.50" (fixed, '.' separator) to "-1.234,50".
QString indonesian(const QString &fixed)
{
    QString text = fixed;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? text : text.left(dot);
    QString out = grouped(whole);
    if (dot >= 0)
        out += QLatin1Char(',') + text.mid(dot + 1);
    // A result made only of '0', '.' and ',' is zero, so it loses the sign: "-0.00", from a tiny
    // negative rounded to two places, prints "0,00" rather than "-0,00".
    const bool zero = out.count(QLatin1Char('0')) + out.count(QLatin1Char('.')) + out.count(QLatin1Char(',')) == out.size();
    return negative && !zero ? QLatin1Char('-') + out : out;
}

// Indexed by digit value; entry 0 is empty so a zero digit adds nothing, and entries 10 and 11
// hold the irregular words for those two numbers.
const char *const units[] = {"", "satu", "dua", "tiga", "empat", "lima", "enam", "tujuh", "delapan", "sembilan",
                             "sepuluh", "sebelas"};

// Spells 1..999 and returns empty text for 0. Example 215: 215 / 100 = 2 gives "dua ratus",
// leaving 15, which is in 12..19 and becomes "lima belas". A hundreds digit of 1 is the single
// word "seratus".
QString below1000(int n)
{
    QStringList parts;
    if (n >= 100) {
        parts << (n / 100 == 1 ? QStringLiteral("seratus") : QString::fromLatin1(units[n / 100]) + QStringLiteral(" ratus"));
        n %= 100;
    }
    if (n >= 20) {
        parts << QString::fromLatin1(units[n / 10]) + QStringLiteral(" puluh");
        n %= 10;
    } else if (n >= 12) {
        parts << QString::fromLatin1(units[n - 10]) + QStringLiteral(" belas");
        n = 0;
    }
    // Reached with 1..9 after the tens, or with 10 or 11 untouched, which then take "sepuluh" and
    // "sebelas" straight from units.
    if (n > 0)
        parts << QString::fromLatin1(units[n]);
    return parts.join(QLatin1Char(' '));
}

} // namespace

QString ReportFormat::number(const Decimal &value, int decimals)
{
    // A Decimal prints at most four decimals; the double overload allows up to ten.
    decimals = qBound(0, decimals, 4);
    return indonesian(value.toFixed(decimals));
}

QString ReportFormat::number(double value, int decimals)
{
    decimals = qBound(0, decimals, 10);
    if (!std::isfinite(value))
        return QString();
    return indonesian(QString::number(value, 'f', decimals));
}

QString ReportFormat::words(const Decimal &value)
{
    // Only the whole part that toInt64 gives is spelled. It is cut into three-digit groups from
    // the right, each named with its scale: 1500 gives 500 at scale 0 ("lima ratus") and then 1 at
    // scale 1, written "seribu", so "seribu lima ratus". Groups that are zero add nothing.
    qint64 n = value.toInt64();
    if (n == 0)
        return QStringLiteral("nol");
    const bool negative = n < 0;
    if (negative)
        n = -n;
    static const char *const scales[] = {"", "ribu", "juta", "miliar", "triliun", "kuadriliun", "kuintiliun"};
    QStringList parts;
    int scale = 0;
    while (n > 0) {
        const int chunk = int(n % 1000);
        if (chunk > 0) {
            QString text;
            if (scale == 1 && chunk == 1)
                text = QStringLiteral("seribu");
            else
                text = below1000(chunk) + (scale ? QLatin1Char(' ') + QString::fromLatin1(scales[scale]) : QString());
            parts.prepend(text);
        }
        n /= 1000;
        ++scale;
    }
    const QString result = parts.join(QLatin1Char(' '));
    return negative ? QStringLiteral("minus ") + result : result;
}

QString ReportFormat::currencyName(const QString &currencyCode)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("IDR"), QStringLiteral("rupiah")},
        {QStringLiteral("USD"), QStringLiteral("dolar Amerika Serikat")},
        {QStringLiteral("SAR"), QStringLiteral("riyal Arab Saudi")},
        {QStringLiteral("EUR"), QStringLiteral("euro")},
        {QStringLiteral("MYR"), QStringLiteral("ringgit Malaysia")},
        {QStringLiteral("SGD"), QStringLiteral("dolar Singapura")},
        {QStringLiteral("AUD"), QStringLiteral("dolar Australia")},
        {QStringLiteral("JPY"), QStringLiteral("yen Jepang")},
        {QStringLiteral("GBP"), QStringLiteral("pound sterling Inggris")},
        {QStringLiteral("CNY"), QStringLiteral("yuan Tiongkok")},
        {QStringLiteral("TRY"), QStringLiteral("lira Turki")},
        {QStringLiteral("AED"), QStringLiteral("dirham Uni Emirat Arab")},
        {QStringLiteral("KWD"), QStringLiteral("dinar Kuwait")},
        {QStringLiteral("QAR"), QStringLiteral("riyal Qatar")},
        {QStringLiteral("EGP"), QStringLiteral("pound Mesir")},
    };
    // Lookup ignores surrounding spaces and letter case; an unknown code comes back trimmed and
    // upper-cased, and an empty code gives empty text, which amountInWords then leaves out.
    const QString code = currencyCode.trimmed().toUpper();
    return names.value(code, code);
}

QString ReportFormat::amountInWords(const Decimal &value, const QString &currencyCode)
{
    // The absolute value is rounded once to whole cents, so units and cents come from one integer:
    // 12.5 gives 1250, which is 12 units and 50 sen; 0.999 gives 100, which is one unit and no
    // sen.
    const std::int64_t cents = (value.abs() * Decimal(100)).rounded(0).toInt64();
    QString text = words(Decimal(qint64(cents / 100)));
    // The sign follows the rounded amount: -0.004 rounds to 0 cents and prints without "minus".
    if (value.isNegative() && cents > 0)
        text = QStringLiteral("minus ") + text;
    const QString currency = currencyName(currencyCode);
    if (!currency.isEmpty())
        text += QLatin1Char(' ') + currency;
    if (cents % 100 != 0)
        text += QLatin1Char(' ') + words(Decimal(qint64(cents % 100))) + QStringLiteral(" sen");
    // words never returns empty text (zero is "nol"), so there is always a first character to
    // capitalise.
    text[0] = text[0].toUpper();
    return text;
}

QString ReportFormat::dateTime(const QDateTime &value, const QString &pattern)
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    const int n = int(pattern.size());
    for (int i = 0; i < n;) {
        const QChar c = pattern[i];
        // A quoted part is copied without its quotes, and a quote that is never closed copies the
        // rest of the pattern. Two quotes in a row add nothing.
        if (c == QLatin1Char('\'')) {
            const int end = int(pattern.indexOf(QLatin1Char('\''), i + 1));
            out += pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        // Letters act in runs, and the number of equal characters chooses the form: "dddd" is the
        // day name, "ddd" its first three letters, "dd" the zero-padded day and "d" the plain
        // number.
        int run = 1;
        while (i + run < n && pattern[i + run] == c)
            ++run;
        const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        switch (c.unicode()) {
        case 'd':
            // QDate numbers Monday 1 through Sunday 7; modulo 7 turns Sunday into 0, the first
            // entry of dayNames.
            out += run >= 4 ? dayNames[d.dayOfWeek() % 7]
                 : run == 3 ? dayNames[d.dayOfWeek() % 7].left(3)
                 : run == 2 ? two(d.day()) : QString::number(d.day());
            break;
        case 'M':
            out += run >= 4 ? monthNames[d.month() - 1]
                 : run == 3 ? monthNames[d.month() - 1].left(3)
                 : run == 2 ? two(d.month()) : QString::number(d.month());
            break;
        case 'y':
            // Three or more y give the full year; one or two give the last two digits,
            // zero-padded.
            out += run >= 3 ? QString::number(d.year()) : two(d.year() % 100);
            break;
        // H and h both give the 24-hour clock. Minutes are 'm' or 'n', so a lower-case m never
        // means the month.
        case 'H':
        case 'h':
            out += run >= 2 ? two(t.hour()) : QString::number(t.hour());
            break;
        case 'm':
        case 'n':
            out += run >= 2 ? two(t.minute()) : QString::number(t.minute());
            break;
        case 's':
            out += run >= 2 ? two(t.second()) : QString::number(t.second());
            break;
        default:
            // Any other character, such as a separator, is copied as many times as it appeared.
            out += QString(run, c);
        }
        i += run;
    }
    return out;
}

bool ReportFormat::isNumber(const QVariant &value)
{
    if (isDecimal(value))
        return true;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

Decimal ReportFormat::toDecimal(const QVariant &value)
{
    if (isDecimal(value))
        return value.value<Decimal>();
    // Only signed integer types are converted directly; unsigned types, strings and every other
    // type go through their text form and Decimal::fromText.
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return Decimal(value.toLongLong());
    case QMetaType::Bool:
        return Decimal(value.toBool() ? 1 : 0);
    default:
        return Decimal::fromText(value.toString().trimmed());
    }
}

QDateTime ReportFormat::toDateTime(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // Text is read first as "yyyy-MM-dd HH:mm:ss" and then by its first ten characters as a
        // date at midnight; anything else yields an invalid QDateTime.
        QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        return dt;
    }
    default:
        return QDateTime();
    }
}

QString ReportFormat::display(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const QString f = format.trimmed();
    // "n" plus one digit sets the decimals. A double stays a double, so its fraction does not pass
    // through Decimal. Digits above 4 are clamped to 4 places for a Decimal.
    if (f.size() == 2 && f[0] == QLatin1Char('n') && f[1].isDigit()) {
        if (value.metaType().id() == QMetaType::Double)
            return number(value.toDouble(), f[1].digitValue());
        return number(toDecimal(value), f[1].digitValue());
    }
    if (f == QLatin1String("rp"))
        return QStringLiteral("Rp ") + number(toDecimal(value), 0);
    const int type = value.metaType().id();
    // A date pattern is tried only on dates, date-times and strings. A string that does not parse
    // as a date, or a number given any other format, falls through, and the format is then
    // ignored.
    if (!f.isEmpty() && (type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QString)) {
        const QDateTime dt = toDateTime(value);
        if (dt.isValid())
            return dateTime(dt, f);
    }
    if (isDecimal(value)) {
        const Decimal d = value.value<Decimal>();
        // Whole values print without decimals and others with two: 1250000 gives "1.250.000" and
        // 12.5 gives "12,50".
        return number(d, d.rounded(0) == d ? 0 : 2);
    }
    switch (type) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        return number(v, std::floor(v) == v ? 0 : 2);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Ya") : QStringLiteral("Tidak");
    case QMetaType::QDate:
        return dateTime(QDateTime(value.toDate(), QTime(0, 0)), QStringLiteral("dd MMMM yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date-time at exactly midnight is shown as a date alone.
        return dateTime(dt, dt.time() == QTime(0, 0) ? QStringLiteral("dd MMMM yyyy") : QStringLiteral("dd MMMM yyyy HH:mm"));
    }
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}
