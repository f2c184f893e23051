#pragma once

#include <QDateTime>

// First day of the month, time of day unchanged.
QDateTime StartOfMonth(const QDateTime &value);
// The day before the first day of the next month, time of day unchanged.
QDateTime EndOfMonth(const QDateTime &value);
// The same day and month that many years later, time of day dropped; a
// 29 February that the target year lacks raises EProgramError.
QDateTime AddYears(int years, const QDateTime &value);
QDateTime AddSeconds(qint64 seconds, const QDateTime &value);
