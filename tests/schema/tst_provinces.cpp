// The provinces of the sample cities: a new database gets every city
// linked to a province of the list, and the dated pass links the sample
// cities of an older database without touching what the agency changed.

#include "TestDatabase.h"
#include "schema/SchemaSetup.h"
#include "schema/SchemaUpgrade.h"
#include "units/KxDataset.h"
#include "TestMain.h"

#include <QTemporaryDir>

namespace {

const QDate LinkStep(2027, 1, 2);

// The linking step and every step dated after it: what an upgrade from the
// step before runs.
QList<QDate> stepsFromLink()
{
    const QList<QDate> steps = Schema::startupUpgradeSteps();
    return steps.mid(steps.indexOf(LinkStep));
}

} // namespace

class CityProvinceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void newDatabaseLinksEveryCity();
    void spotChecks_data();
    void spotChecks();
    void loginCopyTakesTheLinks();
    void upgradeLinksOnlyUntouchedSampleCities();
    void upgradeTwiceChangesNothing();
    void upgradeFillsAnEmptyProvinceList();
    void upgradeLinksOnlyToProvincesTheListHas();

private:
    TKxConnection &db() { return m_db->connection(); }
    QString value(const QString &sql) { return db().select(sql)->text(0); }
    qint64 count(const QString &sql) { return value(sql).toLongLong(); }
    QString errLog() const { return m_dir.filePath(QStringLiteral("err.log")); }
    void createSeeded();
    void createOlderDatabase();
    Schema::StartupUpgradeResult upgradeFromTheStepBefore();
    QString links(const QString &table)
    {
        return value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(idkota, ':', nama, ':', IFNULL(idpropinsi, '-')) "
                                    "ORDER BY idkota) FROM %1")
                         .arg(table));
    }

    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_dir;
};

// The checks of a new database share one; the upgrades make their own.
void CityProvinceTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    createSeeded();
}

void CityProvinceTest::cleanupTestCase() { m_db.reset(); }

// As the settings dialog and the command line make it: the database, then
// the sample cities; nobody has logged in yet.
void CityProvinceTest::createSeeded()
{
    m_db.reset();   // the test databases share the one connection
    m_db = std::make_unique<TestDatabase>(QStringLiteral("schema_provinces"));
    const auto created = Schema::createMainDatabase(db(), m_db->name(), errLog());
    QVERIFY(created.ok());
    QCOMPARE(created.changes, QStringList());
    Schema::loadMasterSample(db());
}

// A database of the release before: the dated pass is at the step before
// the linking, the sample cities and their copy have no province, the
// province list is filled.
void CityProvinceTest::createOlderDatabase()
{
    createSeeded();
    Schema::runLoginUpgrade(db());
    db().exec(QStringLiteral("UPDATE kota SET idpropinsi = NULL"));
    db().exec(QStringLiteral("UPDATE kotakab SET idpropinsi = NULL"));
}

Schema::StartupUpgradeResult CityProvinceTest::upgradeFromTheStepBefore()
{
    // The step dated just before the linking one, whichever that is.
    const QList<QDate> steps = Schema::startupUpgradeSteps();
    const QDate before = steps.at(steps.indexOf(LinkStep) - 1);
    db().exec(QStringLiteral("UPDATE applog SET aupdate = '%1 00:00:00' WHERE aid = 1")
                  .arg(before.toString(QStringLiteral("yyyy-MM-dd"))));
    return Schema::runStartupUpgrade(db(), errLog());
}

void CityProvinceTest::newDatabaseLinksEveryCity()
{
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kota")), qint64(440));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM propinsi")), qint64(38));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kota k JOIN propinsi p ON p.idpropinsi = k.idpropinsi")),
             qint64(440));
    // Every province of the list has cities.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT idpropinsi) FROM kota")), qint64(38));
    QVERIFY(!QFile::exists(errLog()));
}

