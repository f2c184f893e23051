// The dated pass and the login pass on databases of older releases: what
// they add, that they end with the current schema, that a second run
// changes nothing, and how a failing step is logged and tried again.

#include "SchemaExpectations.h"
#include "TestDatabase.h"
#include "schema/SchemaSetup.h"
#include "schema/SchemaUpgrade.h"
#include "units/IniFile.h"
#include "units/KxDB.h"
#include "units/SqlScript.h"
#include "TestMain.h"

#include <QTemporaryDir>

namespace {

// What a database of the first releases lacks compared with the current
// schema: the tables and columns the upgrades bring, the wider columns,
// the version column of the record, and the current routines.
const char *const FirstRelease = R"SQL(
SET FOREIGN_KEY_CHECKS=0;
DROP TABLE hotelruang, maskapai, pakettravelmaskapai, agendeposit, tempatkerja, feemarketing, feemarketingdtl,
  asuransi, permohonanasuransi, urusasuransi, pembatalanasuransi, serahterimaasuransi, propinsi, kotakab,
  kecamatan, kelurahan, pekerjaan, kolommanifest, jenismanifest, jenismanifestkolom, instansi, pendaftarrekom,
  perusahaan, layanan, layananbeli, lananandeposit, kas;
DROP VIEW v_piutangagen;
SET FOREIGN_KEY_CHECKS=1;
ALTER TABLE karyawan DROP COLUMN ttd;
ALTER TABLE hotel DROP COLUMN alamat, DROP COLUMN telp;
ALTER TABLE nota MODIFY prefix VARCHAR(5) NULL DEFAULT '';
ALTER TABLE pakettravel MODIFY airlines VARCHAR(50) NULL DEFAULT '', MODIFY akomodasi VARCHAR(50) NULL DEFAULT '';
ALTER TABLE pendaftaran DROP FOREIGN KEY pendaftaran_ibfk_1;
ALTER TABLE pendaftaran DROP INDEX idtempatkerjapeserta, DROP COLUMN idtempatkerjapeserta, DROP COLUMN hitungfee,
  DROP COLUMN idasuransi, DROP COLUMN statusasuransi, MODIFY nomor VARCHAR(15) NOT NULL DEFAULT '';
ALTER TABLE pembatalan MODIFY nomor VARCHAR(15) NOT NULL DEFAULT '';
ALTER TABLE permohonanpaspor MODIFY nomor VARCHAR(15) NOT NULL DEFAULT '';
ALTER TABLE permohonanvisa MODIFY nomor VARCHAR(15) NOT NULL DEFAULT '';
ALTER TABLE serahterimapaspor MODIFY nomor VARCHAR(15) NOT NULL DEFAULT '';
ALTER TABLE serahterimavisa MODIFY nomor VARCHAR(15) NOT NULL DEFAULT '';
ALTER TABLE pemberianfasilitas MODIFY nomor VARCHAR(15) NOT NULL;
ALTER TABLE pendaftarbayar MODIFY nomor VARCHAR(15) NOT NULL, MODIFY kodeuangbiaya CHAR(3) NOT NULL;
ALTER TABLE bookingbayar MODIFY nomor VARCHAR(15) NOT NULL, MODIFY kodeuangbayar CHAR(3) NOT NULL;
ALTER TABLE uruspaspor MODIFY tglkeluar DATETIME NOT NULL, MODIFY nomornota VARCHAR(15) NOT NULL;
ALTER TABLE urusvisa MODIFY tglkeluar DATETIME NOT NULL, MODIFY nomornota VARCHAR(15) NOT NULL;
ALTER TABLE jnspaket DROP COLUMN jenis;
ALTER TABLE jadwal DROP COLUMN idpesawatberangkat, DROP COLUMN idpesawatpulang;
ALTER TABLE agen DROP COLUMN nominaldeposit, DROP COLUMN fee;
ALTER TABLE peserta DROP FOREIGN KEY peserta_ibfk_1;
ALTER TABLE peserta DROP INDEX idtempatkerja, DROP COLUMN input_date, DROP COLUMN last_update,
  DROP COLUMN idtempatkerja, DROP COLUMN idpekerjaan, DROP COLUMN nip, DROP COLUMN jabatan, DROP COLUMN idpropinsi,
  DROP COLUMN idkecamatan, DROP COLUMN idkelurahan, DROP COLUMN pendidikan, DROP COLUMN nobpjs,
  DROP COLUMN kewarganegaraan;
ALTER TABLE visa DROP COLUMN provider;
ALTER TABLE kota DROP COLUMN idpropinsi;
ALTER TABLE manifest DROP INDEX paketjenis, DROP COLUMN idjenismanifest;
ALTER TABLE manifestdtl DROP COLUMN namawaris, DROP COLUMN hubwaris;
ALTER TABLE pendaftarfasilitas DROP COLUMN laki, DROP COLUMN perempuan;
ALTER TABLE user MODIFY pwd VARCHAR(32) DEFAULT '';
ALTER TABLE tabunganpeserta DROP FOREIGN KEY tabunganpeserta_karyawan, DROP FOREIGN KEY tabunganpeserta_pendaftarbayar;
ALTER TABLE tabunganpeserta DROP INDEX nomor, DROP INDEX idpendaftarbayar, DROP INDEX idkaryawan, DROP COLUMN nomorunik,
  DROP COLUMN nomor, DROP COLUMN idkaryawan, DROP COLUMN keterangan, DROP COLUMN idpendaftarbayar;
ALTER TABLE pendaftarbayar DROP INDEX idtabunganpeserta, DROP COLUMN idtabunganpeserta;
ALTER TABLE peserta DROP COLUMN versitabungan;
ALTER TABLE cekmedis DROP FOREIGN KEY cekmedis_penyimpan;
ALTER TABLE cekmedis DROP INDEX nomor, DROP INDEX idpenyimpan, DROP COLUMN nomorunik, DROP COLUMN tempat, DROP COLUMN vaksin,
  DROP COLUMN hasil, DROP COLUMN idpenyimpan, DROP COLUMN posted, DROP COLUMN nojurnal, DROP COLUMN versi;
ALTER TABLE pembatalanpaspor DROP FOREIGN KEY pembatalanpaspor_penyimpan;
ALTER TABLE pembatalanpaspor DROP INDEX nomor, DROP INDEX idpenyimpan, DROP COLUMN nomor, DROP COLUMN pengembalian,
  DROP COLUMN idpenyimpan, DROP COLUMN posted, DROP COLUMN nojurnal;
ALTER TABLE pembatalanvisa DROP FOREIGN KEY pembatalanvisa_penyimpan;
ALTER TABLE pembatalanvisa DROP INDEX nomor, DROP INDEX idpenyimpan, DROP COLUMN nomor, DROP COLUMN pengembalian,
  DROP COLUMN idpenyimpan, DROP COLUMN posted, DROP COLUMN nojurnal;
ALTER TABLE applog DROP COLUMN aver;
INSERT INTO applog (aid, aname, aupdate) VALUES (1, 'travel', NULL);
DROP FUNCTION terbilang;
CREATE FUNCTION terbilang(nominal DECIMAL(19,4)) RETURNS VARCHAR(250) CHARSET utf8 NO SQL RETURN '';
DROP PROCEDURE notaangsuran;
CREATE PROCEDURE notaangsuran(IN _id INTEGER) READS SQL DATA SELECT * FROM pendaftarbayar WHERE idpendaftarbayar = _id;
DROP PROCEDURE datajurnalpending;
)SQL";

