/*
 * Implements Decimal as a 128-bit count of ten-thousandths, kept within ±10^36 by checkRange after
 * each arithmetic operation. Parsing builds an exact integer mantissa and shifts it by the
 * exponent to four decimals. Printing splits the raw value into whole units and a four-digit
 * fraction. All rounding goes through divRound, so results round half away from zero.
 */
#include "units/Decimal.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

using Raw = Decimal::Raw;

// The largest magnitude we accept: far above DECIMAL(19,4), far below the
// 128-bit limit, so that a product of two accepted values cannot overflow
// before it is checked.
constexpr Raw LimitRaw = Raw(1000000000000000000LL) * Raw(1000000000000000000LL); // 10^36

// Exact power of ten; an n of zero or less gives 1.
Raw pow10(int n)
{
    Raw r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Divides and rounds half away from zero.
Raw divRound(Raw num, Raw den)
{
    // Works on magnitudes so the remainder is never negative: -15 / 10 gives quotient 1 and
    // remainder 5, and since 5*2 >= 10 it rounds up, giving -2.
    const bool negative = (num < 0) != (den < 0);
    Raw n = num < 0 ? -num : num;
    const Raw d = den < 0 ? -den : den;
    Raw q = n / d;
    const Raw rem = n % d;
    if (rem * 2 >= d)
        ++q;
    return negative ? -q : q;
}

void checkRange(Raw value)
{
    if (value > LimitRaw || value < -LimitRaw)
        throw std::overflow_error("Nilai angka terlalu besar");
}

} // namespace

Decimal Decimal::fromParts(std::int64_t units, int tenThousandths)
{
    // The fraction takes the sign of the units: fromParts(-12, 5000) is -12.5, not -11.5.
    return fromRaw(Raw(units) * One + (units < 0 ? -tenThousandths : tenThousandths));
}

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    // Only spaces and tabs are trimmed, and a text that is all blanks is refused.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::size_t end = text.size();
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    text = text.substr(i, end - i);
    if (text.empty())
        return std::nullopt;

    bool negative = false;
    std::size_t pos = 0;
    if (text[pos] == '-' || text[pos] == '+') {
        negative = text[pos] == '-';
        ++pos;
    }
    Raw mantissa = 0;
    int fractionDigits = 0;
    bool anyDigit = false;
    bool inFraction = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            // Beyond the limit, another integer digit would make the value too large, so the text
            // is refused. Further fraction digits are dropped, since they cannot matter at that
            // size. Below the limit, mantissa*10+9 still fits in 128 bits.
            if (mantissa > LimitRaw) {
                if (!inFraction)
                    return std::nullopt;
                continue;
            }
            // Digits past the thirtieth decimal cannot change a value
            // rounded to four decimals.
            if (inFraction && fractionDigits >= 30)
                continue;
            mantissa = mantissa * 10 + (c - '0');
            if (inFraction)
                ++fractionDigits;
        } else if (c == '.' && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    int exponent = 0;
    // An exponent needs at least one digit after the "e" and its sign. It is capped at 60 so that
    // e cannot overflow.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        int sign = 1;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            sign = text[pos] == '-' ? -1 : 1;
            ++pos;
        }
        int e = 0;
        bool expDigit = false;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
            expDigit = true;
            e = e * 10 + (text[pos] - '0');
            if (e > 60)
                return std::nullopt;
        }
        if (!expDigit)
            return std::nullopt;
        exponent = sign * e;
    }
    // Any character left over, such as the comma in "1,234", refuses the whole text.
    if (pos != text.size())
        return std::nullopt;

    // value = mantissa * 10^(exponent - fractionDigits); we want value * 10^4.
    const int shift = exponent - fractionDigits + Scale;
    Raw raw;
    // For "1.5E+3" the mantissa is 15 with one fraction digit and exponent 3, so shift is 6 and
    // raw is 15000000, which is 1500.
    if (shift >= 0) {
        if (shift > 36)
            return std::nullopt;
        raw = mantissa * pow10(shift);
        if (mantissa != 0 && raw / pow10(shift) != mantissa)
            return std::nullopt;
    } else {
        const int down = -shift;
        // For "0.00005" shift is -1, and divRound(5, 10) gives 1, which is 0.0001. A mantissa here
        // is below half of 10^38, so a divisor of 10^38 or more would round it to zero anyway.
        raw = down > 37 ? Raw(0) : divRound(mantissa, pow10(down));
    }
    if (raw > LimitRaw)
        return std::nullopt;
    return fromRaw(negative ? -raw : raw);
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    const QByteArray latin = text.toLatin1();
    return parse(std::string_view(latin.constData(), std::size_t(latin.size())));
}

Decimal Decimal::fromText(std::string_view text)
{
    return parse(text).value_or(Decimal());
}

