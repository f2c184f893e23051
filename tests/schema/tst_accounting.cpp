// The stand-in for the accounting database: the objects journal posting
// reads and writes, its numbering procedure, and how journal lines add up.

#include "TestDatabase.h"
#include "schema/SchemaSetup.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"
#include "TestMain.h"

// Each slot below shares one database made in initTestCase, and QtTest runs the slots in
// declaration order, so later checks rely on rows the earlier ones left: the journal JU00000001
// and its lines are written by linesOfOneAccountAddUp and then removed by
// deletingAJournalTakesItsLines.
class SchemaAccountingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void columnsPostingUses_data();
    void columnsPostingUses();
    void runsAgainOnAnExistingStandIn();
    void journalNumbers();
    void linesOfOneAccountAddUp();
    void lineInAnUnknownCurrencyIsRefused();
    void deletingAJournalTakesItsLines();
    void databaseNameIsQuoted();

private:
    TKxConnection &db() { return m_db->connection(); }
    QString value(const QString &sql) { return db().select(sql)->text(0); }
    QString nextNumber()
    {
        // sp_kode writes the next number of the named series into the session variable @kode, so
        // it must be read back on this same connection.
        db().exec(QStringLiteral("CALL sp_kode('Jurnal Umum', @kode)"));
        return value(QStringLiteral("SELECT @kode"));
    }

    std::unique_ptr<TestDatabase> m_db;
};

void SchemaAccountingTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = std::make_unique<TestDatabase>(QStringLiteral("schema_accounting"));
    // The objects are created once here; runsAgainOnAnExistingStandIn then calls the same function
    // a second time on top of them.
    Schema::createAccountingObjects(db());
}

void SchemaAccountingTest::cleanupTestCase() { m_db.reset(); }

void SchemaAccountingTest::columnsPostingUses_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("ak_jurnal") << "ak_jurnal"
                               << QStringList{"nojurnal", "jenis", "iduser", "tanggal", "nama_transaksi", "notrans",
                                              "nobukti"};
    QTest::newRow("ak_jurnal_detail") << "ak_jurnal_detail"
                                      << QStringList{"nojurnal", "kodeakun", "jumlah_debit", "jumlah_kredit",
                                                     "nominal", "kurs", "idmatauang"};
    QTest::newRow("ak_matauang") << "ak_matauang" << QStringList{"idmatauang", "kodeuang"};
    QTest::newRow("ak_set_akun") << "ak_set_akun" << QStringList{"tahun", "akun_kas"};
    QTest::newRow("ak_coa") << "ak_coa"
                            << QStringList{"kode", "namaakun", "kategori", "jeniscoa", "idmatauang", "level", "parent"};
}

void SchemaAccountingTest::columnsPostingUses()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    // LIMIT 0 returns no rows but still carries the field list, which is all hasField needs.
    auto ds = db().select(QStringLiteral("SELECT * FROM `%1` LIMIT 0").arg(table));
    for (const QString &c : columns)
        QVERIFY2(ds->hasField(c), qPrintable(table + "." + c));
}

void SchemaAccountingTest::runsAgainOnAnExistingStandIn()
{
    // A row that exists before the rerun shows that creating the objects again keeps the data
    // already there.
    db().exec(QStringLiteral("INSERT INTO ak_set_akun (tahun, akun_kas) VALUES (2026, '1101')"));
    Schema::createAccountingObjects(db());
    QCOMPARE(value(QStringLiteral("SELECT akun_kas FROM `ak_set_akun` WHERE tahun='2026'")), QStringLiteral("1101"));
    // The currency list stays at 3 rows after the second run, so the seeded rows are not inserted
    // twice.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM ak_matauang")), QStringLiteral("3"));
}

void SchemaAccountingTest::journalNumbers()
{
    const QString first = nextNumber();
    const QString second = nextNumber();
    QCOMPARE(first, QStringLiteral("JU00000001"));
    QCOMPARE(second, QStringLiteral("JU00000002"));
    // Each journal type keeps its own series: 'Kas Masuk' starts at KA00000001 while Jurnal Umum
    // is already at 2.
    db().exec(QStringLiteral("CALL sp_kode('Kas Masuk', @kode)"));
    QCOMPARE(value(QStringLiteral("SELECT @kode")), QStringLiteral("KA00000001"));
    // A second workstation continues the same series.
    auto other = m_db->openSecondConnection();
    // The second connection continues at 3, so the counter lives in the database and not in the
    // session.
    other->exec(QStringLiteral("CALL sp_kode('Jurnal Umum', @kode)"));
    QCOMPARE(other->select(QStringLiteral("SELECT @kode"))->text(0), QStringLiteral("JU00000003"));
}

