// The one save of the region lists (provinces, cities, districts,
// villages), as the lists and jelavactl run it: the name trimmed and
// required, each level's parent required along the chain in the order the
// lists check it, the levels above a parent taken from the stored parent,
// a parent that is gone refused, a new province numbered the highest plus
// one, and each level written and deleted under its own menu's rights.

#include "MasterFixture.h"
#include "access/MenuIndex.h"
#include "masters/RegionService.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "TestMain.h"

namespace {

// Reads one value as text, so counts and concat() results are compared as strings such as "0" or
// "SERANG/33".
QString storedRegionText(const QString &sql)
{
    return KxDB->GetValue(sql, vkText).toString();
}

// Maps the level name used in the data rows to its level. Any name other than the first three
// falls to rlKelurahan. The same string also serves as the table name in the count queries.
TRegionLevel regionLevelNamed(const QString &name)
{
    return name == "propinsi" ? rlPropinsi : name == "kota" ? rlKota : name == "kecamatan" ? rlKecamatan : rlKelurahan;
}

// A 0 in the data tables means the level was not given. It becomes a null QVariant, so the service
// sees a missing parent rather than an id of 0.
QVariant regionIdOrNull(int id)
{
    return id ? QVariant(id) : QVariant();
}

} // namespace

// Each slot runs against master data reset in init(), with every right granted unless the slot
// narrows it.
class RegionServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void savesEachLevel();
    void chainComesFromTheParent();
    void refusals_data();
    void refusals();
    void eachLevelUnderItsOwnMenu_data();
    void eachLevelUnderItsOwnMenu();
    void changeKeepsTheStoredRow();

private:
    // Created once in initTestCase() and released in cleanupTestCase(), after the current user is
    // cleared.
    std::unique_ptr<TestDatabase> m_db;
};

void RegionServiceTest::initTestCase()
{
    // Checked first, before any database is created for this test case.
    REQUIRE_TEST_SERVER();
    m_db = CreateMasterDatabase(QStringLiteral("regionservice"));
}

void RegionServiceTest::init()
{
    // Reset before every slot, so rows written earlier cannot shift counts or ids. The province id
    // 33 expected in savesEachLevel depends on this.
    ResetMasterData(*m_db);
    // A city not yet linked to a province.
    m_db->exec("insert into kota (idkota, nama, idpropinsi) values (7, 'CIREBON', null)");
    // Grants are restored here for each slot, because eachLevelUnderItsOwnMenu narrows them with
    // GrantOnly.
    GrantEverything();
}

void RegionServiceTest::cleanupTestCase()
{
    CurrentUser.clear();
    m_db.reset();
}

void RegionServiceTest::savesEachLevel()
{
    TRegionRow province;
    // The leading and trailing spaces must be trimmed before the name is stored.
    province.nama = QStringLiteral("  BANTEN ");
    // The provinces have no auto-increment key: the highest plus one.
    const QVariant idPropinsi = SaveRegion(*KxDB->FDBCon, rlPropinsi, province);
    // The highest seeded province is 32, so the new one is numbered 32 + 1 = 33.
    QCOMPARE(idPropinsi.toLongLong(), 33);
    QCOMPARE(storedRegionText("select nama from propinsi where idpropinsi = 33"), QString("BANTEN"));

    TRegionRow city;
    city.nama = QStringLiteral("SERANG");
    // The city takes the key the province save returned, and the concat below shows it stored as
    // its idpropinsi.
    city.idPropinsi = idPropinsi;
    const QVariant idKota = SaveRegion(*KxDB->FDBCon, rlKota, city);
    QCOMPARE(storedRegionText(QStringLiteral("select concat(nama, '/', idpropinsi) from kota where idkota = %1")
                                  .arg(idKota.toLongLong())),
             QString("SERANG/33"));

    TRegionRow district;
    district.nama = QStringLiteral("CIPOCOK JAYA");
    district.idKota = idKota;
    // The district is given both of its upper levels directly.
    district.idPropinsi = idPropinsi;
    const QVariant idKecamatan = SaveRegion(*KxDB->FDBCon, rlKecamatan, district);

    TRegionRow village;
    village.nama = QStringLiteral("BANJARSARI ");
    // The village names only its district. The load below shows its city and province filled in
    // from the district's stored chain, and its trailing space trimmed.
    village.idKecamatan = idKecamatan;
    const QVariant idKelurahan = SaveRegion(*KxDB->FDBCon, rlKelurahan, village);
    const TRegionRow stored = LoadRegion(*KxDB->FDBCon, rlKelurahan, idKelurahan);
    QCOMPARE(stored.nama, QString("BANJARSARI"));
    QCOMPARE(stored.idKecamatan.toLongLong(), idKecamatan.toLongLong());
    QCOMPARE(stored.idKota.toLongLong(), idKota.toLongLong());
    QCOMPARE(stored.idPropinsi.toLongLong(), 33);

    // Deleting under full rights leaves no row with that key.
    DeleteRegion(*KxDB->FDBCon, rlKelurahan, idKelurahan);
    QCOMPARE(storedRegionText(QStringLiteral("select count(*) from kelurahan where idkelurahan = %1")
                                  .arg(idKelurahan.toLongLong())),
             QString("0"));
}

