#include "agencyreports/LapInput.h"

#include "units/SqlLiterals.h"

bool TLapFilter::empty() const
{
    return !semua && (id.isNull() || !id.isValid() || id.toString().trimmed().isEmpty());
}

QString TLapFilter::sql(const QString &column) const
{
    // The key enters the text as a number made from an integer, never as
    // the text of the box.
    bool ok = false;
    const qint64 key = id.toLongLong(&ok);
    const QString value = (!id.isNull() && ok) ? QString::number(key) : QStringLiteral("null");
    return QStringLiteral("(%1=1 or %2=%3)").arg(semua ? QStringLiteral("1") : QStringLiteral("0"), column, value);
}

QString LapPeriodSql(const QString &column, const QDate &from, const QDate &to)
{
    return QStringLiteral("%1 >= %2 and %1 < %3").arg(column, QuoteDateSQL(from), QuoteDateSQL(to.addDays(1)));
}

QString LapDaySql(const QString &column, const QDate &day)
{
    return LapPeriodSql(column, day, day);
}
