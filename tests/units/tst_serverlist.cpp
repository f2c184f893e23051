// A connection setting with several servers ("server=a,b:3307,c"), as the
// offices of an agency on a cluster write it: the servers are tried in
// order at connect and at a reconnect between actions, and one that is
// down, answers "not ready" (1047) or is not in step with its cluster
// (wsrep_local_state_comment other than Synced) is passed by.

#include "TestDatabase.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/ServerList.h"
#include "TestMain.h"

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A port on 127.0.0.1 with nothing listening.
int closedPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// A server that greets every client with the error a cluster node gives
// while it has no quorum: 1047 "WSREP has not yet prepared node for
// application use".
class NotReadyServer
{
public:
    NotReadyServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(m_socket, 8);
        socklen_t len = sizeof a;
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~NotReadyServer()
    {
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }
    int port() const { return m_port; }
    int greeted() const { return m_greeted; }

private:
    void serve()
    {
        const QByteArray message("WSREP has not yet prepared node for application use");
        QByteArray payload;
        payload.append(char(0xff)).append(char(1047 & 0xff)).append(char(1047 >> 8)).append(message);
        QByteArray packet;
        packet.append(char(payload.size() & 0xff)).append(char((payload.size() >> 8) & 0xff)).append(char(0));
        packet.append(char(0)).append(payload);
        while (!m_stop) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            ++m_greeted;
            (void)!::write(client, packet.constData(), size_t(packet.size()));
            ::close(client);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_greeted{0};
    std::thread m_thread;
};

QString server(int port) { return QStringLiteral("127.0.0.1:%1").arg(port); }

} // namespace

class ServerListTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void downAndNotReadyServersArePassedBy();
    void reconnectBetweenActionsTriesTheListAgain();
    void nodeOutOfStepIsPassedBy();
    void noServerReadyNamesThem();

private:
    std::unique_ptr<TKxConnection> connection(const QString &hostNames) const
    {
        auto con = std::make_unique<TKxConnection>();
        con->HostName = hostNames;
        con->Port = TestDatabase::port();
        con->User = TestDatabase::user();
        con->Password = TestDatabase::password();
        con->ConnectTimeoutSeconds = 2;
        return con;
    }
    int port(TKxConnection &con) { return con.select(QStringLiteral("select @@port"))->valueAt(0, 0).toInt(); }
};

void ServerListTest::initTestCase() { REQUIRE_TEST_SERVER(); }

void ServerListTest::parse_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("servers");
    QTest::newRow("one") << "10.0.0.1" << QStringList{"10.0.0.1:3306"};
    QTest::newRow("three, same port") << "10.0.0.1,10.0.0.2,10.0.0.3"
                                      << QStringList{"10.0.0.1:3306", "10.0.0.2:3306", "10.0.0.3:3306"};
    QTest::newRow("own ports, blanks") << " kantor-pusat , 10.0.0.2:3307,,10.0.0.3 "
                                       << QStringList{"kantor-pusat:3306", "10.0.0.2:3307", "10.0.0.3:3306"};
    QTest::newRow("empty") << "" << QStringList{"127.0.0.1:3306"};
}

void ServerListTest::parse()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, servers);
    QStringList got;
    for (const TKxServer &s : ServerList(setting, 3306))
        got << QStringLiteral("%1:%2").arg(s.host).arg(s.port);
    QCOMPARE(got, servers);
}

// The first is down, the second answers "not ready": the third is used.
void ServerListTest::downAndNotReadyServersArePassedBy()
{
    NotReadyServer notReady;
    auto con = connection(QStringList{server(closedPort()), server(notReady.port()), TestDatabase::host()}.join(','));
    con->open();
    QCOMPARE(notReady.greeted(), 1);
    QCOMPARE(port(*con), TestDatabase::port());
    QCOMPARE(ConnectedServer(*con), QStringLiteral("%1:%2").arg(TestDatabase::host()).arg(TestDatabase::port()));
}

// A link lost between two actions is made again from the start of the
// list: the first server that is ready again is used.
void ServerListTest::reconnectBetweenActionsTriesTheListAgain()
{
    auto con = connection(QStringList{server(closedPort()), TestDatabase::host()}.join(','));
    con->open();
    const int first = con->select(QStringLiteral("select connection_id()"))->valueAt(0, 0).toInt();
    auto killer = connection(TestDatabase::host());
    killer->open();
    killer->exec(QStringLiteral("kill %1").arg(first));
    QTest::qWait(100);
    // The next statement outside a transaction reconnects.
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        try {
            return con->select(QStringLiteral("select connection_id()"))->valueAt(0, 0).toInt() != first;
        } catch (const EDatabaseError &) {
            return false;
        }
    }(), 5000);
    QCOMPARE(port(*con), TestDatabase::port());
}

// On a cluster (scripts/test.sh --cluster gives a second node): the second
// node is taken out of step (desynced), so the list passes it by.
void ServerListTest::nodeOutOfStepIsPassedBy()
{
    if (TestDatabase::secondPort() == TestDatabase::port())
        QSKIP("Needs a second cluster node (scripts/test.sh --cluster)");
    auto node2 = connection(server(TestDatabase::secondPort()));
    node2->open();
    node2->exec(QStringLiteral("SET GLOBAL wsrep_desync = ON"));
    auto restore = qScopeGuard([&] { node2->exec(QStringLiteral("SET GLOBAL wsrep_desync = OFF")); });
    QTRY_COMPARE(node2->select(QStringLiteral("SHOW GLOBAL STATUS LIKE 'wsrep_local_state_comment'"))->textAt(0, 1),
                 QStringLiteral("Donor/Desynced"));
    auto con = connection(QStringList{server(closedPort()), server(TestDatabase::secondPort()),
                                      server(TestDatabase::port())}
                              .join(','));
    con->open();
    QCOMPARE(port(*con), TestDatabase::port());
}

void ServerListTest::noServerReadyNamesThem()
{
    NotReadyServer notReady;
    const int down = closedPort();
    auto con = connection(QStringList{server(down), server(notReady.port())}.join(','));
    try {
        con->open();
        QFAIL("connected without a ready server");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.code(), 1047);
        QVERIFY2(e.message().contains(server(down)), qPrintable(e.message()));
        QVERIFY2(e.message().contains(server(notReady.port())), qPrintable(e.message()));
    }
    QVERIFY(!con->isOpen());
}

JELAVA_TEST_GUILESS_MAIN(ServerListTest)
#include "tst_serverlist.moc"
