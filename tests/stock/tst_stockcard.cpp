// The stock card: an opening row per item (the stock at the start of the
// range, from the recorded stock less every later movement), the range's
// movements by item name and date with the opening row first on a tie,
// receipts and positive stock-take changes in, registration hand-outs,
// handovers and negative changes out, the running balance; an item
// without a `stok` row counts from 0 and loses no movement; the card as
// the report's in-memory table.

#include "StockFixture.h"
#include "reports/ReportMemoryTable.h"
#include "stock/StockCard.h"
#include "TestMain.h"

namespace {

QString cardText(const std::vector<TStockCardRow> &card)
{
    QStringList rows;
    for (const TStockCardRow &row : card)
        rows << QStringLiteral("%1|%2|%3|%4|+%5|-%6|%7|%8")
                    .arg(row.id)
                    .arg(row.tanggal.toString(QStringLiteral("dd HH:mm")), row.namaBarang, row.saldoAwal.toString(),
                         row.qtyMasuk.toString(), row.qtyKeluar.toString(), row.saldoAkhir.toString(), row.transaksi);
    return rows.join(QLatin1Char('\n'));
}

} // namespace

class StockCardTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void exampleOfTheManual();
    void everyKindOfMovement();
    void openingFirstOnATie();
    void laterMovementsLeaveTheOpening();
    void itemWithoutStockRowCountsFromZero();
    void oneItem();
    void reportTable();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void StockCardTest::initTestCase()
{
    REQUIRE_STOCK_SERVER();
    m_db = CreateStockDatabase(QStringLiteral("stockcard"));
}

void StockCardTest::init()
{
    ResetStockData(*m_db);
    ActAsClerk();
}

void StockCardTest::cleanupTestCase()
{
    m_db.reset();
}

// 5 in stock, 4 received on the 10th and 2 handed over on the 20th: the
// card of the month opens at 3, then shows 7 and 5.
void StockCardTest::exampleOfTheManual()
{
    SetStock(*m_db, 1, "5");
    InsertReceipt(*m_db, 1, "2025-03-10 09:00:00", {{1, "4"}});
    InsertRegistrationGoods(*m_db, 1, 1, "2025-02-01 10:00:00", {});
    InsertHandover(*m_db, 1, 1, 1, "2025-03-20 11:00:00", {{1, "2"}});
    const auto card = BuildStockCard(*KxDB->FDBCon, QDate(2025, 3, 1), QDate(2025, 3, 31), 1);
    QCOMPARE(cardText(card), QString("1|01 00:00|Koper|3|+0|-0|3|Saldo Awal\n"
                                     "2|10 09:00|Koper|3|+4|-0|7|Input Stok\n"
                                     "3|20 11:00|Koper|7|+0|-2|5|Pemberian Fasilitas AHMAD FAUZI"));
}

void StockCardTest::everyKindOfMovement()
{
    SetStock(*m_db, 1, "6");
    SetStock(*m_db, 2, "10");
    SetStock(*m_db, 4, "0");
    InsertStockTake(*m_db, 1, "2025-03-02 08:00:00", false, {{1, "-1"}, {2, "3"}});
    InsertReceipt(*m_db, 2, "2025-03-03 09:00:00", {{1, "5"}, {2, "2.5"}});
    InsertRegistrationGoods(*m_db, 7, 2, "2025-03-04 10:00:00", {{1, "1"}, {2, "0.5"}});
    InsertHandover(*m_db, 3, 7, 2, "2025-03-05 11:00:00", {{2, "1"}});
    const auto card = BuildStockCard(*KxDB->FDBCon, QDate(2025, 3, 1), QDate(2025, 3, 31));
    // By item name: Buku Doa, Kain Ihram, Koper; Buku Doa has a stok row.
    QCOMPARE(cardText(card), QString("1|01 00:00|Buku Doa|0|+0|-0|0|Saldo Awal\n"
                                     "2|01 00:00|Kain Ihram|6|+0|-0|6|Saldo Awal\n"
                                     "3|02 08:00|Kain Ihram|6|+3|-0|9|Stock Opname\n"
                                     "4|03 09:00|Kain Ihram|9|+2.5|-0|11.5|Input Stok\n"
                                     "5|04 10:00|Kain Ihram|11.5|+0|-0.5|11|Pendaftaran SITI AMINAH\n"
                                     "6|05 11:00|Kain Ihram|11|+0|-1|10|Pemberian Fasilitas SITI AMINAH\n"
                                     "7|01 00:00|Koper|3|+0|-0|3|Saldo Awal\n"
                                     "8|02 08:00|Koper|3|+0|-1|2|Stock Opname\n"
                                     "9|03 09:00|Koper|2|+5|-0|7|Input Stok\n"
                                     "10|04 10:00|Koper|7|+0|-1|6|Pendaftaran SITI AMINAH"));
}

