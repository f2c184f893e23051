// Creating a database, emptying and seeding it, the sample cities, and the
// passes on a freshly created database.

#include "TestDatabase.h"
#include "schema/SchemaSetup.h"
#include "schema/SchemaUpgrade.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/SqlScript.h"
#include "TestMain.h"

#include <QTemporaryDir>

namespace {

// One row in every table that emptying must clear, and in the reference
// lists it must keep.
const char *const Business = R"SQL(
SET FOREIGN_KEY_CHECKS=0;
INSERT INTO matauang (kodeuang, namauang, acuan) VALUES ('USD', 'US Dollar', 0);
INSERT INTO karyawan (idkaryawan, kode, nama) VALUES (7, 'K07', 'Lama');
INSERT INTO kota (idkota, nama) VALUES (900, 'KOTA LAMA');
INSERT INTO peserta (idpeserta, noktp, nama) VALUES (5, '999', 'Peserta Lama');
INSERT INTO pakettravel (idpakettravel, nama, kodeuang, idjnspaket) VALUES (4, 'Paket Lama', 'USD', 1);
INSERT INTO hotel (idhotel, nama, idkota) VALUES (3, 'Hotel Lama', 1);
INSERT INTO tipekamar (idtipekamar, nama) VALUES (2, 'Quad');
INSERT INTO jnspaket (idjnspaket, nama) VALUES (1, 'Umroh');
INSERT INTO penyimpan (idpenyimpan, kodeuang, nama) VALUES (6, 'USD', 'Brankas');
INSERT INTO nota (id, nomor, prefix) VALUES (3, 41, 'D');
INSERT INTO setting (nama, nilai) VALUES ('company', 'PT Lama');
INSERT INTO tabunganpeserta (idtabunganpeserta, idpeserta, tanggal, idpenyimpan, kodeuang, iduser) VALUES
  (1, 5, NOW(), 6, 'USD', 1);
INSERT INTO agendeposit (iddeposit, idagen, masuk) VALUES (1, 30, 100);
INSERT INTO feemarketing (id, nomor) VALUES (1, 'FE1');
INSERT INTO feemarketingdtl (id, idx, idpendaftaran) VALUES (1, 1, 1);
INSERT INTO asuransi (idasuransi, idpeserta, tanggal, nomor, tglberlaku, nama, idkota) VALUES
  (1, 5, '2026-01-01', 'AS1', '2027-01-01', 'X', 1);
INSERT INTO permohonanasuransi (idpermohonanasuransi, tanggal, iduser, idpeserta) VALUES (1, NOW(), 1, 5);
INSERT INTO urusasuransi (idpermohonanasuransi, tanggal, idkaryawan, iduser) VALUES (1, NOW(), 7, 1);
INSERT INTO serahterimaasuransi (idpermohonanasuransi, tanggal, idkaryawan, iduser) VALUES (1, NOW(), 7, 1);
INSERT INTO pembatalanasuransi (idpermohonanasuransi, tanggal, idkaryawan, iduser) VALUES (1, NOW(), 7, 1);
INSERT INTO pendaftarrekom (idsuratrekom, idinstansi, idpendaftaran) VALUES (1, 1, 1);
INSERT INTO pakettravelmaskapai (idpakettravel, idmaskapai, status) VALUES (4, 1, 'berangkat');
INSERT INTO hotelruang (idhotel, idtipekamar, tersedia, jmlruang) VALUES (3, 2, 1, 10);
INSERT INTO settingfee (idjnspaket, idjnsagen, kodeuang, nominal) VALUES (1, 1, 'USD', 50);
INSERT INTO kotakab (idkota, nama) VALUES (900, 'KOTA LAMA');
INSERT INTO perusahaan (idprsh, namaprsh) VALUES (1, 'PT Rekanan');
INSERT INTO layanan (idlayanan, namalayanan, idperushpenyedia) VALUES (1, 'Tiket', 1);
INSERT INTO layananbeli (idlayananbeli, idlayanan, kodeuang) VALUES (1, 1, 'USD');
INSERT INTO lananandeposit (iddepositlayanan, idlayanan) VALUES (1, 1);
INSERT INTO kas (id, idpenyimpan) VALUES (1, 6);
INSERT INTO propinsi (idpropinsi, nama) VALUES (1, 'Aceh');
INSERT INTO kecamatan (idkota, nama) VALUES (1, 'Kec');
INSERT INTO kelurahan (idkecamatan, nama) VALUES (1, 'Kel');
INSERT INTO jenismanifest (nama) VALUES ('Visa');
INSERT INTO jenismanifestkolom (idjenismanifest, kolomke, namakolom) VALUES (1, 1, 'nama');
INSERT INTO kolommanifest (nama, judul) VALUES ('nama', 'Nama');
INSERT INTO pekerjaan (nama) VALUES ('Guru');
INSERT INTO maskapai (namamaskapai) VALUES ('Garuda');
INSERT INTO jnsagen (nama) VALUES ('Cabang');
INSERT INTO tempatkerja (namatempatkerja) VALUES ('Sekolah');
INSERT INTO instansi (nama, idkota) VALUES ('Kemenag', 1);
SET FOREIGN_KEY_CHECKS=1;
)SQL";

} // namespace

