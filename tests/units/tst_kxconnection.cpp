// The connection's guarantees when the link or the server misbehaves:
// - the session is strict (text too long is refused, never cut) and reads
//   backslash escapes, whatever the server's global sql_mode;
// - several statements in one text only where scripts run, and in the
//   one batch routine: its statements go in one text, a refused one stops
//   the rest, and the session refuses several statements again after it;
// - a transaction on a busy link costs no ping, and a link the server
//   dropped is still repaired before the transaction;
// - a link the server dropped while idle is renewed before a write;
// - a link lost during COMMIT says "unknown", never "not saved";
// - a rollback the server does not confirm closes the session;
// - a lock wait timeout (1205) is tried once more, then reported;
// - TLS: a TLS-only account, the "ssl" setting written and read back, and
//   the dump tool reaching the server the same way;
// - a row stream reads several selects sent in one round trip, and leaves
//   the link ready whether it was read to the end, left early or refused.

#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "units/KxDB.h"
#include "units/KxRowStream.h"
#include "units/StatementTrace.h"
#include "units/ReadAhead.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

class KxConnectionTest : public QObject
{
    Q_OBJECT
private slots:
    void strictSqlMode_data();
    void strictSqlMode();
    void nonStrictServer();
    void multipleStatementsOnlyForScripts();
    void batchOneStatementAtATime();
    void batchStopsAtTheRefusedStatement();
    void batchAfterALostLink();
    void idleLinkRenewedBeforeWrite();
    void busyTransactionCostsNoPing();
    void readAheadAnswersOnlyUntilAnotherStatement();
    void autocommitBackAfterAUnit();
    void rowStreamReadsEachSelectInTurn();
    void rowStreamLeftEarlyOrRefused();
    void lostDuringCommitIsUnknown();
    void failedRollbackClosesSession();
    void lockWaitTriedOnceThenReported();
    void tlsOnlyAccount();
    void tlsSettingsRoundTrip();
    void backupOverTls();
};

void KxConnectionTest::strictSqlMode_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("session");
    QTest::newRow("empty") << "" << "STRICT_TRANS_TABLES";
    QTest::newRow("already strict") << "STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION"
                                    << "STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION";
    QTest::newRow("strict for all tables") << "STRICT_ALL_TABLES" << "STRICT_ALL_TABLES";
    QTest::newRow("backslashes kept, other flags kept")
        << "NO_BACKSLASH_ESCAPES,ANSI_QUOTES,NO_ZERO_DATE" << "STRICT_TRANS_TABLES,ANSI_QUOTES,NO_ZERO_DATE";
    QTest::newRow("lower case and spaces") << "no_engine_substitution, no_backslash_escapes"
                                           << "STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION";
    QTest::newRow("nothing but words") << "PIPES_AS_CONCAT,x';drop table t;--" << "STRICT_TRANS_TABLES,PIPES_AS_CONCAT";
}

void KxConnectionTest::strictSqlMode()
{
    QFETCH(QString, server);
    QFETCH(QString, session);
    QCOMPARE(StrictSqlMode(server), session);
}

void KxConnectionTest::nonStrictServer()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("nonstrict");
    db.exec("create table t (id int primary key, nama varchar(5))");
    auto admin = db.openSecondConnection(TestDatabase::Server::Same);
    const QString before = admin->select("select @@GLOBAL.sql_mode")->text(0);
    // A server set up without strict mode, and with backslashes as plain
    // characters, for the moment this connection is made.
    admin->exec("set global sql_mode = 'NO_ENGINE_SUBSTITUTION,NO_BACKSLASH_ESCAPES,NO_ZERO_DATE'");
    TKxConnection con;
    {
        auto restore = qScopeGuard([&] { admin->exec(QStringLiteral("set global sql_mode = '%1'").arg(before)); });
        con.HostName = TestDatabase::host();
        con.Port = TestDatabase::port();
        con.User = TestDatabase::user();
        con.Password = TestDatabase::password();
        con.Database = db.name();
        con.open();
    }
    const QString mode = con.select("select @@SESSION.sql_mode")->text(0);
    QVERIFY2(mode.contains("STRICT_TRANS_TABLES"), qPrintable(mode));
    QVERIFY2(!mode.contains("NO_BACKSLASH_ESCAPES"), qPrintable(mode));
    QVERIFY2(mode.contains("NO_ZERO_DATE"), qPrintable(mode));
    // Too long for its column: refused, nothing cut.
    try {
        con.exec("insert into t values (1, 'panjang sekali')");
        QFAIL("the text should have been refused");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.code(), 1406);
        QVERIFY(TKxDB::DataErrorMessage(e).contains("terlalu panjang"));
    }
    QCOMPARE(con.select("select count(*) from t")->value(0).toInt(), 0);
    // Backslash escapes are read as escapes.
    con.exec("insert into t values (2, 'a\\\\b')");
    QCOMPARE(con.select("select nama from t where id=2")->text(0), QString("a\\b"));
}

