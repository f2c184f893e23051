/*
 * Brings the tables of the connection's current database into shape for replication. It lists base
 * tables from information_schema, converts each non-InnoDB one, and gives each table without a
 * primary key either its existing auto-increment column as key or a new invisible counter.
 * prepareAccountingTables runs the two in that order and turns a failure into returned text.
 */
#include "schema/ClusterTables.h"

#include "schema/UpgradeLog.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

#include <QDateTime>

namespace Schema {

namespace {

QStringList tableNames(TKxConnection &db, const QString &condition)
{
    // The condition is spliced unquoted into the WHERE clause and refers to the catalogue row as
    // t; callers here pass fixed text.
    auto rows = db.select(QStringLiteral("SELECT t.TABLE_NAME FROM information_schema.TABLES t "
                                         "WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_TYPE = 'BASE TABLE' AND %1 "
                                         "ORDER BY t.TABLE_NAME")
                              .arg(condition));
    QStringList names;
    for (int r = 0; r < rows->recordCount(); ++r)
        names << rows->textAt(r, 0);
    return names;
}

} // namespace

QStringList convertTablesToInnoDb(TKxConnection &db)
{
    QStringList done;
    // IFNULL also picks tables whose engine the catalogue reports as null.
    for (const QString &table : tableNames(db, QStringLiteral("IFNULL(t.ENGINE, '') <> 'InnoDB'"))) {
        const QString sql = QStringLiteral("ALTER TABLE %1 ENGINE=InnoDB").arg(QuoteIdent(table));
        // A failing statement raises and ends the loop; tables already converted stay converted.
        db.exec(sql);
        done << sql;
    }
    return done;
}

QStringList keyTablesWithoutPrimaryKey(TKxConnection &db)
{
    QStringList done;
    const QStringList tables = tableNames(
        db, QStringLiteral("NOT EXISTS (SELECT 1 FROM information_schema.TABLE_CONSTRAINTS c "
                           "WHERE c.TABLE_SCHEMA = t.TABLE_SCHEMA AND c.TABLE_NAME = t.TABLE_NAME "
                           "AND c.CONSTRAINT_TYPE = 'PRIMARY KEY')"));
    for (const QString &table : tables) {
        // A table may already have an auto-increment column (which must be
        // a key): that column becomes the primary key instead.
        auto counter = db.select(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS "
                                                "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = %1 "
                                                "AND EXTRA LIKE '%auto_increment%'")
                                     .arg(QuoteStr(table)));
        const QString sql =
            counter->isEmpty()
                ? QStringLiteral("ALTER TABLE %1 ADD COLUMN `idbaris` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT "
                                 "INVISIBLE, ADD PRIMARY KEY (`idbaris`)")
                      .arg(QuoteIdent(table))
                : QStringLiteral("ALTER TABLE %1 ADD PRIMARY KEY (%2)")
                      .arg(QuoteIdent(table), QuoteIdent(counter->textAt(0, 0)));
        db.exec(sql);
        done << sql;
    }
    return done;
}

QString prepareAccountingTables(TKxConnection &accounting, const QString &errorLogPath)
{
    try {
        // Conversion runs first, so the keys are added to InnoDB tables; the returned statement
        // lists are not used.
        convertTablesToInnoDb(accounting);
        keyTablesWithoutPrimaryKey(accounting);
        return QString();
    } catch (const std::exception &e) {
        const QString message = QStringLiteral("Database akuntansi: %1").arg(ExceptionText(e));
        if (!errorLogPath.isEmpty()) {
            try {
                // A failure to write the log is swallowed, so the database error, not the log
                // error, reaches the caller.
                appendUpgradeLog(errorLogPath, QDateTime::currentDateTime(), {message});
            } catch (const std::exception &) {
                // The message still reaches the caller.
            }
        }
        return message;
    }
}

} // namespace Schema