void RegionServiceTest::chainComesFromTheParent()
{
    // The command line names only the parent: the levels above come from it.
    TRegionRow district;
    district.nama = QStringLiteral("BEJI");
    // City 2 comes from the seed. Only it is named, yet the stored district gets province 32 from
    // that city's row.
    district.idKota = 2;
    const QVariant idKecamatan = SaveRegion(*KxDB->FDBCon, rlKecamatan, district);
    QCOMPARE(LoadRegion(*KxDB->FDBCon, rlKecamatan, idKecamatan).idPropinsi.toInt(), 32);
    TRegionRow village;
    village.nama = QStringLiteral("KUKUSAN");
    village.idKecamatan = idKecamatan;
    // A village naming only the new district is accepted.
    QVERIFY(SaveRegion(*KxDB->FDBCon, rlKelurahan, village).toLongLong() > 0);

    // A city without a province of its own keeps the province the user
    // chose above it in the list.
    TRegionRow underChosen;
    underChosen.nama = QStringLiteral("KESAMBI");
    // City 7 is the one inserted in init() with a null province. The caller's province 32 is
    // accepted, whereas the refusal row with no province given is refused.
    underChosen.idKota = 7;
    underChosen.idPropinsi = 32;
    QVERIFY(SaveRegion(*KxDB->FDBCon, rlKecamatan, underChosen).toLongLong() > 0);
    QCOMPARE(storedRegionText("select idkota from kecamatan where nama = 'KESAMBI'"), QString("7"));
}