Decimal Decimal::fromText(const QString &text)
{
    return parse(QStringView(text)).value_or(Decimal());
}

Decimal Decimal::fromDouble(double value)
{
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return Decimal();
    return parse(std::string_view(buffer, std::size_t(ptr - buffer))).value_or(Decimal());
}

std::string Decimal::toStdString() const
{
    // 12.5 is raw 125000: units 12 and fraction 5000, printed as "5000" and cut to "5", giving
    // "12.5". A raw of -1 gives "-0.0001".
    Raw v = m_raw < 0 ? -m_raw : m_raw;
    Raw units = v / One;
    int fraction = int(v % One);
    char digits[64];
    int n = 0;
    do {
        digits[n++] = char('0' + int(units % 10));
        units /= 10;
    } while (units > 0);
    std::string out;
    out.reserve(std::size_t(n) + 7);
    if (m_raw < 0)
        out.push_back('-');
    while (n > 0)
        out.push_back(digits[--n]);
    if (fraction != 0) {
        char frac[5];
        std::snprintf(frac, sizeof frac, "%04d", fraction);
        int len = 4;
        while (len > 0 && frac[len - 1] == '0')
            --len;
        out.push_back('.');
        out.append(frac, std::size_t(len));
    }
    return out;
}

QString Decimal::toString() const
{
    return QString::fromStdString(toStdString());
}

QString Decimal::toFixed(int decimals) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > Scale)
        decimals = Scale;
    // 1234.5 with two decimals keeps fraction 5000 and prints its first two digits, giving
    // "1234.50".
    const Decimal r = rounded(decimals);
    Raw v = r.m_raw < 0 ? -r.m_raw : r.m_raw;
    Raw units = v / One;
    int fraction = int(v % One);
    std::string out;
    char digits[64];
    int n = 0;
    do {
        digits[n++] = char('0' + int(units % 10));
        units /= 10;
    } while (units > 0);
    if (r.m_raw < 0)
        out.push_back('-');
    while (n > 0)
        out.push_back(digits[--n]);
    if (decimals > 0) {
        char frac[5];
        std::snprintf(frac, sizeof frac, "%04d", fraction);
        out.push_back('.');
        out.append(frac, std::size_t(decimals));
    }
    return QString::fromStdString(out);
}

Decimal Decimal::rounded(int decimals) const
{
    if (decimals >= Scale)
        return *this;
    // rounded(0) of 1234.5 uses unit 10000: divRound(12345000, 10000) is 1235. A count of -2 uses
    // unit 10^6 and so rounds to hundreds.
    const Raw unit = pow10(Scale - decimals);
    return fromRaw(divRound(m_raw, unit) * unit);
}

Decimal Decimal::truncated(int decimals) const
{
    if (decimals >= Scale)
        return *this;
    const Raw unit = pow10(Scale - decimals);
    // Integer division drops the digits toward zero, so -1.99 truncated to 0 decimals is -1.
    return fromRaw((m_raw / unit) * unit);
}

double Decimal::toDouble() const
{
    // Through the exact text so that 0.1 reads as the nearest double.
    const std::string text = toStdString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::int64_t Decimal::toInt64() const
{
    // 2.5 gives 3 and -2.5 gives -3.
    return std::int64_t(divRound(m_raw, One));
}

Decimal &Decimal::operator+=(Decimal other)
{
    m_raw += other.m_raw;
    checkRange(m_raw);
    return *this;
}

Decimal &Decimal::operator-=(Decimal other)
{
    m_raw -= other.m_raw;
    checkRange(m_raw);
    return *this;
}

Decimal &Decimal::operator*=(Decimal other)
{
    Raw product;
    // The product of two raw values is scaled by 10^8, and dividing by One brings it back to 10^4:
    // 1.5 times 2.25 is 15000*22500 = 337500000, giving 33750, which is 3.375.
    if (__builtin_mul_overflow(m_raw, other.m_raw, &product))
        throw std::overflow_error("Nilai angka terlalu besar");
    m_raw = divRound(product, One);
    checkRange(m_raw);
    return *this;
}

Decimal &Decimal::operator/=(Decimal other)
{
    if (other.m_raw == 0)
        throw std::domain_error("Pembagian dengan nol");
    Raw scaled;
    // The dividend is scaled by One first so the quotient keeps four decimals: 1/3 is 10^8 /
    // 30000, rounded to 3333, which is 0.3333.
    if (__builtin_mul_overflow(m_raw, Raw(One), &scaled))
        throw std::overflow_error("Nilai angka terlalu besar");
    m_raw = divRound(scaled, other.m_raw);
    checkRange(m_raw);
    return *this;
}

char *toString(const Decimal &value)
{
    const std::string text = value.toStdString();
    // The caller owns the array and releases it with delete[], as QtTest does with the strings its
    // toString overloads return.
    char *out = new char[text.size() + 1];
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}