// Slots run in declaration order, and each builds on the state the earlier ones left. The order
// is: the created database, then the Business rows and emptying, inserts, reseeding, the city
// sample (whose presence failedScriptRestoresForeignKeyChecks relies on), the login pass and a
// final upgrade. Reordering them changes what each slot finds.
class SchemaSeedTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void createdDatabaseIsCurrent();
    void seedRows();
    void adminLogsInWithEmptyPassword();
    void fillAndEmpty();
    void emptying_data();
    void emptying();
    void countersStartAgain();
    void reseedingTwice();
    void masterSample();
    void failedScriptRestoresForeignKeyChecks();
    void loginPassOnNewDatabase();
    void upgradeAfterEmptyingChangesNothing();

private:
    TKxConnection &db() { return m_db->connection(); }
    // Reads the first column of a one-row query as an integer; used for counts and for server
    // variables.
    qint64 count(const QString &sql) { return db().select(sql)->text(0).toLongLong(); }
    // Runs the Business script statement by statement. The script turns foreign-key checks off
    // first, so its rows may point at ids that are never inserted.
    void fillBusiness()
    {
        for (const QString &statement : SplitSqlScript(QString::fromUtf8(Business)))
            db().exec(statement);
    }

    std::unique_ptr<TestDatabase> m_db;
    // Holds the err.log path that creation and the upgrade write to; the directory goes away with
    // the test object.
    QTemporaryDir m_dir;
    // The result of creating the database, kept from initTestCase for createdDatabaseIsCurrent.
    Schema::StartupUpgradeResult m_created;
};

void SchemaSeedTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = std::make_unique<TestDatabase>(QStringLiteral("schema_seed"));
    // Creates the database under the TestDatabase name, logging errors to err.log in the temporary
    // directory.
    m_created = Schema::createMainDatabase(db(), m_db->name(), m_dir.filePath(QStringLiteral("err.log")));
}

void SchemaSeedTest::cleanupTestCase() { m_db.reset(); }

// Creation runs the dated pass last: it finds nothing to change and
// records the newest step.
void SchemaSeedTest::createdDatabaseIsCurrent()
{
    QVERIFY(m_created.ok());
    QCOMPARE(m_created.changes, QStringList());
    // The step stored after creation is the newest one in startupUpgradeSteps.
    QCOMPARE(m_created.storedAfter, Schema::startupUpgradeSteps().last());
    // No error log may exist after a successful creation.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("err.log"))));
    // applog row 1 records the application name, the version and the date of the newest step.
    QCOMPARE(db().select(QStringLiteral("SELECT CONCAT(aname, '/', aver, '/', DATE(aupdate)) FROM applog WHERE aid = 1"))
                 ->text(0),
             QStringLiteral("travel/3.1/") + Schema::startupUpgradeSteps().last().toString(Qt::ISODate));
    // The database is created with utf8mb4 as its default character set.
    QCOMPARE(db().select(QStringLiteral("SELECT DEFAULT_CHARACTER_SET_NAME FROM information_schema.SCHEMATA "
                                        "WHERE SCHEMA_NAME = DATABASE()"))->text(0),
             QStringLiteral("utf8mb4"));
}

