#pragma once

#include "units/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// Indonesian presentation of values on printed pages: "1.250.000,50",
// "Senin, 07 Juli 2025", amounts in words. Independent of the locale of
// the workstation, so that every workstation prints the same page.
class ReportFormat
{
public:
    // Grouped with "." and "," before exactly that many decimals (0..4).
    static QString number(const Decimal &value, int decimals);
    static QString number(double value, int decimals);
    // Patterns: d dd ddd dddd M MM MMM MMMM yy yyyy H HH h hh m mm n nn s ss;
    // text in single quotes is copied.
    static QString dateTime(const QDateTime &value, const QString &pattern);
    // The amount in Indonesian words, whole units only: 1500 -> "seribu lima ratus".
    static QString words(const Decimal &value);
    // An amount of a currency in words, the one way every receipt writes
    // it: a capital first letter and the currency's Indonesian name, cents
    // in words after it: (500, "USD") -> "Lima ratus dolar Amerika
    // Serikat", (1500000, "IDR") -> "Satu juta lima ratus ribu rupiah",
    // (12.5, "USD") -> "Dua belas dolar Amerika Serikat lima puluh sen".
    static QString amountInWords(const Decimal &value, const QString &currencyCode);
    // "rupiah", "dolar Amerika Serikat", "riyal Arab Saudi" ...; an
    // unknown code stays as it is.
    static QString currencyName(const QString &currencyCode);

    // Text of a value for a text object. The format is empty (by type:
    // grouped numbers, dates as "dd MMMM yyyy"), "n0".."n4" (number with
    // that many decimals), "rp" (Rupiah without decimals), or a date pattern.
    static QString display(const QVariant &value, const QString &format = QString());

    static bool isNumber(const QVariant &value);
    static bool isDecimal(const QVariant &value) { return value.metaType() == QMetaType::fromType<Decimal>(); }
    // Numbers read exactly: Decimal as it is, integers and number texts converted.
    static Decimal toDecimal(const QVariant &value);
    static QDateTime toDateTime(const QVariant &value);

    static const QString monthNames[12];
    static const QString dayNames[7]; // Sunday first
};
