// jelavactl's stock and service commands against the test server: each
// runs the screen's service (the same rules, the same messages), prints
// the saved document as JSON with exit 0, or refuses with the Indonesian
// message on stderr, exit 1 and nothing written; --as picks the acting
// user, whose rights count.

#include "JelavactlRun.h"
#include "StockFixture.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// One finished jelavactl run: the exit code (-1 until set), its stdout and its trimmed stderr.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
    // Parses stdout as JSON; when the output is not JSON, the document is null, so the lookups
    // that follow return empty values and the comparisons fail.
    QJsonDocument json() const { return QJsonDocument::fromJson(out.toUtf8()); }
};

} // namespace

// Each slot runs the built binary against the shared test database, which init puts back to the
// fixture's data first.
class StockCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void receive();
    void refusalWritesNothing_data();
    void refusalWritesNothing();
    void openingAndAdjust();
    void card();
    void services();
    void actingUserNeedsTheRight();

private:
    Run ctl(const QStringList &words, const QByteArray &json = QByteArray(), const QStringList &options = {});

    std::unique_ptr<TestDatabase> m_db;
};

// Builds the argument list as the command words, then the options, then "--json -" only when a
// payload is given, so the payload goes in on stdin; the card test passes a null QByteArray to
// leave the flag out. A non-null but empty payload would still add the flag. Stderr is trimmed so
// each test can compare the whole message exactly, without its trailing newline.
Run StockCommandsTest::ctl(const QStringList &words, const QByteArray &json, const QStringList &options)
{
    QStringList arguments = words + options;
    if (!json.isNull())
        arguments << QStringList{"--json", "-"};
    const TJelavactlRun ran = RunJelavactl(m_db->name(), arguments, json, 60000);
    return {ran.exitCode, ran.out, ran.err.trimmed()};
}

// Stops early when there is no stock server or no built binary, so a missing build is reported as
// such rather than as a failing command; the database is created once for the whole class.
void StockCommandsTest::initTestCase()
{
    REQUIRE_STOCK_SERVER();
    QVERIFY2(QFile::exists(QStringLiteral(JELAVA_BIN_DIR "/jelavactl")), "jelavactl is not built");
    m_db = CreateStockDatabase(QStringLiteral("stockcommands"));
}

void StockCommandsTest::init()
{
    // Every slot starts from the same data, so the row counts and the stok values checked later
    // come only from that slot's own commands.
    ResetStockData(*m_db);
    ActAsClerk();
}

void StockCommandsTest::cleanupTestCase()
{
    m_db.reset();
}

// Item 1 has no stok row and item 2 starts at 1. The receipt adds 5 and 2.5, so the stock becomes
// 5 and 1 + 2.5 = 3.5. The quantity is taken both as a string ("5") and as a number (2.5).
void StockCommandsTest::receive()
{
    SetStock(*m_db, 2, "1");
    const Run r = ctl({"stock", "receive"}, R"({"tanggal": "2025-03-10 09:00:00", "idkaryawan": 1,
        "keterangan": "Kiriman vendor", "inputstokdtl": [{"idbarang": 1, "qty": "5"}, {"idbarang": 2, "qty": 2.5}]})");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QJsonObject answer = r.json().object();
    QVERIFY(answer.value("id").toInt() > 0);
    // The saved receipt answers with its key twice, as "id" and as "idinputstok", and has no
    // nomor.
    QCOMPARE(answer.value("idinputstok").toInt(), answer.value("id").toInt());
    QVERIFY(answer.value("nomor").isNull());
    // Detail lines are numbered from 1 in the order the JSON lists them.
    QCOMPARE(RowsText("select idx, idbarang, qty from inputstokdtl order by idx"), QString("1:1:5 2:2:2.5"));
    QCOMPARE(RowsText("select cast(tanggal as char), iduser from inputstok"), QString("2025-03-10 09:00:00:1"));
    QCOMPARE(StockText(1), QString("5"));
    QCOMPARE(StockText(2), QString("3.5"));
}

