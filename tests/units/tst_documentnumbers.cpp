// Document numbers taken inside the saving transaction: two workstations
// saving at once never store one number twice and each stores the number
// the counter gave it (whatever the form proposed); a number typed by hand
// on an earlier document is refused when the counter reaches it, and the
// counter moves past it; a number typed by hand is checked and consumes
// nothing; a stored document keeps its own number.

#include "TestDatabase.h"
#include "units/DocumentNumbers.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/SqlLiterals.h"
#include "units/StatementTrace.h"
#include "TestMain.h"

#include <QSet>
#include <thread>

namespace {

const TDocumentNumberTarget Target{QStringLiteral("dok"), QStringLiteral("nomor"),
                                   QStringLiteral("Nomor pendaftaran sudah ada"), QStringLiteral("iddok")};

void createTables(TestDatabase &db)
{
    db.exec("create table nota (id tinyint unsigned primary key, nomor int unsigned default 0, prefix varchar(16))");
    db.exec("create table dok (iddok int auto_increment primary key, nomor varchar(20) not null unique)");
    InitDocumentNumbers(db.connection());
}

// A save as a service does it: the number taken inside the transaction,
// before the document is written or (late) as the unit's last statements.
QString save(TKxConnection &connection, const QString &nomor, const QString &proposed, bool late = false)
{
    return InNumberedTransaction(connection, [&](TKxConnection &tx) {
        if (late) {
            TLateDocumentNumber number(tx, dkPendaftaran, nomor, proposed, Target);
            tx.exec(QStringLiteral("insert into dok (nomor) values (%1)").arg(QuoteStr(number.toStore())));
            return number.take(QVariant(tx.lastInsertId()));
        }
        const QString taken = TakeDocumentNumber(tx, dkPendaftaran, nomor, proposed, Target);
        tx.exec(QStringLiteral("insert into dok (nomor) values (%1)").arg(QuoteStr(taken)));
        return taken;
    });
}

void addTakingData()
{
    QTest::addColumn<bool>("late");
    QTest::newRow("taken first") << false;
    QTest::newRow("taken last") << true;
}

int counter()
{
    return KxDB->GetValue("select nomor from nota where id = 3", vkInteger).toInt();
}

int documents()
{
    return KxDB->GetValue("select count(*) from dok", vkInteger).toInt();
}

} // namespace

class DocumentNumbersTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void twoWorkstationsSavingAtOnce_data() { addTakingData(); }
    void twoWorkstationsSavingAtOnce();
    void numberTypedEarlierIsRefusedAndSkipped_data() { addTakingData(); }
    void numberTypedEarlierIsRefusedAndSkipped();
    void lateNumberHoldsTheCounterOnlyAtTheEnd();
    void numberTypedByHand();
    void clashFoundUnderTheStoredPrefix_data();
    void clashFoundUnderTheStoredPrefix();
    void takingANumberCostsTwoRoundTrips();
};

void DocumentNumbersTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
}