// Some data of the older release for the login pass to work on.
const char *const OldData = R"SQL(
INSERT INTO kota (idkota, nama) VALUES (1, 'JAKARTA'), (2, 'BANDUNG');
INSERT INTO peserta (idpeserta, noktp, nama, pekerjaan) VALUES
  (1, '1', 'A', ' Guru '), (2, '2', 'B', 'Pedagang D''Jaya'), (3, '3', 'C', 'PNS'), (4, '4', 'D', 'guru');
INSERT INTO matauang (kodeuang, namauang, acuan) VALUES ('IDR', 'Rupiah', 1);
INSERT INTO karyawan (idkaryawan, kode, nama) VALUES (1, 'K1', 'Kasir');
INSERT INTO userlevel (iduserlevel, nama) VALUES (1, 'Admin');
INSERT INTO user (iduser, uname, pwd, nama, iduserlevel) VALUES (1, 'admin', MD5(''), 'Admin', 1);
INSERT INTO jnspaket (idjnspaket, nama) VALUES (1, 'Umroh');
INSERT INTO pakettravel (idpakettravel, nama, kodeuang, idjnspaket, blnthnberangkat, jadwalberangkat) VALUES
  (1, 'Paket A', 'IDR', 1, '2027-05-01', NULL), (2, 'Paket B', 'IDR', 1, '2027-06-01', '2027-06-03 09:00:00');