// Each row gives a command, its payload and the exact Indonesian message expected on stderr. The
// "unknown key" and "deposit as masuk" rows show that keys the document does not accept are
// refused; they are not ignored.
void StockCommandsTest::refusalWritesNothing_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("quantity 0") << QStringList{"stock", "receive"}
                                << QByteArray(R"({"idkaryawan": 1, "keterangan": "x", "inputstokdtl": [{"idbarang": 1, "qty": 0}]})")
                                << "Jumlah harus diisi (baris 1)";
    QTest::newRow("no lines") << QStringList{"stock", "receive"}
                              << QByteArray(R"({"idkaryawan": 1, "keterangan": "x", "inputstokdtl": []})")
                              << "Data masih kosong";
    QTest::newRow("unknown key") << QStringList{"stock", "receive"}
                                 << QByteArray(R"({"idkaryawan": 1, "keterangan": "x", "idx": 1})")
                                 << "Kunci \"idx\" tidak dikenal untuk inputstok";
    QTest::newRow("negative count") << QStringList{"stock", "adjust"}
                                 << QByteArray(R"({"idkaryawan": 1, "stockopndtl": [{"idbarang": 1, "qty_real": -1, "keterangan": "x"}]})")
                                 << "Qty Real tidak boleh kurang dari 0 (baris 1)";
    QTest::newRow("deposit 0") << QStringList{"service-deposit", "save"}
                               << QByteArray(R"({"idkaryawan": 1, "idlayanan": 1, "kodeuang": "IDR", "nominal": "0", "idpenyimpan": 1})")
                               << "Nominal tidak boleh 0";
    QTest::newRow("deposit as masuk") << QStringList{"service-deposit", "save"}
                                      << QByteArray(R"({"idkaryawan": 1, "idlayanan": 1, "kodeuang": "IDR", "masuk": 5, "idpenyimpan": 1})")
                                      << "Kunci \"masuk\" tidak dikenal untuk lananandeposit";
    QTest::newRow("service kind") << QStringList{"service", "save"}
                                  << QByteArray(R"({"namalayanan": "Bus Madinah", "penyedia": "Sendiri"})")
                                  << "Jenis Layanan harus diisi";
}

// Each refusal must exit 1, print nothing on stdout and leave every table as it was: no new
// receipt, stock take or deposit, the same number of service rows as after the reset, and the stok
// of 4 set just before untouched.
void StockCommandsTest::refusalWritesNothing()
{
    QFETCH(QStringList, words);
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    SetStock(*m_db, 1, "4");
    const Run r = ctl(words, json);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, message);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(CountRows("inputstok") + CountRows("stockopn") + CountRows("lananandeposit"), 0);
    QCOMPARE(CountRows("layanan"), 3);
    QCOMPARE(RowsText("select idbarang, qty from stok"), QString("1:4"));
}

void StockCommandsTest::openingAndAdjust()
{
    // An opening balance of 6 for item 3 creates its stok row, while the line with "0" for item 4
    // creates none. The header is flagged saldoawal = 1.
    Run r = ctl({"stock", "opening"}, R"({"idkaryawan": 1, "stockopndtl": [{"idbarang": 3, "qty": 6}, {"idbarang": 4, "qty": "0"}]})");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(RowsText("select idbarang, qty from stok order by idbarang"), QString("3:6"));
    QCOMPARE(RowsText("select saldoawal from stockopn"), QString("1"));
    // Given again: refused.
    r = ctl({"stock", "opening"}, R"({"idkaryawan": 1, "stockopndtl": [{"idbarang": 3, "qty": 2}]})");
    QCOMPARE(r.exitCode, 1);
    // An item's opening balance can be given only once; the refusal names the item.
    QCOMPARE(r.err, QString("Saldo awal Mukena sudah pernah dilakukan"));
    // A stock take with the recorded quantity it saw: refused once it moved.
    r = ctl({"stock", "adjust"}, R"({"idkaryawan": 1, "stockopndtl": [{"idbarang": 3, "qty_stok": 5, "qty_real": 4, "keterangan": "rusak"}]})");
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("Stok Mukena sudah berubah menjadi 6"), qPrintable(r.err));
    // Without it, the stock recorded now.
    r = ctl({"stock", "adjust"}, R"({"idkaryawan": 1, "stockopndtl": [{"idbarang": 3, "qty_real": 4, "keterangan": "rusak"}]})");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(StockText(3), QString("4"));
    QCOMPARE(RowsText("select d.qty, d.keterangan from stockopndtl d join stockopn h using (idstockopn) "
                      "where h.saldoawal = 0"),
             QString("-2:rusak"));
}