void DocumentNumbersTest::twoWorkstationsSavingAtOnce()
{
    QFETCH(bool, late);
    TestDatabase db(QStringLiteral("numbersatonce"));
    createTables(db);
    constexpr int perWorkstation = 25;
    struct Workstation
    {
        QStringList proposed;
        QStringList stored;
        QString error;
    };
    Workstation first;
    Workstation second;
    // Each workstation proposes a number (what its form shows), keeps it,
    // and saves; both at the same time on their own connections.
    auto work = [&db, late](Workstation *w) {
        try {
            TKxConnection connection;
            connection.HostName = TestDatabase::host();
            connection.Port = TestDatabase::port();
            connection.User = TestDatabase::user();
            connection.Password = TestDatabase::password();
            connection.Database = db.name();
            connection.open();
            for (int i = 0; i < perWorkstation; ++i) {
                const QString proposal = ProposeDocumentNumber(connection, dkPendaftaran);
                w->proposed << proposal;
                w->stored << save(connection, proposal, proposal, late);
            }
        } catch (const std::exception &e) {
            w->error = ExceptionText(e);
        }
    };
    std::thread a(work, &first);
    std::thread b(work, &second);
    a.join();
    b.join();
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    QVERIFY2(second.error.isEmpty(), qPrintable(second.error));

    const QStringList all = first.stored + second.stored;
    QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 2 * perWorkstation);   // no number twice
    QCOMPARE(documents(), 2 * perWorkstation);
    QCOMPARE(counter(), 2 * perWorkstation);
    // The numbers stored are the counter's, one after the other.
    QStringList expected;
    for (int n = 1; n <= 2 * perWorkstation; ++n)
        expected << QStringLiteral("D%1").arg(n, 8, 10, QLatin1Char('0'));
    const auto rows = db.connection().select(QStringLiteral("select nomor from dok order by nomor"));
    QStringList stored;
    for (int r = 0; r < rows->recordCount(); ++r)
        stored << rows->textAt(r, 0);
    QCOMPARE(stored, expected);
    // Each workstation's numbers rise, whatever the other took meanwhile.
    for (const Workstation *w : {&first, &second})
        for (int i = 1; i < w->stored.size(); ++i)
            QVERIFY(w->stored[i] > w->stored[i - 1]);
}

void DocumentNumbersTest::numberTypedEarlierIsRefusedAndSkipped()
{
    QFETCH(bool, late);
    TestDatabase db(QStringLiteral("numberskipped"));
    createTables(db);
    TKxConnection &connection = db.connection();
    // Typed by hand on an earlier document: nothing is consumed.
    QCOMPARE(save(connection, QStringLiteral("D00000002"), QStringLiteral("D00000001"), late), QString("D00000002"));
    QCOMPARE(counter(), 0);
    QCOMPARE(save(connection, QStringLiteral("D00000001"), QStringLiteral("D00000001"), late), QString("D00000001"));
    QCOMPARE(counter(), 1);
    // The counter now gives the number typed by hand: refused with the
    // form's message, nothing stored, and the counter stays past it.
    const QString proposal = ProposeDocumentNumber(connection, dkPendaftaran);
    QCOMPARE(proposal, QString("D00000002"));
    try {
        save(connection, proposal, proposal, late);
        QFAIL("a number twice");
    } catch (const EValidation &e) {
        QCOMPARE(e.message(), Target.clashMessage);
        QCOMPARE(e.field(), QString("nomor"));
    }
    QCOMPARE(documents(), 2);
    QCOMPARE(counter(), 2);
    QVERIFY(!connection.inTransaction());
    // The form shows the next proposal, which saves.
    QCOMPARE(ProposeDocumentNumber(connection, dkPendaftaran), QString("D00000003"));
    QCOMPARE(save(connection, QStringLiteral("D00000003"), QStringLiteral("D00000003"), late), QString("D00000003"));
    // No placeholder is left behind by the refused save.
    QCOMPARE(KxDB->GetValue("select count(*) from dok where nomor like '~%'", vkInteger).toInt(), 0);
}

// A number taken last writes the counter row in the unit's last two
// statements (the counter, then the document's number): every other
// workstation saving the kind waits for that row, and on a cluster loses
// its save to it, only that long.
void DocumentNumbersTest::lateNumberHoldsTheCounterOnlyAtTheEnd()
{
    TestDatabase db(QStringLiteral("numberlate"));
    createTables(db);
    TKxConnection &connection = db.connection();
    QByteArrayList sent;
    SetStatementTrace([&](const QByteArray &sql) { sent << sql; });
    const QString taken = save(connection, QString(), QString(), true);
    SetStatementTrace({});
    QCOMPARE(taken, QString("D00000001"));
    QVERIFY(sent.size() >= 4);
    QCOMPARE(sent.last(), QByteArray("COMMIT"));
    QVERIFY2(sent.at(sent.size() - 3).startsWith("insert into nota"), sent.at(sent.size() - 3).constData());
    // The number is made on the server from the counter's new value, in
    // the same round trip.
    QVERIFY2(sent.at(sent.size() - 2).startsWith("update `dok` set `nomor` = "), sent.at(sent.size() - 2).constData());
    for (int i = 0; i < sent.size() - 3; ++i)
        QVERIFY2(!sent.at(i).contains("nota") || !sent.at(i).contains("for update"), sent.at(i).constData());
    QCOMPARE(KxDB->GetValue("select nomor from dok", vkText).toString(), QString("D00000001"));
}