void KxConnectionTest::multipleStatementsOnlyForScripts()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("multistatements");
    db.exec("create table t (id int primary key)");
    // A text smuggled into one statement cannot start a second one.
    try {
        db.connection().exec("insert into t values (1); drop table t");
        QFAIL("two statements should have been refused");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.code(), 1064);
    }
    QCOMPARE(KxDB->GetValue("select count(*) from t", vkInteger).toInt(), 0);
    // The connection that runs scripts may.
    auto scripts = db.openSecondConnection();
    scripts->close();
    scripts->MultipleStatements = true;
    scripts->open();
    scripts->exec("insert into t values (1); insert into t values (2)");
    QCOMPARE(KxDB->GetValue("select count(*) from t", vkInteger).toInt(), 2);
}

namespace {

// The error code of the statement; 0 when it ran.
int codeOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const EDatabaseError &e) {
        return e.code();
    }
    return 0;
}

int rows(const QString &table)
{
    return KxDB->GetValue("select count(*) from " + table, vkInteger).toInt();
}

// The server drops `victim`'s link, as a network failure or an
// administrator would; the short wait lets the server finish it.
void killLink(TKxConnection &killer, TKxConnection &victim)
{
    killer.exec("kill " + victim.select("select connection_id()")->text(0));
    QThread::msleep(100);
}

} // namespace

void KxConnectionTest::batchOneStatementAtATime()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("batch");
    db.exec("create table t (id int primary key auto_increment, n int)");
    db.exec("create table d (id int primary key, idt int)");
    TKxConnection &con = db.connection();
    QStringList sent;
    SetStatementTrace([&](const QByteArray &sql) { sent << QString::fromUtf8(sql); });
    auto untrace = qScopeGuard([] { SetStatementTrace(nullptr); });
    const quint64 before = RoundTripsSent();
    quint64 firstId = 0;
    con.inTransaction([&](TKxConnection &tx) {
        firstId = tx.execBatch({"insert into t (n) values (1)", "insert into d values (1, last_insert_id())",
                                "update t set n = n * 10"});
    });
    // The unit's opening with its first statement, the other two sent
    // together, COMMIT: three round trips, and no text ever carries two
    // statements.
    QCOMPARE(RoundTripsSent() - before, quint64(3));
    QCOMPARE(sent, QStringList({"SET autocommit = 0", "START TRANSACTION", "insert into t (n) values (1)",
                                "insert into d values (1, last_insert_id())", "update t set n = n * 10", "COMMIT"}));
    QCOMPARE(qint64(firstId), KxDB->GetValue("select id from t", vkLargeInt).toLongLong());
    QCOMPARE(KxDB->GetValue("select n from t", vkInteger).toInt(), 10);
    QCOMPARE(KxDB->GetValue("select idt from d", vkInteger).toInt(),
             KxDB->GetValue("select id from t", vkInteger).toInt());
    // After it the session refuses two statements in one text again.
    QCOMPARE(codeOf([&] { con.exec("insert into t (n) values (3); drop table d"); }), 1064);
    QCOMPARE(rows("d"), 1);
    // One statement goes as exec sends it.
    const quint64 single = RoundTripsSent();
    con.execBatch({"insert into t (n) values (4)"});
    QCOMPARE(RoundTripsSent() - single, quint64(1));
}

