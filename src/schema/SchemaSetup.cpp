/*
 * Creates and fills the main database and the accounting database from the program's own scripts,
 * each run one statement at a time so that a failing statement's text is added to the server's
 * message. createMainDatabase chains database creation, the table and routine scripts, emptying
 * and seeding, and then the dated upgrade pass. If creation fails in a database this call made,
 * the database is dropped again. The seed and sample scripts run with foreign-key checks switched
 * off for the session.
 */
#include "schema/SchemaSetup.h"

#include "schema/Regions.h"
#include "schema/SchemaCatalog.h"
#include "schema/SchemaChanges.h"
#include "schema/SchemaScripts.h"
#include "units/KxConnection.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"
#include "units/SqlScript.h"

namespace Schema {

namespace {

// Runs the script with foreign-key checks off, and always switches them
// on again: the session may serve other work afterwards.
void runWithoutForeignKeyChecks(TKxConnection &db, const QString &script)
{
    // This is a session setting, so it affects only this connection's later statements.
    db.exec(QStringLiteral("SET FOREIGN_KEY_CHECKS=0"));
    try {
        runScript(db, script);
    } catch (...) {
        try {
            db.exec(QStringLiteral("SET FOREIGN_KEY_CHECKS=1"));
        } catch (...) {
            // A lost connection takes the session setting with it.
        }
        // The script's own error is rethrown unchanged.
        throw;
    }
    db.exec(QStringLiteral("SET FOREIGN_KEY_CHECKS=1"));
}

void requireNoTables(TKxConnection &db)
{
    SchemaCatalog catalog(db);
    // information_schema.TABLES also lists views, so a database that holds only a view is refused
    // as well.
    const qint64 tables = catalog.count(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"));
    if (tables > 0)
        throw EProgramError(QStringLiteral("Database %1 sudah berisi tabel").arg(catalog.databaseName()));
}

bool databaseExists(TKxConnection &server, const QString &name)
{
    return SchemaCatalog(server).count(
               QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = %1").arg(QuoteStr(name)))
        > 0;
}

void dropQuietly(TKxConnection &server, const QString &name)
{
    try {
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteIdent(name)));
    } catch (...) {
        // The original error is the one to report.
    }
}

} // namespace

void runScript(TKxConnection &db, const QString &script)
{
    for (const QString &statement : SplitSqlScript(script)) {
        try {
            // The server's code and SQL state are kept, and at most the first 300 characters of
            // the statement are appended.
            db.exec(statement);
        } catch (const EDatabaseError &e) {
            // The administration screen shows the message with the statement.
            throw EDatabaseError(e.code(), e.message() + QLatin1Char('\n') + statement.left(300), e.sqlState());
        }
    }
}

void createDatabase(TKxConnection &server, const QString &databaseName)
{
    const QString name = databaseName.trimmed();
    // The trimmed name must be 1 to 64 characters long, the server's limit for a database name.
    if (name.isEmpty() || name.size() > 64)
        throw EProgramError(QStringLiteral("Nama database tidak valid"));
    server.exec(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")
                    .arg(QuoteIdent(name)));
    server.exec(QStringLiteral("USE %1").arg(QuoteIdent(name)));
    server.Database = name;
}

void createMainObjects(TKxConnection &db)
{
    requireNoTables(db);
    runScript(db, scriptText(Script::Tables));
    runScript(db, scriptText(Script::Routines));
}

void emptyAndSeed(TKxConnection &db)
{
    runWithoutForeignKeyChecks(db, scriptText(Script::EmptyAndSeed));
}

void loadMasterSample(TKxConnection &db)
{
    // Every sample city names its province: the list has them first.
    SchemaChanges changes(db);
    addMissingProvinces(changes);
    runWithoutForeignKeyChecks(db, scriptText(Script::MasterSample));
}

StartupUpgradeResult createMainDatabase(TKxConnection &server, const QString &databaseName,
                                        const QString &errorLogPath)
{
    // Read before createDatabase, because its IF NOT EXISTS would hide whether the database was
    // already there.
    const bool existed = databaseExists(server, databaseName.trimmed());
    createDatabase(server, databaseName);
    try {
        createMainObjects(server);
        emptyAndSeed(server);
    } catch (...) {
        // A half-made database of our own would block the next attempt.
        if (!existed)
            dropQuietly(server, databaseName.trimmed());
        throw;
    }
    // This call is outside the try, so an error from the upgrade pass leaves the new database in
    // place.
    return runStartupUpgrade(server, errorLogPath);
}

void createAccountingObjects(TKxConnection &accounting)
{
    runScript(accounting, scriptText(Script::Accounting));
}

void createAccountingDatabase(TKxConnection &server, const QString &databaseName)
{
    createDatabase(server, databaseName);
    createAccountingObjects(server);
}

} // namespace Schema