INSERT INTO barang (idbarang, nama) VALUES (1, 'Koper');
INSERT INTO pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, idpakettravel,
  blnthnberangkat, kodeuangpaket) VALUES (1, NOW(), 'D1', 1, 1, 1, 1, '2027-05-01', 'IDR');
INSERT INTO pendaftarfasilitas (idpendaftaran, idx, idbarang, qty) VALUES (1, 1, 1, 2);
)SQL";

// Statements run one by one, in script order, on the same connection. In FirstRelease that order
// matters: each foreign key is dropped before the index it uses, and foreign-key checks are off
// only around the table drops.
void runStatements(TKxConnection &db, const char *script)
{
    for (const QString &statement : SplitSqlScript(QString::fromUtf8(script)))
        db.exec(statement);
}

// Reads the first column of the result; every query passed here yields one row, usually a count or
// a GROUP_CONCAT.
QString firstValue(TKxConnection &db, const QString &sql) { return db.select(sql)->text(0); }

} // namespace

class SchemaUpgradeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstReleaseReachesTheCurrentSchema();
    void secondUpgradeChangesNothing();
    void loginPassFillsFromOldData();
    void stepsAfterTheStoredDateRun();
    void failingStepIsLoggedAndTriedAgain();
    void routineReplacedOnlyWhenItDiffers();
    void foreignDefinerIsReplaced();
    void keylessTablesOfOlderReleasesGetKeys();
    void expenseSplitKeyWaitsForSharedRegistrations();
    void doubledManifestsKeepTheirRows();

private:
    TKxConnection &db() { return m_db->connection(); }
    // The log lives in the temporary directory, so it disappears with the test object; init
    // deletes it before each test.
    QString errLog() const { return m_dir.filePath(QStringLiteral("err.log")); }
    void compareWithCurrentSchema();

    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_dir;
};

// Checked once for the case rather than in init before each test.
void SchemaUpgradeTest::initTestCase() { REQUIRE_TEST_SERVER(); }

void SchemaUpgradeTest::init()
{
    // Every test gets a fresh database: the current schema is built and then stripped back to the
    // first-release form, so the upgrade of one test cannot affect another.
    m_db = std::make_unique<TestDatabase>(QStringLiteral("schema_upgrade"));
    Schema::createMainObjects(db());
    runStatements(db(), FirstRelease);
    // Deleting the log lets firstReleaseReachesTheCurrentSchema treat its absence as proof that no
    // step failed, and keeps older entries out of the log failingStepIsLoggedAndTriedAgain reads.
    QFile::remove(errLog());
}

void SchemaUpgradeTest::cleanup() { m_db.reset(); }

// A failed QCOMPARE returns only from this helper: the calling test is marked failed but goes on
// with its remaining lines.
void SchemaUpgradeTest::compareWithCurrentSchema()
{
    for (const expect::Table &t : expect::expectedTables()) {
        const QString table = t.name;
        QCOMPARE(expect::describeAll(expect::actualColumns(db(), table)), expect::describeAll(t.columns));
        QCOMPARE(expect::sortedDescriptions(expect::actualKeys(db(), table)), expect::sortedDescriptions(t.keys));
        QCOMPARE(expect::sortedDescriptions(expect::actualForeignKeys(db(), table)),
                 expect::sortedDescriptions(t.foreignKeys));
    }
}