void KxConnectionTest::batchStopsAtTheRefusedStatement()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("batchrefused");
    db.exec("create table t (id int primary key)");
    TKxConnection &con = db.connection();
    // In a transaction the whole save goes.
    QCOMPARE(codeOf([&] {
                 con.inTransaction([](TKxConnection &tx) {
                     tx.execBatch({"insert into t values (1)", "insert into t values (1)", "insert into t values (2)"});
                 });
             }),
             1062);
    QVERIFY(!con.inTransaction());
    QCOMPARE(rows("t"), 0);
    // Outside one, what came before the refusal stays and nothing after it runs.
    QCOMPARE(codeOf([&] { con.execBatch({"insert into t values (5)", "insert into t values (5)", "insert into t values (6)"}); }),
             1062);
    QCOMPARE(KxDB->GetValue("select group_concat(id) from t", vkText).toString(), QString("5"));
    QCOMPARE(codeOf([&] { con.exec("insert into t values (7); insert into t values (8)"); }), 1064);
    QCOMPARE(rows("t"), 1);
}

void KxConnectionTest::batchAfterALostLink()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("batchlost");
    db.exec("create table t (id int primary key)");
    TKxConnection &con = db.connection();
    auto killer = db.openSecondConnection(TestDatabase::Server::Same);
    // Inside a transaction a lost link fails the save.
    const int lost = codeOf([&] {
                 con.inTransaction([&](TKxConnection &tx) {
                     tx.exec("insert into t values (1)");
                     killLink(*killer, tx);
                     tx.execBatch({"insert into t values (2)", "insert into t values (3)"});
                 });
             });
    QVERIFY2(lost == 2013 || lost == 2006, qPrintable(QString::number(lost)));
    QCOMPARE(rows("t"), 0);
    // Outside one, a link dropped while idle is renewed first, and the new
    // session takes one statement per text like any other.
    killLink(*killer, con);
    QThread::msleep(1100);   // idle past the ping threshold
    con.execBatch({"insert into t values (2)", "insert into t values (3)"});
    QCOMPARE(rows("t"), 2);
    QCOMPARE(codeOf([&] { con.exec("insert into t values (4); insert into t values (5)"); }), 1064);
}

void KxConnectionTest::idleLinkRenewedBeforeWrite()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("idle");
    db.exec("create table t (id int primary key)");
    TKxConnection &con = db.connection();
    const qint64 first = KxDB->GetValue("select connection_id()", vkLargeInt).toLongLong();
    // The server drops this link after a second of silence.
    con.exec("set session wait_timeout = 1");
    QThread::msleep(2500);
    con.exec("insert into t values (1)");   // a write outside any transaction
    QCOMPARE(KxDB->GetValue("select count(*) from t", vkInteger).toInt(), 1);
    QVERIFY(KxDB->GetValue("select connection_id()", vkLargeInt).toLongLong() != first);
}

void KxConnectionTest::busyTransactionCostsNoPing()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("busytx");
    db.exec("create table t (id int primary key)");
    TKxConnection &con = db.connection();
    con.exec("insert into t values (1)");
    const quint64 before = RoundTripsSent();
    con.inTransaction([](TKxConnection &tx) { tx.exec("insert into t values (2)"); });
    QCOMPARE(RoundTripsSent() - before, quint64(2));   // the opening with the insert, COMMIT
    // The server drops the busy link: the transaction still starts on a new one.
    auto killer = db.openSecondConnection(TestDatabase::Server::Same);
    killLink(*killer, con);
    con.inTransaction([](TKxConnection &tx) { tx.exec("insert into t values (3)"); });
    QCOMPARE(rows("t"), 3);
}

