#include "units/DateRoutines.h"

#include "units/KxErrors.h"

#include <QRegularExpression>

QDateTime StartOfMonth(const QDateTime &value)
{
    const QDate d = value.date();
    return QDateTime(QDate(d.year(), d.month(), 1), value.time());
}

QDateTime EndOfMonth(const QDateTime &value)
{
    const QDate d = value.date();
    return QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), value.time());
}

QDateTime AddYears(int years, const QDateTime &value)
{
    const QDate d = value.date();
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

QDate ParseTypedDate(const QString &text, QString *why)
{
    const QString typed = text.trimmed();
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
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})\\s*[/.\\- ]\\s*(\\d{1,2})\\s*[/.\\- ]\\s*(\\d{4})$"));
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
    if (!date.isValid() || year < 1000)
        return refuse(QStringLiteral("Tanggal \"%1\" tidak ada").arg(typed));
    if (why)
        why->clear();
    return date;
}
