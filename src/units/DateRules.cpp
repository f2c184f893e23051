/*
 * Reads dates the user types in full, checks a birth date against today, and fetches today's date
 * from the server. ParseTypedDate reports a failure as an invalid date plus a reason instead of
 * throwing.
 */
#include "units/DateRules.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"

#include <QRegularExpression>

QDate ParseTypedDate(const QString &text, QString *why)
{
    const QString typed = text.trimmed();
    // Each refusal stores the reason when one was asked for and returns the null QDate.
    auto refuse = [&](const QString &reason) {
        if (why)
            *why = reason;
        return QDate();
    };
    const QString incomplete = QStringLiteral("Tanggal \"%1\" tidak lengkap. Ketik tanggal lengkap dengan tahun empat "
                                              "angka, misalnya 05/08/1968 atau 05081968")
                                   .arg(typed);
    int day = 0;
    int month = 0;
    int year = 0;
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d{8}$"));
    // Spaces may surround each separator, and the two separators may differ, as in "5 / 8-1968".
    static const QRegularExpression separated(
        QStringLiteral("^(\\d{1,2})\\s*[/.\\- ]\\s*(\\d{1,2})\\s*[/.\\- ]\\s*(\\d{4})$"));
    // The eight digits are read as day, month and year in that order: "05081968" gives 5 August
    // 1968.
    if (digitsOnly.match(typed).hasMatch()) {
        day = typed.left(2).toInt();
        month = typed.mid(2, 2).toInt();
        year = typed.mid(4).toInt();
    } else if (const QRegularExpressionMatch m = separated.match(typed); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        year = m.captured(3).toInt();
    } else {
        return refuse(incomplete);
    }
    const QDate date(year, month, day);
    // QDate accepts years below 1000, so "01/01/0999" has to be refused here.
    if (!date.isValid() || year < 1000)
        return refuse(QStringLiteral("Tanggal \"%1\" tidak ada").arg(typed));
    if (why)
        why->clear();
    return date;
}

void BornBefore(const QDate &birth, const QDate &today, const QString &caption, const QString &field)
{
    // A birth on today's date also fails, because the test is birth >= today.
    if (birth.isValid() && today.isValid() && birth >= today)
        throw EValidation(QStringLiteral("%1 harus sebelum hari ini").arg(caption), field);
}

QDate ServerToday(TKxConnection &connection)
{
    const auto today = connection.select(QStringLiteral("select curdate()"));
    // When the query returns no row, the local clock's date is used.
    return today->recordCount() > 0 ? today->valueAt(0, 0).toDate() : QDate::currentDate();
}