void KxConnectionTest::readAheadAnswersOnlyUntilAnotherStatement()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("readahead");
    db.exec("create table t (id int primary key)");
    db.exec("insert into t values (1)");
    TKxConnection &con = db.connection();
    con.inTransaction([](TKxConnection &tx) {
        // The writes and the read after them in one round trip; the read
        // is answered from what came back.
        const quint64 before = RoundTripsSent();
        QCOMPARE(SendAhead(tx, {"insert into t values (2)"}, {"select count(*) from t"}), quint64(0));
        QCOMPARE(tx.select("select count(*) from t")->valueAt(0, 0).toInt(), 2);
        QCOMPARE(RoundTripsSent() - before, quint64(1));
        // Anything sent in between makes the read go again: never an
        // answer older than the statements before it.
        SendAhead(tx, {}, {"select count(*) from t"});
        tx.exec("insert into t values (3)");
        QCOMPARE(tx.select("select count(*) from t")->valueAt(0, 0).toInt(), 3);
        // A refused write refuses the sending, its reads kept for nothing.
        QCOMPARE(codeOf([&] { SendAhead(tx, {"insert into t values (3)"}, {"select count(*) from t"}); }), 1062);
        QCOMPARE(tx.select("select count(*) from t")->valueAt(0, 0).toInt(), 3);
    });
    QCOMPARE(rows("t"), 3);
}

void KxConnectionTest::autocommitBackAfterAUnit()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("autocommitback");
    db.exec("create table t (id int primary key)");
    TKxConnection &con = db.connection();
    con.inTransaction([](TKxConnection &tx) { tx.exec("insert into t values (1)"); });
    // Outside a unit each statement is stored at once again: another
    // session sees it without any COMMIT.
    con.exec("insert into t values (2)");
    QCOMPARE(con.select("select @@autocommit")->valueAt(0, 0).toInt(), 1);
    auto other = db.openSecondConnection(TestDatabase::Server::Same);
    QCOMPARE(other->select("select count(*) from t")->valueAt(0, 0).toInt(), 2);
    // A unit that was rolled back leaves nothing, and the next statement
    // outside one is stored.
    QCOMPARE(codeOf([&] {
                 con.inTransaction([](TKxConnection &tx) {
                     tx.exec("insert into t values (3)");
                     tx.exec("insert into t values (1)");
                 });
             }),
             1062);
    con.exec("insert into t values (4)");
    QCOMPARE(other->select("select group_concat(id order by id) from t")->valueAt(0, 0).toString(), QString("1,2,4"));
}

namespace {

// Every row of the stream's answers as "select:value,value".
QStringList streamedRows(TKxRowStream &stream)
{
    QStringList rows;
    while (stream.nextResult()) {
        const int cId = stream.column("id");
        const int cNama = stream.column("NAMA");   // names in any case
        while (stream.nextRow())
            rows << QStringLiteral("%1:%2,%3")
                        .arg(stream.result())
                        .arg(QString::fromUtf8(stream.raw(cId).data(), qsizetype(stream.raw(cId).size())),
                             stream.isNull(cNama) ? QStringLiteral("NULL")
                                                  : QString::fromUtf8(stream.raw(cNama).data(), qsizetype(stream.raw(cNama).size())));
    }
    return rows;
}

} // namespace

void KxConnectionTest::rowStreamReadsEachSelectInTurn()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("rowstream");
    db.exec("create table t (id int primary key, nama varchar(20))");
    db.exec("insert into t values (1, 'Ahmad'), (2, null), (3, 'Siti')");
    TKxConnection &con = db.connection();
    // A procedure's rows come with its own status answer after them.
    db.exec("create procedure baris_tiga() select nama, id from t where id = 3");
    const QStringList selects{"select id, nama from t where id < 3 order by id", "select id, nama from t where id > 5",
                              "call baris_tiga()"};
    // Outside a unit: one round trip for the three, the empty answer in its place.
    const quint64 before = RoundTripsSent();
    {
        TKxRowStream stream(con, selects);
        QCOMPARE(streamedRows(stream), QStringList({"0:1,Ahmad", "0:2,NULL", "2:3,Siti"}));
    }
    QCOMPARE(RoundTripsSent() - before, quint64(1));
    // As a unit's first statements: the opening goes with them, and the
    // unit's later writes and reads follow on the same link.
    con.inTransaction([&](TKxConnection &tx) {
        {
            TKxRowStream stream(tx, selects);
            QCOMPARE(streamedRows(stream).size(), 3);
        }
        tx.exec("insert into t values (4, 'Umar')");
        QCOMPARE(tx.select("select count(*) from t")->valueAt(0, 0).toInt(), 4);
    });
    QCOMPARE(rows("t"), 4);
    QCOMPARE(con.select("select @@autocommit")->valueAt(0, 0).toInt(), 1);
}

