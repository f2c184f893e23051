#pragma once

#include "units/Decimal.h"
#include "units/Json.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"
#include "units/Validation.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// A service's input struct described once, column by column: the column
// name, the member that holds it, the caption the user knows it by, its
// length and rules. The one description drives the three mappings every
// save needs, so a column is named in one place:
//
//   a form's row      -> input struct   ReadFields (by column name)
//   input struct      -> statement      SetColumns (column/value pairs)
//   JSON (jelavactl)  -> input struct   ReadJson   (keys are the columns)
//
// and the generic checks (ValidateFields: required, length, choices), so
// that a service states only its own rules.
//
//   const TFieldSet<TBankInput> &BankFields()
//   {
//       static const TFieldSet<TBankInput> set{QStringLiteral("bank"), {
//           {QStringLiteral("idbank"), &TBankInput::id, QStringLiteral("Id"), 0, ffKey},
//           {QStringLiteral("nama"), &TBankInput::nama, QStringLiteral("Nama Bank"), 50, ffRequired},
//       }};
//       return set;
//   }

enum TFieldFlag : unsigned {
    ffRequired = 1,     // "<caption> harus diisi" when empty, null, invalid or zero
    ffKey = 2,          // the document's key column: the row's id, never in SET
    ffOption = 4,       // a choice of the form that is not a column (JSON key only)
    ffNullIfEmpty = 8,  // empty text, or an id of 0 or less, is stored as NULL
    ffNoWrite = 16,     // read and shown, never written by SetColumns
    ffNaturalKey = 32,  // a key the user types (a currency's code): written like
                        // any column, and what a stored row is found by
};

template <class T>
using TFieldMember = std::variant<QString T::*, QVariant T::*, Decimal T::*, QDate T::*, QDateTime T::*, bool T::*,
                                  int T::*, qint64 T::*>;

template <class T>
struct TField
{
    QString column;
    TFieldMember<T> member;
    QString caption;
    int maxLength = 0;
    unsigned flags = 0;
    const QStringList *choices = nullptr;   // the only texts allowed (OneOf)

    bool has(TFieldFlag flag) const { return (flags & flag) != 0; }
    bool written() const { return !has(ffKey) && !has(ffOption) && !has(ffNoWrite); }
};

// A detail table of a document (the heirs of a registration, the lines of a
// receipt): in JSON an array named after the table, each line an object of
// that table's columns without the header key and idx.
template <class T>
struct TDetail
{
    QString table;
    std::function<void(T &, const TJson &)> readJson;
    std::function<TJson(const T &)> writeJson;
    std::function<void(const T &)> validate;
};

template <class T>
struct TFieldSet
{
    QString table;
    std::vector<TField<T>> fields;
    std::vector<TDetail<T>> details;

    const TField<T> *find(const QString &column) const
    {
        for (const TField<T> &field : fields)
            if (field.column == column)
                return &field;
        return nullptr;
    }
    const TField<T> *key() const
    {
        for (const TField<T> &field : fields)
            if (field.has(ffKey))
                return &field;
        return nullptr;
    }
    const TField<T> *naturalKey() const
    {
        for (const TField<T> &field : fields)
            if (field.has(ffNaturalKey))
                return &field;
        return nullptr;
    }
};

namespace FieldDetail {

QVariant normalizedId(const QVariant &value);
// Whether an id names nothing: null, empty, or a number of 0 or less.
bool emptyId(const QVariant &value);
Decimal decimalOf(const QVariant &value);
bool boolOf(const QVariant &value);
QDateTime dateTimeOf(const QVariant &value);

// The column name a message or focus names for a detail line's field:
// "pendaftarwaris.nama".
inline QString qualified(const QString &table, const QString &column)
{
    return table.isEmpty() ? column : table + QLatin1Char('.') + column;
}

} // namespace FieldDetail

// The member's value as the dataset and the statements see it.
template <class T>
QVariant FieldValue(const T &row, const TField<T> &field)
{
    return std::visit(
        [&](auto member) -> QVariant {
            using V = std::remove_cvref_t<decltype(row.*member)>;
            if constexpr (std::is_same_v<V, Decimal>)
                return QVariant::fromValue(row.*member);
            else if constexpr (std::is_same_v<V, QVariant>)
                return row.*member;
            else
                return QVariant(row.*member);
        },
        field.member);
}

