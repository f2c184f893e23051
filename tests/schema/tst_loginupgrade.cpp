// The checks around logins in the upgrade passes:
// - a login pass broken off after adding a column, before copying the old
//   data into it, is finished by the next login instead of skipped;
// - the dated pass makes the table of failed logins.

#include "TestDatabase.h"
#include "schema/SchemaSetup.h"
#include "schema/SchemaUpgrade.h"
#include "units/KxDB.h"
#include "TestMain.h"

class LoginUpgradeTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void brokenCopyIsFinished();
    void startupMakesTheThrottleTable();
};

void LoginUpgradeTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
}

void LoginUpgradeTest::brokenCopyIsFinished()
{
    TestDatabase db("login_copy");
    Schema::createMainObjects(db.connection());
    // What a first run left when it broke off: the columns added (nullable,
    // as the pass adds them), the copies not done.
    db.exec("alter table peserta modify idpekerjaan int(11) null default null");
    db.exec("alter table pendaftarfasilitas modify laki int(11) null default null");
    db.exec("insert into peserta (idpeserta, noktp, nama, pekerjaan, idpekerjaan) values "
            "(1, '1', 'Ahmad', ' Guru ', null), (2, '2', 'Budi', 'PNS', null), (3, '3', 'Citra', 'Dokter', 7)");
    db.exec("set foreign_key_checks=0");
    db.exec("insert into pendaftarfasilitas (idpendaftaran, idx, idbarang, qty, laki) values "
            "(1, 1, 1, 3, null), (1, 2, 1, 2, 1)");
    db.exec("set foreign_key_checks=1");

    Schema::runLoginUpgrade(db.connection());

    // The occupation text became the list entry and the link; a text too
    // short to be one gets none; a pilgrim linked already keeps his link.
    QCOMPARE(KxDB->GetValue("select k.nama from peserta p join pekerjaan k on k.idpekerjaan = p.idpekerjaan "
                            "where p.idpeserta = 1",
                            vkText)
                 .toString(),
             QString("Guru"));
    QCOMPARE(KxDB->GetValue("select idpekerjaan from peserta where idpeserta = 2", vkInteger).toInt(), 0);
    QCOMPARE(KxDB->GetValue("select idpekerjaan from peserta where idpeserta = 3", vkInteger).toInt(), 7);
    QCOMPARE(KxDB->GetValue("select group_concat(laki order by idx) from pendaftarfasilitas", vkText).toString(),
             QString("3,1"));
    // The columns have their final form now, so the next login copies nothing.
    QCOMPARE(KxDB->GetValue("select concat(is_nullable, '/', column_default) from information_schema.columns "
                            "where table_schema = database() and table_name = 'peserta' and column_name = 'idpekerjaan'",
                            vkText)
                 .toString(),
             QString("NO/0"));
    db.exec("update peserta set pekerjaan = 'Petani' where idpeserta = 2");
    Schema::runLoginUpgrade(db.connection());
    QCOMPARE(KxDB->GetValue("select idpekerjaan from peserta where idpeserta = 2", vkInteger).toInt(), 0);
}

void LoginUpgradeTest::startupMakesTheThrottleTable()
{
    TestDatabase db("login_throttle_table");
    Schema::createMainObjects(db.connection());
    // A database made before the failed logins were kept.
    db.exec("drop table logingagal");
    QCOMPARE(KxDB->GetValue("select count(*) from information_schema.tables where table_schema = database() "
                            "and table_name = 'logingagal'",
                            vkInteger)
                 .toInt(),
             0);
    const Schema::StartupUpgradeResult result = Schema::runStartupUpgrade(db.connection(), QString());
    QVERIFY(result.ok());
    QCOMPARE(KxDB->GetValue("select count(*) from information_schema.columns where table_schema = database() "
                            "and table_name = 'logingagal' and column_name in ('iduser', 'jumlah', 'tunggusampai')",
                            vkInteger)
                 .toInt(),
             3);
    QCOMPARE(result.storedAfter, Schema::startupUpgradeSteps().last());
}

JELAVA_TEST_GUILESS_MAIN(LoginUpgradeTest)
#include "tst_loginupgrade.moc"
