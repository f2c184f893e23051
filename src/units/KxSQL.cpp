/*
 * Builds statement texts from a builder that holds columns, one or more rows of literals,
 * conditions, a tail and an insert mode. Each Text method returns an empty string when the parts
 * do not fit: a blank table, no fields, or counts that disagree. DeleteText instead throws when
 * there are no conditions. ListWriter does all the line breaking inside the lists. BuildUpdate and
 * BuildDelete fill a throwaway builder. UpsertById copies the caller's builder, then runs an
 * insert or an update on the given connection.
 */
#include "units/KxSQL.h"

#include "units/KxConnection.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString BreakIndent = QStringLiteral("\r\n\t");
constexpr int BreakAfter = 50;

// Joins items, starting a new indented line once the running count of
// the measured lengths passes 50 characters.
class ListWriter
{
public:
    ListWriter(QString &out, const QString &separator)
        : m_out(out)
        , m_separator(separator)
    {
    }
    // The measured length can differ from the written text, for example when a value is later
    // quoted. The callers pass the raw length so that breaks fall in the same places however the
    // value is written. The separator is not counted.
    void add(const QString &written, qsizetype measured)
    {
        if (m_items++ > 0)
            m_out += m_separator;
        // The test uses the count before this item, so a line may run past 50 characters by its
        // last item.
        if (m_count > BreakAfter) {
            m_out += BreakIndent;
            m_count = 0;
        }
        m_out += written;
        m_count += measured;
    }

private:
    QString &m_out;
    QString m_separator;
    qsizetype m_count = 0;
    int m_items = 0;
};

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

void TKxSQL::Clear()
{
    TableName.clear();
    Fields.clear();
    WhereFields.clear();
    WhereValues.clear();
    NoUpdateFields.clear();
    Tail.clear();
    SelectText.clear();
    QuoteValues = false;
    InsertMode = 0;
    m_rows.clear();
}

TKxSQL &TKxSQL::Set(const QString &column, const QString &literal)
{
    // Set always writes into the first row. It creates that row when there is none, so Set and
    // AddRow must not be mixed.
    if (m_rows.empty())
        m_rows.emplace_back();
    Fields << column;
    m_rows.front() << literal;
    return *this;
}

TKxSQL &TKxSQL::Where(const QString &column, const QString &literal)
{
    WhereFields << column;
    WhereValues << literal;
    return *this;
}

qint64 TKxSQL::UpsertById(TKxConnection &connection, const QString &table, const QString &keyColumn,
                          const QVariant &id, const TKxSQL &values)
{
    // The builder is copied, so the caller's table, conditions and rows are left as they were.
    TKxSQL sql = values;
    sql.TableName = table;
    if (id.isNull()) {
        connection.exec(sql.InsertText());
        return qint64(connection.lastInsertId());
    }
    // Any conditions already in the builder are replaced: the update matches on the key column
    // alone.
    sql.WhereFields = {keyColumn};
    sql.WhereValues = {QString::number(id.toLongLong())};
    connection.exec(sql.UpdateText());
    // The connection counts matched rows, so an unchanged row still counts.
    if (connection.affectedRows() == 0)
        throw EProgramError(GoneMessage());
    return id.toLongLong();
}

int TKxSQL::AddRow(const QStringList &values)
{
    m_rows.push_back(values);
    // The first row added gets index 0.
    return int(m_rows.size()) - 1;
}

