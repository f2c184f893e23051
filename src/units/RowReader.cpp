/*
 * Reads dataset rows by column name, turning each name into a column position once. column() tries
 * the slot after the one found last, then every remembered slot by address, and only then
 * resolve(). resolve() searches the field labels through find() and remembers the result in one of
 * 48 slots; once those are full, every lookup searches again. The typed readers all go through
 * column() and then the dataset's converters, so a missing or doubled name raises from any of
 * them.
 */
#include "units/RowReader.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"

#include <mysql.h>
#include <charconv>

TKxRowReader::TKxRowReader(const TKxDataset &rows) : m_rows(&rows)
{
}

int TKxRowReader::count() const
{
    return m_rows->recordCount();
}

int TKxRowReader::column(TKxColumnName name) const
{
    // The slot after the last one found: a row is read in the same order
    // as the row before it.
    const int next = m_last + 1 < m_used ? m_last + 1 : 0;
    // Example: names slotted as 0, 1, 2 are read as a, b, c; after c (m_last 2) the next slot
    // wraps to 0, so the next row's a matches at once.
    if (next < m_used && m_slots[std::size_t(next)].name == name.data()) {
        m_last = next;
        return m_slots[std::size_t(next)].column;
    }
    // Addresses are compared, not text: the same name written as two literals may have two
    // addresses and then takes two slots.
    for (int slot = 0; slot < m_used; ++slot) {
        if (m_slots[std::size_t(slot)].name == name.data()) {
            m_last = slot;
            return m_slots[std::size_t(slot)].column;
        }
    }
    return resolve(name);
}

// Every field whose label is the name: one is the column, none or two
// are a fault of the query or of the reading code.
int TKxRowReader::find(TKxColumnName name) const
{
    // Stays -1 while nothing matches; a second match returns -2 at once, which resolve reports as
    // doubled.
    int found = -1;
    for (int c = 0; c < m_rows->fieldCount(); ++c) {
        if (QString::compare(m_rows->field(c).name, name.view(), Qt::CaseInsensitive) != 0)
            continue;
        if (found >= 0)
            return -2;
        found = c;
    }
    return found;
}

void RefuseColumn(TKxColumnName name, bool doubled, const QStringList &columns)
{
    // A doubled name asks for an alias; a missing one lists the result's columns, so the failing
    // test shows what the query gives.
    if (doubled)
        throw EProgramError(QStringLiteral("Kolom \"%1\" ada lebih dari sekali dalam hasil query; beri nama lain dengan AS")
                                .arg(name.view()));
    throw EProgramError(QStringLiteral("Kolom \"%1\" tidak ada dalam hasil query (kolomnya: %2)")
                            .arg(name.view(), columns.join(QStringLiteral(", "))));
}

int TKxRowReader::resolve(TKxColumnName name) const
{
    const int c = find(name);
    if (c < 0)
        RefuseColumn(name, c == -2, m_rows->fieldNames());
    // With every slot in use the column is still returned, only not remembered.
    if (m_used < Slots) {
        m_slots[std::size_t(m_used)] = {name.data(), c};
        m_last = m_used++;
    }
    return c;
}

bool TKxRowReader::has(TKxColumnName name) const
{
    return find(name) >= 0;
}

bool TKxRowReader::isNull(int row, TKxColumnName name) const
{
    return m_rows->isNullAt(row, column(name));
}

QVariant TKxRowReader::value(int row, TKxColumnName name) const
{
    return m_rows->valueAt(row, column(name));
}

QString TKxRowReader::text(int row, TKxColumnName name) const
{
    return m_rows->textAt(row, column(name));
}

Decimal TKxRowReader::decimal(int row, TKxColumnName name) const
{
    return m_rows->decimalAt(row, column(name));
}

qint64 TKxRowReader::integer(int row, TKxColumnName name) const
{
    const int c = column(name);
    if (m_rows->isNullAt(row, c))
        return 0;
    const TKxField &field = m_rows->field(c);
    // A BIT column's raw value is bytes, not digits, so it takes the dataset's conversion. Text
    // that from_chars cannot read, such as a value outside qint64, falls through too.
    if ((field.type == TKxFieldType::Integer || field.type == TKxFieldType::LargeInt) && field.serverType != MYSQL_TYPE_BIT) {
        const std::string_view raw = m_rows->rawAt(row, c);
        qint64 v = 0;
        if (std::from_chars(raw.data(), raw.data() + raw.size(), v).ec == std::errc())
            return v;
    }
    // A SUM or a DECIMAL column holds a Decimal, which QVariant cannot
    // make a number of.
    if (field.type == TKxFieldType::Decimal)
        return m_rows->decimalAt(row, c).toInt64();
    // Other kinds, and integers whose text failed to parse, take QVariant's conversion, which
    // gives 0 where it cannot convert.
    return m_rows->valueAt(row, c).toLongLong();
}

QVariant TKxRowReader::idOrNull(int row, TKxColumnName name) const
{
    // NULL is checked first because integer() also gives 0 for NULL, which would not tell a
    // missing reference from id 0.
    if (isNull(row, name))
        return QVariant();
    return QVariant(integer(row, name));
}

QDate TKxRowReader::date(int row, TKxColumnName name) const
{
    return m_rows->valueAt(row, column(name)).toDate();
}

QDateTime TKxRowReader::dateTime(int row, TKxColumnName name) const
{
    return m_rows->valueAt(row, column(name)).toDateTime();
}

bool TKxRowReader::boolean(int row, TKxColumnName name) const
{
    const int c = column(name);
    if (m_rows->field(c).type == TKxFieldType::Decimal)
        return !m_rows->decimalAt(row, c).isZero();
    return m_rows->valueAt(row, c).toBool();
}

QByteArray TKxRowReader::bytes(int row, TKxColumnName name) const
{
    // NULL gives an empty array; otherwise the raw bytes are copied as the server sent them, with
    // no text conversion.
    const std::string_view raw = m_rows->isNullAt(row, column(name)) ? std::string_view() : m_rows->rawAt(row, column(name));
    return QByteArray(raw.data(), qsizetype(raw.size()));
}