void StockCardTest::openingFirstOnATie()
{
    SetStock(*m_db, 1, "8");
    // At the very first moment of the range, and a stock take at the same
    // moment as a receipt: the opening row first, then the documents.
    InsertReceipt(*m_db, 1, "2025-03-01 00:00:00", {{1, "5"}});
    InsertStockTake(*m_db, 2, "2025-03-01 00:00:00", false, {{1, "-1"}});
    const auto card = BuildStockCard(*KxDB->FDBCon, QDate(2025, 3, 1), QDate(2025, 3, 1), 1);
    QCOMPARE(cardText(card), QString("1|01 00:00|Koper|4|+0|-0|4|Saldo Awal\n"
                                     "2|01 00:00|Koper|4|+5|-0|9|Input Stok\n"
                                     "3|01 00:00|Koper|9|+0|-1|8|Stock Opname"));
}

void StockCardTest::laterMovementsLeaveTheOpening()
{
    // 20 now; 10 arrived after the range, 3 were handed out before it.
    SetStock(*m_db, 1, "20");
    InsertRegistrationGoods(*m_db, 1, 1, "2025-02-27 10:00:00", {{1, "3"}});
    InsertReceipt(*m_db, 1, "2025-03-15 10:00:00", {{1, "4"}});
    InsertReceipt(*m_db, 2, "2025-04-02 10:00:00", {{1, "10"}});
    const auto card = BuildStockCard(*KxDB->FDBCon, QDate(2025, 3, 1), QDate(2025, 3, 31), 1);
    QCOMPARE(cardText(card), QString("1|01 00:00|Koper|6|+0|-0|6|Saldo Awal\n"
                                     "2|15 10:00|Koper|6|+4|-0|10|Input Stok"));
}

void StockCardTest::itemWithoutStockRowCountsFromZero()
{
    // Mukena (3) has movements but no stok row; Buku Doa (4) has neither.
    InsertReceipt(*m_db, 1, "2025-02-20 10:00:00", {{3, "3"}});
    InsertRegistrationGoods(*m_db, 1, 1, "2025-03-05 10:00:00", {{3, "2"}});
    InsertReceipt(*m_db, 2, "2025-03-06 10:00:00", {{3, "4"}});
    const auto card = BuildStockCard(*KxDB->FDBCon, QDate(2025, 3, 1), QDate(2025, 3, 31));
    QCOMPARE(cardText(card), QString("1|01 00:00|Mukena|3|+0|-0|3|Saldo Awal\n"
                                     "2|05 10:00|Mukena|3|+0|-2|1|Pendaftaran AHMAD FAUZI\n"
                                     "3|06 10:00|Mukena|1|+4|-0|5|Input Stok"));
    // Whose first movement lies in the range: the opening is 0 and the
    // movement stays a movement.
    const auto february = BuildStockCard(*KxDB->FDBCon, QDate(2025, 2, 1), QDate(2025, 2, 28), 3);
    QCOMPARE(cardText(february), QString("1|01 00:00|Mukena|0|+0|-0|0|Saldo Awal\n"
                                      "2|20 10:00|Mukena|0|+3|-0|3|Input Stok"));
}

void StockCardTest::oneItem()
{
    SetStock(*m_db, 1, "5");
    SetStock(*m_db, 2, "5");
    InsertReceipt(*m_db, 1, "2025-03-10 09:00:00", {{1, "1"}, {2, "1"}});
    const auto card = BuildStockCard(*KxDB->FDBCon, QDate(2025, 3, 1), QDate(2025, 3, 31), 2);
    QCOMPARE(cardText(card), QString("1|01 00:00|Kain Ihram|4|+0|-0|4|Saldo Awal\n"
                                     "2|10 09:00|Kain Ihram|4|+1|-0|5|Input Stok"));
    QVERIFY(BuildStockCard(*KxDB->FDBCon, QDate(2025, 3, 1), QDate(2025, 3, 31), 99).empty());
}

void StockCardTest::reportTable()
{
    SetStock(*m_db, 1, "5");
    InsertReceipt(*m_db, 1, "2025-03-10 09:00:00", {{1, "4"}});
    const auto table = StockCardTable(BuildStockCard(*KxDB->FDBCon, QDate(2025, 3, 1), QDate(2025, 3, 31), 1));
    QCOMPARE(table->columnNames(), QStringList({"id", "tanggal", "idbarang", "namabarang", "saldoawal", "qtymasuk",
                                                "qtykeluar", "saldoakhir", "transaksi"}));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->decimal(0, table->columnIndex("saldoakhir")), Decimal(1));
    QCOMPARE(table->decimal(1, table->columnIndex("qtymasuk")), Decimal(4));
    QCOMPARE(table->decimal(1, table->columnIndex("saldoakhir")), Decimal(5));
    QCOMPARE(table->value(1, table->columnIndex("transaksi")).toString(), QString("Input Stok"));
    QCOMPARE(table->value(1, table->columnIndex("tanggal")).toDateTime(), QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
}

JELAVA_TEST_MAIN(StockCardTest)
#include "tst_stockcard.moc"
