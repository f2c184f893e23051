// The stock service and the stock documents: every way goods move as one
// table of cases (a receipt, an opening balance, a stock take, goods handed
// out, given back on an edit and on a delete), the floor below which no
// save may lower an item, old negative stock that does not block a save
// that does not lower it, the opening balance offered once, the stale
// stock take refused instead of counted twice, goods kept once per
// receipt, the receipt's and the stock take's refusals, and two
// workstations handing out the last item at once.

#include "Refusal.h"
#include "StockFixture.h"
#include "access/MenuIndex.h"
#include "stock/InputStokService.h"
#include "stock/StockMovement.h"
#include "stock/StockOpnameService.h"
#include "units/KxErrors.h"
#include "TestMain.h"

#include <atomic>
#include <thread>

namespace {

// "1:10 2:-3": the stock of each item listed (missing items have no row).
void setStocks(TestDatabase &db, const QString &stocks)
{
    // Each space-separated entry must be "id:qty"; an empty text sets nothing, which is how the
    // "opening" row starts with no stock rows at all. For example, "1:10 2:-3" gives SetStock(db,
    // 1, "10") and then SetStock(db, 2, "-3").
    for (const QString &entry : stocks.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        SetStock(db, parts[0].toInt(), qPrintable(parts[1]));
    }
}

QString stocks()
{
    // The expectations below read the result as rows joined by spaces and columns by colons,
    // ordered by item id. No stock rows gives an empty text, which documentsNeedTheirRights relies
    // on.
    return RowsText(QStringLiteral("select idbarang, qty from stok order by idbarang"));
}

// The name defaults to empty; only receiptRefused sets it. The quantity is parsed from text so
// that values such as "1.5" or "2.25" arrive as written.
TInputStokLine receiptLine(qint64 id, const char *qty, const char *nama = "")
{
    TInputStokLine line;
    line.idBarang = id;
    line.nama = QString::fromUtf8(nama);
    line.qty = Decimal::fromText(qty);
    return line;
}

TInputStokInput receipt(std::vector<TInputStokLine> lines)
{
    TInputStokInput in;
    in.tanggal = QDateTime(QDate(2025, 3, 10), QTime(9, 30));
    in.idKaryawan = 1;
    in.keterangan = QStringLiteral("Kiriman vendor");
    in.lines = std::move(lines);
    return in;
}

TStockOpnLine countLine(qint64 id, const char *recorded, const char *real, const char *keterangan = "hitung ulang")
{
    TStockOpnLine line;
    line.idBarang = id;
    line.qtyStok = Decimal::fromText(recorded);
    line.qtyReal = Decimal::fromText(real);
    line.keterangan = QString::fromUtf8(keterangan);
    return line;
}

TStockOpnInput stockTake(bool saldoAwal, std::vector<TStockOpnLine> lines)
{
    TStockOpnInput in;
    in.tanggal = QDateTime(QDate(2025, 3, 11), QTime(8, 0));
    in.idKaryawan = 1;
    in.saldoAwal = saldoAwal;
    in.lines = std::move(lines);
    return in;
}

// "1:-2 3:+5" applied through the stock service in one transaction, as a
// registration or a handover does.
void applyChanges(const QString &changes)
{
    // Every entry is added to one TStockChanges, so the same item may appear twice, as an edit
    // does when it gives back and then takes.
    TStockChanges stock;
    for (const QString &entry : changes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        stock.add(parts[0].toLongLong(), Decimal::fromText(parts[1].toUtf8().constData()));
    }
    // One transaction for the whole set: in "beyond the stock", item 2 is lowered before item 1 is
    // refused, yet 2:8 survives, so no partial save remains.
    KxDB->FDBCon->inTransaction([&](TKxConnection &tx) { ApplyStockChanges(tx, stock); });
}


} // namespace

// Each *_data slot feeds the test slot of the same name one row at a time. init runs before every
// test, so rows start from the data that ResetStockData leaves.
class StockServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void movements_data();
    void movements();
    void documents_data();
    void documents();
    void receiptRefused_data();
    void receiptRefused();
    void stockTakeRefused_data();
    void stockTakeRefused();
    void receiptStoresLinesOneToN();
    void openingBalanceOfferedOnce();
    void openingMeanwhileIsRefused();
    void staleStockTakeIsRefused();
    void stockTakeStoresOnlyChangedLines();
    void documentsNeedTheirRights();
    void lastItemHandedOutOnce_data();
    void lastItemHandedOutOnce();

