#include "masters/CurrencyRates.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

QString CurrencyRatesSql()
{
    return QStringLiteral("select kodeuang, %1, acuan from matauang m order by acuan desc, kodeuang").arg(JoinedRateSql(QStringLiteral("m")));
}

TCurrencyRates LoadCurrencyRates(TKxConnection &connection)
{
    const auto rows = connection.select(CurrencyRatesSql());
    TCurrencyRates rates;
    for (int r = 0; r < rows->recordCount(); ++r) {
        rates.rates.insert(rows->textAt(r, 0), rows->decimalAt(r, 1));
        if (r == 0 && rows->valueAt(r, 2).toInt() == 1)
            rates.kodeUangAcuan = rows->textAt(r, 0);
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
