#pragma once

#include "units/Decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Literals for SQL text. Strings are escaped for MariaDB's default mode:
// quotes, backslashes, NUL, line breaks and Ctrl+Z, so that any text the
// user typed arrives byte for byte and never ends the literal early.

QString QuoteStr(const QString &text);
// Escaped text without the surrounding quotes (for LIKE patterns).
QString EscapeStr(const QString &text);
// Binary data as a hexadecimal literal (X'...'); empty data gives ''.
QString QuoteBlob(const QByteArray &data);
// A back-quoted identifier, inner back quotes doubled.
QString QuoteIdent(const QString &name);

QString FormatDateOnly(const QString &format, const QDateTime &value);
// The date part of dateSource with the time of day of timeSource.
QString FormatDateAndTime(const QString &format, const QDateTime &timeSource, const QDateTime &dateSource);
QString QuoteDate(const QString &format, const QDateTime &value);
// 'yyyy-MM-dd HH:mm:ss'
QString QuoteDateTime(const QDateTime &value);
QString QuoteDateAndTime(const QDateTime &timeSource, const QDateTime &dateSource);
// 'yyyy-MM-dd'
QString QuoteDateSQL(const QDate &value);

// Shortest exact text with "." as separator, whatever the locale.
QString FloatToSQL(const Decimal &value);
QString FloatToSQL(double value);
QString QuoteFloat(const Decimal &value);
QString QuoteFloat(double value);

int BoolToInt(bool value);
QVariant IfNull(const QVariant &value, const QVariant &fallback);

// Any value as an SQL literal: null, numbers bare, Decimal exact, dates
// quoted, byte arrays as hexadecimal, the rest as quoted text.
QString SqlLiteral(const QVariant &value);