private:
    // Created once in initTestCase and dropped in cleanupTestCase. Tests use it for SetStock and
    // for extra connections that play other workstations, while the services run on KxDB->FDBCon.
    std::unique_ptr<TestDatabase> m_db;
};

void StockServiceTest::initTestCase()
{
    REQUIRE_STOCK_SERVER();
    m_db = CreateStockDatabase(QStringLiteral("stockservice"));
}

void StockServiceTest::init()
{
    // The database is shared by all tests, so its data is reset before each one rather than
    // rebuilt.
    ResetStockData(*m_db);
    ActAsClerk();
}

void StockServiceTest::cleanupTestCase()
{
    m_db.reset();
}

void StockServiceTest::movements_data()
{
    // "changes" uses applyChanges' syntax; "message" is empty when the save goes through.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("changes");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");
    // 10 - 4 = 6.
    QTest::newRow("hand out") << "1:10" << "1:-4" << "1:6" << "";
    // Lowering to exactly 0 is allowed: 4 - 4 = 0.
    QTest::newRow("hand out the last") << "1:4" << "1:-4" << "1:0" << "";
    // Item 2 fits (8 - 1), item 1 does not (3 - 4 = -1), and the whole save is undone.
    QTest::newRow("beyond the stock") << "1:3 2:8" << "2:-1 1:-4" << "1:3 2:8"
                                      << "Jumlah yang diberikan melebihi stok: Koper";
    // An item with no stock row is refused like one with too little.
    QTest::newRow("item without stock row") << "1:3" << "2:-1" << "1:3"
                                            << "Jumlah yang diberikan melebihi stok: Kain Ihram";
    // 1 + 2 - 3 = 0, accepted.
    QTest::newRow("edit gives back, then takes") << "1:1" << "1:2 1:-3" << "1:0" << "";
    // 1 + 2 - 4 = -1 is refused, and the stock stays 1.
    QTest::newRow("edit takes more than given back") << "1:1" << "1:2 1:-4" << "1:1"
                                                     << "Jumlah yang diberikan melebihi stok: Koper";
    QTest::newRow("delete gives back") << "1:0" << "1:5" << "1:5" << "";
    // -5 + 2 = -3 stays negative but is accepted, since this save does not lower item 1.
    QTest::newRow("give back to old negative") << "1:-5" << "1:2" << "1:-3" << "";
    // Item 1 rises from -5 to -4 and item 2 falls to exactly 0, so nothing blocks.
    QTest::newRow("old negative, other item lowered") << "1:-5 2:4" << "1:1 2:-4" << "1:-4 2:0" << "";
    // -5 - 1 = -6 lowers an already negative item, so it is refused.
    QTest::newRow("old negative lowered again") << "1:-5" << "1:-1" << "1:-5"
                                                << "Jumlah yang diberikan melebihi stok: Koper";
    // Entries in any order: 5-2=3, 5+1=6, 5-5=0.
    QTest::newRow("several items in one save") << "1:5 2:5 3:5" << "3:-5 1:-2 2:1" << "1:3 2:6 3:0" << "";
}

void StockServiceTest::movements()
{
    QFETCH(QString, before);
    QFETCH(QString, changes);
    QFETCH(QString, after);
    QFETCH(QString, message);
    setStocks(*m_db, before);
    // RefusalOf yields an empty text when no EValidation is thrown, matching the accepted rows.
    QCOMPARE(RefusalOf([&] { applyChanges(changes); }), message);
    QCOMPARE(stocks(), after);
}

void StockServiceTest::documents_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("lines");
    // Item 1 has 2 and receives 5, giving 7. Item 3 had no row and gets one with 1.5. The detail
    // keeps the received quantities.
    QTest::newRow("receipt") << "1:2" << "receive" << "1:7 3:1.5" << "1:5 3:1.5";
    // Item 3 is counted at 0 and gets neither a stock row nor a detail line.
    QTest::newRow("opening") << "" << "open" << "2:10 4:3" << "2:10 4:3";
    // The detail stores real minus recorded: 7 - 10 = -3 and 6 - 4 = +2.
    QTest::newRow("stock take down and up") << "1:10 2:4" << "adjust" << "1:7 2:6" << "1:-3 2:2";
    // -2 counted as 0 stores +2. Item 2, counted equal, is left out of the detail.
    QTest::newRow("stock take of old negative") << "1:-2 2:4" << "adjust-negative" << "1:0 2:4" << "1:2";
}