void SchemaUpgradeTest::firstReleaseReachesTheCurrentSchema()
{
    const auto startup = Schema::runStartupUpgrade(db(), errLog());
    QVERIFY2(startup.ok(), qPrintable(startup.failures.value(0).message));
    // FirstRelease inserts the applog row with aupdate NULL, so no date is stored and every step
    // of startupUpgradeSteps runs, in the listed order.
    QVERIFY(!startup.storedBefore.isValid());
    QCOMPARE(startup.stepsRun, Schema::startupUpgradeSteps());
    QCOMPARE(startup.storedAfter, Schema::startupUpgradeSteps().last());
    // For example, a last step dated 2026-12-20 would give "3.1 2026-12-20": the record takes
    // version 3.1 and the date of the last step.
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT CONCAT(aver, ' ', DATE(aupdate)) FROM applog WHERE aid = 1")),
             QStringLiteral("3.1 ") + startup.storedAfter.toString(Qt::ISODate));

    // The schema is compared only after both passes, since the startup pass alone is not expected
    // to reach the current schema.
    Schema::runLoginUpgrade(db());
    compareWithCurrentSchema();
    // As before, plus the failed logins of the login throttle (logingagal).
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                                             "WHERE TABLE_SCHEMA = DATABASE()")),
             QString::number(expect::expectedTables().size() + 6 + 1 + 1));
    // FirstRelease replaced terbilang with a body that returns an empty string; words here show
    // that the upgrade put the current function back.
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT terbilang(1500)")), QStringLiteral("Seribu Lima Ratus"));
    // The log is written only when a step fails, so its absence means every step succeeded.
    QVERIFY(!QFile::exists(errLog()));
}

void SchemaUpgradeTest::secondUpgradeChangesNothing()
{
    Schema::runStartupUpgrade(db(), errLog());
    Schema::runLoginUpgrade(db());

    // On a database already brought up to date, the second startup run finds no step after the
    // stored date and no change to make, and the stored date stays as it was.
    const auto startup = Schema::runStartupUpgrade(db(), errLog());
    QVERIFY(startup.ok());
    QCOMPARE(startup.stepsRun, QList<QDate>());
    QCOMPARE(startup.changes, QStringList());
    QCOMPARE(startup.storedBefore, startup.storedAfter);
    QCOMPARE(Schema::runLoginUpgrade(db()).changes, QStringList());
}

void SchemaUpgradeTest::loginPassFillsFromOldData()
{
    // The old data goes in before any upgrade, while pekerjaan is still free text in peserta, so
    // the login pass has something to convert.
    runStatements(db(), OldData);
    Schema::runStartupUpgrade(db(), errLog());
    Schema::runLoginUpgrade(db());

    // Occupations of four characters or more, the quote kept as typed;
    // pilgrims linked by the trimmed text, whatever its letter case.
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT GROUP_CONCAT(nama ORDER BY nama SEPARATOR '|') FROM pekerjaan")),
             QStringLiteral("Guru|Pedagang D'Jaya"));
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT(p.idpeserta, '=', IFNULL(k.nama, '-')) "
                                             "ORDER BY p.idpeserta) FROM peserta p LEFT JOIN pekerjaan k "
                                             "ON k.idpekerjaan = p.idpekerjaan")),
             QStringLiteral("1=Guru,2=Pedagang D'Jaya,3=-,4=Guru"));
    // The new columns are filled from qty: the row with qty 2 gets laki 2 and perempuan 0.
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT CONCAT(laki, '/', perempuan) FROM pendaftarfasilitas")),
             QStringLiteral("2/0"));
    // Package 1 had no departure time and takes its blnthnberangkat at midnight; package 2 keeps
    // the time it had.
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT GROUP_CONCAT(CAST(jadwalberangkat AS CHAR) ORDER BY "
                                             "idpakettravel) FROM pakettravel")),
             QStringLiteral("2027-05-01 00:00:00,2027-06-03 09:00:00"));
    // kotakab is filled from the two cities in kota.
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT GROUP_CONCAT(idkota) FROM kotakab")), QStringLiteral("1,2"));

    // Between two logins a city is added and one removed; a third manifest
    // kind comes without columns.
    db().exec(QStringLiteral("INSERT INTO kota (idkota, nama) VALUES (3, 'MEDAN')"));
    db().exec(QStringLiteral("DELETE FROM kota WHERE idkota = 1"));
    db().exec(QStringLiteral("INSERT INTO jenismanifest (idjenismanifest, nama) VALUES (9, 'Hotel')"));
    db().exec(QStringLiteral("UPDATE jenismanifestkolom SET judulkolom = 'Passport' WHERE idjenismanifest = 1 "
                             "AND namakolom = 'nopaspor'"));
    // The second login pass brings kotakab in line with kota, 1 gone and 3 added, gives kind 9 its
    // column rows, and leaves the title edited above untouched.
    Schema::runLoginUpgrade(db());
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT GROUP_CONCAT(idkota ORDER BY idkota) FROM kotakab")),
             QStringLiteral("2,3"));
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT COUNT(*) FROM jenismanifestkolom WHERE idjenismanifest = 9")),
             QStringLiteral("11"));
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT judulkolom FROM jenismanifestkolom WHERE idjenismanifest = 1 "
                                             "AND namakolom = 'nopaspor'")),
             QStringLiteral("Passport"));
}

