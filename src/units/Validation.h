#pragma once

#include "units/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The checks every service runs on its input before it writes. Each raises
// EValidation with the Indonesian message and the column it is about, so
// that the form can put the focus on that column's editor.
//
// One argument order everywhere: the value, the rule's limit (when it has
// one), the caption the user knows the field by, the column.

// "<caption> harus diisi" for an empty text (spaces count as empty), a null
// or non-positive id, an invalid date, or a false condition.
void Required(const QString &text, const QString &caption, const QString &field = QString());
void Required(const QVariant &id, const QString &caption, const QString &field = QString());
void Required(const QDate &date, const QString &caption, const QString &field = QString());
void RequiredIf(bool present, const QString &caption, const QString &field = QString());

// "<caption> terlalu panjang: paling banyak <n> huruf" when the trimmed text
// is longer than the column takes (a server in strict mode refuses it too,
// one without would cut it silently).
void MaxLength(const QString &text, int maxLength, const QString &caption, const QString &field = QString());

// "<caption> "x" tidak dikenal; pilih salah satu: a, b, c" for a text that
// is not one of the choices. An empty text passes (Required catches it).
void OneOf(const QString &text, const QStringList &choices, const QString &caption,
           const QString &field = QString());

// "<caption> tidak boleh kurang dari 0".
void NotNegative(const Decimal &value, const QString &caption, const QString &field = QString());
// "<caption> harus lebih dari 0".
void Positive(const Decimal &value, const QString &caption, const QString &field = QString());
// "<caption> terlalu besar" above the limit of its column.
void AtMost(const Decimal &value, const Decimal &limit, const QString &caption, const QString &field = QString());

// Any other rule: raises EValidation(message, field) unless ok.
void Check(bool ok, const QString &message, const QString &field = QString());

// The largest amount a DECIMAL(precision, scale) column holds.
Decimal DecimalColumnLimit(int precision, int scale);