void StockServiceTest::documents()
{
    QFETCH(QString, before);
    QFETCH(QString, document);
    QFETCH(QString, after);
    QFETCH(QString, lines);
    setStocks(*m_db, before);
    QString stored;
    if (document == QLatin1String("receive")) {
        SaveInputStok(*KxDB->FDBCon, receipt({receiptLine(1, "5"), receiptLine(3, "1.5")}));
        // The detail rows follow idx, the order in which the lines were given.
        stored = RowsText("select idbarang, qty from inputstokdtl order by idx");
    } else {
        std::vector<TStockOpnLine> counted;
        const bool opening = document == QLatin1String("open");
        if (opening)
            counted = {countLine(2, "0", "10"), countLine(3, "0", "0"), countLine(4, "0", "3")};
        else if (document == QLatin1String("adjust"))
            counted = {countLine(1, "10", "7", "rusak 3"), countLine(2, "4", "6", "ketemu di gudang")};
        else
            counted = {countLine(1, "-2", "0", "koreksi"), countLine(2, "4", "4", "")};
        SaveStockOpname(*KxDB->FDBCon, stockTake(opening, counted));
        stored = RowsText("select idbarang, qty from stockopndtl order by idbarang");
        // Exactly one header, carrying the flag of the kind of document saved.
        QCOMPARE(CountRows("stockopn", opening ? "saldoawal = 1" : "saldoawal = 0"), 1);
    }
    QCOMPARE(stocks(), after);
    QCOMPARE(stored, lines);
}

void StockServiceTest::receiptRefused_data()
{
    // "variant" picks the mutation in receiptRefused. "field" is what EValidation's field() names,
    // with detail columns prefixed by their table.
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("no employee") << 0 << "Karyawan harus diisi" << "idkaryawan";
    QTest::newRow("no remark") << 1 << "Keterangan harus diisi" << "keterangan";
    // Line numbers in messages are 1-based: variant 2 empties the second line (index 1), hence
    // "baris 2".
    QTest::newRow("quantity 0") << 2 << "Jumlah harus diisi (baris 2)" << "inputstokdtl.qty";
    QTest::newRow("negative quantity") << 3 << "Jumlah harus diisi (baris 1)" << "inputstokdtl.qty";
    // Variant 4 appends a third line for item 1, so the message points back to the first line.
    QTest::newRow("item twice") << 4 << "Koper sudah ada pada baris 1 (baris 3)" << "inputstokdtl.idbarang";
    QTest::newRow("no lines") << 5 << "Data masih kosong" << "inputstokdtl.idbarang";
    QTest::newRow("line without goods") << 6 << "Nama Barang harus diisi (baris 1)" << "inputstokdtl.idbarang";
}

void StockServiceTest::receiptRefused()
{
    QFETCH(int, variant);
    QFETCH(QString, message);
    QFETCH(QString, field);
    // Item 1 holds 2 before the save, and the last check proves the refused receipt did not move
    // it.
    SetStock(*m_db, 1, "2");
    TInputStokInput in = receipt({receiptLine(1, "5", "Koper"), receiptLine(2, "1", "Kain Ihram")});
    switch (variant) {
    case 0: in.idKaryawan = QVariant(); break;
    // A remark of only spaces counts as missing.
    case 1: in.keterangan = QStringLiteral("   "); break;
    case 2: in.lines[1].qty = Decimal(); break;
    case 3: in.lines[0].qty = Decimal(-1); break;
    case 4: in.lines.push_back(receiptLine(1, "2", "Koper")); break;
    case 5: in.lines.clear(); break;
    // An item id of 0 is the line without goods.
    case 6: in.lines[0].idBarang = 0; break;
    }
    try {
        SaveInputStok(*KxDB->FDBCon, in);
        // Reached only if the save did not throw. Exceptions other than EValidation are not caught
        // here, so they fail the test too.
        QFAIL("saved");
    } catch (const EValidation &e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.field(), field);
    }
    // A refusal leaves no header, no detail and the stock unchanged.
    QCOMPARE(CountRows("inputstok"), 0);
    QCOMPARE(CountRows("inputstokdtl"), 0);
    QCOMPARE(stocks(), QString("1:2"));
}