// A 0 means the level is left null. Together the rows fix the order of checks: the name first,
// then the parent levels in the order the lists check them, then whether the named parent still
// exists.
void RegionServiceTest::refusals_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("nama");
    QTest::addColumn<int>("idPropinsi");
    QTest::addColumn<int>("idKota");
    QTest::addColumn<int>("idKecamatan");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("province without a name") << "propinsi" << "  " << 0 << 0 << 0 << "Nama Propinsi harus diisi" << "nama";
    QTest::newRow("city without a name") << "kota" << "" << 32 << 0 << 0 << "Nama Kota tujuan perjalanan harus diisi"
                                         << "nama";
    // 61 letters is one over the 60-letter limit named in the message.
    QTest::newRow("city name too long") << "kota" << QString(61, QLatin1Char('C')) << 32 << 0 << 0
                                        << "Nama Kota tujuan perjalanan terlalu panjang: paling banyak 60 huruf" << "nama";
    QTest::newRow("city without its province") << "kota" << "CIMAHI" << 0 << 0 << 0
                                                << "Nama Propinsi tujuan perjalanan harus diisi" << "idpropinsi";
    // No province 99 exists, so a present but unknown parent is refused on its own field.
    QTest::newRow("city of a province gone") << "kota" << "CIMAHI" << 99 << 0 << 0 << "Data propinsi tidak ditemukan"
                                             << "idpropinsi";
    QTest::newRow("district without a name") << "kecamatan" << " " << 32 << 1 << 0 << "Nama Kecamatan harus diisi"
                                             << "nama";
    QTest::newRow("district without its city") << "kecamatan" << "BEJI" << 32 << 0 << 0 << "Nama Kota harus diisi"
                                               << "idkota";
    // City 7 has no stored province and none is given, so the district is refused on the province.
    QTest::newRow("district of a city without a province")
        << "kecamatan" << "KESAMBI" << 0 << 7 << 0 << "Nama Propinsi harus diisi" << "idpropinsi";
    QTest::newRow("district of a city gone") << "kecamatan" << "BEJI" << 32 << 99 << 0 << "Data kota tidak ditemukan"
                                             << "idkota";
    // With no levels at all, a village is refused on the city first, not on its district.
    QTest::newRow("village without any level") << "kelurahan" << "CIHAMPELAS" << 0 << 0 << 0 << "Nama Kota harus diisi"
                                               << "idkota";
    // Once a city is given, the province is asked for next, still before the district.
    QTest::newRow("village without its province") << "kelurahan" << "CIHAMPELAS" << 0 << 1 << 0
                                                  << "Nama Propinsi harus diisi" << "idpropinsi";
    QTest::newRow("village without its district") << "kelurahan" << "CIHAMPELAS" << 32 << 1 << 0
                                                  << "Nama Kecamatan harus diisi" << "idkecamatan";
    QTest::newRow("village of a district gone") << "kelurahan" << "CIHAMPELAS" << 32 << 1 << 99
                                                << "Data kecamatan tidak ditemukan" << "idkecamatan";
    // A district alone is enough to try the chain, so the refusal is about that district being
    // gone, not about a missing city.
    QTest::newRow("village naming only a district gone") << "kelurahan" << "CIHAMPELAS" << 0 << 0 << 99
                                                         << "Data kecamatan tidak ditemukan" << "idkecamatan";
    // The empty name is reported even though the district is also gone, so the name is checked
    // first.
    QTest::newRow("village without a name under a district gone") << "kelurahan" << "" << 0 << 0 << 99
                                                                  << "Nama Kelurahan harus diisi" << "nama";
}

// Only EValidation is caught. A save that throws nothing leaves both strings empty and fails the
// compares, and any other exception fails the slot.
void RegionServiceTest::refusals()
{
    QFETCH(QString, level);
    QFETCH(QString, nama);
    QFETCH(int, idPropinsi);
    QFETCH(int, idKota);
    QFETCH(int, idKecamatan);
    QFETCH(QString, message);
    QFETCH(QString, field);
    // The table's count before and after shows a refused save wrote nothing.
    const QString before = storedRegionText(QStringLiteral("select count(*) from %1").arg(level));
    TRegionRow row;
    row.nama = nama;
    row.idPropinsi = regionIdOrNull(idPropinsi);
    row.idKota = regionIdOrNull(idKota);
    row.idKecamatan = regionIdOrNull(idKecamatan);
    QString refusal;
    QString refusedField;
    try {
        SaveRegion(*KxDB->FDBCon, regionLevelNamed(level), row);
    } catch (const EValidation &e) {
        refusal = e.message();
        refusedField = e.field();
    }
    QCOMPARE(refusal, message);
    QCOMPARE(refusedField, field);
    QCOMPARE(storedRegionText(QStringLiteral("select count(*) from %1").arg(level)), before);
}

// otherMenu gets full rights in the test, to show that rights on a neighbouring menu do not let a
// level be written.
void RegionServiceTest::eachLevelUnderItsOwnMenu_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("otherMenu");
    QTest::newRow("provinces") << "propinsi" << int(miPropinsi) << int(miKota);
    QTest::newRow("cities") << "kota" << int(miKota) << int(miPropinsi);
    // The districts and villages are listed under the cities' menu, but
    // their rows are written under their own.
    QTest::newRow("districts") << "kecamatan" << int(miKecamatan) << int(miKota);
    QTest::newRow("villages") << "kelurahan" << int(miKelurahan) << int(miKota);
}

