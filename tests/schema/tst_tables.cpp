// The schema that database creation builds, compared table by table with
// the data model: columns with types, nullability and defaults, keys and
// foreign keys with their delete and update rules.

#include "SchemaExpectations.h"
#include "TestMain.h"

#include "schema/SchemaScripts.h"
#include "schema/SchemaSetup.h"
#include "TestDatabase.h"
#include "units/KxErrors.h"


// Registering expect::Table as a metatype lets a QTest data column hold a whole table expectation,
// which tableRows fills and the three per-table tests read back with QFETCH.
Q_DECLARE_METATYPE(expect::Table)

class SchemaTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // The three per-table tests share one data function, so each of them runs once for every table
    // of expect::expectedTables(), with the row tagged by the table's name.
    void columns_data() { tableRows(); }
    void columns();
    void keys_data() { tableRows(); }
    void keys();
    void foreignKeys_data() { tableRows(); }
    void foreignKeys();

    void everyTableIsInnoDbWithPrimaryKey();
    void screenTables_data();
    void screenTables();
    void partnerReceivablesView();
    void partnerCounterStartsAt30();
    void routinesHaveNoForeignDefiner();
    // QtTest runs private slots in the order they are declared, and this one comes last: it relies
    // on the database that initTestCase already filled with tables.
    void creationRefusesADatabaseWithTables();

private:
    void tableRows();
    // Valid only between initTestCase and cleanupTestCase, since it dereferences m_db.
    TKxConnection &db() { return m_db->connection(); }

    std::unique_ptr<TestDatabase> m_db;
};

// One database serves the whole case. Creation runs once here, and every test after it reads or
// writes that same database, which is why partnerReceivablesView's rows stay in it for the tests
// that follow.
void SchemaTablesTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = std::make_unique<TestDatabase>(QStringLiteral("schema_tables"));
    Schema::createMainObjects(db());
}

// Releases the TestDatabase built in initTestCase; db() must not be called after this.
void SchemaTablesTest::cleanupTestCase() { m_db.reset(); }

void SchemaTablesTest::tableRows()
{
    QTest::addColumn<expect::Table>("table");
    // The row tag is the table name, so a failure report names the table that differs.
    for (const expect::Table &t : expect::expectedTables())
        QTest::newRow(qPrintable(t.name)) << t;
}

void SchemaTablesTest::columns()
{
    QFETCH(expect::Table, table);
    // Both sides pass through the same describing function, so a mismatch shows as two readable
    // lists of column descriptions in the failure message.
    QCOMPARE(expect::describeAll(expect::actualColumns(db(), table.name)), expect::describeAll(table.columns));
}

void SchemaTablesTest::keys()
{
    QFETCH(expect::Table, table);
    // sortedDescriptions makes the comparison independent of the order in which the server lists
    // keys.
    QCOMPARE(expect::sortedDescriptions(expect::actualKeys(db(), table.name)),
             expect::sortedDescriptions(table.keys));
}

void SchemaTablesTest::foreignKeys()
{
    QFETCH(expect::Table, table);
    QCOMPARE(expect::sortedDescriptions(expect::actualForeignKeys(db(), table.name)),
             expect::sortedDescriptions(table.foreignKeys));
}

void SchemaTablesTest::everyTableIsInnoDbWithPrimaryKey()
{
    // The subquery counts rows of the index named PRIMARY. A composite primary key gives one row
    // per column, so any count above zero means the table has one. TABLE_TYPE = 'BASE TABLE' keeps
    // views such as v_piutangagen out.
    auto ds = db().select(QStringLiteral(
        "SELECT t.TABLE_NAME, t.ENGINE, (SELECT COUNT(*) FROM information_schema.STATISTICS s "
        "WHERE s.TABLE_SCHEMA = t.TABLE_SCHEMA AND s.TABLE_NAME = t.TABLE_NAME AND s.INDEX_NAME = 'PRIMARY') "
        "FROM information_schema.TABLES t WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_TYPE = 'BASE TABLE'"));
    QStringList wrong;
    int tables = 0;
    // The counter sits in the for header, so every base table is counted, whether it passes or
    // not.
    for (ds->first(); !ds->eof(); ds->next(), ++tables)
        if (ds->text(1) != QLatin1String("InnoDB") || ds->text(2).toInt() == 0)
            wrong << ds->text(0);
    QCOMPARE(wrong, QStringList());
    // The tables of the data model, the six the screens use and the
    // failed logins of the login throttle.
    QCOMPARE(tables, int(expect::expectedTables().size()) + 6 + 1);
    // With N tables in the data model the server must hold N + 7, and Schema::scriptTables must
    // list exactly that many.
    QCOMPARE(Schema::scriptTables().size(), tables);
}

