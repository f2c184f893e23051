#pragma once

#include "units/KxConnection.h"

#include <QString>
#include <memory>

// A database of its own for one test, on the throw-away server that
// scripts/test.sh starts. The server's address comes from the environment:
// JELAVA_TEST_HOST, JELAVA_TEST_PORT, JELAVA_TEST_USER, JELAVA_TEST_PASSWORD.
// On a cluster (scripts/test.sh --cluster) JELAVA_TEST_HOST2 and
// JELAVA_TEST_PORT2 name a second node: the second workstation of a test
// works there, as a branch office would.
//
// Creating one makes an empty database "jt_<name>_<pid>" and points the
// global KxDB (created when missing) at it; destroying it drops the
// database. Without a configured server a database test FAILS (a plain
// ctest must not report untested code as passed), unless
// JELAVA_TEST_SKIP_DATABASE=1 asks to skip them on purpose.
class TestDatabase
{
public:
    explicit TestDatabase(const QString &name);
    ~TestDatabase();

    static bool serverConfigured();
    // JELAVA_TEST_SKIP_DATABASE is set to 1: database tests skip instead.
    static bool skipWanted();
    static QString host();
    static int port();
    static QString user();
    static QString password();
    // The server of the second workstation: JELAVA_TEST_HOST2/PORT2, or the
    // test server itself.
    static QString secondHost();
    static int secondPort();

    QString name() const { return m_name; }
    TKxConnection &connection();
    // Where a second connection goes: to another workstation's server (on
    // a cluster the second node), or to the test's own server, for what
    // only that server can do (KILL a connection it holds).
    enum class Server { Second, Same };
    // A second, independent connection to the same database.
    std::unique_ptr<TKxConnection> openSecondConnection(Server server = Server::Second) const;
    // Runs statements on the test's database; raises on error.
    void exec(const QString &sql);

private:
    QString m_name;
};

// Makes the acting user (CurrentUser) an administrator with every right,
// as the services expect of the user who saves. Every TestDatabase starts
// so; a test of a missing right narrows CurrentUser.rights afterwards.
void ActAsAdministrator();

// Fails the current test when no server is configured (skips it only when
// JELAVA_TEST_SKIP_DATABASE=1 asks for that).
#define REQUIRE_TEST_SERVER()                                                                          \
    do {                                                                                               \
        if (!TestDatabase::serverConfigured()) {                                                       \
            if (TestDatabase::skipWanted())                                                            \
                QSKIP("JELAVA_TEST_SKIP_DATABASE=1: database test skipped");                          \
            QFAIL("No test server: run scripts/test.sh, or set JELAVA_TEST_HOST and friends "         \
                  "(JELAVA_TEST_SKIP_DATABASE=1 skips the database tests instead)");                  \
        }                                                                                              \
    } while (0)
