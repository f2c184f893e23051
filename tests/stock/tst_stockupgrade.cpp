// The start-up upgrade of the purchases table of older databases: the
// cash holder column with its key, and the unique key of the numbers,
// which waits while numbers typed twice by hand exist.

#include "StockFixture.h"
#include "schema/SchemaUpgrade.h"
#include "TestMain.h"

namespace {

// The upgrade's record says the database is as of the step before ours.
void storedDate(TestDatabase &db)
{
    db.exec("insert into applog (aid, aname, aver, aupdate) values (1, 'travel', '3.1', '2026-12-04 00:00:00') "
            "on duplicate key update aupdate = values(aupdate)");
}

// The purchases table as the releases before the purchase form left it.
void olderPurchases(TestDatabase &db)
{
    db.exec("alter table layananbeli drop foreign key layananbeli_penyimpan");
    db.exec("alter table layananbeli drop index idpenyimpan, drop column idpenyimpan");
    db.exec("alter table layananbeli drop index nomor, add index nomor (nomor)");
    storedDate(db);
}

int count(const QString &sql)
{
    return KxDB->GetValue(sql, vkInteger).toInt();
}

bool nomorUnique()
{
    return count("select count(*) from information_schema.STATISTICS where TABLE_SCHEMA = database() and "
                 "TABLE_NAME = 'layananbeli' and INDEX_NAME = 'nomor' and NON_UNIQUE = 0") > 0;
}

} // namespace

class StockUpgradeTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void purchasesGetCashHolderAndUniqueNumbers();
    void doubledNumbersWaitForTheKey();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void StockUpgradeTest::initTestCase()
{
    REQUIRE_STOCK_SERVER();
}

void StockUpgradeTest::init()
{
    m_db = CreateStockDatabase(QStringLiteral("stockupgrade"));
    ResetStockData(*m_db);
    olderPurchases(*m_db);
}

void StockUpgradeTest::cleanup()
{
    m_db.reset();
}

void StockUpgradeTest::purchasesGetCashHolderAndUniqueNumbers()
{
    m_db->exec("insert into layananbeli (nomor, idlayanan, kodeuang) values ('BL1', 1, 'IDR'), ('BL2', 2, 'IDR')");
    QVERIFY(!nomorUnique());
    const auto result = Schema::runStartupUpgrade(m_db->connection(), QString());
    QVERIFY2(result.ok(), qPrintable(result.failures.value(0).message));
    QCOMPARE(result.storedBefore, QDate(2026, 12, 4));
    QVERIFY(result.stepsRun.contains(QDate(2026, 12, 23)));
    QVERIFY(result.stepsRun.contains(QDate(2026, 12, 24)));
    QVERIFY(nomorUnique());
    QCOMPARE(count("select count(*) from information_schema.COLUMNS where TABLE_SCHEMA = database() and "
                   "TABLE_NAME = 'layananbeli' and COLUMN_NAME = 'idpenyimpan' and IS_NULLABLE = 'YES'"),
             1);
    QCOMPARE(count("select count(*) from information_schema.REFERENTIAL_CONSTRAINTS where CONSTRAINT_SCHEMA = "
                   "database() and CONSTRAINT_NAME = 'layananbeli_penyimpan'"),
             1);
    QCOMPARE(RowsText("select nomor, ifnull(idpenyimpan, '-') from layananbeli order by nomor"), QString("BL1:- BL2:-"));
    // A second start changes nothing.
    storedDate(*m_db);
    QVERIFY(Schema::runStartupUpgrade(m_db->connection(), QString()).changes.isEmpty());
}

void StockUpgradeTest::doubledNumbersWaitForTheKey()
{
    m_db->exec("insert into layananbeli (nomor, idlayanan, kodeuang) values ('BL1', 1, 'IDR'), ('BL1', 2, 'IDR')");
    const auto result = Schema::runStartupUpgrade(m_db->connection(), QString());
    QVERIFY2(result.ok(), qPrintable(result.failures.value(0).message));
    QVERIFY(!nomorUnique());
    QCOMPARE(CountRows("layananbeli", "nomor = 'BL1'"), 2);
    // Once the user renumbered one, the next start adds the key.
    m_db->exec("update layananbeli set nomor = 'BL1-B' where idlayanan = 2");
    storedDate(*m_db);
    QVERIFY(Schema::runStartupUpgrade(m_db->connection(), QString()).ok());
    QVERIFY(nomorUnique());
}

JELAVA_TEST_MAIN(StockUpgradeTest)
#include "tst_stockupgrade.moc"