// Each row lists columns the screens refer to. Only the serahterimaasuransi list is complete and
// in table order, because screenTables compares that one whole.
void SchemaTablesTest::screenTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("serahterimaasuransi")
        << "serahterimaasuransi"
        << QStringList{"idpermohonanasuransi", "tanggal", "idkaryawan", "iduser", "nomor", "biaya", "sudahbayar",
                       "bayar", "pengembalian", "diterimaoleh", "idasuransi", "idpenyimpan", "posted", "nojurnal"};
    QTest::newRow("perusahaan") << "perusahaan" << QStringList{"idprsh", "namaprsh", "alamatprsh", "telp"};
    QTest::newRow("layanan") << "layanan"
                             << QStringList{"idlayanan", "namalayanan", "penyedia", "idperushpenyedia", "stok",
                                            "satuan", "jenislayanan", "deposit", "nominaldeposit"};
    QTest::newRow("layananbeli") << "layananbeli"
                                 << QStringList{"nomor", "tanggal", "idlayanan", "jumlah", "kodeuang", "kurs",
                                                "hargabeli", "posted", "nojurnal"};
    QTest::newRow("lananandeposit") << "lananandeposit"
                                    << QStringList{"iddepositlayanan", "idlayanan", "tanggal", "masuk", "keluar",
                                                   "idkaryawan", "iduser", "keterangan", "kodeuang", "kurs",
                                                   "idpenyimpan"};
    QTest::newRow("kas") << "kas" << QStringList{"id", "tanggal", "idpenyimpan", "keterangan", "masuk", "keluar"};
}

// The tables the screens use besides the data model's: every column the
// screens name exists, money is DECIMAL(19,4), and the insurance handover
// has exactly the columns of the passport handover.
void SchemaTablesTest::screenTables()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QStringList names;
    // Names are collected in the order actualColumns returns them; the exact comparison for
    // serahterimaasuransi depends on that order.
    for (const expect::Column &c : expect::actualColumns(db(), table)) {
        names << c.name;
        // The list is built once and checked against every table, so a column named kurs, masuk or
        // keluar in any screen table, lananandeposit for one, must be decimal(19,4).
        static const QStringList money = {"biaya", "sudahbayar", "bayar", "pengembalian", "nominaldeposit",
                                          "hargabeli", "masuk", "keluar", "kurs"};
        if (money.contains(c.name))
            QCOMPARE(c.type, QStringLiteral("decimal(19,4)"));
    }
    for (const QString &c : columns)
        QVERIFY2(names.contains(c), qPrintable(table + "." + c));
    if (table == QLatin1String("serahterimaasuransi"))
        QCOMPARE(names, columns);
}