void DocumentNumbersTest::numberTypedByHand()
{
    TestDatabase db(QStringLiteral("numberbyhand"));
    createTables(db);
    TKxConnection &connection = db.connection();
    QCOMPARE(save(connection, QString(), QString()), QString("D00000001"));   // omitted: the next one
    // A number another document has, typed by hand: refused, nothing consumed.
    try {
        save(connection, QStringLiteral(" D00000001 "), QStringLiteral("D00000002"));
        QFAIL("a number twice");
    } catch (const EValidation &e) {
        QCOMPARE(e.message(), Target.clashMessage);
    }
    QCOMPARE(counter(), 1);
    QCOMPARE(documents(), 1);
    // A stored document saved again under its own number is no clash.
    const QVariant own = KxDB->GetValue("select iddok from dok where nomor = 'D00000001'", vkInteger);
    connection.inTransaction([&](TKxConnection &tx) {
        QCOMPARE(TakeDocumentNumber(tx, dkPendaftaran, QStringLiteral("D00000001"), QString(), Target, own),
                 QString("D00000001"));
    });
    QCOMPARE(counter(), 1);
}

// The check of the counter's number is made on the server: it must spell
// the number as the program does, under the prefix the user set and past
// eight digits.
void DocumentNumbersTest::clashFoundUnderTheStoredPrefix_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default prefix") << QString("D") << 41 << QString("D00000042");
    QTest::newRow("prefix set by the user") << QString("REG/") << 6 << QString("REG/00000007");
    QTest::newRow("nine digits") << QString("D") << 99999999 << QString("D100000000");
    QTest::newRow("no prefix") << QString() << 0 << QString("00000001");
}

void DocumentNumbersTest::clashFoundUnderTheStoredPrefix()
{
    QFETCH(QString, prefix);
    QFETCH(int, start);
    QFETCH(QString, expected);
    TestDatabase db(QStringLiteral("numberprefix"));
    createTables(db);
    TKxConnection &connection = db.connection();
    connection.exec(QStringLiteral("update nota set prefix = %1, nomor = %2 where id = 3").arg(QuoteStr(prefix)).arg(start));
    QCOMPARE(ProposeDocumentNumber(connection, dkPendaftaran), expected);
    // Free: taken and stored.
    QCOMPARE(save(connection, QString(), QString()), expected);
    // Typed by hand on an earlier document: refused when the counter gives it.
    connection.exec(QStringLiteral("update nota set nomor = %1 where id = 3").arg(start));
    try {
        save(connection, QString(), QString());
        QFAIL("a number twice");
    } catch (const EDocumentNumberTaken &e) {
        QCOMPARE(e.message(), Target.clashMessage);
        QCOMPARE(e.counter(), qint64(start) + 1);
    }
    QCOMPARE(documents(), 1);
    QCOMPARE(counter(), start + 1);   // past the number taken
}

// A save takes its number in two round trips: the counter's update, then
// its read with the clash check.
void DocumentNumbersTest::takingANumberCostsTwoRoundTrips()
{
    TestDatabase db(QStringLiteral("numbertrips"));
    createTables(db);
    TKxConnection &connection = db.connection();
    connection.inTransaction([&](TKxConnection &tx) {
        const quint64 before = RoundTripsSent();
        QCOMPARE(TakeDocumentNumber(tx, dkPendaftaran, QString(), QString(), Target), QString("D00000001"));
        QCOMPARE(RoundTripsSent() - before, quint64(2));
    });
}

JELAVA_TEST_GUILESS_MAIN(DocumentNumbersTest)
#include "tst_documentnumbers.moc"