void StockServiceTest::stockTakeRefused_data()
{
    QTest::addColumn<bool>("opening");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("message");
    QTest::newRow("no employee") << false << 0 << "Karyawan harus diisi";
    QTest::newRow("negative real") << false << 1 << "Qty Real tidak boleh kurang dari 0 (baris 1)";
    QTest::newRow("change without remark") << false << 2 << "Keterangan harus diisi (baris 2)";
    // Variant 3 sets every real equal to its recorded stock, so no line differs. An opening grid,
    // where 0 equals 0, is refused the same way.
    QTest::newRow("nothing changed") << false << 3 << "Data masih kosong";
    QTest::newRow("opening without quantities") << true << 3 << "Data masih kosong";
    QTest::newRow("negative opening") << true << 1 << "Qty Real tidak boleh kurang dari 0 (baris 1)";
    // The remark limit is 30 characters; variant 4 writes 31.
    QTest::newRow("remark too long") << false << 4 << "Keterangan terlalu panjang: paling banyak 30 huruf (baris 1)";
}

void StockServiceTest::stockTakeRefused()
{
    QFETCH(bool, opening);
    QFETCH(int, variant);
    QFETCH(QString, message);
    SetStock(*m_db, 1, "10");
    SetStock(*m_db, 2, "4");
    // The adjustment grid changes both lines (10→8, 4→5) with the default remark. The opening grid
    // covers items 3 and 4, which have no stock row.
    TStockOpnInput in = opening ? stockTake(true, {countLine(3, "0", "5"), countLine(4, "0", "1")})
                                : stockTake(false, {countLine(1, "10", "8"), countLine(2, "4", "5")});
    switch (variant) {
    case 0: in.idKaryawan = QVariant(); break;
    case 1: in.lines[0].qtyReal = Decimal(-1); break;
    case 2: in.lines[1].keterangan.clear(); break;
    case 3:
        for (TStockOpnLine &line : in.lines)
            line.qtyReal = line.qtyStok;
        break;
    case 4: in.lines[0].keterangan = QString(31, QLatin1Char('x')); break;
    }
    QCOMPARE(RefusalOf([&] { SaveStockOpname(*KxDB->FDBCon, in); }), message);
    QCOMPARE(CountRows("stockopn"), 0);
    QCOMPARE(stocks(), QString("1:10 2:4"));
}

void StockServiceTest::receiptStoresLinesOneToN()
{
    const qint64 id = SaveInputStok(*KxDB->FDBCon, receipt({receiptLine(4, "3"), receiptLine(1, "2.25")}));
    QCOMPARE(RowsText(QStringLiteral("select idx, idbarang, qty from inputstokdtl where idinputstok = %1 order by idx")
                          .arg(id)),
             QString("1:4:3 2:1:2.25"));
    QCOMPARE(RowsText(QStringLiteral("select cast(tanggal as char), idkaryawan, iduser, keterangan from inputstok "
                                     "where idinputstok = %1")
                          .arg(id)),
             QString("2025-03-10 09:30:00:1:1:Kiriman vendor"));
    // The next receipt gets the next key.
    const qint64 second = SaveInputStok(*KxDB->FDBCon, receipt({receiptLine(4, "1")}));
    // The second receipt's key must be larger than the first's.
    QVERIFY(second > id);
    // Item 4 received 3 and then 1, giving 4. Item 1 received 2.25.
    QCOMPARE(stocks(), QString("1:2.25 4:4"));
}