// Sets the member from a value of a dataset row (or any QVariant).
template <class T>
void SetFieldValue(T &row, const TField<T> &field, const QVariant &value)
{
    std::visit(
        [&](auto member) {
            using V = std::remove_cvref_t<decltype(row.*member)>;
            if constexpr (std::is_same_v<V, QString>)
                row.*member = value.isNull() ? QString() : value.toString();
            else if constexpr (std::is_same_v<V, QVariant>)
                row.*member = FieldDetail::normalizedId(value);
            else if constexpr (std::is_same_v<V, Decimal>)
                row.*member = FieldDetail::decimalOf(value);
            else if constexpr (std::is_same_v<V, QDate>)
                row.*member = FieldDetail::dateTimeOf(value).date();
            else if constexpr (std::is_same_v<V, QDateTime>)
                row.*member = FieldDetail::dateTimeOf(value);
            else if constexpr (std::is_same_v<V, bool>)
                row.*member = FieldDetail::boolOf(value);
            else if constexpr (std::is_same_v<V, int>)
                row.*member = value.toInt();
            else
                row.*member = value.toLongLong();
        },
        field.member);
}

// The member as an SQL literal.
template <class T>
QString FieldLiteral(const T &row, const TField<T> &field)
{
    return std::visit(
        [&](auto member) -> QString {
            const auto &v = row.*member;
            using V = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<V, QString>)
                return field.has(ffNullIfEmpty) && v.trimmed().isEmpty() ? QStringLiteral("null") : QuoteStr(v);
            else if constexpr (std::is_same_v<V, QVariant>)
                return field.has(ffNullIfEmpty) && FieldDetail::emptyId(v) ? QStringLiteral("null")
                                                                          : SqlLiteral(FieldDetail::normalizedId(v));
            else if constexpr (std::is_same_v<V, Decimal>)
                return FloatToSQL(v);
            else if constexpr (std::is_same_v<V, QDate>)
                return v.isValid() ? QuoteDateSQL(v) : QStringLiteral("null");
            else if constexpr (std::is_same_v<V, QDateTime>)
                return v.isValid() ? QuoteDateTime(v) : QStringLiteral("null");
            else if constexpr (std::is_same_v<V, bool>)
                return v ? QStringLiteral("1") : QStringLiteral("0");
            else
                return QString::number(v);
        },
        field.member);
}

// Adds every written column of the row to the statement as a column/value
// pair; with `only`, just those columns (a form that changed a few).
template <class T>
void SetColumns(TKxSQL &sql, const T &row, const TFieldSet<T> &set, const QStringList &only = {})
{
    for (const TField<T> &field : set.fields)
        if (field.written() && (only.isEmpty() || only.contains(field.column)))
            sql.Set(field.column, FieldLiteral(row, field));
}

// Adds one line of a detail table to a multi-row insert: the leading
// pairs (the header's key, the line number) and then the written columns
// of the line's description, so that every row has the same columns.
template <class L>
void AddLineRow(TKxSQL &sql, const L &line, const TFieldSet<L> &set,
                const std::vector<std::pair<QString, QString>> &lead = {})
{
    QStringList columns;
    QStringList values;
    for (const auto &[column, literal] : lead) {
        columns << column;
        values << literal;
    }
    for (const TField<L> &field : set.fields)
        if (field.written()) {
            columns << field.column;
            values << FieldLiteral(line, field);
        }
    if (sql.TableName.isEmpty())
        sql.TableName = set.table;
    if (sql.Rows().empty())
        sql.Fields = columns;
    sql.AddRow(values);
}

// Fills the struct from a row: valueOf(column) gives each column's value;
// columns it reports absent (hasColumn false) keep the struct's default.
template <class T>
void ReadFields(T &row, const TFieldSet<T> &set, const std::function<bool(const QString &)> &hasColumn,
                const std::function<QVariant(const QString &)> &valueOf)
{
    for (const TField<T> &field : set.fields)
        if (!field.has(ffOption) && hasColumn(field.column))
            SetFieldValue(row, field, valueOf(field.column));
}

// The generic rules in the order of the description: required, length,
// choices. Detail lines are checked by their own descriptions.
template <class T>
void ValidateFields(const T &row, const TFieldSet<T> &set, const QString &table = QString())
{
    for (const TField<T> &field : set.fields) {
        const QString column = FieldDetail::qualified(table, field.column);
        std::visit(
            [&](auto member) {
                const auto &v = row.*member;
                using V = std::remove_cvref_t<decltype(v)>;
                if constexpr (std::is_same_v<V, QString>) {
                    if (field.has(ffRequired))
                        Required(v, field.caption, column);
                    MaxLength(v, field.maxLength, field.caption, column);
                    if (field.choices)
                        OneOf(v, *field.choices, field.caption, column);
                } else if constexpr (std::is_same_v<V, QVariant>) {
                    if (field.has(ffRequired))
                        Required(v, field.caption, column);
                } else if constexpr (std::is_same_v<V, Decimal>) {
                    if (field.has(ffRequired))
                        RequiredIf(!v.isZero(), field.caption, column);
                } else if constexpr (std::is_same_v<V, QDate> || std::is_same_v<V, QDateTime>) {
                    if (field.has(ffRequired))
                        RequiredIf(v.isValid(), field.caption, column);
                } else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, qint64>) {
                    if (field.has(ffRequired))
                        RequiredIf(v != 0, field.caption, column);
                }
            },
            field.member);
    }
    for (const TDetail<T> &detail : set.details)
        if (detail.validate)
            detail.validate(row);
}