void SchemaSeedTest::seedRows()
{
    // The seed holds exactly one currency: rupiah as the reference (acuan 1) at rate 1, with no
    // update date yet.
    auto currency = db().select(QStringLiteral("SELECT kodeuang, namauang, acuan, kursbeli, kursjual, tglupdate FROM matauang"));
    QCOMPARE(currency->recordCount(), 1);
    QCOMPARE(currency->text("kodeuang"), QStringLiteral("IDR"));
    QCOMPARE(currency->text("namauang"), QStringLiteral("Indonesia Rupiah"));
    QCOMPARE(currency->text("acuan"), QStringLiteral("1"));
    QCOMPARE(currency->text("kursjual"), QStringLiteral("1"));
    QVERIFY(currency->isNull("tglupdate"));

    // kewenangan and hanyabaca are read with + 0 to get their numeric value.
    auto level = db().select(QStringLiteral("SELECT iduserlevel, nama, kewenangan + 0, hanyabaca + 0 FROM userlevel"));
    QCOMPARE(level->recordCount(), 1);
    QCOMPARE(level->text(0) + "|" + level->text(1), QStringLiteral("1|Administrator"));
    // Every one of the 64 members: the server reads the full set as -1.
    QCOMPARE(level->text(2), QStringLiteral("-1"));
    QCOMPARE(level->text(3), QStringLiteral("-1"));

    // One seeded user, admin, in level 1 and linked to no employee.
    auto users = db().select(QStringLiteral("SELECT iduser, uname, pwd, nama, iduserlevel, idkaryawan FROM user"));
    QCOMPARE(users->recordCount(), 1);
    QCOMPARE(users->text("uname"), QStringLiteral("admin"));
    QCOMPARE(users->text("pwd"), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    QCOMPARE(users->text("nama"), QStringLiteral("Administrator"));
    QCOMPARE(users->text("iduserlevel"), QStringLiteral("1"));
    QVERIFY(users->isNull("idkaryawan"));
}

void SchemaSeedTest::adminLogsInWithEmptyPassword()
{
    // The uppercase 'ADMIN' is expected to match the seeded 'admin', and the password is compared
    // against the server's md5 of the empty text.
    auto ds = db().select(QStringLiteral(" select u.*, (l.kewenangan+0)hak, (l.hanyabaca+0)baca  from user u  "
                                         "left join userlevel l on l.iduserlevel=u.iduserlevel  "
                                         "where u.uname = 'ADMIN' and u.pwd=md5('')"));
    QCOMPARE(ds->recordCount(), 1);
    // The admin's rights read as -1, every member of the set.
    QCOMPARE(ds->text("hak"), QStringLiteral("-1"));
}

void SchemaSeedTest::fillAndEmpty()
{
    // Every table gets a row first, so the checks in emptying show what emptyAndSeed removed and
    // what it kept.
    fillBusiness();
    // kas serves as a sample check that the script's rows went in.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kas")), qint64(1));
    Schema::emptyAndSeed(db());
}

void SchemaSeedTest::emptying_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows");
    // Business and transactional tables must be empty after emptyAndSeed.
    for (const char *t : {"karyawan", "kota", "peserta", "pakettravel", "hotel", "tipekamar", "jnspaket", "penyimpan",
                          "nota", "setting", "tabunganpeserta", "agendeposit", "feemarketing", "feemarketingdtl",
                          "asuransi", "permohonanasuransi", "urusasuransi", "serahterimaasuransi",
                          "pembatalanasuransi", "pendaftarrekom", "pakettravelmaskapai", "hotelruang", "settingfee",
                          "kotakab", "perusahaan", "layanan", "layananbeli", "lananandeposit", "kas"})
        QTest::newRow(t) << QString::fromLatin1(t) << 0;
    // Reference lists keep their single Business row.
    for (const char *t : {"propinsi", "kecamatan", "kelurahan", "jenismanifest", "jenismanifestkolom",
                          "kolommanifest", "pekerjaan", "maskapai", "jnsagen", "tempatkerja", "instansi"})
        QTest::newRow(t) << QString::fromLatin1(t) << 1;
    // matauang and user keep one row each, the seed's, and applog is emptied;
    // upgradeAfterEmptyingChangesNothing relies on that last point.
    QTest::newRow("matauang: the seed only") << "matauang" << 1;
    QTest::newRow("user: the seed only") << "user" << 1;
    QTest::newRow("applog: emptied") << "applog" << 0;
}