void StockServiceTest::openingBalanceOfferedOnce()
{
    SetStock(*m_db, 1, "5");
    // Item 1 already has a stock row and is left out, so of the five items that
    // openingMeanwhileIsRefused sees, four are offered here.
    QCOMPARE(CountItemsWithoutOpening(*KxDB->FDBCon), 4);
    std::vector<TStockOpnLine> lines = LoadSaldoAwalLines(*KxDB->FDBCon);
    QStringList names;
    for (const TStockOpnLine &line : lines)
        names << line.nama;
    // Offered sorted by name, which makes lines[1] Kain Ihram.
    QCOMPARE(names, QStringList({"Buku Doa", "Kain Ihram", "Mukena", "Tas Paspor"}));
    lines[1].qtyReal = Decimal(10);   // Kain Ihram
    // All four lines are saved but only Kain Ihram's is nonzero, so only item 2 gets a stock row
    // and a detail.
    SaveStockOpname(*KxDB->FDBCon, stockTake(true, lines));
    QCOMPARE(StockText(2), QString("10"));
    QCOMPARE(RowsText("select idbarang, qty from stockopndtl"), QString("2:10"));
    QCOMPARE(CountItemsWithoutOpening(*KxDB->FDBCon), 3);
    for (const TStockOpnLine &line : LoadSaldoAwalLines(*KxDB->FDBCon))
        QVERIFY(line.idBarang != 2);
    // The stock take offers the items that have an opening balance.
    QStringList counted;
    for (const TStockOpnLine &line : LoadPenyesuaianLines(*KxDB->FDBCon))
        counted << QStringLiteral("%1=%2").arg(line.nama, line.qtyStok.toString());
    // The adjustment grid lists items with stock, by name, with their current stock as qtyStok.
    QCOMPARE(counted, QStringList({"Kain Ihram=10", "Koper=5"}));
    // A second opening of the same item is refused.
    QCOMPARE(RefusalOf([] { SaveStockOpname(*KxDB->FDBCon, stockTake(true, {countLine(2, "0", "3")})); }),
             QString("Saldo awal Kain Ihram sudah pernah dilakukan"));
    // The refused second opening left the 10 in place.
    QCOMPARE(StockText(2), QString("10"));
}

void StockServiceTest::openingMeanwhileIsRefused()
{
    // Both workstations filled their grids before either saved.
    const std::vector<TStockOpnLine> grid = LoadSaldoAwalLines(*KxDB->FDBCon);
    // No item has stock yet, so all five are offered to both workstations.
    QCOMPARE(int(grid.size()), 5);
    auto other = m_db->openSecondConnection();
    SaveStockOpname(*other, stockTake(true, {countLine(3, "0", "6")}));
    // The other workstation opened Mukena first. This save also carries item 1, which is not saved
    // either; only 3:6 and one header remain.
    QCOMPARE(RefusalOf([] {
                 SaveStockOpname(*KxDB->FDBCon, stockTake(true, {countLine(1, "0", "2"), countLine(3, "0", "4")}));
             }),
             QString("Saldo awal Mukena sudah pernah dilakukan"));
    QCOMPARE(stocks(), QString("3:6"));
    QCOMPARE(CountRows("stockopn"), 1);
}

void StockServiceTest::staleStockTakeIsRefused()
{
    SetStock(*m_db, 1, "10");
    const std::vector<TStockOpnLine> grid = LoadPenyesuaianLines(*KxDB->FDBCon);
    // The grid recorded 10 for Koper.
    QCOMPARE(grid.front().qtyStok, Decimal(10));
    // A receipt saved at another workstation after the grid was filled.
    auto other = m_db->openSecondConnection();
    // The other workstation raises the stock to 15 after the grid was filled.
    SaveInputStok(*other, receipt({receiptLine(1, "5")}));
    TStockOpnLine counted = grid.front();
    counted.qtyReal = Decimal(7);
    counted.keterangan = QStringLiteral("rusak");
    // The recorded 10 no longer matches 15, so the count is refused rather than applied to the new
    // stock.
    QCOMPARE(RefusalOf([&] { SaveStockOpname(*KxDB->FDBCon, stockTake(false, {counted})); }),
             QString("Stok Koper sudah berubah menjadi 15 sejak daftar diisi; isi ulang daftar dengan tombol "
                     "Penyesuaian"));
    QCOMPARE(stocks(), QString("1:15"));
    QCOMPARE(CountRows("stockopn"), 0);
    // Filled again, the count stands.
    counted = LoadPenyesuaianLines(*KxDB->FDBCon).front();
    // Reloaded, the grid records 15, and 12 stores 12 - 15 = -3.
    counted.qtyReal = Decimal(12);
    counted.keterangan = QStringLiteral("rusak");
    SaveStockOpname(*KxDB->FDBCon, stockTake(false, {counted}));
    QCOMPARE(stocks(), QString("1:12"));
    QCOMPARE(RowsText("select qty, keterangan from stockopndtl"), QString("-3:rusak"));
}