void SchemaTablesTest::partnerReceivablesView()
{
    // SELECT * on the still empty view checks only its column list.
    auto ds = db().select(QStringLiteral("SELECT * FROM v_piutangagen"));
    QCOMPARE(ds->fieldNames(), (QStringList{"idagen", "idpakettravel", "kodeuang", "piutang", "titipan", "ditotal"}));

    // Checks are off so that rows can point at ids never inserted (peserta 1 to 3, karyawan 1,
    // pakettravel 7, agen 31); they are turned on again after the last insert.
    db().exec(QStringLiteral("SET FOREIGN_KEY_CHECKS=0"));
    // A registration through agent 31 without booking, one with a booking
    // (not counted per registration), one settled, and an open booking.
    db().exec(QStringLiteral(
        "INSERT INTO pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, idpakettravel, "
        "blnthnberangkat, kodeuangpaket, idagen, idbooking, lunas) VALUES "
        "(1, NOW(), 'D1', 1, 1, 1, 7, '2027-01-01', 'USD', 31, NULL, 0), "
        "(2, NOW(), 'D2', 2, 1, 1, 7, '2027-01-01', 'USD', 31, 5, 0), "
        "(3, NOW(), 'D3', 3, 1, 1, 7, '2027-01-01', 'USD', 31, NULL, 1)"));
    db().exec(QStringLiteral("INSERT INTO pendaftarbiaya (idpendaftaran, kodeuang, biaya, bayar, titipan) VALUES "
                             "(1, 'USD', 2000, 500, 10), (1, 'IDR', 300000, 0, 0), (2, 'USD', 2000, 0, 0), "
                             "(3, 'USD', 2000, 2000, 0)"));
    db().exec(QStringLiteral("INSERT INTO booking (idbooking, idkaryawan, idagen, idpakettravel, kodeuang, lunas) "
                             "VALUES (5, 1, 31, 7, 'USD', 0)"));
    db().exec(QStringLiteral("INSERT INTO bookingbiaya (idbooking, kodeuang, biaya, bayar, titipan) VALUES "
                             "(5, 'USD', 20000, 5000, 0)"));
    db().exec(QStringLiteral("SET FOREIGN_KEY_CHECKS=1"));

    // CAST AS SIGNED drops the decimal places, so amounts compare as 1500 rather than with a
    // fraction.
    ds = db().select(QStringLiteral("SELECT CONCAT_WS('|', idagen, idpakettravel, kodeuang, CAST(piutang AS SIGNED), "
                                    "CAST(titipan AS SIGNED), ditotal) FROM v_piutangagen ORDER BY ditotal, kodeuang"));
    QStringList rows;
    for (ds->first(); !ds->eof(); ds->next())
        rows << ds->text(0);
    // Traced: registration 1 gives IDR 300000 - 0 = 300000 and USD 2000 - 500 = 1500 with titipan
    // 10; registration 2 has a booking, so its 2000 is not counted here; settled registration 3
    // adds nothing; booking 5 gives 20000 - 5000 = 15000 with ditotal 1. ORDER BY ditotal,
    // kodeuang puts IDR before USD.
    QCOMPARE(rows, (QStringList{"31|7|IDR|300000|0|0", "31|7|USD|1500|10|0", "31|7|USD|15000|0|1"}));
}

void SchemaTablesTest::partnerCounterStartsAt30()
{
    auto ds = db().select(QStringLiteral("SELECT AUTO_INCREMENT FROM information_schema.TABLES "
                                         "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'agen'"));
    // AUTO_INCREMENT is the id the next insert into agen will get.
    QCOMPARE(ds->text(0), QStringLiteral("30"));
}

void SchemaTablesTest::routinesHaveNoForeignDefiner()
{
    // The comparison yields 1 for each routine defined by the account that runs the test.
    auto ds = db().select(QStringLiteral("SELECT ROUTINE_NAME, DEFINER = CURRENT_USER() FROM information_schema.ROUTINES "
                                         "WHERE ROUTINE_SCHEMA = DATABASE() ORDER BY ROUTINE_NAME"));
    QStringList names;
    for (ds->first(); !ds->eof(); ds->next()) {
        names << ds->text(0);
        QCOMPARE(ds->text(1), QStringLiteral("1"));
    }
    // Sorted by name, this is the complete list of routines in the schema: any routine added or
    // dropped fails here.
    QCOMPARE(names, (QStringList{"datajurnalpending", "lappenyerahandokumen", "notaangsuran", "notabayarbooking",
                                 "terbilang"}));
}

void SchemaTablesTest::creationRefusesADatabaseWithTables()
{
    // Creation is run a second time on the database initTestCase already filled; it must throw
    // EProgramError instead of building over the existing tables.
    QVERIFY_THROWS_EXCEPTION(EProgramError, Schema::createMainObjects(db()));
}

JELAVA_TEST_GUILESS_MAIN(SchemaTablesTest)
#include "tst_tables.moc"