// A record at 2019-02-20: the later steps run. Earlier releases recorded
// a date even when a step failed, so the first step of this release runs
// the changes of every older step once more: what they lack is repaired.
void SchemaUpgradeTest::stepsAfterTheStoredDateRun()
{
    // FirstRelease dropped aver; adding it back imitates a release whose record already had a
    // version.
    db().exec(QStringLiteral("ALTER TABLE applog ADD COLUMN aver VARCHAR(10) NOT NULL DEFAULT ''"));
    db().exec(QStringLiteral("UPDATE applog SET aver = '3.1', aupdate = '2019-02-20 00:00:00' WHERE aid = 1"));
    const auto result = Schema::runStartupUpgrade(db(), errLog());
    QVERIFY2(result.ok(), qPrintable(result.failures.value(0).message));
    QCOMPARE(result.storedBefore, QDate(2019, 2, 20));
    QCOMPARE(result.stepsRun.mid(0, 3), (QList<QDate>{QDate(2019, 2, 28), QDate(2019, 8, 21), QDate(2019, 9, 18)}));
    // The seven steps dated on or before 2019-02-20 are skipped; all the later ones run.
    QCOMPARE(result.stepsRun.size(), Schema::startupUpgradeSteps().size() - 7);
    QCOMPARE(result.storedAfter, Schema::startupUpgradeSteps().last());
    // Both columns were dropped by FirstRelease; their ALTER statements in this run's changes show
    // the repair of older steps at work.
    QVERIFY(result.changes.contains(
        QStringLiteral("ALTER TABLE `pendaftaran` ADD COLUMN `hitungfee` TINYINT(1) NULL DEFAULT 0")));
    QVERIFY(result.changes.contains(QStringLiteral("ALTER TABLE `karyawan` ADD COLUMN `ttd` BLOB NULL AFTER `img`")));
    Schema::runLoginUpgrade(db());
    compareWithCurrentSchema();
}

