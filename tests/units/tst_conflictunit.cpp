// A deadlock, or a certification conflict of a cluster node (both 1213),
// ends the whole unit of work: the statements after it are not sent (the
// server would run them one by one in autocommit), its COMMIT does not
// report success, and inTransaction runs the unit again from its start.
//
// The deadlock is made on one server: two workstations lock two rows in
// opposite order; the one that changed less is the server's victim.

#include "TestDatabase.h"
#include "units/KxDataset.h"
#include "units/ConflictCount.h"
#include "units/KxDB.h"
#include "units/StatementTrace.h"
#include "TestMain.h"

#include <thread>

class ConflictUnitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void statementsAfterAConflictAreNotSent();
    void caughtConflictStillFailsTheCommit();
    void unitRunsAgainFromItsStart();
    void transactionEndedByTheServerIsNotReportedSaved();

private:
    std::unique_ptr<TKxConnection> sameServer() const;
    // Makes `victim` meet a deadlock against another workstation that
    // holds more changes. `victim` is inside a transaction afterwards.
    void deadlock(TKxConnection &victim);
    int count(const QString &sql) { return m_db->connection().select(sql)->valueAt(0, 0).toInt(); }

    std::unique_ptr<TestDatabase> m_db;
};

void ConflictUnitTest::initTestCase() { REQUIRE_TEST_SERVER(); }

void ConflictUnitTest::init()
{
    m_db = std::make_unique<TestDatabase>(QStringLiteral("conflict_unit"));
    m_db->exec(QStringLiteral("create table saldo (id int primary key, nilai int not null) engine=InnoDB"));
    m_db->exec(QStringLiteral("create table catatan (id int auto_increment primary key, isi varchar(20)) engine=InnoDB"));
    m_db->exec(QStringLiteral("create table beban (id int primary key) engine=InnoDB"));
    m_db->exec(QStringLiteral("insert into saldo values (1, 0), (2, 0)"));
}

void ConflictUnitTest::cleanup() { m_db.reset(); }

// Both workstations on the first server: a deadlock is local to a server.
std::unique_ptr<TKxConnection> ConflictUnitTest::sameServer() const
{
    auto con = std::make_unique<TKxConnection>();
    con->HostName = TestDatabase::host();
    con->Port = TestDatabase::port();
    con->User = TestDatabase::user();
    con->Password = TestDatabase::password();
    con->Database = m_db->name();
    con->open();
    return con;
}

void ConflictUnitTest::deadlock(TKxConnection &victim)
{
    auto other = sameServer();
    other->startTransaction();
    // The heavier transaction: the server rolls back the lighter one.
    other->exec(QStringLiteral("insert into beban select seq from seq_1_to_200"));
    other->exec(QStringLiteral("update saldo set nilai = nilai + 1 where id = 1"));
    victim.startTransaction();
    victim.exec(QStringLiteral("update saldo set nilai = nilai + 10 where id = 2"));
    std::thread waiting([&] {
        try {
            other->exec(QStringLiteral("update saldo set nilai = nilai + 1 where id = 2"));   // waits for victim
        } catch (const EDatabaseError &) {
        }
    });
    QTest::qWait(300);
    const quint64 before = ConflictsMet();
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, victim.exec(QStringLiteral("update saldo set nilai = nilai + 10 where id = 1")));
    QCOMPARE(ConflictsMet(), before + 1);
    waiting.join();
    other->rollback();
}

void ConflictUnitTest::statementsAfterAConflictAreNotSent()
{
    auto victim = sameServer();
    deadlock(*victim);
    const quint64 trips = RoundTripsSent();
    try {
        victim->exec(QStringLiteral("insert into catatan (isi) values ('sesudah')"));
        QFAIL("a statement after 1213 was sent");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.code(), 1213);
        // What the user reads when the save gave up: no server English.
        QCOMPARE(TKxDB::DataErrorMessage(e), QStringLiteral("Data yang sama sedang disimpan di komputer lain, data belum "
                                                            "tersimpan.\nSilakan tunggu sebentar lalu simpan lagi."));
    }
    QCOMPARE(RoundTripsSent(), trips);
    victim->rollback();
    QCOMPARE(count(QStringLiteral("select count(*) from catatan")), 0);
    QCOMPARE(count(QStringLiteral("select cast(sum(nilai) as signed) from saldo")), 0);
}

void ConflictUnitTest::caughtConflictStillFailsTheCommit()
{
    auto victim = sameServer();
    deadlock(*victim);
    try {
        victim->commit();
        QFAIL("COMMIT after 1213 reported success");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.code(), 1213);
    }
    QVERIFY(!victim->inTransaction());
    // The next unit works again.
    victim->inTransaction([](TKxConnection &tx) { tx.exec(QStringLiteral("insert into catatan (isi) values ('baru')")); });
    QCOMPARE(count(QStringLiteral("select count(*) from catatan")), 1);
}

// A unit that meets 1213 at its second statement runs again whole: the
// first statement's change is stored once, not twice and not half.
void ConflictUnitTest::unitRunsAgainFromItsStart()
{
    auto victim = sameServer();
    int runs = 0;
    victim->inTransaction([&](TKxConnection &tx) {
        ++runs;
        if (runs == 1) {
            tx.rollback();       // the deadlock helper opens its own transaction
            deadlock(tx);
            tx.exec(QStringLiteral("insert into catatan (isi) values ('tidak')"));
        }
        tx.exec(QStringLiteral("insert into catatan (isi) values ('sekali')"));
        tx.exec(QStringLiteral("update saldo set nilai = nilai + 5 where id = 1"));
    });
    QCOMPARE(runs, 2);
    QCOMPARE(count(QStringLiteral("select count(*) from catatan where isi = 'sekali'")), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from catatan where isi = 'tidak'")), 0);
    QCOMPARE(count(QStringLiteral("select cast(sum(nilai) as signed) from saldo")), 5);
}

// A cluster node that aborts a transaction in the middle of a statement
// may answer that statement with another error, or with none (the rest of
// a batch then ran in autocommit). The connection sees from the server's
// status that no transaction is open any more: the COMMIT is not sent and
// the unit runs again. The server's abort is played here by a ROLLBACK
// sent inside the unit.
void ConflictUnitTest::transactionEndedByTheServerIsNotReportedSaved()
{
    auto con = sameServer();
    int runs = 0;
    con->inTransaction([&](TKxConnection &tx) {
        ++runs;
        tx.exec(QStringLiteral("insert into catatan (isi) values ('utuh')"));
        if (runs == 1)
            tx.exec(QStringLiteral("ROLLBACK"));
    });
    QCOMPARE(runs, 2);
    QCOMPARE(count(QStringLiteral("select count(*) from catatan where isi = 'utuh'")), 1);

    con->startTransaction();
    con->exec(QStringLiteral("insert into catatan (isi) values ('hilang')"));
    con->exec(QStringLiteral("ROLLBACK"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, con->commit());
    QVERIFY(!con->inTransaction());
    QCOMPARE(count(QStringLiteral("select count(*) from catatan where isi = 'hilang'")), 0);
}

JELAVA_TEST_GUILESS_MAIN(ConflictUnitTest)
#include "tst_conflictunit.moc"
