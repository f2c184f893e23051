/*
 * Gives each test its own empty database on the server the environment names, and removes it when
 * the test ends. The constructor makes CurrentUser an administrator, drops and recreates the
 * database through a short-lived connection that names no database, then connects the global
 * KxDB's main connection to it. connection() and exec() go through that global connection, so KxDB
 * queries reach whichever TestDatabase was created last. openSecondConnection opens an independent
 * connection to the same database.
 */
#include "TestDatabase.h"

#include "units/CurrentUser.h"
#include "units/KxDB.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>

namespace {
// Unset and empty count alike, so JELAVA_TEST_PORT= with nothing after it still gives the 3306
// fallback.
QString env(const char *name, const QString &fallback = QString())
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : QString::fromLocal8Bit(v);
}
} // namespace

bool TestDatabase::serverConfigured() { return !qgetenv("JELAVA_TEST_HOST").isEmpty(); }
bool TestDatabase::skipWanted() { return qgetenv("JELAVA_TEST_SKIP_DATABASE") == "1"; }
QString TestDatabase::host() { return env("JELAVA_TEST_HOST", QStringLiteral("127.0.0.1")); }
int TestDatabase::port() { return env("JELAVA_TEST_PORT", QStringLiteral("3306")).toInt(); }
QString TestDatabase::user() { return env("JELAVA_TEST_USER", QStringLiteral("root")); }
QString TestDatabase::password() { return env("JELAVA_TEST_PASSWORD"); }
QString TestDatabase::secondHost() { return env("JELAVA_TEST_HOST2", host()); }
int TestDatabase::secondPort() { return env("JELAVA_TEST_PORT2", QString::number(port())).toInt(); }

void ActAsAdministrator()
{
    CurrentUser.clear();
    CurrentUser.userId = 1;
    CurrentUser.levelId = AdministratorLevel;
    CurrentUser.userName = QStringLiteral("admin");
    CurrentUser.displayName = QStringLiteral("Administrator");
    CurrentUser.rights.fill(rmView | rmInsert | rmEdit | rmDelete | rmPrint);
}

TestDatabase::TestDatabase(const QString &name)
{
    ActAsAdministrator();
    if (!serverConfigured())
        throw EProgramError(QStringLiteral("No test server: run scripts/test.sh, or set JELAVA_TEST_HOST and friends"));
    QString clean = name.toLower();
    clean.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    // Example: "Restore Fail!" becomes "restore_fail_", and in process 4242 the database is
    // jt_restore_fail__4242; the pid keeps test processes running side by side from sharing one
    // database.
    m_name = QStringLiteral("jt_%1_%2").arg(clean.left(40)).arg(QCoreApplication::applicationPid());
    if (!KxDB)
        KxDB = new TKxDB();
    TKxConnection admin;
    admin.HostName = host();
    admin.Port = port();
    admin.User = user();
    admin.Password = password();
    admin.open();
    // Dropping first removes a database that an earlier run with the same pid left, for instance
    // one kept by JELAVA_TEST_KEEP_DATABASE.
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
    admin.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(m_name));
    admin.close();
    QString error;
    if (!KxDB->ConnectTo(host(), port(), user(), password(), m_name, KxDB->FDBCon, &error))
        throw EDatabaseError(2003, error);
}

TestDatabase::~TestDatabase()
{
    // JELAVA_TEST_KEEP_DATABASE=1 leaves it on the server, to look into
    // after a failed test or a benchmark.
    if (qEnvironmentVariableIntValue("JELAVA_TEST_KEEP_DATABASE") == 1) {
        if (KxDB)
            KxDB->FDBCon->close();
        return;
    }
    try {
        // The main connection drops the database only when it is open and outside a transaction;
        // otherwise a fresh admin connection does it. Errors are swallowed so the destructor never
        // throws.
        if (KxDB && KxDB->FDBCon->isOpen() && !KxDB->FDBCon->inTransaction())
            KxDB->FDBCon->exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
        else {
            TKxConnection admin;
            admin.HostName = host();
            admin.Port = port();
            admin.User = user();
            admin.Password = password();
            admin.open();
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
        }
    } catch (...) {
    }
    if (KxDB)
        KxDB->FDBCon->close();
}

TKxConnection &TestDatabase::connection() { return *KxDB->FDBCon; }

std::unique_ptr<TKxConnection> TestDatabase::openSecondConnection(Server server) const
{
    auto con = std::make_unique<TKxConnection>();
    con->HostName = server == Server::Same ? host() : secondHost();
    con->Port = server == Server::Same ? port() : secondPort();
    con->User = user();
    con->Password = password();
    con->Database = m_name;
    // Another cluster node may not have applied the new database yet.
    for (int attempt = 1;; ++attempt) {
        try {
            con->open();
            return con;
        } catch (const EDatabaseError &e) {
            // Only error 1049 is retried: 50 attempts 100 ms apart, about five seconds in all; any
            // other error, or the fiftieth failure, goes to the caller.
            if (e.code() != 1049 || attempt == 50)
                throw;
            QThread::msleep(100);
        }
    }
}

void TestDatabase::exec(const QString &sql) { KxDB->FDBCon->exec(sql); }
