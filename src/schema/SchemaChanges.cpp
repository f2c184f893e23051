/*
 * Carries out the idempotent schema steps of the upgrade passes on one connection, checking
 * SchemaCatalog before each change. Schema statements go through execDdl and data statements
 * through execData, and both feed the changes() list. Table and routine texts come from the
 * scripts and are rewritten here to IF NOT EXISTS or OR REPLACE, so two workstations upgrading at
 * once do not trip over each other.
 */
#include "schema/SchemaChanges.h"

#include "schema/SchemaScripts.h"
#include "units/KxConnection.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

#include <QRegularExpression>

namespace Schema {

namespace {

// Server answers that mean the object is already there.
bool alreadyExists(int code)
{
    switch (code) {
    case 1050:   // table exists
    case 1060:   // duplicate column name
    case 1061:   // duplicate key name
    case 1068:   // multiple primary key defined
    case 1304:   // routine exists
    case 1826:   // duplicate foreign key constraint name
        return true;
    default:
        return false;
    }
}

QString ifNotExists(const QString &createStatement, const QString &kind)
{
    QString statement = createStatement;
    // Only a statement that begins with CREATE and the kind is rewritten: create  table `x` (...)
    // becomes CREATE TABLE IF NOT EXISTS `x` (...). Anything else, such as a statement starting
    // with a comment, passes unchanged.
    statement.replace(QRegularExpression(QStringLiteral("^CREATE\\s+%1\\s+").arg(kind),
                                         QRegularExpression::CaseInsensitiveOption),
                      QStringLiteral("CREATE %1 IF NOT EXISTS ").arg(kind));
    return statement;
}

QString orReplace(const QString &createStatement)
{
    QString statement = createStatement;
    // The \1 back-reference keeps the word as it was written, so create procedure p() becomes
    // CREATE OR REPLACE procedure p().
    statement.replace(QRegularExpression(QStringLiteral("^CREATE\\s+(FUNCTION|PROCEDURE)\\s+"),
                                         QRegularExpression::CaseInsensitiveOption),
                      QStringLiteral("CREATE OR REPLACE \\1 "));
    return statement;
}

} // namespace

SchemaChanges::SchemaChanges(TKxConnection &db)
    : m_db(db)
    , m_catalog(db)
{
}

void SchemaChanges::execDdl(const QString &sql)
{
    try {
        m_db.exec(sql);
    } catch (const EDatabaseError &e) {
        // Other errors propagate to the pass. An already-exists answer returns without recording
        // anything, since this statement changed nothing.
        if (!alreadyExists(e.code()))
            throw;
        return;
    }
    m_changes << sql;
}

quint64 SchemaChanges::execData(const QString &sql)
{
    m_db.exec(sql);
    // An INSERT IGNORE that skips every row reports 0 here, so it is not recorded.
    const quint64 rows = m_db.affectedRows();
    if (rows > 0)
        m_changes << sql;
    return rows;
}

bool SchemaChanges::ensureTable(const QString &table)
{
    if (m_catalog.hasTable(table))
        return false;
    // The catalogue check saves a statement. IF NOT EXISTS still covers a table another
    // workstation made after the check, and true is returned in that case as well.
    execDdl(ifNotExists(createTableStatement(table), QStringLiteral("TABLE")));
    return true;
}

bool SchemaChanges::ensureView(const QString &view)
{
    // The TABLES check also sees views, so an existing view, or a table of that name, stops the
    // create.
    if (m_catalog.hasTable(view))
        return false;
    execDdl(createViewStatement(view));
    return true;
}

bool SchemaChanges::ensureColumn(const QString &table, const QString &column, const QString &definition,
                                 const QString &after)
{
    // A table an earlier step should have made comes as the tables script
    // makes it, already with the column.
    ensureTable(table);
    // An existing column returns false whatever its definition; changing a definition is left to
    // widenColumn or changeColumnWhen.
    if (m_catalog.column(table, column))
        return false;
    QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                      .arg(QuoteIdent(table), QuoteIdent(column), definition);
    // A missing anchor column drops the AFTER clause, so the new column lands at the end instead
    // of the statement failing.
    if (!after.isEmpty() && m_catalog.column(table, after))
        sql += QStringLiteral(" AFTER %1").arg(QuoteIdent(after));
    execDdl(sql);
    return true;
}

bool SchemaChanges::widenColumn(const QString &table, const QString &column, int length,
                                const QString &definition)
{
    return changeColumnWhen(table, column, definition, [length](const ColumnInfo &c) {
        // Example: with length 50, varchar(25) is widened, varchar(100) is not, and text or int
        // columns never are.
        const bool text = c.dataType == QLatin1String("varchar") || c.dataType == QLatin1String("char");
        return text && c.length < length;
    });
}

bool SchemaChanges::changeColumnWhen(const QString &table, const QString &column, const QString &definition,
                                     const std::function<bool(const ColumnInfo &)> &wanting)
{
    const auto current = m_catalog.column(table, column);
    if (!current || !wanting(*current))
        return false;
    execDdl(QStringLiteral("ALTER TABLE %1 MODIFY COLUMN %2 %3")
                .arg(QuoteIdent(table), QuoteIdent(column), definition));
    return true;
}

bool SchemaChanges::ensureIndex(const QString &table, const QString &index, const QString &columns)
{
    if (m_catalog.hasIndex(table, index))
        return false;
    execDdl(QStringLiteral("ALTER TABLE %1 ADD INDEX %2 (%3)").arg(QuoteIdent(table), QuoteIdent(index), columns));
    return true;
}

bool SchemaChanges::ensureForeignKey(const QString &table, const QString &constraint, const QString &clause)
{
    if (m_catalog.hasForeignKey(table, constraint))
        return false;
    execDdl(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3")
                .arg(QuoteIdent(table), QuoteIdent(constraint), clause));
    return true;
}

bool SchemaChanges::routineDiffers(const QString &name) const
{
    const RoutineDefinition wanted = scriptRoutine(name);
    const auto stored = m_catalog.routine(name);
    if (!stored)
        return true;
    // A hidden body cannot be compared, so the routine is kept rather than replaced without
    // knowing whether it differs.
    if (!stored->body)
        return false;
    // Our own older steps created routines for root at any host; on a
    // server without that account they cannot be called.
    if (stored->definer == QLatin1String("root@%") && m_catalog.currentUser() != stored->definer)
        return true;
    // Bodies are compared after normalizedSql. The return type is compared only when the script's
    // routine is a function.
    return stored->isFunction != wanted.isFunction
        || normalizedSql(*stored->body) != normalizedSql(wanted.body)
        || stored->parameters != wanted.parameters
        || (wanted.isFunction && stored->returnType != wanted.returnType);
}

bool SchemaChanges::ensureRoutine(const QString &name)
{
    if (!routineDiffers(name))
        return false;
    // CREATE OR REPLACE swaps the routine under the server's lock: a
    // workstation printing a receipt meanwhile waits instead of failing.
    execDdl(orReplace(scriptRoutine(name).statement));
    return true;
}

} // namespace Schema