void SchemaSeedTest::emptying()
{
    QFETCH(QString, table);
    QFETCH(int, rows);
    // The table name is quoted with backticks before counting.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(table)), qint64(rows));
}

void SchemaSeedTest::countersStartAgain()
{
    // Inserted without an id, so the counter supplies one.
    db().exec(QStringLiteral("INSERT INTO karyawan (kode, nama) VALUES ('K01', 'Baru')"));
    // The first value of a fresh counter: 1 on one server, a cluster node's
    // offset (at most the cluster's size) on a cluster.
    QVERIFY(db().lastInsertId() >= 1);
    QVERIFY(qint64(db().lastInsertId()) <= count(QStringLiteral("SELECT @@auto_increment_increment")));
    // Foreign-key checks are on again in this session after emptying.
    QCOMPARE(count(QStringLiteral("SELECT @@foreign_key_checks")), qint64(1));
}

void SchemaSeedTest::reseedingTwice()
{
    // Two runs in a row still leave a single seeded user, not two, and remove the karyawan row
    // that countersStartAgain added.
    Schema::emptyAndSeed(db());
    Schema::emptyAndSeed(db());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM user")), qint64(1));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM karyawan")), qint64(0));
    QCOMPARE(count(QStringLiteral("SELECT @@foreign_key_checks")), qint64(1));
}

void SchemaSeedTest::masterSample()
{
    Schema::emptyAndSeed(db());
    // Loads the sample cities into a freshly emptied table: 440 rows with ids from 1 to 622, so
    // the ids have gaps.
    Schema::loadMasterSample(db());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kota")), qint64(440));
    QCOMPARE(count(QStringLiteral("SELECT MIN(idkota) FROM kota")), qint64(1));
    QCOMPARE(count(QStringLiteral("SELECT MAX(idkota) FROM kota")), qint64(622));
    // Spot checks that pair ids with city names.
    auto ds = db().select(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(idkota, ' ', nama) ORDER BY idkota SEPARATOR ', ') "
                                         "FROM kota WHERE idkota IN (1, 2, 3, 4, 5, 6, 9, 12, 13, 16, 38)"));
    QCOMPARE(ds->text(0), QStringLiteral("1 JAKARTA, 2 BANDUNG, 3 SERANG, 4 YOGYAKARTA, 5 SEMARANG, 6 SURABAYA, "
                                         "9 MEDAN, 12 PALEMBANG, 13 PADANG, 16 DENPASAR, 38 MAKASSAR"));
    // Every city name is stored in upper case.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kota WHERE nama <> UPPER(nama)")), qint64(0));
}

void SchemaSeedTest::failedScriptRestoresForeignKeyChecks()
{
    // The cities are there already: the sample's insert fails.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, Schema::loadMasterSample(db()));
    // After the failed load, the session's foreign-key checks are on again.
    QCOMPARE(count(QStringLiteral("SELECT @@foreign_key_checks")), qint64(1));
}

