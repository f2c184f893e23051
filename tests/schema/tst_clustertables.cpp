// What a database needs to run on a Galera cluster as well as on one
// server: every table InnoDB with a primary key, every document number
// backed by a unique key (two nodes never store the same number), and the
// upgrade that brings an older main or accounting database there.

#include "TestDatabase.h"
#include "schema/ClusterTables.h"
#include "schema/SchemaSetup.h"
#include "schema/SchemaUpgrade.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "TestMain.h"

#include <QTemporaryDir>

class ClusterTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void newDatabasesAreInnoDbWithPrimaryKeys();
    void documentNumbersAreUnique_data();
    void documentNumbersAreUnique();
    void upgradeConvertsAndKeysOlderTables();
    void accountingTablesAreConverted();

private:
    // One database at a time: each points the global connection at itself.
    void freshDatabase(const QString &name)
    {
        m_db.reset();
        m_db = std::make_unique<TestDatabase>(name);
    }
    TKxConnection &db() { return m_db->connection(); }
    QString value(const QString &sql) { return db().select(sql)->text(0); }
    QStringList column(const QString &sql)
    {
        auto rows = db().select(sql);
        QStringList values;
        for (int r = 0; r < rows->recordCount(); ++r)
            values << rows->textAt(r, 0);
        return values;
    }
    QStringList tablesNotInnoDb()
    {
        return column(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                     "AND TABLE_TYPE = 'BASE TABLE' AND ENGINE <> 'InnoDB'"));
    }
    QStringList tablesWithoutPrimaryKey()
    {
        return column(QStringLiteral(
            "SELECT t.TABLE_NAME FROM information_schema.TABLES t WHERE t.TABLE_SCHEMA = DATABASE() "
            "AND t.TABLE_TYPE = 'BASE TABLE' AND NOT EXISTS (SELECT 1 FROM information_schema.TABLE_CONSTRAINTS c "
            "WHERE c.TABLE_SCHEMA = t.TABLE_SCHEMA AND c.TABLE_NAME = t.TABLE_NAME "
            "AND c.CONSTRAINT_TYPE = 'PRIMARY KEY')"));
    }
    // The engine of the older tables: MyISAM on a single server. A cluster
    // node refuses other engines, and a MyISAM table forced onto one node
    // alone would exist on no other node (its rows never replicate, and
    // converting it there breaks the cluster): that is why the upgrade
    // runs before a database goes onto a cluster. On a cluster the older
    // tables are InnoDB without keys.
    QString olderEngine()
    {
        return value(QStringLiteral("SELECT @@wsrep_on")) == QLatin1String("1") ? QStringLiteral("InnoDB")
                                                                                  : QStringLiteral("MyISAM");
    }

    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_dir;
    QString m_numbersDatabase;
};

void ClusterTablesTest::initTestCase() { REQUIRE_TEST_SERVER(); }

void ClusterTablesTest::cleanupTestCase() { m_db.reset(); }