void CityProvinceTest::spotChecks_data()
{
    QTest::addColumn<QString>("city");
    QTest::addColumn<int>("province");
    QTest::addColumn<QString>("provinceName");
    QTest::newRow("JAKARTA") << "JAKARTA" << 17 << "DKI Jakarta";
    QTest::newRow("BANDUNG") << "BANDUNG" << 18 << "Jawa Barat";
    QTest::newRow("SURABAYA") << "SURABAYA" << 21 << "Jawa Timur";
    QTest::newRow("BANDA ACEH") << "BANDA ACEH" << 1 << "Nanggroe Aceh Darussalam";
    QTest::newRow("MAKASSAR") << "MAKASSAR" << 30 << "Sulawesi Selatan";
    QTest::newRow("JAYAPURA") << "JAYAPURA" << 34 << "Papua";
    QTest::newRow("SERANG") << "SERANG" << 16 << "Banten";
    QTest::newRow("YOGYAKARTA") << "YOGYAKARTA" << 20 << "Daerah Istimewa Yogyakarta";
    QTest::newRow("BATAM") << "BATAM" << 7 << "Kepulauan Riau";
    QTest::newRow("BULUNGAN") << "BULUNGAN" << 15 << "Kalimantan Utara";
    QTest::newRow("MAMUJU") << "MAMUJU" << 26 << "Sulawesi Barat";
    QTest::newRow("TERNATE") << "TERNATE" << 31 << "Maluku Utara";
    QTest::newRow("MANOKWARI") << "MANOKWARI" << 33 << "Papua Barat";
    QTest::newRow("NABIRE") << "NABIRE" << 35 << "Papua Tengah";
    QTest::newRow("JAYAWIJAYA") << "JAYAWIJAYA" << 36 << "Papua Pegunungan";
    QTest::newRow("MERAUKE") << "MERAUKE" << 37 << "Papua Selatan";
    QTest::newRow("SORONG") << "SORONG" << 38 << "Papua Barat Daya";
    // Kota Banjar; the regency of that name is the sample's MARTAPURA.
    QTest::newRow("BANJAR") << "BANJAR" << 18 << "Jawa Barat";
    QTest::newRow("MARTAPURA") << "MARTAPURA" << 13 << "Kalimantan Selatan";
}

void CityProvinceTest::spotChecks()
{
    QFETCH(QString, city);
    QFETCH(int, province);
    QFETCH(QString, provinceName);
    auto ds = db().select(QStringLiteral("SELECT k.idpropinsi, p.nama FROM kota k JOIN propinsi p "
                                         "ON p.idpropinsi = k.idpropinsi WHERE k.nama = '%1'")
                              .arg(city));
    QCOMPARE(ds->recordCount(), 1);
    QCOMPARE(ds->text(0).toInt(), province);
    QVERIFY2(ds->text(1).startsWith(provinceName + QStringLiteral(" (Ibu Kota ")), qPrintable(ds->text(1)));
}

void CityProvinceTest::loginCopyTakesTheLinks()
{
    Schema::runLoginUpgrade(db());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kotakab")), qint64(440));
    QCOMPARE(links(QStringLiteral("kotakab")), links(QStringLiteral("kota")));
    // The pass of a later start finds the links in place.
    const auto result = upgradeFromTheStepBefore();
    QVERIFY(result.ok());
    QCOMPARE(result.stepsRun, stepsFromLink());
    QCOMPARE(result.changes, QStringList());
}

