// Reading result rows by column name: each kind of value as a caller gets
// it, NULLs, names in any case and in any order, the view after a sort, and
// the loud refusal of a name the result lacks or holds twice (even when the
// result has no rows to read).

#include "TestDatabase.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/RowReader.h"
#include "TestMain.h"

#include <numeric>
#include <utility>
#include <vector>

class RowReaderTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readsEachKindByName();
    void nullsGiveEmptyValues();
    void namesInAnyOrderAndCase();
    void followsTheSortedView();
    void missingName_data();
    void missingName();
    void nameTwiceIsRefused();
    void manyNamesBeyondTheRememberedOnes();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void RowReaderTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
}

void RowReaderTest::init()
{
    m_db = std::make_unique<TestDatabase>(QTest::currentTestFunction());
    m_db->exec("create table setoran (idsetoran int primary key, nama varchar(60), jumlah decimal(19,4), "
               "tgl date, waktu datetime, lunas tinyint(1), idagen int, besar bigint)");
    m_db->exec("insert into setoran values "
               "(1, 'Ahmad Fauzi', 1500000.25, '2024-02-29', '2024-02-29 13:45:00', 1, 7, 9000000000), "
               "(2, null, null, null, null, null, null, null)");
}

void RowReaderTest::cleanup()
{
    m_db.reset();
}

void RowReaderTest::readsEachKindByName()
{
    auto rows = m_db->connection().select(QStringLiteral("select * from setoran order by idsetoran"));
    const TKxRowReader in(*rows);
    QCOMPARE(in.count(), 2);
    QCOMPARE(in.integer(0, "idsetoran"), 1);
    QCOMPARE(in.intValue(0, "idagen"), 7);
    QCOMPARE(in.integer(0, "besar"), Q_INT64_C(9000000000));
    QCOMPARE(in.text(0, "nama"), QStringLiteral("Ahmad Fauzi"));
    QCOMPARE(in.decimal(0, "jumlah"), Decimal::fromParts(1500000, 2500));
    QCOMPARE(in.date(0, "tgl"), QDate(2024, 2, 29));
    QCOMPARE(in.dateTime(0, "waktu"), QDateTime(QDate(2024, 2, 29), QTime(13, 45)));
    QVERIFY(in.boolean(0, "lunas"));
    QCOMPARE(in.idOrNull(0, "idagen"), QVariant(qint64(7)));
    QCOMPARE(in.value(0, "nama"), QVariant(QStringLiteral("Ahmad Fauzi")));
    QCOMPARE(in.bytes(0, "nama"), QByteArray("Ahmad Fauzi"));
    // A sum comes back as a decimal: its whole units, not zero.
    auto sums = m_db->connection().select(QStringLiteral("select sum(idagen) total, sum(jumlah) jumlah from setoran"));
    const TKxRowReader sum(*sums);
    QCOMPARE(sum.integer(0, "total"), 7);
    QCOMPARE(sum.integer(0, "jumlah"), 1500000);
}

void RowReaderTest::nullsGiveEmptyValues()
{
    auto rows = m_db->connection().select(QStringLiteral("select * from setoran where idsetoran = 2"));
    const TKxRowReader in(*rows);
    QVERIFY(in.isNull(0, "nama"));
    QVERIFY(!in.isNull(0, "idsetoran"));
    QCOMPARE(in.text(0, "nama"), QString());
    QCOMPARE(in.decimal(0, "jumlah"), Decimal());
    QCOMPARE(in.integer(0, "idagen"), 0);
    QVERIFY(!in.idOrNull(0, "idagen").isValid());
    QVERIFY(!in.date(0, "tgl").isValid());
    QVERIFY(!in.dateTime(0, "waktu").isValid());
    QVERIFY(!in.boolean(0, "lunas"));
    QVERIFY(in.bytes(0, "nama").isEmpty());
}

