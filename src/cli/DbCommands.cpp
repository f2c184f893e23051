// jelavactl db ...: creating, emptying, seeding and upgrading databases.

#include "CliCommands.h"

#include "schema/SchemaSetup.h"
#include "schema/SchemaUpgrade.h"
#include "units/KxDB.h"
#include "units/SqlLiterals.h"

namespace {

// Connects to the server of the main connection without choosing a database.
TKxConnection &serverConnection(const CliContext &c)
{
    c.configureMain(false);
    KxDB->FDBCon->open();
    return *KxDB->FDBCon;
}

TKxConnection &databaseConnection(const CliContext &c)
{
    c.configureMain(true);
    if (KxDB->FDBCon->Database.isEmpty())
        throw EProgramError(QStringLiteral("Nama database belum ditentukan (--database atau --settings)"));
    KxDB->FDBCon->open();
    return *KxDB->FDBCon;
}

// A database that exists and already holds tables.
bool databaseInUse(TKxConnection &server, const QString &name)
{
    return KxDB->GetValue(QStringLiteral("select count(*) from information_schema.tables where table_schema=%1")
                              .arg(QuoteStr(name)),
                          vkInteger, &server)
               .toInt()
        > 0;
}

void printUpgrade(const Schema::StartupUpgradeResult &result)
{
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
    TKxConnection &server = serverConnection(c);
    if (databaseInUse(server, name)) {
        if (c.has("if-missing")) {
            out() << "Database " << name << " sudah ada\n";
            return ExitOk;
        }
        err() << "Database " << name << " sudah berisi tabel; tidak dibuat ulang\n";
        return ExitFailure;
    }
    const Schema::StartupUpgradeResult result = Schema::createMainDatabase(server, name, KxDB->errorLogFile());
    if (c.has("masters"))
        Schema::loadMasterSample(server);
    printUpgrade(result);
    out() << "Database " << name << " dibuat\n";
    return result.ok() ? ExitOk : ExitFailure;
}

int empty(const CliContext &c)
{
    Schema::emptyAndSeed(databaseConnection(c));
    out() << "Database dikosongkan dan diisi data awal\n";
    return ExitOk;
}

int masters(const CliContext &c)
{
    Schema::loadMasterSample(databaseConnection(c));
    out() << "Data master kota dimuat\n";
    return ExitOk;
}

int upgrade(const CliContext &c)
{
    TKxConnection &db = databaseConnection(c);
    const Schema::StartupUpgradeResult result = Schema::runStartupUpgrade(db, KxDB->errorLogFile());
    printUpgrade(result);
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
    TKxConnection *server = KxDB->FAkCon;
    server->Database.clear();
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
    return {
        {"db create", "db create [--if-missing] [--masters]  buat database utama, data awal dan pembaruan", create},
        {"db empty", "db empty                     kosongkan database dan isi data awal", empty},
        {"db masters", "db masters                   muat data master kota", masters},
        {"db upgrade", "db upgrade [--login-pass]    jalankan pembaruan skema", upgrade},
        {"db create-accounting", "db create-accounting [--if-missing]  buat database akuntansi pengganti", createAccounting},
    };
}