// A pilgrim refers to a workplace that does not exist: the foreign key of
// step 2019-02-14 cannot be added. The other steps still run, the error
// goes to err.log, and the stored date stays before the failed step, so
// the next start tries it again.
void SchemaUpgradeTest::failingStepIsLoggedAndTriedAgain()
{
    db().exec(QStringLiteral("ALTER TABLE applog ADD COLUMN aver VARCHAR(10) NOT NULL DEFAULT ''"));
    // With the stored date at 2019-02-01, the step of 2019-02-14 is still pending.
    db().exec(QStringLiteral("UPDATE applog SET aupdate = '2019-02-01 00:00:00' WHERE aid = 1"));
    db().exec(QStringLiteral("CREATE TABLE tempatkerja (idtempatkerja INT(11) NOT NULL AUTO_INCREMENT, "
                             "namatempatkerja VARCHAR(30) NULL, alamattempatkerja VARCHAR(60) NULL, telp VARCHAR(20) NULL, "
                             "PRIMARY KEY (idtempatkerja))"));
    db().exec(QStringLiteral("ALTER TABLE peserta ADD COLUMN idtempatkerja INT(11) NULL"));
    // Pilgrim 1 points at workplace 99, which no row of tempatkerja has.
    db().exec(QStringLiteral("INSERT INTO peserta (idpeserta, noktp, nama, idtempatkerja) VALUES (1, '1', 'A', 99)"));

    const auto failed = Schema::runStartupUpgrade(db(), errLog());
    // The step itself and the repair of older steps meet the same row.
    QCOMPARE(failed.failedSteps().first(), QDate(2019, 2, 14));
    // The stored date stays at 2019-02-01 although later steps ran: the table feemarketing,
    // dropped by FirstRelease, exists again.
    QVERIFY(failed.failedSteps().size() <= 2);
    QCOMPARE(failed.storedBefore, QDate(2019, 2, 1));
    QCOMPARE(failed.storedAfter, QDate(2019, 2, 1));
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT DATE(aupdate) FROM applog")), QStringLiteral("2019-02-01"));
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                                             "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'feemarketing'")),
             QStringLiteral("1"));

    IniFile log(errLog());
    QVERIFY(log.load());
    // err.log is an INI file with a section named log, keyed by the minute of the run in
    // yyyy-MM-dd HH:mm form.
    const QString key = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    QString entry = log.text("log", key.toUtf8());
    if (entry.isEmpty())   // the minute turned during the run
        entry = QString::fromUtf8(log.bytes());
    // The literal backslash-n shows that each failed step is written as a "date: message" line
    // within one escaped INI value.
    QVERIFY2(entry.contains(QLatin1String("\\n2019-02-14: ")), qPrintable(entry));
    QVERIFY2(entry.contains(QLatin1String("foreign key"), Qt::CaseInsensitive), qPrintable(entry));

    // Clearing the bad reference lets the foreign key be added; since the stored date did not
    // move, the retry starts again at 2019-02-14.
    db().exec(QStringLiteral("UPDATE peserta SET idtempatkerja = NULL"));
    const auto retried = Schema::runStartupUpgrade(db(), errLog());
    QVERIFY(retried.ok());
    QCOMPARE(retried.stepsRun.first(), QDate(2019, 2, 14));
    QCOMPARE(retried.storedAfter, Schema::startupUpgradeSteps().last());
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT COUNT(*) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE "
                                             "CONSTRAINT_SCHEMA = DATABASE() AND CONSTRAINT_NAME = 'peserta_ibfk_1'")),
             QStringLiteral("1"));
}

// The receipt procedure is replaced when its definition differs, and left
// alone (no DDL, no routine privilege needed) when it is current.
void SchemaUpgradeTest::routineReplacedOnlyWhenItDiffers()
{
    Schema::runStartupUpgrade(db(), errLog());
    Schema::runLoginUpgrade(db());
    // The creation time is taken after the full upgrade; an untouched routine keeps it.
    const QString created = firstValue(db(), QStringLiteral(
        "SELECT CAST(CREATED AS CHAR) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
        "AND ROUTINE_NAME = 'notaangsuran'"));
    // The current procedure has two parameters, while FirstRelease's version had one.
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT COUNT(*) FROM information_schema.PARAMETERS WHERE "
                                             "SPECIFIC_SCHEMA = DATABASE() AND SPECIFIC_NAME = 'notaangsuran'")),
             QStringLiteral("2"));

    // No reported change and an unchanged CREATED show that the procedure was neither dropped nor
    // recreated.
    QCOMPARE(Schema::runLoginUpgrade(db()).changes, QStringList());
    QCOMPARE(firstValue(db(), QStringLiteral(
                 "SELECT CAST(CREATED AS CHAR) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                 "AND ROUTINE_NAME = 'notaangsuran'")),
             created);

    // Another release's form: the login pass brings the current one back.
    db().exec(QStringLiteral("CREATE OR REPLACE PROCEDURE notaangsuran(IN _id INTEGER, IN _iduser INTEGER) "
                             "READS SQL DATA BEGIN SELECT _id; END"));
    const auto changes = Schema::runLoginUpgrade(db()).changes;
    QCOMPARE(changes.size(), 1);
    QVERIFY(changes.first().startsWith(QLatin1String("CREATE OR REPLACE PROCEDURE `notaangsuran`")));
}

void SchemaUpgradeTest::foreignDefinerIsReplaced()
{
    Schema::runStartupUpgrade(db(), errLog());
    // The body is the current one; only the definer is an account this
    // server may not have.
    const QString body = firstValue(db(), QStringLiteral("SELECT ROUTINE_DEFINITION FROM information_schema.ROUTINES "
                                                         "WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_NAME = "
                                                         "'notabayarbooking'"));
    db().exec(QStringLiteral("DROP PROCEDURE notabayarbooking"));
    db().exec(QStringLiteral("CREATE DEFINER = `root`@`%` PROCEDURE `notabayarbooking`(IN `_id` INTEGER) "
                             "READS SQL DATA ") + body);
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT DEFINER FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                                             "DATABASE() AND ROUTINE_NAME = 'notabayarbooking'")),
             QStringLiteral("root@%"));
    // With the stored date at 2026-01-01 the run reports exactly one change, and afterwards the
    // routine's definer is the account running the test.
    db().exec(QStringLiteral("UPDATE applog SET aupdate = '2026-01-01'"));
    const auto result = Schema::runStartupUpgrade(db(), errLog());
    QVERIFY(result.ok());
    QCOMPARE(result.changes.size(), 1);
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT DEFINER = CURRENT_USER() FROM information_schema.ROUTINES WHERE "
                                             "ROUTINE_SCHEMA = DATABASE() AND ROUTINE_NAME = 'notabayarbooking'")),
             QStringLiteral("1"));
}