// The same names row after row, in another order on one row, and in
// another case than the query spells them: each finds its own column.
void RowReaderTest::namesInAnyOrderAndCase()
{
    auto rows = m_db->connection().select(
        QStringLiteral("select idsetoran, nama AS NamaPeserta, idagen from setoran order by idsetoran"));
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        QCOMPARE(in.integer(r, "idsetoran"), r + 1);
        QCOMPARE(in.text(r, "namapeserta"), r == 0 ? QStringLiteral("Ahmad Fauzi") : QString());
    }
    QCOMPARE(in.integer(0, "IDAGEN"), 7);
    QCOMPARE(in.text(0, "NAMAPESERTA"), QStringLiteral("Ahmad Fauzi"));
    QCOMPARE(in.integer(0, "idsetoran"), 1);
    QCOMPARE(in.column("idagen"), 2);
    QVERIFY(in.has("idagen"));
    QVERIFY(!in.has("jumlah"));
}

void RowReaderTest::followsTheSortedView()
{
    auto rows = KxDB->OpenReadOnlyQuery(QStringLiteral("select idsetoran, nama from setoran order by idsetoran"));
    rows->sortBy(0, false);
    const TKxRowReader in(*rows);
    QCOMPARE(in.integer(0, "idsetoran"), 2);
    QCOMPARE(in.text(1, "nama"), QStringLiteral("Ahmad Fauzi"));
}

void RowReaderTest::missingName_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("with rows") << "true";
    QTest::newRow("without rows") << "false";
}

// A query that no longer selects a column is caught when its name is
// first asked for, with the name in the message.
void RowReaderTest::missingName()
{
    QFETCH(QString, where);
    auto rows = m_db->connection().select(QStringLiteral("select idsetoran, nama from setoran where ") + where);
    const TKxRowReader in(*rows);
    try {
        in.column("jumlah");
        QFAIL("a missing column was read");
    } catch (const EProgramError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("\"jumlah\"")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("idsetoran, nama")), qPrintable(e.message()));
    }
    if (!in.isEmpty())
        QVERIFY_THROWS_EXCEPTION(EProgramError, in.decimal(0, "jumlah"));
}

// Two columns of one label (a join of two "nama"): reading it would take
// whichever came first, so it is refused.
void RowReaderTest::nameTwiceIsRefused()
{
    auto rows = m_db->connection().select(
        QStringLiteral("select a.nama, b.nama, a.idsetoran from setoran a join setoran b on b.idsetoran = a.idsetoran"));
    const TKxRowReader in(*rows);
    QVERIFY_THROWS_EXCEPTION(EProgramError, in.text(0, "nama"));
    QCOMPARE(in.integer(0, "idsetoran"), 1);
}

// More names than the reader remembers are still read right.
void RowReaderTest::manyNamesBeyondTheRememberedOnes()
{
    QStringList columns;
    for (int i = 0; i < 60; ++i)
        columns << QStringLiteral("%1 k%1").arg(i);
    auto rows = m_db->connection().select(QStringLiteral("select ") + columns.join(QStringLiteral(", ")));
    const TKxRowReader in(*rows);
    static constexpr const char names[][4] = {"k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "k10", "k11",
                                              "k12", "k13", "k14", "k15", "k16", "k17", "k18", "k19", "k20", "k21",
                                              "k22", "k23", "k24", "k25", "k26", "k27", "k28", "k29", "k30", "k31",
                                              "k32", "k33", "k34", "k35", "k36", "k37", "k38", "k39", "k40", "k41",
                                              "k42", "k43", "k44", "k45", "k46", "k47", "k48", "k49", "k50", "k51",
                                              "k52", "k53", "k54", "k55", "k56", "k57", "k58", "k59"};
    const auto readAll = [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::vector<qint64>{in.integer(0, names[I])...};
    };
    std::vector<qint64> expected(60);
    std::iota(expected.begin(), expected.end(), 0);
    for (int pass = 0; pass < 2; ++pass)
        QCOMPARE(readAll(std::make_index_sequence<60>()), expected);
}

JELAVA_TEST_GUILESS_MAIN(RowReaderTest)
#include "tst_rowreader.moc"