// Sets one member from a JSON value, converted by the member's type.
template <class T>
void SetFieldFromJson(T &row, const TField<T> &field, const TJson &value)
{
    const QString &key = field.column;
    std::visit(
        [&](auto member) {
            using V = std::remove_cvref_t<decltype(row.*member)>;
            if constexpr (std::is_same_v<V, QString>)
                row.*member = JsonValue::toText(value, key);
            else if constexpr (std::is_same_v<V, QVariant>)
                row.*member = JsonValue::toId(value, key);
            else if constexpr (std::is_same_v<V, Decimal>)
                row.*member = JsonValue::toDecimal(value, key);
            else if constexpr (std::is_same_v<V, QDate>)
                row.*member = JsonValue::toDate(value, key);
            else if constexpr (std::is_same_v<V, QDateTime>)
                row.*member = JsonValue::toDateTime(value, key);
            else if constexpr (std::is_same_v<V, bool>)
                row.*member = JsonValue::toBool(value, key);
            else if constexpr (std::is_same_v<V, int>)
                row.*member = int(JsonValue::toInteger(value, key));
            else
                row.*member = JsonValue::toInteger(value, key);
        },
        field.member);
}

// Reads a JSON object into the struct: keys are the columns (and options)
// of the description, arrays its detail tables. A key the description does
// not know is refused by name, so a misspelt column never goes unnoticed;
// keys that are absent leave the struct's values (its defaults, or what
// the caller loaded) as they are.
template <class T>
void ReadJson(T &row, const TJson &object, const TFieldSet<T> &set)
{
    if (!object.isObject())
        throw EValidation(QStringLiteral("Masukan JSON harus berupa objek"));
    for (const auto &[key, value] : object.members()) {
        if (const TField<T> *field = set.find(key)) {
            SetFieldFromJson(row, *field, value);
            continue;
        }
        bool known = false;
        for (const TDetail<T> &detail : set.details)
            if (detail.table == key) {
                detail.readJson(row, value);
                known = true;
                break;
            }
        if (!known)
            throw EValidation(QStringLiteral("Kunci \"%1\" tidak dikenal untuk %2").arg(key, set.table), key);
    }
}

// The struct as a JSON object (columns, options and detail arrays).
template <class T>
TJson WriteJson(const T &row, const TFieldSet<T> &set)
{
    TJson object = TJson::object();
    for (const TField<T> &field : set.fields)
        object.insert(field.column, TJson::fromVariant(FieldValue(row, field)));
    for (const TDetail<T> &detail : set.details)
        object.insert(detail.table, detail.writeJson(row));
    return object;
}

// The description of a detail array: lines of type L in a vector member of
// T, described by their own field set (whose table names the array).
template <class T, class L>
TDetail<T> DetailOf(std::vector<L> T::*lines, const TFieldSet<L> &(*lineFields)())
{
    TDetail<T> detail;
    detail.table = lineFields().table;
    detail.readJson = [lines, lineFields](T &row, const TJson &array) {
        const TFieldSet<L> &set = lineFields();
        if (!array.isArray())
            throw EValidation(QStringLiteral("\"%1\" harus berupa larik").arg(set.table), set.table);
        (row.*lines).clear();
        for (const TJson &item : array.items()) {
            L line;
            ReadJson(line, item, set);
            (row.*lines).push_back(line);
        }
    };
    detail.writeJson = [lines, lineFields](const T &row) {
        TJson array = TJson::array();
        for (const L &line : row.*lines)
            array.append(WriteJson(line, lineFields()));
        return array;
    };
    // A line's message names its line: "Nama Maskapai harus diisi (baris 2)".
    detail.validate = [lines, lineFields](const T &row) {
        int number = 0;
        for (const L &line : row.*lines) {
            ++number;
            try {
                ValidateFields(line, lineFields(), lineFields().table);
            } catch (const EValidation &e) {
                throw EValidation(QStringLiteral("%1 (baris %2)").arg(e.message(), QString::number(number)), e.field());
            }
        }
    };
    return detail;
}