void CityProvinceTest::upgradeLinksOnlyUntouchedSampleCities()
{
    createOlderDatabase();
    // What the agency did meanwhile: a city renamed, one given a province
    // of its own choice, one saved with 0, a city of its own, and a sample
    // name under another id.
    db().exec(QStringLiteral("UPDATE kota SET nama = 'KOTA BANDUNG' WHERE idkota = 2"));
    db().exec(QStringLiteral("UPDATE kota SET idpropinsi = 19 WHERE idkota = 1"));
    db().exec(QStringLiteral("UPDATE kota SET idpropinsi = 0 WHERE idkota = 6"));
    db().exec(QStringLiteral("INSERT INTO kota (idkota, nama) VALUES (900, 'KOTA AGEN')"));
    db().exec(QStringLiteral("DELETE FROM kota WHERE idkota = 9"));
    db().exec(QStringLiteral("INSERT INTO kota (idkota, nama) VALUES (901, 'MEDAN')"));
    db().exec(QStringLiteral("DELETE FROM kotakab"));
    db().exec(QStringLiteral("INSERT INTO kotakab (idkota, nama, idpropinsi) "
                             "SELECT idkota, nama, idpropinsi FROM kota"));

    const auto result = upgradeFromTheStepBefore();
    QVERIFY2(result.ok(), qPrintable(result.failures.value(0).message));
    QCOMPARE(result.stepsRun, stepsFromLink());
    QCOMPARE(result.storedAfter, stepsFromLink().last());
    QCOMPARE(result.changes.size(), 2);   // the cities and their copy

    QCOMPARE(value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(idkota, ':', IFNULL(idpropinsi, '-')) ORDER BY idkota) "
                                  "FROM kota WHERE idkota IN (1, 2, 6, 7, 38, 592, 900, 901)")),
             QStringLiteral("1:19,2:-,6:21,7:1,38:30,592:34,900:-,901:-"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kota WHERE idpropinsi IS NULL OR idpropinsi = 0")), qint64(3));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kota k JOIN propinsi p ON p.idpropinsi = k.idpropinsi")),
             qint64(438));
    QCOMPARE(links(QStringLiteral("kotakab")), links(QStringLiteral("kota")));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM propinsi")), qint64(38));
}

void CityProvinceTest::upgradeTwiceChangesNothing()
{
    createOlderDatabase();
    db().exec(QStringLiteral("UPDATE kota SET nama = 'KOTA BANDUNG' WHERE idkota = 2"));
    QVERIFY(upgradeFromTheStepBefore().ok());
    const QString cities = links(QStringLiteral("kota"));
    const QString copy = links(QStringLiteral("kotakab"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kota WHERE idpropinsi IS NULL")), qint64(1));

    const auto again = upgradeFromTheStepBefore();
    QVERIFY(again.ok());
    QCOMPARE(again.stepsRun, stepsFromLink());
    QCOMPARE(again.changes, QStringList());
    QCOMPARE(links(QStringLiteral("kota")), cities);
    QCOMPARE(links(QStringLiteral("kotakab")), copy);
    QCOMPARE(Schema::runLoginUpgrade(db()).changes, QStringList());
}

// A database whose province list was never filled: the pass fills it as
// the login would, then links.
void CityProvinceTest::upgradeFillsAnEmptyProvinceList()
{
    createOlderDatabase();
    db().exec(QStringLiteral("DELETE FROM propinsi"));
    QVERIFY(upgradeFromTheStepBefore().ok());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM propinsi")), qint64(38));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kota k JOIN propinsi p ON p.idpropinsi = k.idpropinsi")),
             qint64(440));
    QCOMPARE(links(QStringLiteral("kotakab")), links(QStringLiteral("kota")));
}

// A list of the agency's without the newest provinces stays as it is; the
// cities of the missing provinces wait without a link.
void CityProvinceTest::upgradeLinksOnlyToProvincesTheListHas()
{
    createOlderDatabase();
    db().exec(QStringLiteral("DELETE FROM propinsi WHERE idpropinsi > 34"));
    QVERIFY(upgradeFromTheStepBefore().ok());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM propinsi")), qint64(34));
    QCOMPARE(value(QStringLiteral("SELECT GROUP_CONCAT(nama ORDER BY idkota) FROM kota WHERE idpropinsi IS NULL")),
             QStringLiteral("SORONG,MERAUKE,NABIRE,MIMIKA,JAYAWIJAYA,BOVEN DIGOEL,MAPPI,ASMAT,PANIAI,PUNCAK JAYA,"
                            "PUNCAK,DOGIYAI,DEIYAI"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kota k JOIN propinsi p ON p.idpropinsi = k.idpropinsi")),
             qint64(440 - 13));
}

JELAVA_TEST_GUILESS_MAIN(CityProvinceTest)
#include "tst_provinces.moc"
