// jelavactl db ...: creating, emptying, seeding and upgrading databases.

#include "ActingUser.h"
#include "CliCommands.h"

#include "admin/DatabaseAdmin.h"
#include "schema/SchemaSetup.h"
#include "schema/SchemaUpgrade.h"
#include "units/KxDB.h"
#include "units/SqlLiterals.h"

namespace {

// Connects to the server of the main connection without choosing a database.
TKxConnection &serverConnection(const CliContext &c)
{
    // configureMain(false) leaves the database unchosen, so create can work on a server where the
    // database does not exist yet. Every helper here returns the one shared KxDB->FDBCon, so
    // settings made on it, such as MultipleStatements, carry over to later opens.
    c.configureMain(false);
    KxDB->FDBCon->open();
    return *KxDB->FDBCon;
}

// Used by upgrade. An empty database name throws before the connection is opened.
TKxConnection &databaseConnection(const CliContext &c)
{
    c.configureMain(true);
    if (KxDB->FDBCon->Database.isEmpty())
        throw EProgramError(QStringLiteral("Nama database belum ditentukan (--database atau --settings)"));
    KxDB->FDBCon->open();
    return *KxDB->FDBCon;
}

// The database connection for replacing data, as the --as user, who must
// hold the settings right (unless no login guards the database yet). The
// scripts run on it, so it may send several statements.
TKxConnection &administeredConnection(const CliContext &c)
{
    c.configureMain(true);
    if (KxDB->FDBCon->Database.isEmpty())
        throw EProgramError(QStringLiteral("Nama database belum ditentukan (--database atau --settings)"));
    // The flag is set before open, on the same shared connection the other helpers return.
    KxDB->FDBCon->MultipleStatements = true;
    KxDB->FDBCon->open();
    // The order matters: the connection is opened, the --as user is taken on it, and only then is
    // the administration right checked with that connection's parameters.
    ActAsCommandUser(c, *KxDB->FDBCon);
    DatabaseAdmin::RequireAdministration(DatabaseAdmin::ConnectionParams::of(*KxDB->FDBCon));
    return *KxDB->FDBCon;
}

// A database that exists and already holds tables.
bool databaseInUse(TKxConnection &server, const QString &name)
{
    // The function counts the tables in the named schema. A database that exists but has no tables
    // gives 0, the same as a missing one, so create goes ahead in both cases.
    return KxDB->GetValue(QStringLiteral("select count(*) from information_schema.tables where table_schema=%1")
                              .arg(QuoteStr(name)),
                          vkInteger, &server)
               .toInt()
        > 0;
}

void printUpgrade(const Schema::StartupUpgradeResult &result)
{
    // Step failures go to err and the resulting schema version goes to out. A script reading
    // standard output therefore sees only the version line.
    for (const Schema::UpgradeFailure &f : result.failures)
        err() << "Langkah " << f.step.toString(Qt::ISODate) << " gagal: " << f.message << "\n";
    out() << "Versi skema: " << result.storedAfter.toString(Qt::ISODate) << "\n";
}

int create(const CliContext &c)
{
    const QString name = c.databaseName();
    if (name.isEmpty()) {
        err() << "Nama database belum ditentukan (--database atau --settings)\n";
        return ExitUsage;
    }
    // This is set on the shared connection before serverConnection opens it, so the creation
    // scripts can send several statements.
    KxDB->FDBCon->MultipleStatements = true;
    TKxConnection &server = serverConnection(c);
    // A populated database is never recreated. With --if-missing this counts as success; without
    // it, the command fails.
    if (databaseInUse(server, name)) {
        if (c.has("if-missing")) {
            out() << "Database " << name << " sudah ada\n";
            return ExitOk;
        }
        err() << "Database " << name << " sudah berisi tabel; tidak dibuat ulang\n";
        return ExitFailure;
    }
    // The output and the --masters load happen even if some upgrade steps failed. Only the exit
    // code reflects result.ok().
    const Schema::StartupUpgradeResult result = Schema::createMainDatabase(server, name, KxDB->errorLogFile());
    if (c.has("masters"))
        Schema::loadMasterSample(server);
    printUpgrade(result);
    out() << "Database " << name << " dibuat\n";
    return result.ok() ? ExitOk : ExitFailure;
}

int empty(const CliContext &c)
{
    DatabaseAdmin::EmptyDatabase(administeredConnection(c));
    out() << "Database dikosongkan dan diisi data awal\n";
    return ExitOk;
}

int masters(const CliContext &c)
{
    Schema::loadMasterSample(administeredConnection(c));
    out() << "Data master kota dimuat\n";
    return ExitOk;
}

int upgrade(const CliContext &c)
{
    TKxConnection &db = databaseConnection(c);
    const Schema::StartupUpgradeResult result = Schema::runStartupUpgrade(db, KxDB->errorLogFile());
    printUpgrade(result);
    // The login upgrade runs only with --login-pass, and only its change count is printed. The
    // exit code still depends only on the startup upgrade result.
    if (c.has("login-pass")) {
        const Schema::LoginUpgradeResult login = Schema::runLoginUpgrade(db);
        out() << "Perubahan saat login: " << login.changes.size() << "\n";
    }
    return result.ok() ? ExitOk : ExitFailure;
}

int createAccounting(const CliContext &c)
{
    const QString name = c.accountingDatabaseName();
    if (name.isEmpty()) {
        err() << "Nama database akuntansi belum ditentukan (--accounting-database, --database atau --settings)\n";
        return ExitUsage;
    }
    // This uses the accounting connection, not the main one. Clearing Database connects it at
    // server level. Without --if-missing, createAccountingDatabase runs even when the database
    // already holds tables.
    TKxConnection *server = KxDB->FAkCon;
    server->Database.clear();
    server->MultipleStatements = true;
    server->open();
    if (c.has("if-missing") && databaseInUse(*server, name)) {
        out() << "Database " << name << " sudah ada\n";
        return ExitOk;
    }
    Schema::createAccountingDatabase(*server, name);
    out() << "Database akuntansi " << name << " siap\n";
    return ExitOk;
}

} // namespace

std::vector<CliCommand> DbCommands()
{
    CliCommand createCommand{"db create", "db create [--if-missing] [--masters]  buat database utama, data awal dan pembaruan",
                             create};
    createCommand.switches = {QStringLiteral("if-missing"), QStringLiteral("masters")};
    CliCommand emptyCommand{"db empty", "db empty [--as NAMA]         kosongkan database dan isi data awal", empty};
    emptyCommand.valueOptions = {QStringLiteral("as")};
    // Only empty and masters are marked destructive. Both accept --as, the user
    // administeredConnection acts as.
    emptyCommand.destructive = true;
    CliCommand mastersCommand{"db masters", "db masters [--as NAMA]       muat data master kota", masters};
    mastersCommand.valueOptions = {QStringLiteral("as")};
    mastersCommand.destructive = true;
    CliCommand upgradeCommand{"db upgrade", "db upgrade [--login-pass]    jalankan pembaruan skema", upgrade};
    upgradeCommand.switches = {QStringLiteral("login-pass")};
    CliCommand accountingCommand{"db create-accounting",
                                 "db create-accounting [--if-missing]  buat database akuntansi pengganti", createAccounting};
    accountingCommand.switches = {QStringLiteral("if-missing")};
    return {createCommand, emptyCommand, mastersCommand, upgradeCommand, accountingCommand};
}