void KxConnectionTest::rowStreamLeftEarlyOrRefused()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("rowstreamleft");
    db.exec("create table t (id int primary key, nama varchar(20))");
    db.exec("insert into t select seq, concat('P', seq) from seq_1_to_5000");
    TKxConnection &con = db.connection();
    // Left after one row of the first of two answers of thousands of rows:
    // the rest is read and dropped, the next statement answers.
    {
        TKxRowStream stream(con, {"select id, nama from t", "select id, nama from t"});
        QVERIFY(stream.nextResult());
        QVERIFY(stream.nextRow());
    }
    QCOMPARE(con.select("select count(*) from t")->valueAt(0, 0).toInt(), 5000);
    // A column the answer lacks is refused by name.
    {
        TKxRowStream stream(con, {"select id from t"});
        QVERIFY(stream.nextResult());
        QVERIFY_THROWS_EXCEPTION(EProgramError, stream.column("nama"));
    }
    // A refused select raises when its turn comes; the one after it is
    // dropped with it and the link stays usable.
    {
        TKxRowStream stream(con, {"select id, nama from t where id = 1", "select id, nama from tidakada", "select id, nama from t"});
        QVERIFY(stream.nextResult());
        QVERIFY(stream.nextRow());
        QCOMPARE(codeOf([&] { stream.nextResult(); }), 1146);
    }
    QCOMPARE(con.select("select nama from t where id = 7")->valueAt(0, 0).toString(), QString("P7"));
    // A statement that answers no rows has no place among them: refused,
    // and the link stays usable.
    {
        TKxRowStream stream(con, {"do 1", "select id, nama from t"});
        QVERIFY_THROWS_EXCEPTION(EProgramError, stream.nextResult());
    }
    QCOMPARE(con.select("select nama from t where id = 8")->valueAt(0, 0).toString(), QString("P8"));
    // In a unit, a refused select leaves the unit's work to go on.
    con.inTransaction([](TKxConnection &tx) {
        {
            TKxRowStream stream(tx, {"select id, nama from tidakada"});
            QCOMPARE(codeOf([&] { stream.nextResult(); }), 1146);
        }
        tx.exec("delete from t where id > 10");
    });
    QCOMPARE(rows("t"), 10);
}

void KxConnectionTest::lostDuringCommitIsUnknown()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("commitlost");
    db.exec("create table t (id int primary key)");
    TKxConnection &con = db.connection();
    auto killer = db.openSecondConnection(TestDatabase::Server::Same);
    MessageRecorder messages;
    bool unknown = false;
    try {
        con.inTransaction([&](TKxConnection &tx) {
            tx.exec("insert into t values (1)");
            // The link breaks between the last statement and COMMIT.
            killLink(*killer, tx);
        });
    } catch (const ECommitUnknown &e) {
        unknown = true;
        QVERIFY(KxDB->TranslateDataError(nullptr, e));
    }
    QVERIFY(unknown);
    QVERIFY(!con.inTransaction());
    QVERIFY2(messages.lastText().contains("status penyimpanan tidak diketahui"), qPrintable(messages.lastText()));
    QVERIFY(!messages.lastText().contains("belum tersimpan"));
    // The next action reconnects and shows the truth (here: not stored).
    QCOMPARE(KxDB->GetValue("select count(*) from t", vkInteger).toInt(), 0);
}

void KxConnectionTest::failedRollbackClosesSession()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("rollbackfails");
    db.exec("create table t (id int primary key)");
    TKxConnection &con = db.connection();
    auto killer = db.openSecondConnection(TestDatabase::Server::Same);
    con.startTransaction();
    con.exec("insert into t values (1)");
    const QString id = con.select("select connection_id()")->text(0);
    killLink(*killer, con);
    con.rollback();   // the server cannot confirm it
    QVERIFY(!con.inTransaction());
    QVERIFY(con.lostConnection());
    // A new session: the half-done insert can never be committed by it.
    con.inTransaction([](TKxConnection &tx) { tx.exec("insert into t values (2)"); });
    auto ids = KxDB->OpenReadOnlyQuery("select id from t order by id");
    QCOMPARE(ids->recordCount(), 1);
    QCOMPARE(ids->value(0).toInt(), 2);
    QVERIFY(KxDB->GetValue("select connection_id()", vkText).toString() != id);
}