void ClusterTablesTest::newDatabasesAreInnoDbWithPrimaryKeys()
{
    freshDatabase(QStringLiteral("cluster_new"));
    Schema::createMainObjects(db());
    QVERIFY(value(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"))
                .toInt() > 90);
    QCOMPARE(tablesNotInnoDb(), QStringList());
    QCOMPARE(tablesWithoutPrimaryKey(), QStringList());

    db().exec(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1_ak`").arg(m_db->name()));
    db().exec(QStringLiteral("USE `%1_ak`").arg(m_db->name()));
    Schema::createAccountingObjects(db());
    QCOMPARE(tablesNotInnoDb(), QStringList());
    QCOMPARE(tablesWithoutPrimaryKey(), QStringList());
    db().exec(QStringLiteral("DROP DATABASE `%1_ak`").arg(m_db->name()));
}

// Every column that holds the number of a document the program numbers
// (or a number two workstations may compute at once) has a unique key
// that begins with it: SELECT ... FOR UPDATE locks only on its own node.
void ClusterTablesTest::documentNumbersAreUnique_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    const QList<QPair<const char *, const char *>> numbers = {
        {"pendaftaran", "nomor"},         {"pendaftarbayar", "nomor"},       {"pembatalan", "nomor"},
        {"pemberianfasilitas", "nomor"},  {"pendaftarrekom", "nomor_rekom"}, {"permohonanpaspor", "nomor"},
        {"permohonanvisa", "nomor"},      {"permohonanasuransi", "nomor"},   {"serahterimapaspor", "nomor"},
        {"serahterimavisa", "nomor"},     {"serahterimaasuransi", "nomor"},  {"uruspaspor", "nomornotaunik"},
        {"urusvisa", "nomornotaunik"},    {"urusasuransi", "nomornotaunik"}, {"layananbeli", "nomor"},
        {"bookingbayar", "nomor"},        {"nota", "id"},                {"pendaftarbayar", "idpendaftaran"},
    };
    for (const auto &n : numbers)
        QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(n.first, n.second))) << n.first << n.second;
}

void ClusterTablesTest::documentNumbersAreUnique()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    if (!m_db || m_db->name() != m_numbersDatabase) {
        freshDatabase(QStringLiteral("cluster_numbers"));
        Schema::createMainObjects(db());
        m_numbersDatabase = m_db->name();
    }
    const QString keys = value(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT INDEX_NAME) FROM information_schema.STATISTICS "
                                              "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' "
                                              "AND COLUMN_NAME = '%2' AND SEQ_IN_INDEX = 1 AND NON_UNIQUE = 0")
                               .arg(table, column));
    QVERIFY2(!keys.isEmpty(), qPrintable(QStringLiteral("%1.%2 has no unique key").arg(table, column)));
}

// A database of an older release: a MyISAM table without any key and one
// whose counter is only an ordinary key. The dated pass converts
// and keys them, keeps their rows, and inserts without a column list
// still work (the added key is hidden).
void ClusterTablesTest::upgradeConvertsAndKeysOlderTables()
{
    freshDatabase(QStringLiteral("cluster_upgrade"));
    Schema::createMainObjects(db());
    db().exec(QStringLiteral("CREATE TABLE catatanlama (id INT NOT NULL, isi VARCHAR(20)) ENGINE=%1").arg(olderEngine()));
    db().exec(QStringLiteral("INSERT INTO catatanlama VALUES (1, 'a'), (1, 'a')"));
    db().exec(QStringLiteral("CREATE TABLE logcetak (idlog INT NOT NULL AUTO_INCREMENT, isi VARCHAR(20), KEY (idlog)) "
                             "ENGINE=InnoDB"));
    db().exec(QStringLiteral("INSERT INTO logcetak (isi) VALUES ('x'), ('y')"));
    db().exec(QStringLiteral("INSERT INTO applog (aid, aname, aupdate) VALUES (1, 'travel', '2027-01-07') "
                             "ON DUPLICATE KEY UPDATE aupdate = '2027-01-07'"));

    const auto result = Schema::runStartupUpgrade(db(), m_dir.filePath(QStringLiteral("err.log")));
    QVERIFY2(result.ok(), qPrintable(result.failures.value(0).message));
    QVERIFY(result.stepsRun.contains(QDate(2027, 1, 20)));
    QCOMPARE(tablesNotInnoDb(), QStringList());
    QCOMPARE(tablesWithoutPrimaryKey(), QStringList());
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM catatanlama")), QStringLiteral("2"));
    db().exec(QStringLiteral("INSERT INTO catatanlama VALUES (2, 'b')"));
    QCOMPARE(column(QStringLiteral("SELECT * FROM catatanlama ORDER BY id LIMIT 1")), QStringList{"1"});
    QCOMPARE(value(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE WHERE "
                                  "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'logcetak' AND CONSTRAINT_NAME = 'PRIMARY'")),
             QStringLiteral("idlog"));

    // A database in shape: the second pass finds nothing to do.
    QCOMPARE(Schema::convertTablesToInnoDb(db()), QStringList());
    QCOMPARE(Schema::keyTablesWithoutPrimaryKey(db()), QStringList());
}

void ClusterTablesTest::accountingTablesAreConverted()
{
    freshDatabase(QStringLiteral("cluster_accounting"));
    Schema::createAccountingObjects(db());
    // The accounting application's own tables of an older release.
    db().exec(QStringLiteral("CREATE TABLE ak_arsip (nojurnal VARCHAR(20) PRIMARY KEY, isi TEXT) ENGINE=%1").arg(olderEngine()));
    db().exec(QStringLiteral("CREATE TABLE ak_catatan (isi VARCHAR(20)) ENGINE=%1").arg(olderEngine()));
    db().exec(QStringLiteral("INSERT INTO ak_catatan VALUES ('a'), ('a')"));
    QCOMPARE(Schema::prepareAccountingTables(db(), QString()), QString());
    QCOMPARE(tablesNotInnoDb(), QStringList());
    QCOMPARE(tablesWithoutPrimaryKey(), QStringList());
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM ak_catatan")), QStringLiteral("2"));
}

JELAVA_TEST_GUILESS_MAIN(ClusterTablesTest)
#include "tst_clustertables.moc"