// Older releases made the city copy, the provinces and the package
// airlines without keys; rows doubled by two logins at once are merged.
void SchemaUpgradeTest::keylessTablesOfOlderReleasesGetKeys()
{
    db().exec(QStringLiteral("INSERT INTO kota (idkota, nama) VALUES (1, 'JAKARTA'), (2, 'BANDUNG')"));
    db().exec(QStringLiteral("CREATE TABLE kotakab (idkota INT(11) NOT NULL DEFAULT 0, nama VARCHAR(60) DEFAULT '', "
                             "idpropinsi INT(3) DEFAULT NULL)"));
    // Row (1, 'JAKARTA', 17) is stored twice and no key prevents it.
    db().exec(QStringLiteral("INSERT INTO kotakab VALUES (1, 'JAKARTA', 17), (1, 'JAKARTA', 17), (2, 'BANDUNG', 18)"));
    db().exec(QStringLiteral("CREATE TABLE propinsi (idpropinsi INT(3), nama VARCHAR(200))"));
    db().exec(QStringLiteral("INSERT INTO propinsi VALUES (17, 'DKI Jakarta'), (18, 'Jawa Barat')"));
    db().exec(QStringLiteral("CREATE TABLE maskapai (idmaskapai INT(11) NOT NULL AUTO_INCREMENT, namamaskapai "
                             "VARCHAR(50) NULL, alamat VARCHAR(150) NULL, telp VARCHAR(15) NULL, PRIMARY KEY (idmaskapai))"));
    db().exec(QStringLiteral("CREATE TABLE pakettravelmaskapai (idpakettravel INT(11) NULL, idmaskapai INT(11) NULL, "
                             "status ENUM('berangkat','pulang') NULL, transit TINYINT(1) NULL DEFAULT 0, "
                             "KEY idpakettravel (idpakettravel), KEY idmaskapai (idmaskapai), "
                             "CONSTRAINT pakettravelmaskapai_ibfk_1 FOREIGN KEY (idpakettravel) REFERENCES pakettravel "
                             "(idpakettravel) ON UPDATE CASCADE, CONSTRAINT pakettravelmaskapai_ibfk_2 FOREIGN KEY "
                             "(idmaskapai) REFERENCES maskapai (idmaskapai) ON UPDATE CASCADE)"));
    Schema::runStartupUpgrade(db(), errLog());
    Schema::runLoginUpgrade(db());
    // The doubled row is merged: one row per city, each with its province.
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT(idkota, ':', idpropinsi) ORDER BY idkota) "
                                             "FROM kotakab")),
             QStringLiteral("1:17,2:18"));
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT COUNT(*) FROM propinsi")), QStringLiteral("2"));
    compareWithCurrentSchema();
}

