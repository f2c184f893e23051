#pragma once

#include "units/Decimal.h"

#include <QHash>
#include <QString>

class TKxConnection;

// Today's selling rate of every currency and the reference currency: the
// one reading that every money path shares (payments, balances, invoices,
// cancellations, reports, posting), in C++ and in the SQL of the lists.
//
// The rate of a currency is its `matauang.kursjual`, the number of
// reference-currency units one unit is worth. A currency without a rate
// (no row, null, or 0) counts at 1: an amount in it is then taken at face
// value, never as nothing and never divided by zero. The reference
// currency is the one marked `acuan` = 1 (the lowest code when several
// are); when none is marked, the home currency "IDR" is.
struct TCurrencyRates
{
    QHash<QString, Decimal> rates;
    QString kodeUangAcuan = HomeCurrency();

    Decimal of(const QString &kodeUang) const { return rates.value(kodeUang, Decimal(1)); }
    static QString HomeCurrency() { return QStringLiteral("IDR"); }
};

TCurrencyRates LoadCurrencyRates(TKxConnection &connection);
// The read LoadCurrencyRates sends (a unit may send it ahead, ReadAhead.h).
QString CurrencyRatesSql();
Decimal TodaysRate(TKxConnection &connection, const QString &kodeUang);
QString ReferenceCurrency(TKxConnection &connection);

// The same rules as SQL expressions:
// the selling rate of the currency a code expression names ("b.kodeuang");
QString RateSql(const QString &codeExpression);
// the selling rate of a `matauang` row joined under the alias (left joins:
// a missing row counts at 1 too);
QString JoinedRateSql(const QString &alias);
// the reference currency's code.
QString ReferenceCurrencySql();