void RegionServiceTest::eachLevelUnderItsOwnMenu()
{
    QFETCH(QString, level);
    QFETCH(int, menu);
    QFETCH(int, otherMenu);
    const TRegionLevel regionLevel = regionLevelNamed(level);
    // RegionWriteMenu must return each level's own menu, not the cities' menu the lists show them
    // under.
    QCOMPARE(RegionWriteMenu(regionLevel), menu);
    TRegionRow row;
    row.nama = QStringLiteral("BARU");
    row.idPropinsi = 32;
    row.idKota = 1;
    // Every parent is set so the same row passes validation at any level.
    row.idKecamatan = 1;
    const QString before = storedRegionText(QStringLiteral("select count(*) from %1").arg(level));
    // Full rights on the other menu alone must still throw ENoRight and leave the count unchanged.
    GrantOnly(otherMenu, rmView | rmInsert | rmEdit | rmDelete);
    QVERIFY_THROWS_EXCEPTION(ENoRight, SaveRegion(*KxDB->FDBCon, regionLevel, row));
    QCOMPARE(storedRegionText(QStringLiteral("select count(*) from %1").arg(level)), before);

    // Insert without edit or delete lets the new row in, but refuses changing and deleting it.
    GrantOnly(menu, rmView | rmInsert);
    const QVariant id = SaveRegion(*KxDB->FDBCon, regionLevel, row);
    // Setting the key turns the next save into a change of that row.
    row.id = id;
    row.nama = QStringLiteral("LAMA");
    QVERIFY_THROWS_EXCEPTION(ENoRight, SaveRegion(*KxDB->FDBCon, regionLevel, row));
    QVERIFY_THROWS_EXCEPTION(ENoRight, DeleteRegion(*KxDB->FDBCon, regionLevel, id));
    // Edit and delete without insert are enough to change and then remove the row, bringing the
    // count back to where it started.
    GrantOnly(menu, rmView | rmEdit | rmDelete);
    SaveRegion(*KxDB->FDBCon, regionLevel, row);
    QCOMPARE(LoadRegion(*KxDB->FDBCon, regionLevel, id).nama, QString("LAMA"));
    DeleteRegion(*KxDB->FDBCon, regionLevel, id);
    QCOMPARE(storedRegionText(QStringLiteral("select count(*) from %1").arg(level)), before);
}

void RegionServiceTest::changeKeepsTheStoredRow()
{
    // A changed village keeps its key, and a village gone meanwhile is not
    // written again.
    TRegionRow village = LoadRegion(*KxDB->FDBCon, rlKelurahan, 3);
    // Village 3 is seeded as PASTEUR, and its city is filled from its district.
    QCOMPARE(village.nama, QString("PASTEUR"));
    QCOMPARE(village.idKota.toInt(), 1);
    village.nama = QStringLiteral("PASTEUR BARU");
    // The save returns the same key 3, and the concat shows its district 2 kept.
    QCOMPARE(SaveRegion(*KxDB->FDBCon, rlKelurahan, village).toInt(), 3);
    QCOMPARE(storedRegionText("select concat(nama, '/', idkecamatan) from kelurahan where idkelurahan = 3"),
             QString("PASTEUR BARU/2"));
    // Deleted behind the service's back through the test connection.
    m_db->exec("delete from kelurahan where idkelurahan = 3");
    // Saving the vanished row must throw EProgramError instead of inserting it again, as the count
    // of 0 confirms.
    QVERIFY_THROWS_EXCEPTION(EProgramError, SaveRegion(*KxDB->FDBCon, rlKelurahan, village));
    QCOMPARE(storedRegionText("select count(*) from kelurahan where idkelurahan = 3"), QString("0"));
}

JELAVA_TEST_MAIN(RegionServiceTest)
#include "tst_regionservice.moc"
