// Backup and restore through the server's tools, and what happens when
// they fail.

#include "TestDatabase.h"
#include "units/Archive.h"
#include "units/KxDB.h"

#include <QTemporaryDir>
#include <QtTest>

class BackupTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void truncatedArchiveLeavesDatabase();
    void wrongExtensionRunsNothing();
    void failedBackupReportsAndLeavesNoFile();
};

void BackupTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
}

void BackupTest::roundTrip_data()
{
    QTest::addColumn<bool>("compress");
    QTest::newRow("plain dump") << false;
    QTest::newRow("archive") << true;
}

void BackupTest::roundTrip()
{
    QFETCH(bool, compress);
    TestDatabase db("backup");
    db.exec("create table t (id int primary key, nama varchar(40)) character set utf8mb4");
    db.exec("insert into t values (1, 'Jamaah ☪ \\\\ ''satu'''), (2, 'dua')");
    db.exec("create procedure hitung() select count(*) from t");
    QTemporaryDir dir;
    const QString file = dir.filePath("backup_20240105_1630") + (compress ? "" : ".sql");
    const TKxToolResult backup = KxDB->Backup(file, TestDatabase::host(), TestDatabase::user(),
                                              TestDatabase::password(), db.name(), TestDatabase::port(), compress);
    QVERIFY2(backup.ok, qPrintable(backup.error));
    const QString written = compress ? file + ".vqb" : file;
    QVERIFY(QFileInfo::exists(written));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);   // no temporary files left
    if (compress)
        QVERIFY(VerifyArchive(written).ok);

    db.exec("delete from t where id=2");
    db.exec("insert into t values (3, 'tiga')");
    const TKxToolResult restore = KxDB->Restore(written, TestDatabase::host(), TestDatabase::user(),
                                                TestDatabase::password(), db.name(), TestDatabase::port());
    QVERIFY2(restore.ok, qPrintable(restore.error));
    KxDB->FDBCon->close();
    KxDB->FDBCon->open();
    auto ds = KxDB->OpenReadOnlyQuery("select id, nama from t order by id");
    QCOMPARE(ds->recordCount(), 2);
    QCOMPARE(ds->textAt(0, 1), QString("Jamaah ☪ \\ 'satu'"));
    QCOMPARE(ds->textAt(1, 1), QString("dua"));
    QCOMPARE(KxDB->ExecStoredProc("hitung", {})->value(0).toInt(), 2);
}

void BackupTest::truncatedArchiveLeavesDatabase()
{
    TestDatabase db("restore_truncated");
    db.exec("create table t (id int primary key)");
    db.exec("insert into t values (1), (2), (3)");
    QTemporaryDir dir;
    const QString file = dir.filePath("cadangan");
    QVERIFY(KxDB->Backup(file, TestDatabase::host(), TestDatabase::user(), TestDatabase::password(), db.name(),
                         TestDatabase::port(), true));
    QFile archive(file + ".vqb");
    QVERIFY(archive.open(QIODevice::ReadWrite));
    archive.resize(archive.size() - 10);
    archive.close();
    db.exec("insert into t values (4)");
    const TKxToolResult restore = KxDB->Restore(file + ".vqb", TestDatabase::host(), TestDatabase::user(),
                                                TestDatabase::password(), db.name(), TestDatabase::port());
    QVERIFY(!restore.ok);
    QVERIFY2(restore.error.contains("terpotong") || restore.error.contains("rusak"), qPrintable(restore.error));
    QCOMPARE(KxDB->GetValue("select count(*) from t", vkInteger).toInt(), 4);
}

void BackupTest::wrongExtensionRunsNothing()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("data.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("drop database x;");
    f.close();
    const TKxToolResult r = KxDB->Restore(f.fileName(), "127.0.0.1", "root", "", "x", 1);
    QVERIFY(!r.ok);
    QVERIFY(r.error.contains(".sql"));
}

void BackupTest::failedBackupReportsAndLeavesNoFile()
{
    TestDatabase db("backup_fail");
    QTemporaryDir dir;
    const QString file = dir.filePath("gagal.sql");
    const TKxToolResult r = KxDB->Backup(file, TestDatabase::host(), TestDatabase::user(),
                                         TestDatabase::password() + "salah", db.name(), TestDatabase::port(), false);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains("Access denied"), qPrintable(r.error));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(BackupTest)
#include "tst_backup.moc"
