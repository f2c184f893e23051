/*
 * Answers questions about the connected database by querying information_schema for the current
 * schema, DATABASE(), over the shared connection. The existence tests all reduce to count, which
 * reads the first column of the first row. column and routine fill ColumnInfo and RoutineInfo from
 * a single row and lower-case the type texts, so callers can compare them with lower-case
 * literals. Every call asks the server again, so an answer reflects changes made a moment earlier
 * on the same connection.
 */
#include "schema/SchemaCatalog.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

namespace Schema {

SchemaCatalog::SchemaCatalog(TKxConnection &db)
    : m_db(db)
{
}

QString SchemaCatalog::databaseName() const
{
    auto ds = m_db.select(QStringLiteral("SELECT DATABASE()"));
    // Gives an empty text when the query returns no row.
    return ds->isEmpty() ? QString() : ds->text(0);
}

QString SchemaCatalog::currentUser() const
{
    auto ds = m_db.select(QStringLiteral("SELECT CURRENT_USER()"));
    return ds->isEmpty() ? QString() : ds->text(0);
}

qint64 SchemaCatalog::count(const QString &sql) const
{
    auto ds = m_db.select(sql);
    // No row gives 0. A first column whose text is not a number also gives 0, because toLongLong
    // returns 0 when the conversion fails.
    return ds->isEmpty() ? 0 : ds->text(0).toLongLong();
}

bool SchemaCatalog::hasTable(const QString &table) const
{
    // information_schema.TABLES lists views as well as base tables, so a view of that name also
    // counts.
    return count(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                                "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = %1")
                     .arg(QuoteStr(table)))
        > 0;
}

bool SchemaCatalog::hasView(const QString &view) const
{
    return count(QStringLiteral("SELECT COUNT(*) FROM information_schema.VIEWS "
                                "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = %1")
                     .arg(QuoteStr(view)))
        > 0;
}

std::optional<ColumnInfo> SchemaCatalog::column(const QString &table, const QString &column) const
{
    auto ds = m_db.select(
        QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE, "
                       "COLUMN_DEFAULT, ORDINAL_POSITION, EXTRA FROM information_schema.COLUMNS "
                       "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = %1 AND COLUMN_NAME = %2")
            .arg(QuoteStr(table), QuoteStr(column)));
    if (ds->isEmpty())
        return std::nullopt;
    ColumnInfo c;
    const TKxRowReader in(*ds);
    c.name = in.text(0, "COLUMN_NAME");
    // Both type texts are lower-cased, so ENUM('a','B') becomes enum('a','b'), and a caller test
    // such as contains("'transit'") also matches a value stored in upper case.
    c.dataType = in.text(0, "DATA_TYPE").toLower();
    c.columnType = in.text(0, "COLUMN_TYPE").toLower();
    // A NULL length, as for int or decimal columns, becomes -1. widenColumn never treats -1 as
    // short, because it first checks for varchar or char.
    c.length = in.isNull(0, "CHARACTER_MAXIMUM_LENGTH") ? -1 : in.text(0, "CHARACTER_MAXIMUM_LENGTH").toLongLong();
    c.nullable = in.text(0, "IS_NULLABLE") == QLatin1String("YES");
    if (!in.isNull(0, "COLUMN_DEFAULT"))
        c.defaultValue = in.text(0, "COLUMN_DEFAULT");
    c.position = in.text(0, "ORDINAL_POSITION").toInt();
    c.extra = in.text(0, "EXTRA");
    return c;
}

QStringList SchemaCatalog::columnNames(const QString &table) const
{
    auto ds = m_db.select(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS "
                                         "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = %1 "
                                         "ORDER BY ORDINAL_POSITION")
                              .arg(QuoteStr(table)));
    QStringList names;
    // Names come in column order, and an unknown table gives an empty list.
    for (ds->first(); !ds->eof(); ds->next())
        names << ds->text(0);
    return names;
}

bool SchemaCatalog::hasIndex(const QString &table, const QString &index) const
{
    // STATISTICS has one row for each column of an index, so a two-column index counts 2; only the
    // > 0 test matters.
    return count(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS "
                                "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = %1 AND INDEX_NAME = %2")
                     .arg(QuoteStr(table), QuoteStr(index)))
        > 0;
}

bool SchemaCatalog::hasPrimaryKey(const QString &table) const
{
    // The server names every primary key PRIMARY, so the general index test serves.
    return hasIndex(table, QStringLiteral("PRIMARY"));
}

bool SchemaCatalog::hasForeignKey(const QString &table, const QString &constraint) const
{
    return count(QStringLiteral("SELECT COUNT(*) FROM information_schema.REFERENTIAL_CONSTRAINTS "
                                "WHERE CONSTRAINT_SCHEMA = DATABASE() AND TABLE_NAME = %1 "
                                "AND CONSTRAINT_NAME = %2")
                     .arg(QuoteStr(table), QuoteStr(constraint)))
        > 0;
}

std::optional<RoutineInfo> SchemaCatalog::routine(const QString &name) const
{
    auto ds = m_db.select(QStringLiteral("SELECT ROUTINE_NAME, ROUTINE_TYPE, ROUTINE_DEFINITION, DTD_IDENTIFIER, "
                                         "DEFINER FROM information_schema.ROUTINES "
                                         "WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_NAME = %1")
                              .arg(QuoteStr(name)));
    if (ds->isEmpty())
        return std::nullopt;
    RoutineInfo r;
    const TKxRowReader in(*ds);
    r.name = in.text(0, "ROUTINE_NAME");
    r.isFunction = in.text(0, "ROUTINE_TYPE") == QLatin1String("FUNCTION");
    if (!in.isNull(0, "ROUTINE_DEFINITION"))
        r.body = in.text(0, "ROUTINE_DEFINITION");
    // Lower-cased and stripped of spaces before routineDiffers compares it with the script's
    // return type; for example, DECIMAL(19, 4) becomes decimal(19,4).
    r.returnType = in.text(0, "DTD_IDENTIFIER").toLower().remove(QLatin1Char(' '));
    r.definer = in.text(0, "DEFINER");
    // In PARAMETERS, position 0 is a function's return value, so only the real parameters are
    // kept, in declared order.
    auto params = m_db.select(QStringLiteral("SELECT PARAMETER_NAME FROM information_schema.PARAMETERS "
                                             "WHERE SPECIFIC_SCHEMA = DATABASE() AND SPECIFIC_NAME = %1 "
                                             "AND ORDINAL_POSITION > 0 ORDER BY ORDINAL_POSITION")
                                  .arg(QuoteStr(name)));
    for (params->first(); !params->eof(); params->next())
        r.parameters << params->text(0);
    return r;
}

} // namespace Schema
