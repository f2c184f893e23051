/*
 * Each check throws EValidation with an Indonesian message and the field name when its rule fails,
 * and returns quietly otherwise. All Required overloads reduce to RequiredIf.
 */
#include "units/Validation.h"

#include "units/KxErrors.h"

void RequiredIf(bool present, const QString &caption, const QString &field)
{
    if (!present)
        throw EValidation(caption + QStringLiteral(" harus diisi"), field);
}

void Required(const QString &text, const QString &caption, const QString &field)
{
    RequiredIf(!text.trimmed().isEmpty(), caption, field);
}

void Required(const QVariant &id, const QString &caption, const QString &field)
{
    bool isNumber = false;
    const qint64 number = id.toLongLong(&isNumber);
    // Null always fails. A number must be above 0, so 0 and -1 fail. Any other value must have
    // non-blank text.
    const bool present = !id.isNull() && (isNumber ? number > 0 : !id.toString().trimmed().isEmpty());
    RequiredIf(present, caption, field);
}

void Required(const QDate &date, const QString &caption, const QString &field)
{
    RequiredIf(date.isValid(), caption, field);
}

void MaxLength(const QString &text, int maxLength, const QString &caption, const QString &field)
{
    // A maxLength of 0 or less turns the check off. Only the trimmed length counts, so "ab "
    // passes a limit of 2.
    if (maxLength > 0 && text.trimmed().size() > maxLength)
        throw EValidation(QStringLiteral("%1 terlalu panjang: paling banyak %2 huruf").arg(caption).arg(maxLength),
                          field);
}

void OneOf(const QString &text, const QStringList &choices, const QString &caption, const QString &field)
{
    // The match is exact and case-sensitive, so "tunai" fails against "Tunai". Empty text passes.
    if (!text.isEmpty() && !choices.contains(text))
        throw EValidation(QStringLiteral("%1 \"%2\" tidak dikenal; pilih salah satu: %3")
                              .arg(caption, text, choices.join(QStringLiteral(", "))),
                          field);
}

void NotNegative(const Decimal &value, const QString &caption, const QString &field)
{
    if (value.isNegative())
        throw EValidation(caption + QStringLiteral(" tidak boleh kurang dari 0"), field);
}

void Positive(const Decimal &value, const QString &caption, const QString &field)
{
    // Zero fails as well as any negative value.
    if (value.isNegative() || value.isZero())
        throw EValidation(caption + QStringLiteral(" harus lebih dari 0"), field);
}

void AtMost(const Decimal &value, const Decimal &limit, const QString &caption, const QString &field)
{
    // A value equal to the limit passes.
    if (value > limit)
        throw EValidation(caption + QStringLiteral(" terlalu besar"), field);
}

void Check(bool ok, const QString &message, const QString &field)
{
    if (!ok)
        throw EValidation(message, field);
}

Decimal DecimalColumnLimit(int precision, int scale)
{
    // precision - scale nines, the point, scale nines: DECIMAL(17,2) holds
    // 999999999999999.99.
    QString text(precision - scale, QLatin1Char('9'));
    // At most four nines follow the point: DECIMAL(12,6) gives 999999.9999, and a scale of 0 gives
    // no point, so DECIMAL(5,0) gives 99999.
    if (scale > 0)
        text += QLatin1Char('.') + QString(std::min(scale, 4), QLatin1Char('9'));
    return Decimal::fromText(text);
}