// The key that lets a registration be paid once per expense kind comes
// when no two payments share one; until then the step leaves the table as
// it is, without a failure.
void SchemaUpgradeTest::expenseSplitKeyWaitsForSharedRegistrations()
{
    Schema::runStartupUpgrade(db(), errLog());
    // The query returns 0 or 1, whether or not the key exists.
    const QString keyCount = QStringLiteral("SELECT COUNT(DISTINCT index_name) FROM information_schema.STATISTICS "
                                            "WHERE table_schema = DATABASE() AND table_name = 'bayarperjamaah' "
                                            "AND index_name = 'idbiayaluar_idpendaftaran'");
    db().exec(QStringLiteral("ALTER TABLE bayarperjamaah DROP INDEX idbiayaluar_idpendaftaran"));
    db().exec(QStringLiteral("SET foreign_key_checks = 0"));
    // Payments 1 and 2 both cover registration 7 for expense 3, so the key over idbiayaluar and
    // idpendaftaran cannot be added yet; checks are off because ids 3, 7 and 8 were never
    // inserted.
    db().exec(QStringLiteral("INSERT INTO bayarperjamaah (idbayarbiaya, idx, idpendaftaran, idbiayaluar, kodeuang) "
                             "VALUES (1, 1, 7, 3, 'IDR'), (2, 1, 7, 3, 'IDR'), (2, 2, 8, 3, 'IDR')"));
    db().exec(QStringLiteral("SET foreign_key_checks = 1"));
    // Resetting the stored date to 2026-12-19 before each run makes the step that adds this key
    // run again.
    const auto stepBefore = [this] {
        db().exec(QStringLiteral("UPDATE applog SET aupdate = '2026-12-19 00:00:00' WHERE aid = 1"));
    };
    stepBefore();
    const auto shared = Schema::runStartupUpgrade(db(), errLog());
    QVERIFY2(shared.ok(), qPrintable(shared.failures.value(0).message));
    // The run succeeds while the key stays absent, because two payments still share registration 7
    // and expense 3.
    QCOMPARE(firstValue(db(), keyCount), QStringLiteral("0"));
    // With payment 1 gone, each registration and expense pair has one payment, and the next run
    // adds the key.
    db().exec(QStringLiteral("DELETE FROM bayarperjamaah WHERE idbayarbiaya = 1"));
    stepBefore();
    QVERIFY(Schema::runStartupUpgrade(db(), errLog()).ok());
    QCOMPARE(firstValue(db(), keyCount), QStringLiteral("1"));
}

// Two workstations could store two manifests of one package and kind. The
// key that now forbids it is added over such rows: the first keeps its
// kind, the later one keeps its lines without a kind, nothing is lost.
void SchemaUpgradeTest::doubledManifestsKeepTheirRows()
{
    runStatements(db(), OldData);
    db().exec(QStringLiteral("ALTER TABLE manifest ADD COLUMN idjenismanifest INT(3) NULL AFTER idpakettravel"));
    // Manifests 1 and 2 share package 1 and kind 1; manifest 3 has kind 2 and manifest 4 package
    // 2, so neither of those collides.
    db().exec(QStringLiteral("INSERT INTO manifest (idmanifest, tanggal, idkaryawan, iduser, idpakettravel, idjenismanifest) "
                             "VALUES (1, NOW(), 1, 1, 1, 1), (2, NOW(), 1, 1, 1, 1), (3, NOW(), 1, 1, 1, 2), "
                             "(4, NOW(), 1, 1, 2, 1)"));
    const auto startup = Schema::runStartupUpgrade(db(), errLog());
    QVERIFY2(startup.ok(), qPrintable(startup.failures.value(0).message));
    // Only manifest 2, the later of the pair, loses its kind; the other three keep theirs.
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT(idmanifest, '=', IFNULL(idjenismanifest, '-')) "
                                             "ORDER BY idmanifest) FROM manifest")),
             QStringLiteral("1=1,2=-,3=2,4=1"));
    // STATISTICS has one row per indexed column, so a count of 2 means paketjenis is a unique key
    // over two columns.
    QCOMPARE(firstValue(db(), QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE "
                                             "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'manifest' "
                                             "AND INDEX_NAME = 'paketjenis' AND NON_UNIQUE = 0")),
             QStringLiteral("2"));
}

JELAVA_TEST_GUILESS_MAIN(SchemaUpgradeTest)
#include "tst_upgrade.moc"