void KxConnectionTest::lockWaitTriedOnceThenReported()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("lockwait");
    db.exec("create table t (id int primary key, n int)");
    db.exec("insert into t values (1, 0)");
    db.exec("set session innodb_lock_wait_timeout = 1");
    auto other = db.openSecondConnection(TestDatabase::Server::Same);
    other->startTransaction();
    other->exec("update t set n = 5 where id = 1");   // another workstation holds the row
    int attempts = 0;
    QElapsedTimer timer;
    timer.start();
    try {
        db.connection().inTransaction([&](TKxConnection &tx) {
            ++attempts;
            tx.exec("update t set n = n + 1 where id = 1");
        });
        QFAIL("the row is held by the other workstation");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.code(), 1205);
        QVERIFY(TKxDB::DataErrorMessage(e).contains("komputer lain"));
    }
    QCOMPARE(attempts, 2);
    other->rollback();
    QCOMPARE(KxDB->GetValue("select n from t where id=1", vkInteger).toInt(), 0);
}

namespace {

TKxConnection *tlsConnection(TKxConnection &con, const QString &database, TKxTls::Mode mode, const QString &ca = QString())
{
    con.HostName = TestDatabase::host();
    con.Port = TestDatabase::port();
    con.User = QStringLiteral("hanya_tls");
    con.Password = QStringLiteral("rahasia'tls");
    con.Database = database;
    con.Tls.mode = mode;
    con.Tls.caFile = ca;
    return &con;
}

QString testCa()
{
    return qEnvironmentVariable("JELAVA_TEST_CA");
}

} // namespace