void SchemaSeedTest::loginPassOnNewDatabase()
{
    // The reference lists as a new database has them: empty.
    for (const char *table : {"propinsi", "kolommanifest", "jenismanifest", "jenismanifestkolom"})
        db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // The first login pass runs on the emptied reference lists and fills them.
    const auto first = Schema::runLoginUpgrade(db());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM propinsi")), qint64(38));
    QCOMPARE(db().select(QStringLiteral("SELECT nama FROM propinsi WHERE idpropinsi = 38"))->text(0),
             QStringLiteral("Papua Barat Daya (Ibu Kota Sorong)"));
    // The catalogue's fifteen columns and the medical check's two.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kolommanifest")), qint64(17));
    QCOMPARE(db().select(QStringLiteral("SELECT GROUP_CONCAT(judul ORDER BY nama) FROM kolommanifest "
                                        "WHERE nama IN ('cekmedis', 'vaksin')"))->text(0),
             QStringLiteral("Cek Medis,Vaksin"));
    QCOMPARE(db().select(QStringLiteral("SELECT GROUP_CONCAT(nama ORDER BY idjenismanifest) FROM jenismanifest"))->text(0),
             QStringLiteral("Visa,Tiket"));
    // The columns of both manifest kinds together; the Tiket kind's eleven are listed below in
    // column order.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM jenismanifestkolom")), qint64(22));
    QCOMPARE(db().select(QStringLiteral("SELECT GROUP_CONCAT(judulkolom ORDER BY kolomke) FROM jenismanifestkolom "
                                        "WHERE idjenismanifest = (SELECT idjenismanifest FROM jenismanifest "
                                        "WHERE nama = 'Tiket')"))->text(0),
             QStringLiteral("No Paspor,Nama,Gender,Nama Waris,Hubungan Waris,Kota Lahir,Tgl Lahir,Usia,"
                            "ISSUING OFFICE,DATE OF ISSUE,DATE OF EXPIRY"));
    // kotakab, emptied by emptyAndSeed, is filled by the pass with as many rows as the city sample
    // has.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kotakab")), qint64(440));
    // The pass must report what it added.
    QVERIFY(!first.changes.isEmpty());
    // Only data was added: the schema of a new database is current.
    for (const QString &change : first.changes)
        QVERIFY2(change.startsWith(QLatin1String("INSERT")), qPrintable(change));

    // A second pass finds everything in place and changes nothing.
    QCOMPARE(Schema::runLoginUpgrade(db()).changes, QStringList());
}

// Emptying clears the version record, so the next start walks every step
// again; none of them may narrow what the current schema made wider.
void SchemaSeedTest::upgradeAfterEmptyingChangesNothing()
{
    // Emptying removes the applog row, so the upgrade below has no stored step and runs every one
    // of the steps.
    Schema::emptyAndSeed(db());
    const auto result = Schema::runStartupUpgrade(db(), m_dir.filePath(QStringLiteral("err.log")));
    QVERIFY(result.ok());
    // Every step runs in order, and none of them reports a change.
    QCOMPARE(result.stepsRun, Schema::startupUpgradeSteps());
    QCOMPARE(result.changes, QStringList());
    QCOMPARE(result.storedAfter, Schema::startupUpgradeSteps().last());
    // Five columns whose widths the current schema sets; a step that narrowed any of them would
    // show a smaller type here.
    auto types = db().select(QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT(TABLE_NAME, '.', COLUMN_NAME, ' ', COLUMN_TYPE) ORDER BY TABLE_NAME, COLUMN_NAME) "
        "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
        "(TABLE_NAME, COLUMN_NAME) IN (('pendaftaran', 'nomor'), ('pakettravel', 'airlines'), ('user', 'pwd'), "
        "('jnspaket', 'jenis'), ('nota', 'prefix'))"));
    QCOMPARE(types->text(0), QStringLiteral("jnspaket.jenis varchar(50),nota.prefix varchar(16),"
                                            "pakettravel.airlines varchar(250),pendaftaran.nomor varchar(30),"
                                            "user.pwd varchar(255)"));
}

JELAVA_TEST_GUILESS_MAIN(SchemaSeedTest)
#include "tst_seed.moc"
