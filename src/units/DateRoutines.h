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

// A date typed by the user, read whole: "05/08/1968", "5-8-1968",
// "05.08.1968" or "05081968" (day, month, four-digit year). Anything else
// (a partial date, a two-digit year, 31/02/2020) gives an invalid date and
// the Indonesian reason in *why.
QDate ParseTypedDate(const QString &text, QString *why = nullptr);