void StockServiceTest::stockTakeStoresOnlyChangedLines()
{
    SetStock(*m_db, 1, "10");
    SetStock(*m_db, 2, "4");
    SetStock(*m_db, 3, "1");
    // The grid is sorted by name, so grid[1] is item 1 (Koper).
    std::vector<TStockOpnLine> grid = LoadPenyesuaianLines(*KxDB->FDBCon);   // Kain Ihram, Koper, Mukena
    grid[1].qtyReal = Decimal(7);
    grid[1].keterangan = QStringLiteral("  hilang 3 ");
    const qint64 id = SaveStockOpname(*KxDB->FDBCon, stockTake(false, grid));
    QCOMPARE(RowsText(QStringLiteral("select idbarang, qty, keterangan from stockopndtl where idstockopn = %1").arg(id)),
             QString("1:-3:hilang 3"));
    QCOMPARE(stocks(), QString("1:7 2:4 3:1"));
}

void StockServiceTest::documentsNeedTheirRights()
{
    // With only rmView on both menus, each save throws ENoRight before any stock row is written.
    GrantOnly(miInputStok, rmView);
    CurrentUser.rights[miPenyesuaianStok] = rmView;
    QVERIFY_THROWS_EXCEPTION(ENoRight, SaveInputStok(*KxDB->FDBCon, receipt({receiptLine(1, "5")})));
    QVERIFY_THROWS_EXCEPTION(ENoRight, SaveStockOpname(*KxDB->FDBCon, stockTake(true, {countLine(1, "0", "5")})));
    QCOMPARE(stocks(), QString());
}

void StockServiceTest::lastItemHandedOutOnce_data()
{
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("secondRefused");
    QTest::addColumn<QString>("after");
    // Stock 1: the first takes 1, leaving 0, and the second's 1 would make -1.
    QTest::newRow("two registrations, the last item") << "1" << "1" << "1" << true << "0";
    // 3 - 2 = 1 left, so the second 2 would make -1.
    QTest::newRow("registration and handover, too few") << "3" << "2" << "2" << true << "1";
    // 3 - 1 - 2 = 0, and both saves go through.
    QTest::newRow("both fit") << "3" << "1" << "2" << false << "0";
}

void StockServiceTest::lastItemHandedOutOnce()
{
    QFETCH(QString, stock);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, secondRefused);
    QFETCH(QString, after);
    SetStock(*m_db, 1, qPrintable(stock));
    // Two separate connections play the two workstations, apart from KxDB->FDBCon.
    auto a = m_db->openSecondConnection();
    auto b = m_db->openSecondConnection();
    TStockChanges takeFirst;
    takeFirst.take(1, Decimal::fromText(first.toUtf8().constData()));
    TStockChanges takeSecond;
    takeSecond.take(1, Decimal::fromText(second.toUtf8().constData()));

    // The first workstation has taken its goods but not committed yet.
    a->startTransaction();
    // Connection a now holds item 1's change uncommitted.
    ApplyStockChanges(*a, takeFirst);
    // Atomic because the thread writes it while this thread reads it.
    std::atomic<bool> done{false};
    // Written only by the thread and read after join().
    QString message;
    std::thread other([&] {
        try {
            b->inTransaction([&](TKxConnection &tx) { ApplyStockChanges(tx, takeSecond); });
        } catch (const EValidation &e) {
            message = e.message();
        } catch (const std::exception &e) {
            // Other exceptions are turned into text, since one escaping a std::thread would call
            // std::terminate. The comparison then shows the text.
            message = QStringLiteral("unexpected: ") + QString::fromUtf8(e.what());
        }
        done = true;
    });
    // If b finished within these 400 ms, it did not wait for a's row.
    QThread::msleep(400);
    const bool waited = !done;
    // Committing releases the row, so b decides against the committed stock. join() must come
    // before reading message.
    a->commit();
    other.join();
    QVERIFY2(waited, "the second save did not wait for the first one's row");
    QCOMPARE(message, secondRefused ? QString("Jumlah yang diberikan melebihi stok: Koper") : QString());
    QCOMPARE(StockText(1), after);
    // Whatever the order, the item never ends below zero.
    QVERIFY(Decimal::fromText(StockText(1).toUtf8().constData()) >= Decimal());
}

JELAVA_TEST_MAIN(StockServiceTest)
#include "tst_stockservice.moc"