void KxConnectionTest::tlsOnlyAccount()
{
    REQUIRE_TEST_SERVER();
    if (testCa().isEmpty())
        QFAIL("JELAVA_TEST_CA is not set: start the server with scripts/testserver.sh");
    TestDatabase db("tlsonly");
    db.exec("create table t (id int primary key)");
    db.exec("drop user if exists 'hanya_tls'@'127.0.0.1'");
    db.exec("create user 'hanya_tls'@'127.0.0.1' identified by 'rahasia''tls' require ssl");
    auto dropUser = qScopeGuard([&] { db.exec("drop user if exists 'hanya_tls'@'127.0.0.1'"); });
    db.exec(QStringLiteral("grant all on `%1`.* to 'hanya_tls'@'127.0.0.1'").arg(db.name()));

    // A plain connection is refused by the account.
    TKxConnection plain;
    QString error;
    QVERIFY(!tlsConnection(plain, db.name(), TKxTls::Off)->tryOpen(&error));
    QVERIFY2(error.contains("Access denied"), qPrintable(error));

    // "required": encrypted, whatever the certificate.
    TKxConnection required;
    QVERIFY2(tlsConnection(required, db.name(), TKxTls::Required)->tryOpen(&error), qPrintable(error));
    QVERIFY(required.isEncrypted());
    required.exec("insert into t values (1)");

    // "verify": the certificate checked against the CA that signed it.
    TKxConnection verified;
    QVERIFY2(tlsConnection(verified, db.name(), TKxTls::Verify, testCa())->tryOpen(&error), qPrintable(error));
    QVERIFY(verified.isEncrypted());
    QCOMPARE(verified.select("select count(*) from t")->value(0).toInt(), 1);

    // A CA that did not sign it is refused, and so is "verify" without a CA.
    QTemporaryDir dir;
    QFile other(dir.filePath("lain.pem"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    QFile server(QFileInfo(testCa()).absolutePath() + "/server-cert.pem");
    QVERIFY(server.open(QIODevice::ReadOnly));
    other.write(server.readAll());   // a certificate, but no authority
    other.close();
    TKxConnection wrongCa;
    QVERIFY(!tlsConnection(wrongCa, db.name(), TKxTls::Verify, other.fileName())->tryOpen(&error));
    TKxConnection noCa;
    QVERIFY(!tlsConnection(noCa, db.name(), TKxTls::Verify)->tryOpen(&error));
    QVERIFY2(error.contains("File CA"), qPrintable(error));
}

void KxConnectionTest::tlsSettingsRoundTrip()
{
    QTemporaryDir dir;
    TKxDB module;
    module.setSettingsFile(dir.filePath("setting.ini"));
    TKxConnection con;
    con.HostName = "192.168.1.10";
    con.Port = 3306;
    con.User = "kasir";
    con.Password = "p'w";
    con.Database = "vq_travel";
    con.Tls.mode = TKxTls::Verify;
    con.Tls.caFile = "/etc/jelava/ca.pem";
    module.SaveConnectionSettings(QString(), "database", &con);
    con.Tls.mode = TKxTls::Required;
    con.Tls.caFile.clear();
    module.SaveConnectionSettings(QString(), "databaseakuntansi", &con);

    TKxConnection main;
    TKxConnection accounting;
    QVERIFY(module.LoadConnectionSettings("database", &main));
    QVERIFY(module.LoadConnectionSettings("databaseakuntansi", &accounting));
    QCOMPARE(int(main.Tls.mode), int(TKxTls::Verify));
    QCOMPARE(main.Tls.caFile, QString("/etc/jelava/ca.pem"));
    QCOMPARE(int(accounting.Tls.mode), int(TKxTls::Required));
    QFile file(dir.filePath("setting.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("ssl=verify\r\nsslca=/etc/jelava/ca.pem"));
    // Words the program does not know never mean "off".
    QCOMPARE(int(TKxTls::modeFromName("ya")), int(TKxTls::Required));
    QCOMPARE(int(TKxTls::modeFromName("")), int(TKxTls::Off));
    QCOMPARE(int(TKxTls::modeFromName("OFF")), int(TKxTls::Off));
}

void KxConnectionTest::backupOverTls()
{
    REQUIRE_TEST_SERVER();
    if (testCa().isEmpty())
        QFAIL("JELAVA_TEST_CA is not set: start the server with scripts/testserver.sh");
    TestDatabase db("tlsbackup");
    db.exec("create table t (id int primary key)");
    db.exec("insert into t values (7)");
    db.exec("drop user if exists 'hanya_tls'@'127.0.0.1'");
    db.exec("create user 'hanya_tls'@'127.0.0.1' identified by 'rahasia''tls' require ssl");
    auto dropUser = qScopeGuard([&] { db.exec("drop user if exists 'hanya_tls'@'127.0.0.1'"); });
    db.exec(QStringLiteral("grant all on `%1`.* to 'hanya_tls'@'127.0.0.1'").arg(db.name()));
    TKxConnection con;
    QTemporaryDir dir;
    // The tools check the certificate exactly as the connection does: an
    // authority that did not sign it stops the dump.
    QFile other(dir.filePath("lain.pem"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    QFile server(QFileInfo(testCa()).absolutePath() + "/server-cert.pem");
    QVERIFY(server.open(QIODevice::ReadOnly));
    other.write(server.readAll());
    other.close();
    tlsConnection(con, db.name(), TKxTls::Verify, other.fileName());
    QVERIFY(!KxDB->Backup(dir.filePath("salah.sql"), TKxServerAccount::of(con), db.name(), false).ok);
    QVERIFY(!QFileInfo::exists(dir.filePath("salah.sql")));
    tlsConnection(con, db.name(), TKxTls::Verify, testCa());
    const TKxToolResult r = KxDB->Backup(dir.filePath("tls.sql"), TKxServerAccount::of(con), db.name(), false);
    QVERIFY2(r.ok, qPrintable(r.error));
    QFile dump(r.file);
    QVERIFY(dump.open(QIODevice::ReadOnly));
    QVERIFY(dump.readAll().contains("(7)"));
}

JELAVA_TEST_GUILESS_MAIN(KxConnectionTest)
#include "tst_kxconnection.moc"
