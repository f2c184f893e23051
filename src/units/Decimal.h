#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

// Exact decimal number for money and exchange rates: a 128-bit integer
// scaled by 10^4, matching the DECIMAL(19,4) columns of the database.
// Every arithmetic result is rounded half away from zero to four
// decimals; nothing passes through binary floating point.
class Decimal
{
public:
    using Raw = __int128;
    static constexpr int Scale = 4;
    static constexpr std::int64_t One = 10000;

    constexpr Decimal() = default;
    constexpr Decimal(int value) : m_raw(Raw(value) * One) {}
    constexpr Decimal(long value) : m_raw(Raw(value) * One) {}
    constexpr Decimal(long long value) : m_raw(Raw(value) * One) {}

    static constexpr Decimal fromRaw(Raw raw) { Decimal d; d.m_raw = raw; return d; }
    // Units and ten-thousandths: fromParts(12, 5000) is 12.5.
    static Decimal fromParts(std::int64_t units, int tenThousandths);

    // Reads "-1234.5", "1,234.50" is not accepted; exponents ("1.5E+3")
    // are, for FLOAT columns. More than four decimals are rounded.
    static std::optional<Decimal> parse(std::string_view text);
    static std::optional<Decimal> parse(QStringView text);
    static std::optional<Decimal> parse(const char *text) { return parse(std::string_view(text)); }
    // Like parse, but an unreadable or empty text gives zero.
    static Decimal fromText(std::string_view text);
    static Decimal fromText(const QString &text);
    static Decimal fromText(const char *text) { return fromText(std::string_view(text)); }
    // Only for values that come from a floating-point source (a FLOAT
    // column, a spin box); rounded to four decimals via its shortest text.
    static Decimal fromDouble(double value);

    constexpr Raw raw() const { return m_raw; }
    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }
    Decimal abs() const { return m_raw < 0 ? fromRaw(-m_raw) : *this; }

    // Shortest exact text with "." as separator: 1234.5, 0, -0.0001.
    QString toString() const;
    std::string toStdString() const;
    // Rounded to a number of decimals (0 to 4), always that many: 1234.50.
    QString toFixed(int decimals) const;
    // Rounded half away from zero to the given number of decimals (0..4);
    // a negative count rounds to tens, hundreds...
    Decimal rounded(int decimals) const;
    Decimal truncated(int decimals) const;
    double toDouble() const;
    // Whole units, rounded half away from zero.
    std::int64_t toInt64() const;

    Decimal operator-() const { return fromRaw(-m_raw); }
    Decimal &operator+=(Decimal other);
    Decimal &operator-=(Decimal other);
    Decimal &operator*=(Decimal other);
    // Division by zero raises std::domain_error.
    Decimal &operator/=(Decimal other);
    friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend Decimal operator-(Decimal a, Decimal b) { return a -= b; }
    friend Decimal operator*(Decimal a, Decimal b) { return a *= b; }
    friend Decimal operator/(Decimal a, Decimal b) { return a /= b; }

    friend constexpr bool operator==(Decimal a, Decimal b) { return a.m_raw == b.m_raw; }
    friend constexpr std::strong_ordering operator<=>(Decimal a, Decimal b)
    {
        return a.m_raw <=> b.m_raw;
    }

private:
    Raw m_raw = 0;
};

Q_DECLARE_METATYPE(Decimal)

// For QtTest's QCOMPARE and debug output.
char *toString(const Decimal &value);