QString TKxSQL::valueText(const QString &value) const
{
    // Without QuoteValues each value goes into the text as given, so the caller must supply
    // complete SQL literals.
    if (!QuoteValues || value.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return value;
    return QuoteStr(value);
}

QString TKxSQL::updatePart(bool qualified) const
{
    QString items;
    ListWriter writer(items, QStringLiteral(", "));
    for (const QString &field : Fields) {
        if (NoUpdateFields.contains(field, Qt::CaseInsensitive))
            continue;
        const QString name = qualified ? TableName + QLatin1Char('.') + field : field;
        // Mode 2's item is always built, because its length is what ListWriter measures. Modes 2
        // and 3 therefore break at the same places.
        const QString mode2 = name + QStringLiteral("=VALUES(") + name + QLatin1Char(')');
        // With Fields {a, b}, mode 3 gives "a=a+VALUES(a), b=b+VALUES(b)" and mode 2 gives
        // "a=VALUES(a), b=VALUES(b)".
        const QString item = InsertMode == 3
            ? name + QLatin1Char('=') + name + QStringLiteral("+VALUES(") + name + QLatin1Char(')')
            : mode2;
        writer.add(item, mode2.size());
    }
    // When every field is listed in NoUpdateFields, no clause at all is written, rather than one
    // with nothing after it.
    if (items.isEmpty())
        return QString();
    return QStringLiteral("ON DUPLICATE KEY UPDATE ") + BreakIndent + items;
}

QString TKxSQL::InsertText() const
{
    if (isBlank(TableName) || Fields.isEmpty() || m_rows.empty())
        return QString();
    QString out = InsertMode == 1 ? QStringLiteral("INSERT IGNORE ") : QStringLiteral("INSERT ");
    out += QStringLiteral("INTO ") + TableName + QLatin1Char(' ') + BreakIndent;
    out += QLatin1Char('(') + Fields.join(QStringLiteral(", ")) + QLatin1Char(')');
    out += CRLF + QStringLiteral(" VALUES ") + BreakIndent;
    bool firstRow = true;
    // Each row after the first starts on its own indented line after ", ". The rows' lengths are
    // not checked against Fields here.
    for (const QStringList &row : m_rows) {
        if (!firstRow)
            out += QStringLiteral(", ") + BreakIndent;
        firstRow = false;
        out += QLatin1Char('(');
        ListWriter writer(out, QStringLiteral(", "));
        for (const QString &value : row)
            writer.add(valueText(value), value.size());
        out += QLatin1Char(')');
    }
    if (InsertMode == 2 || InsertMode == 3) {
        const QString update = updatePart(false);
        if (!update.isEmpty())
            out += CRLF + update;
    }
    return out;
}

QString TKxSQL::InsertSelectText() const
{
    if (isBlank(TableName) || Fields.isEmpty())
        return QString();
    // SelectText is written as given, between two line breaks. Any update part follows straight
    // after, with its names qualified by the table.
    QString out = InsertMode == 1 ? QStringLiteral("INSERT IGNORE ") : QStringLiteral("INSERT ");
    out += QStringLiteral("INTO ") + TableName + QLatin1Char(' ') + BreakIndent;
    out += QLatin1Char('(') + Fields.join(QStringLiteral(", ")) + QLatin1Char(')');
    out += CRLF + SelectText + CRLF;
    if (InsertMode == 2 || InsertMode == 3)
        out += updatePart(true);
    return out;
}

QString TKxSQL::UpdateText() const
{
    // Only the first row is used, and its count must match Fields. Mismatched condition lists also
    // give an empty text.
    if (isBlank(TableName) || Fields.isEmpty() || m_rows.empty() || m_rows.front().size() != Fields.size()
        || WhereValues.size() != WhereFields.size())
        return QString();
    QString out = QStringLiteral("UPDATE ") + TableName + QStringLiteral(" SET ") + BreakIndent;
    {
        ListWriter writer(out, QStringLiteral(", "));
        const QStringList &row = m_rows.front();
        for (qsizetype i = 0; i < Fields.size(); ++i)
            writer.add(Fields[i] + QLatin1Char('=') + valueText(row[i]), Fields[i].size() + 1 + row[i].size());
    }
    // When there are no conditions, the WHERE clause is left out altogether.
    if (!WhereFields.isEmpty()) {
        out += CRLF + QStringLiteral("WHERE ");
        ListWriter writer(out, QStringLiteral(" AND "));
        for (qsizetype i = 0; i < WhereFields.size(); ++i)
            writer.add(WhereFields[i] + QLatin1Char('=') + valueText(WhereValues[i]),
                       WhereFields[i].size() + 1 + WhereValues[i].size());
    }
    if (!Tail.isEmpty())
        out += CRLF + Tail;
    return out;
}

QString TKxSQL::DeleteText() const
{
    // This is checked before the table, so a builder with no conditions throws even when its table
    // is blank.
    if (WhereFields.isEmpty())
        throw EProgramError(QStringLiteral("Perintah hapus tanpa kondisi tidak diizinkan (tabel %1)").arg(TableName));
    if (isBlank(TableName) || WhereValues.size() != WhereFields.size())
        return QString();
    QString out = QStringLiteral("DELETE FROM ") + TableName + QLatin1Char(' ') + CRLF + QStringLiteral("WHERE ");
    {
        ListWriter writer(out, QStringLiteral(" AND "));
        for (qsizetype i = 0; i < WhereFields.size(); ++i)
            writer.add(WhereFields[i] + QLatin1Char('=') + valueText(WhereValues[i]),
                       WhereFields[i].size() + 1 + WhereValues[i].size());
    }
    // The tail line (CR LF, TAB, space) is always written, even when Tail is empty.
    out += CRLF + QLatin1Char('\t') + QLatin1Char(' ') + Tail;
    return out;
}

QString TKxSQL::BuildUpdate(const QString &table, const QStringList &fields, const QStringList &values,
                            const QStringList &whereFields, const QStringList &whereValues, bool quoteValues,
                            int insertMode)
{
    // The builder is a fresh one, so its NoUpdateFields and Tail are empty. The result is
    // UpdateText's, including its empty string on mismatched counts.
    TKxSQL sql;
    sql.TableName = table;
    sql.Fields = fields;
    sql.AddRow(values);
    sql.WhereFields = whereFields;
    sql.WhereValues = whereValues;
    sql.QuoteValues = quoteValues;
    sql.InsertMode = insertMode;
    return sql.UpdateText();
}

QString TKxSQL::BuildDelete(const QString &table, const QStringList &whereFields, const QStringList &whereValues,
                            bool quoteValues, const QString &tail)
{
    TKxSQL sql;
    sql.TableName = table;
    sql.WhereFields = whereFields;
    sql.WhereValues = whereValues;
    sql.QuoteValues = quoteValues;
    sql.Tail = tail;
    return sql.DeleteText();
}