// The same data as the card test's manual example. A stock of 5 less the receipt of 4 on the 10th,
// plus the handover of 2 on the 20th, gives an opening of 3, then 7 after the receipt and 5 after
// the handover. The February registration carries no goods.
void StockCommandsTest::card()
{
    SetStock(*m_db, 1, "5");
    InsertReceipt(*m_db, 1, "2025-03-10 09:00:00", {{1, "4"}});
    InsertRegistrationGoods(*m_db, 1, 1, "2025-02-01 10:00:00", {});
    InsertHandover(*m_db, 1, 1, 1, "2025-03-20 11:00:00", {{1, "2"}});
    Run r = ctl({"stock", "card"}, QByteArray(), {"--from", "2025-03-01", "--to", "2025-03-31", "--item", "1"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QJsonArray rows = r.json().array();
    QCOMPARE(rows.size(), 3);
    const QJsonObject first = rows[0].toObject();
    // The opening row is dated at midnight of --from, and its JSON carries the date in "yyyy-MM-dd
    // HH:mm:ss" form.
    QCOMPARE(first.value("tanggal").toString(), QString("2025-03-01 00:00:00"));
    QCOMPARE(first.value("transaksi").toString(), QString("Saldo Awal"));
    QCOMPARE(first.value("saldoakhir").toDouble(), 3.0);
    QCOMPARE(rows[1].toObject().value("qtymasuk").toDouble(), 4.0);
    QCOMPARE(rows[1].toObject().value("saldoakhir").toDouble(), 7.0);
    QCOMPARE(rows[2].toObject().value("qtykeluar").toDouble(), 2.0);
    QCOMPARE(rows[2].toObject().value("saldoakhir").toDouble(), 5.0);
    QCOMPARE(rows[2].toObject().value("namabarang").toString(), QString("Koper"));
    QCOMPARE(rows[2].toObject().value("idbarang").toInt(), 1);
    // --to is required; the run is refused with a hint of the date format.
    r = ctl({"stock", "card"}, QByteArray(), {"--from", "2025-03-01"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QString("--to harus diisi (YYYY-MM-DD)"));
}

// A new service is stored with stok 0 and deposit 1. Saving again with only idlayanan and satuan
// changes the unit and keeps the name and the other stored fields.
void StockCommandsTest::services()
{
    Run r = ctl({"service", "save"}, R"({"namalayanan": "Handling Bandara", "penyedia": "Rekanan",
        "idperushpenyedia": 1, "satuan": "pax", "jenislayanan": "LA", "deposit": true})");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const int id = r.json().object().value("idlayanan").toInt();
    QCOMPARE(RowsText(QStringLiteral("select jenislayanan, stok, deposit from layanan where idlayanan = %1").arg(id)),
             QString("LA:0:1"));
    // A stored service keeps what the JSON leaves out.
    r = ctl({"service", "save"}, QStringLiteral(R"({"idlayanan": %1, "satuan": "orang"})").arg(id).toUtf8());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(RowsText(QStringLiteral("select namalayanan, satuan from layanan where idlayanan = %1").arg(id)),
             QString("Handling Bandara:orang"));

    // A negative nominal is a withdrawal: the test expects masuk 0, keluar -500000.5 and kurs 1
    // for IDR, and the service's nominaldeposit follows at -500000.5.
    r = ctl({"service-deposit", "save"}, QStringLiteral(R"({"idkaryawan": 1, "idlayanan": %1, "kodeuang": "IDR",
        "nominal": "-500000.50", "idpenyimpan": 2, "keterangan": "tarik"})").arg(id).toUtf8());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(RowsText("select masuk, keluar, kurs from lananandeposit"), QString("0:-500000.5:1"));
    QCOMPARE(RowsText(QStringLiteral("select nominaldeposit from layanan where idlayanan = %1").arg(id)),
             QString("-500000.5"));

    // The first purchase gets the number BL00000001, its kurs filled as 15000 though the JSON
    // gives none, and posted 0. Deleting by id answers with the deleted document's number and
    // removes the row.
    r = ctl({"service-purchase", "save"}, R"({"idlayanan": 2, "jumlah": 3, "hargabeli": "120.25", "kodeuang": "USD",
        "idpenyimpan": 1, "tanggal": "2025-03-06 14:00:00"})");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QJsonObject saved = r.json().object();
    QCOMPARE(saved.value("nomor").toString(), QString("BL00000001"));
    QCOMPARE(RowsText("select nomor, jumlah, hargabeli, kurs, posted from layananbeli"),
             QString("BL00000001:3:120.25:15000:0"));
    r = ctl({"service-purchase", "delete", QString::number(saved.value("id").toInt())});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.json().object().value("nomor").toString(), QString("BL00000001"));
    QCOMPARE(CountRows("layananbeli"), 0);
}

// The new level has an empty kewenangan, and --as tamu makes that user the actor. The receipt is
// refused for lack of rights, and no inputstok row is written.
void StockCommandsTest::actingUserNeedsTheRight()
{
    m_db->exec("insert into userlevel (iduserlevel, nama, kewenangan, hanyabaca) values (2, 'Tamu', '', '')");
    m_db->exec("insert into user (iduser, uname, pwd, nama, iduserlevel) values (2, 'tamu', '', 'Tamu', 2)");
    const Run r = ctl({"stock", "receive"},
                      R"({"idkaryawan": 1, "keterangan": "x", "inputstokdtl": [{"idbarang": 1, "qty": 1}]})",
                      {"--as", "tamu"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QString("Anda tidak diperkenankan mengakses menu ini"));
    QCOMPARE(CountRows("inputstok"), 0);
}

JELAVA_TEST_MAIN(StockCommandsTest)
#include "tst_stockcommands.moc"
