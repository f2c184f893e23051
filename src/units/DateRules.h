#pragma once

#include <QDate>
#include <QString>

class TKxConnection;

// A date typed by the user, read whole: "05/08/1968", "5-8-1968",
// "05.08.1968" or "05081968" (day, month, four-digit year). Anything else
// (a partial date, a two-digit year, 31/02/2020) gives an invalid date and
// the Indonesian reason in *why.
QDate ParseTypedDate(const QString &text, QString *why = nullptr);

// A date of birth lies before today (the server's day): raises
// EValidation("<caption> harus sebelum hari ini", field). An unknown
// (invalid) date passes.
void BornBefore(const QDate &birth, const QDate &today, const QString &caption, const QString &field = QString());

// Today by the server's clock, read on the connection.
QDate ServerToday(TKxConnection &connection);
