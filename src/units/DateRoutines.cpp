/*
 * Moves QDateTime values to month boundaries or by whole years or seconds. Only AddYears can fail.
 */
#include "units/DateRoutines.h"

#include "units/KxErrors.h"

QDateTime StartOfMonth(const QDateTime &value)
{
    const QDate d = value.date();
    return QDateTime(QDate(d.year(), d.month(), 1), value.time());
}

QDateTime EndOfMonth(const QDateTime &value)
{
    const QDate d = value.date();
    // daysInMonth gives 28, 29, 30 or 31 for that year and month.
    return QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), value.time());
}

QDateTime AddYears(int years, const QDateTime &value)
{
    const QDate d = value.date();
    // 29-02-2024 plus one year asks for 29-02-2025, which is invalid, so the error is raised
    // rather than the day being moved.
    const QDate target(d.year() + years, d.month(), d.day());
    if (!target.isValid())
        throw EProgramError(QStringLiteral("Tanggal %1 tidak ada di tahun %2")
                                .arg(d.toString(QStringLiteral("dd-MM")))
                                .arg(d.year() + years));
    return QDateTime(target, QTime(0, 0));
}

QDateTime AddSeconds(qint64 seconds, const QDateTime &value)
{
    return value.addSecs(seconds);
}
