#pragma once

#include "units/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

// A JSON value for the command line's input and output. Unlike Qt's own
// JSON classes it keeps a number as the text it was written with, so money
// ("1250000.75", 0.1) is read exactly into a Decimal and never passes
// through a binary double; object members keep their order.
class TJson
{
public:
    enum Type { Null, Bool, Number, String, Array, Object };

    TJson() = default;
    static TJson null() { return TJson(); }
    static TJson boolean(bool value);
    // A number from its exact text ("12.50"); the text must be a JSON number.
    static TJson number(const QString &text);
    static TJson number(qint64 value);
    static TJson number(const Decimal &value);
    static TJson string(const QString &value);
    static TJson array();
    static TJson object();
    // A value of the database as JSON: null, numbers (Decimal exact), dates
    // as "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS", bytes as base64, text.
    static TJson fromVariant(const QVariant &value);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Null; }
    bool isObject() const { return m_type == Object; }
    bool isArray() const { return m_type == Array; }
    bool isString() const { return m_type == String; }
    bool isNumber() const { return m_type == Number; }
    bool isBool() const { return m_type == Bool; }
    // The JSON name of a type, for messages ("objek", "teks" ...).
    static QString typeName(Type type);

    bool toBool() const { return m_bool; }
    // The string's content or the number's text.
    const QString &text() const { return m_text; }

    // ---- arrays
    const std::vector<TJson> &items() const { return m_items; }
    TJson &append(const TJson &value);

    // ---- objects (members in the order they were written)
    const std::vector<std::pair<QString, TJson>> &members() const { return m_members; }
    bool contains(const QString &key) const;
    // The member, or a null value when absent.
    const TJson &operator[](const QString &key) const;
    // Sets (replacing) a member.
    TJson &insert(const QString &key, const TJson &value);

    // Compact text; with indent, one member per line.
    QByteArray toText(bool indent = false) const;

    // Parses a whole document; raises EValidation with the position of the
    // first error ("JSON tidak sah pada baris 3 kolom 7: ..."). A key that
    // appears twice in one object is an error.
    static TJson parse(const QByteArray &text);

private:
    void write(QByteArray &out, bool indent, int depth) const;

    Type m_type = Null;
    bool m_bool = false;
    QString m_text;
    std::vector<TJson> m_items;
    std::vector<std::pair<QString, TJson>> m_members;
};

// Conversions of a JSON value into the program's types, each raising
// EValidation naming the key when the value does not fit.
namespace JsonValue {
QString toText(const TJson &value, const QString &key);
// Numbers or numeric strings, exactly.
Decimal toDecimal(const TJson &value, const QString &key);
qint64 toInteger(const TJson &value, const QString &key);
// null stays null; a number or a numeric string becomes a qint64.
QVariant toId(const TJson &value, const QString &key);
// true/false, or 0/1.
bool toBool(const TJson &value, const QString &key);
// "YYYY-MM-DD", or with " HH:MM:SS" (the time is then dropped).
QDate toDate(const TJson &value, const QString &key);
// "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" (midnight); "T" may stand for the space.
QDateTime toDateTime(const TJson &value, const QString &key);
}
