/*
 * Reads today's selling rates and the reference currency from matauang, and builds the SQL
 * expressions that apply the same fallbacks inside other queries.
 */
#include "masters/CurrencyRates.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

QString CurrencyRatesSql()
{
    return QStringLiteral("select kodeuang, %1 kurs, acuan from matauang m order by acuan desc, kodeuang").arg(JoinedRateSql(QStringLiteral("m")));
}

TCurrencyRates LoadCurrencyRates(TKxConnection &connection)
{
    const auto rows = connection.select(CurrencyRatesSql());
    TCurrencyRates rates;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        rates.rates.insert(in.text(r, "kodeuang"), in.decimal(r, "kurs"));
        // The order puts marked currencies first, by code, so row 0 holds the reference one; if
        // row 0 is unmarked, none is, and the default from HomeCurrency stays.
        if (r == 0 && in.intValue(r, "acuan") == 1)
            rates.kodeUangAcuan = in.text(r, "kodeuang");
    }
    return rates;
}

Decimal TodaysRate(TKxConnection &connection, const QString &kodeUang)
{
    return connection.select(QStringLiteral("select %1").arg(RateSql(QuoteStr(kodeUang))))->decimalAt(0, 0);
}

QString ReferenceCurrency(TKxConnection &connection)
{
    return connection.select(QStringLiteral("select %1").arg(ReferenceCurrencySql()))->textAt(0, 0);
}

QString RateSql(const QString &codeExpression)
{
    // nullif turns a zero rate into null, and ifnull turns that, a null rate or a missing row into
    // 1.
    return QStringLiteral("ifnull((select nullif(rt.kursjual, 0) from matauang rt where rt.kodeuang = %1), 1)").arg(codeExpression);
}

QString JoinedRateSql(const QString &alias)
{
    return QStringLiteral("ifnull(nullif(%1.kursjual, 0), 1)").arg(alias);
}

QString ReferenceCurrencySql()
{
    return QStringLiteral("ifnull((select min(ra.kodeuang) from matauang ra where ra.acuan = 1), %1)")
        .arg(QuoteStr(TCurrencyRates::HomeCurrency()));
}