// Posting writes its lines with "on duplicate key update" adding the
// amounts: two extra costs on one account give one line with the sum.
void SchemaAccountingTest::linesOfOneAccountAddUp()
{
    db().exec(QStringLiteral("INSERT INTO ak_jurnal (nojurnal, jenis, iduser, tanggal, nama_transaksi, notrans, nobukti) "
                             "VALUES ('JU00000001', 0, 1, '2026-01-05 10:00:00', 'Pendaftaran', 'D1', 'D1')"));
    // The two 4103 rows collide on a key, so they merge: kredit 100000 + 50000 = 150000 and
    // nominal -150000. The USD line books 100 × 15000 = 1500000 as debit, so debit minus kredit
    // comes to 1500000 - 150000 = 1350000.
    db().exec(QStringLiteral(
        "INSERT INTO ak_jurnal_detail (nojurnal, kodeakun, jumlah_debit, jumlah_kredit, nominal, kurs, idmatauang) VALUES "
        "('JU00000001', '4103', 0, 100000, -100000, 1, (select idmatauang from ak_matauang where kodeuang='IDR')), "
        "('JU00000001', '4103', 0, 50000, -50000, 1, (select idmatauang from ak_matauang where kodeuang='IDR')), "
        "('JU00000001', '1103', 1500000, 0, 100, 15000, (select idmatauang from ak_matauang where kodeuang='USD')) "
        "ON DUPLICATE KEY UPDATE jumlah_debit = jumlah_debit + VALUES(jumlah_debit), "
        "jumlah_kredit = jumlah_kredit + VALUES(jumlah_kredit), nominal = nominal + VALUES(nominal)"));
    QCOMPARE(value(QStringLiteral("SELECT CONCAT(COUNT(*), ' ', SUM(jumlah_kredit)) FROM ak_jurnal_detail "
                                  "WHERE kodeakun = '4103'")),
             QStringLiteral("1 150000.0000"));
    QCOMPARE(value(QStringLiteral("SELECT SUM(jumlah_debit) - SUM(jumlah_kredit) FROM ak_jurnal_detail")),
             QStringLiteral("1350000"));
}

void SchemaAccountingTest::lineInAnUnknownCurrencyIsRefused()
{
    QVERIFY_THROWS_EXCEPTION(
        EDatabaseError,
        db().exec(QStringLiteral("INSERT INTO ak_jurnal_detail (nojurnal, kodeakun, jumlah_debit, jumlah_kredit, nominal, "
                                 "kurs, idmatauang) VALUES ('JU00000001', '1102', 10, 0, 10, 1, "
                                 "(select idmatauang from ak_matauang where kodeuang='XYZ'))")));
}

void SchemaAccountingTest::deletingAJournalTakesItsLines()
{
    // Afterwards no lines may remain, so deleting the journal has to remove its lines as well.
    // Every line written by the earlier slots belongs to JU00000001.
    db().exec(QStringLiteral("DELETE FROM ak_jurnal WHERE nojurnal = 'JU00000001'"));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM ak_jurnal_detail")), QStringLiteral("0"));
}

// A name with a back quote creates exactly that database.
void SchemaAccountingTest::databaseNameIsQuoted()
{
    // The process id keeps the name apart from those of other runs, and the back quote checks that
    // the name is quoted when the database is created.
    const QString name = QStringLiteral("jt_ak`x_%1").arg(QCoreApplication::applicationPid());
    auto server = m_db->openSecondConnection();
    Schema::createAccountingDatabase(*server, name);
    // The connection is left on the new database, which already holds the seeded currencies.
    QCOMPARE(server->select(QStringLiteral("SELECT DATABASE()"))->text(0), name);
    QCOMPARE(server->select(QStringLiteral("SELECT COUNT(*) FROM ak_matauang"))->text(0), QStringLiteral("3"));
    // QuoteIdent is needed here because the name itself contains a back quote.
    server->exec(QStringLiteral("DROP DATABASE %1").arg(QuoteIdent(name)));
    // A name made only of blanks is refused with EProgramError.
    QVERIFY_THROWS_EXCEPTION(EProgramError, Schema::createDatabase(*server, QStringLiteral("  ")));
}

JELAVA_TEST_GUILESS_MAIN(SchemaAccountingTest)
#include "tst_accounting.moc"
