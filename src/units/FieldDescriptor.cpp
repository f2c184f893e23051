/*
 * Converts loose QVariant values from dataset rows into the typed ids, decimals, booleans and
 * date-times that field descriptions store.
 */
#include "units/FieldDescriptor.h"

namespace FieldDetail {

// Ids become qint64 when they parse as integers, so " 12 " gives 12. Non-numeric text is kept
// trimmed, and null, invalid or blank input gives a null QVariant.
QVariant normalizedId(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    if (value.userType() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        return ok ? QVariant::fromValue(number) : QVariant(text);
    }
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? QVariant::fromValue(number) : value;
}

bool emptyId(const QVariant &value)
{
    const QVariant id = normalizedId(value);
    if (id.isNull())
        return true;
    bool ok = false;
    const qint64 number = id.toLongLong(&ok);
    // A non-numeric id such as "A1" is not empty; 0 and negatives are.
    return ok && number <= 0;
}

Decimal decimalOf(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return Decimal();
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>();
    // Doubles go through fromDouble; anything else, integers included, is parsed from its text.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return Decimal::fromDouble(value.toDouble());
    return Decimal::fromText(value.toString());
}

bool boolOf(const QVariant &value)
{
    // Text is true only for 1, true or y in any case; other values are true when their integer or
    // boolean conversion is.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        return text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("y");
    }
    return value.toLongLong() != 0 || value.toBool();
}

QDateTime dateTimeOf(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    const QString text = value.toString().trimmed();
    // Ten characters are read as a date at midnight, anything else as yyyy-MM-dd HH:mm:ss; a
    // failed parse gives an invalid QDateTime.
    if (text.size() == 10)
        return QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace FieldDetail
