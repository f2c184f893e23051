// Backup and restore through the server's tools, and what happens when
// they fail: a wrong file, a truncated dump or a dump failing halfway
// leave the database exactly as it was (rows counted before and after),
// a safety backup of it is kept, and no scratch database stays behind.

#include "TestDatabase.h"
#include "units/Archive.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The databases on the server whose name starts so (scratch and hold
// databases of a restore are named after their target).
QStringList databasesLike(const QString &prefix)
{
    QStringList names;
    // Reads every schema name on the server through KxDB's current connection and keeps those that
    // start with the prefix. The tests pass a database's name plus "_" and expect an empty list
    // once a restore is over.
    auto ds = KxDB->OpenReadOnlyQuery(QStringLiteral("select schema_name from information_schema.schemata"));
    for (int r = 0; r < ds->recordCount(); ++r)
        if (ds->textAt(r, 0).startsWith(prefix))
            names << ds->textAt(r, 0);
    return names;
}

// The test server's account, for the Backup and Restore overloads that take a TKxServerAccount
// instead of separate host, user, password and port.
TKxServerAccount testAccount()
{
    TKxServerAccount a;
    a.host = TestDatabase::host();
    a.port = TestDatabase::port();
    a.user = TestDatabase::user();
    a.password = TestDatabase::password();
    return a;
}

// Returns the path so that the call can be passed straight to Restore. A file that cannot be
// opened stops the whole test program through qFatal.
QString writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(content);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// QtTest runs initTestCase once before the slots, then each slot in declaration order, and runs a
// slot that has a _data partner once per row. Every slot that needs a database makes its own
// TestDatabase, which is dropped when the slot returns.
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
    void failedRestoreLeavesTarget_data();
    void failedRestoreLeavesTarget();
    void hostileDumpsRefused_data();
    void hostileDumpsRefused();
    void restoreReplacesTablesViewsAndRoutines();
    void restoreIntoMissingDatabase();
    void backupNamesAndModes();
    void failedBackupKeepsTheOlderFile();
    void databaseNameLikeAnOption();
    void backupOfAConnectionWithSeveralServers();

private:
    // A temporary folder that lives as long as the test object and is deleted with it;
    // restoreReplacesTablesViewsAndRoutines looks in it for the older call's safety backup.
    QTemporaryDir m_settings;
};

void BackupTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    // KxDB must exist before any TestDatabase does. The settings file below needs it, and so does
    // wrongExtensionRunsNothing, which calls Restore without a database of its own.
    if (!KxDB)
        KxDB = new TKxDB();
    // Safety backups of the old restore call go beside this settings file.
    KxDB->setSettingsFile(m_settings.filePath(QStringLiteral("setting.ini")));
}

// Each row runs roundTrip once: first with a plain .sql dump, then with a compressed archive.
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
    // Without compression the name gets .sql here. With compression it has no extension, and
    // Backup adds .vqb.
    const QString file = dir.filePath("backup_20240105_1630") + (compress ? "" : ".sql");
    const TKxToolResult backup = KxDB->Backup(file, TestDatabase::host(), TestDatabase::user(),
                                              TestDatabase::password(), db.name(), TestDatabase::port(), compress);
    QVERIFY2(backup.ok, qPrintable(backup.error));
    const QString written = compress ? file + ".vqb" : file;
    QVERIFY(QFileInfo::exists(written));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);   // no temporary files left
    if (compress)
        QVERIFY(VerifyArchive(written).ok);

    // Changing the rows after the backup gives the restore something to undo: afterwards id 2 must
    // be back and id 3 gone.
    db.exec("delete from t where id=2");
    db.exec("insert into t values (3, 'tiga')");
    const TKxToolResult restore = KxDB->Restore(written, TestDatabase::host(), TestDatabase::user(),
                                                TestDatabase::password(), db.name(), TestDatabase::port());
    QVERIFY2(restore.ok, qPrintable(restore.error));
    // Reopens the main connection after the restore, so the reads below go through a connection
    // opened on the restored database.
    KxDB->FDBCon->close();
    KxDB->FDBCon->open();
    auto ds = KxDB->OpenReadOnlyQuery("select id, nama from t order by id");
    QCOMPARE(ds->recordCount(), 2);
    QCOMPARE(ds->textAt(0, 1), QString("Jamaah ☪ \\ 'satu'"));
    QCOMPARE(ds->textAt(1, 1), QString("dua"));
    // hitung counts t's rows. Getting 2 from it also shows that the procedure exists after the
    // restore.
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
    // Cuts the last 10 bytes off the archive, so it no longer holds the whole dump.
    archive.resize(archive.size() - 10);
    archive.close();
    // Row 4 exists only in the live table. A restore that loaded anything would bring the count
    // back to 3.
    db.exec("insert into t values (4)");
    const TKxToolResult restore = KxDB->Restore(file + ".vqb", TestDatabase::host(), TestDatabase::user(),
                                                TestDatabase::password(), db.name(), TestDatabase::port());
    QVERIFY(!restore.ok);
    QVERIFY2(restore.error.contains("terpotong") || restore.error.contains("rusak"), qPrintable(restore.error));
    QCOMPARE(KxDB->GetValue("select count(*) from t", vkInteger).toInt(), 4);
}

// A .txt file must be refused, whatever it holds, with an error that mentions .sql.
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
    // Appending to the password makes the server reject the account. Its "Access denied" text must
    // reach the error, and no file, partial or temporary, may remain in the folder.
    const TKxToolResult r = KxDB->Backup(file, TestDatabase::host(), TestDatabase::user(),
                                         TestDatabase::password() + "salah", db.name(), TestDatabase::port(), false);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains("Access denied"), qPrintable(r.error));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void BackupTest::failedRestoreLeavesTarget_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not a dump at all") << "wrong";
    QTest::newRow("another database's dump") << "other";
    QTest::newRow("cut in the middle of a statement") << "truncated";
    QTest::newRow("cut after a complete statement") << "truncated_clean";
    QTest::newRow("failing halfway") << "halfway";
    QTest::newRow("names another database") << "use";
    QTest::newRow("damaged archive") << "archive";
}

// Every row starts from a target with two tables, a view and a procedure, plus a full plain dump
// of it; the row's bad file is made from that dump.
void BackupTest::failedRestoreLeavesTarget()
{
    QFETCH(QString, kind);
    TestDatabase db("restore_fail");
    db.exec("create table pendaftaran (id int primary key, nama varchar(40))");
    db.exec("create table peserta (id int primary key)");
    db.exec("insert into pendaftaran values (1, 'satu'), (2, 'dua'), (3, 'tiga')");
    db.exec("insert into peserta values (1)");
    db.exec("create view v_daftar as select id, nama from pendaftaran");
    db.exec("create procedure hitung() select count(*) from pendaftaran");
    QTemporaryDir dir;
    const QString full = dir.filePath("lengkap.sql");
    QVERIFY(KxDB->Backup(full, testAccount(), db.name(), false));
    const QByteArray dump = readFile(full);

    QString file;
    if (kind == "wrong") {
        // Plain text in a file named .sql: the extension alone must not let it through.
        file = writeFile(dir.filePath("catatan.sql"), "Ini bukan file SQL, hanya catatan rapat.\n");
    } else if (kind == "other") {
        // A well-formed dump, but of another table: neither pendaftaran nor peserta appears in it.
        file = writeFile(dir.filePath("lain.sql"), "create table ak_jurnal (id int primary key);\ninsert into ak_jurnal values (1);\n");
    } else if (kind == "truncated") {
        // Cuts the dump just before the text "(2,", inside pendaftaran's row list, so the file's
        // last statement is unfinished.
        file = writeFile(dir.filePath("terpotong.sql"), dump.left(dump.indexOf("(2,")));
    } else if (kind == "truncated_clean") {
        // Ends exactly after the first table's rows: every statement whole.
        const qsizetype end = dump.indexOf(";\n", dump.indexOf("INSERT INTO")) + 2;
        // Everything after the first INSERT's closing ";\n" is dropped. The file holds only whole
        // statements but lacks the rest of the dump.
        file = writeFile(dir.filePath("setengah.sql"), dump.left(end));
    } else if (kind == "halfway") {
        QByteArray broken = dump;
        // Puts an INSERT into a table that does not exist ahead of peserta's CREATE TABLE, so
        // loading fails partway, after earlier statements have already run.
        broken.insert(broken.indexOf("CREATE TABLE `peserta`"), "INSERT INTO `tidak_ada` VALUES (1);\n");
        file = writeFile(dir.filePath("rusak.sql"), broken);
    } else if (kind == "use") {
        // A USE of the server's mysql database in front of an otherwise good dump.
        file = writeFile(dir.filePath("lain_db.sql"), "USE `mysql`;\n" + dump);
    } else {
        // A compressed backup with its last 20 bytes cut off.
        QVERIFY(KxDB->Backup(dir.filePath("arsip"), testAccount(), db.name(), true));
        QFile archive(dir.filePath("arsip.vqb"));
        QVERIFY(archive.open(QIODevice::ReadWrite));
        archive.resize(archive.size() - 20);
        archive.close();
        file = archive.fileName();
    }
    // Row 4 exists only in the live database, added after the dump. A restore that loaded anything
    // would bring pendaftaran, v_daftar and hitung back to 3, so each count of 4 below shows the
    // target untouched.
    db.exec("insert into pendaftaran values (4, 'empat')");

    QTemporaryDir safety;
    TKxRestoreOptions options;
    // Names both tables as required; the "other" file has neither of them.
    options.requiredTables = {QStringLiteral("pendaftaran"), QStringLiteral("peserta")};
    // Sets where the backup taken before the restore goes; the checks below look for it there.
    options.safetyFolder = safety.path();
    const TKxToolResult r = KxDB->Restore(file, testAccount(), db.name(), options);
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    // The target as it was: its rows, its view, its routine.
    QCOMPARE(KxDB->GetValue("select count(*) from pendaftaran", vkInteger).toInt(), 4);
    QCOMPARE(KxDB->GetValue("select count(*) from peserta", vkInteger).toInt(), 1);
    QCOMPARE(KxDB->GetValue("select count(*) from v_daftar", vkInteger).toInt(), 4);
    QCOMPARE(KxDB->ExecStoredProc("hitung", {})->value(0).toInt(), 4);
    // The safety backup of the database as it was, beside the others.
    QVERIFY(!r.safetyBackup.isEmpty());
    // The safety backup sits directly in the chosen folder, ends in the fixed suffix and passes
    // VerifyArchive.
    QVERIFY(QFileInfo(r.safetyBackup).dir() == QDir(safety.path()));
    QVERIFY(QFileInfo(r.safetyBackup).fileName().endsWith("_sebelum_restore.sql.vqb"));
    QVERIFY(VerifyArchive(r.safetyBackup).ok);
    // None of the restore's own databases may remain after the failure.
    QCOMPARE(databasesLike(db.name() + "_"), QStringList());
}

// A dump is loaded into a scratch database by the command-line client:
// a statement naming another database, a USE however written, or a
// command of the client itself (\\u, \\!, system, source) would act
// outside the scratch database or on the workstation. Each is refused
// before anything is loaded: the other database, the target and the
// workstation stay as they were.
void BackupTest::hostileDumpsRefused_data()
{
    // VICTIM and MARKER in a statement are replaced with the victim database's real name and a
    // file path. message is the text the error must contain: one for statements aimed at another
    // database, one for commands of the client program.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");
    const QString other = QStringLiteral("database lain");
    const QString client = QStringLiteral("perintah program klien");
    QTest::newRow("delete qualified by a schema") << "DELETE FROM VICTIM.rahasia;" << other;
    QTest::newRow("delete qualified, back-quoted") << "DELETE FROM `VICTIM`.`rahasia`;" << other;
    QTest::newRow("insert qualified with spaces") << "INSERT INTO VICTIM . rahasia VALUES (9);" << other;
    // Hides the database change from a plain "USE " search by putting no space before the
    // back-quote.
    QTest::newRow("use back-quoted") << "USE`VICTIM`;\nDELETE FROM rahasia;" << other;
    // Hides the USE inside a versioned comment, which the server still runs.
    QTest::newRow("use in an executable comment") << "/*!40000 USE VICTIM */;\nDELETE FROM rahasia;" << other;
    QTest::newRow("client command to change database") << "\\u VICTIM\nDELETE FROM rahasia;" << client;
    // Both touch commands would create the marker file if the client ran them.
    QTest::newRow("client command to run a program") << "\\! touch MARKER" << client;
    QTest::newRow("system") << "system touch MARKER" << client;
    QTest::newRow("source") << "source MARKER" << client;
}

void BackupTest::hostileDumpsRefused()
{
    QFETCH(QString, statement);
    QFETCH(QString, message);
    // A separate database on the same server, whose two rows the hostile statements aim at.
    TestDatabase victim("restore_korban");
    victim.exec("create table rahasia (id int primary key)");
    victim.exec("insert into rahasia values (1), (2)");
    // Creating this second TestDatabase repoints the global KxDB at it, so KxDB calls below reach
    // this database and not the victim.
    TestDatabase db("restore_jahat");
    db.exec("create table pendaftaran (id int primary key, nama varchar(40))");
    db.exec("insert into pendaftaran values (1, 'satu')");
    QTemporaryDir dir;
    const QString marker = dir.filePath("dijalankan");
    const QString full = dir.filePath("lengkap.sql");
    QVERIFY(KxDB->Backup(full, testAccount(), db.name(), false));
    QByteArray dump = readFile(full);
    // The hostile line right after the first table's rows.
    const qsizetype at = dump.indexOf(";\n", dump.indexOf("INSERT INTO")) + 2;
    // Example: if the victim is named jt_restore_korban_4242, DELETE FROM VICTIM.rahasia; becomes
    // DELETE FROM jt_restore_korban_4242.rahasia; on its own line.
    dump.insert(at, (QString(statement).replace(QStringLiteral("VICTIM"), victim.name()).replace(QStringLiteral("MARKER"), marker)
                     + QLatin1Char('\n'))
                        .toUtf8());
    // Row 2 exists only in the live table. A restore that loaded the dump would leave just 1 row.
    db.exec("insert into pendaftaran values (2, 'dua')");

    QTemporaryDir safety;
    TKxRestoreOptions options;
    options.safetyFolder = safety.path();
    const TKxToolResult r = KxDB->Restore(writeFile(dir.filePath("jahat.sql"), dump), testAccount(), db.name(), options);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(message), qPrintable(r.error));
    // No marker file means no client command ran on the workstation.
    QVERIFY(!QFileInfo::exists(marker));
    // The victim is read through its own connection to the same server, because KxDB's main
    // connection now serves the other test database.
    auto check = victim.openSecondConnection(TestDatabase::Server::Same);
    QCOMPARE(check->select(QStringLiteral("select count(*) from rahasia"))->textAt(0, 0), QStringLiteral("2"));
    QCOMPARE(KxDB->GetValue("select count(*) from pendaftaran", vkInteger).toInt(), 2);
    QCOMPARE(databasesLike(db.name() + "_"), QStringList());
}

// Backs up a source with a foreign key, a view and a function in compressed form, then restores it
// over a target that holds other tables, a view and a procedure.
void BackupTest::restoreReplacesTablesViewsAndRoutines()
{
    TestDatabase source("restore_source");
    source.exec("create table pendaftaran (id int primary key, nama varchar(40))");
    source.exec("create table anak (id int primary key, idp int, foreign key (idp) references pendaftaran(id))");
    source.exec("insert into pendaftaran values (1, 'a''b\\\\c'), (2, 'dua')");
    source.exec("insert into anak values (1, 2)");
    source.exec("create view v_daftar as select p.id, p.nama from pendaftaran p");
    source.exec("create function dua_kali(x int) returns int deterministic return x * 2");
    QTemporaryDir dir;
    const TKxToolResult backup = KxDB->Backup(dir.filePath("sumber"), testAccount(), source.name(), true);
    QVERIFY2(backup.ok, qPrintable(backup.error));
    // Given "sumber" with no extension, the compressed backup's file is sumber.vqb.
    QCOMPARE(backup.file, dir.filePath("sumber.vqb"));

    TestDatabase target("restore_target");
    target.exec("create table pendaftaran (id int primary key, nama varchar(40))");
    target.exec("create table lama (id int primary key)");
    target.exec("insert into pendaftaran values (9, 'lama')");
    target.exec("create view v_lama as select id from lama");
    target.exec("create procedure usang() select 1");
    QTemporaryDir safety;
    TKxRestoreOptions options;
    options.safetyFolder = safety.path();
    const TKxToolResult r = KxDB->Restore(backup.file, testAccount(), target.name(), options);
    QVERIFY2(r.ok, qPrintable(r.error));
    // Two tables and 3 rows: two rows in pendaftaran and one in anak. The view is not counted
    // among the tables.
    QCOMPARE(r.tables, 2);
    QCOMPARE(r.rows, qint64(3));
    KxDB->FDBCon->close();
    KxDB->FDBCon->open();
    // The SQL literal 'a''b\\c' stored a'b\c. Reading it back unchanged shows that quotes and
    // backslashes survived the archive.
    QCOMPARE(KxDB->GetValue("select nama from pendaftaran where id=1", vkText).toString(), QString("a'b\\c"));
    QCOMPARE(KxDB->GetValue("select count(*) from v_daftar", vkInteger).toInt(), 2);
    QCOMPARE(KxDB->GetValue("select dua_kali(21)", vkInteger).toInt(), 42);
    // The old database is entirely gone from it, and kept in the safety backup.
    QCOMPARE(KxDB->GetValue("select count(*) from information_schema.tables where table_schema=database() "
                            "and table_name in ('lama', 'v_lama')",
                            vkInteger)
                 .toInt(),
             0);
    QCOMPARE(KxDB->GetValue("select count(*) from information_schema.routines where routine_schema=database() "
                            "and routine_name='usang'",
                            vkInteger)
                 .toInt(),
             0);
    QVERIFY(QFileInfo::exists(r.safetyBackup));
    // Foreign keys refer to the tables of the restored database.
    try {
        // 99 is not an id in pendaftaran, so the insert must fail with error 1452 instead of
        // adding a row.
        KxDB->ExecSQL("insert into anak values (2, 99)");
        QFAIL("the foreign key should hold");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.code(), 1452);
    }
    QCOMPARE(databasesLike(target.name() + "_"), QStringList());
    // The old call keeps working (its safety backup beside the settings file).
    QVERIFY(KxDB->Restore(backup.file, TestDatabase::host(), TestDatabase::user(), TestDatabase::password(),
                          target.name(), TestDatabase::port()));
    // The glob finds the older call's safety backup, by its suffix, in the settings folder set up
    // in initTestCase.
    QVERIFY(!QDir(m_settings.path()).entryList({QStringLiteral("*_sebelum_restore.sql.vqb")}, QDir::Files).isEmpty());
}

// Restoring under a name that no database has yet creates that database. The name is dropped first
// so that no earlier run's leftover counts.
void BackupTest::restoreIntoMissingDatabase()
{
    TestDatabase source("restore_new_source");
    source.exec("create table t (id int primary key)");
    source.exec("insert into t values (1), (2)");
    QTemporaryDir dir;
    const TKxToolResult backup = KxDB->Backup(dir.filePath("baru.sql"), testAccount(), source.name(), false);
    QVERIFY(backup.ok);
    const QString name = source.name() + "_baru";
    KxDB->ExecSQL(QStringLiteral("drop database if exists `%1`").arg(name));
    TKxRestoreOptions options;
    options.safetyFolder = dir.path();
    const TKxToolResult r = KxDB->Restore(backup.file, testAccount(), name, options);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.safetyBackup.isEmpty());   // nothing there to keep
    // Queried with the database name in front, because KxDB still points at the source. The last
    // line drops the database, since no TestDatabase owns it.
    QCOMPARE(KxDB->GetValue(QStringLiteral("select count(*) from `%1`.t").arg(name), vkInteger).toInt(), 2);
    KxDB->ExecSQL(QStringLiteral("drop database `%1`").arg(name));
}

void BackupTest::backupNamesAndModes()
{
    TestDatabase db("backup_names");
    db.exec("create table t (id int primary key)");
    QTemporaryDir dir;
    // A name that already ends in .vqb gets no second extension.
    const TKxToolResult named = KxDB->Backup(dir.filePath("a.vqb"), testAccount(), db.name(), true);
    QVERIFY2(named.ok, qPrintable(named.error));
    QCOMPARE(named.file, dir.filePath("a.vqb"));
    QVERIFY(QFileInfo::exists(dir.filePath("a.vqb")));
    QVERIFY(!QFileInfo::exists(dir.filePath("a.vqb.vqb")));
    const TKxToolResult plain = KxDB->Backup(dir.filePath("b.sql"), testAccount(), db.name(), false);
    QVERIFY(plain.ok);
    // Only the owner reads a backup: it holds every customer's data.
    for (const QString &file : {named.file, plain.file})
        QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                             | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
}

void BackupTest::failedBackupKeepsTheOlderFile()
{
    TestDatabase db("backup_keep");
    db.exec("create table t (id int primary key)");
    QTemporaryDir dir;
    // An older backup already at the target path, with known content.
    const QString file = writeFile(dir.filePath("kemarin.sql"), "-- cadangan kemarin\n");
    TKxServerAccount wrong = testAccount();
    wrong.password += "salah";
    // A wrong password makes the dump fail; the older file must still hold exactly its one line.
    QVERIFY(!KxDB->Backup(file, wrong, db.name(), false).ok);
    QCOMPARE(readFile(file), QByteArray("-- cadangan kemarin\n"));
    // A good backup replaces it in one step.
    QVERIFY(KxDB->Backup(file, testAccount(), db.name(), false).ok);
    QVERIFY(readFile(file).contains("CREATE TABLE `t`"));
    // Only kemarin.sql is in the folder: the good backup replaced it without leaving a second or
    // temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"kemarin.sql"});
}

void BackupTest::databaseNameLikeAnOption()
{
    TestDatabase db("backup_dash");
    // A database whose name reads as the --all-databases option; the dump must treat it as a name.
    const QString name = QStringLiteral("--all-databases");
    KxDB->ExecSQL(QStringLiteral("drop database if exists `%1`").arg(name));
    KxDB->ExecSQL(QStringLiteral("create database `%1`").arg(name));
    KxDB->ExecSQL(QStringLiteral("create table `%1`.t (id int primary key)").arg(name));
    KxDB->ExecSQL(QStringLiteral("insert into `%1`.t values (5)").arg(name));
    QTemporaryDir dir;
    const TKxToolResult r = KxDB->Backup(dir.filePath("strip.sql"), testAccount(), name, false);
    // Dropped before the checks, because a failing QVERIFY returns from the slot and would
    // otherwise leave the database on the server.
    KxDB->ExecSQL(QStringLiteral("drop database `%1`").arg(name));
    QVERIFY2(r.ok, qPrintable(r.error));
    const QByteArray dump = readFile(r.file);
    // Only that database, never every database of the server.
    QVERIFY(dump.contains("CREATE TABLE `t`"));
    QVERIFY(!dump.contains("CREATE DATABASE"));
    // The other test database's name in the dump would mean more than one database had been
    // dumped.
    QVERIFY(!dump.contains(db.name().toUtf8()));
}

// Registers BackupTest under tst_backup, the file's base name, with a QCoreApplication. The slot
// defined below is already declared in the class, so defining it after the macro works.
JELAVA_TEST_GUILESS_MAIN(BackupTest)
// A branch's setting lists several servers and the first is down: the
// dump goes to the server the connection works on, never to the list.
void BackupTest::backupOfAConnectionWithSeveralServers()
{
    TestDatabase db("backup_list");
    db.exec("create table t (id int primary key)");
    TKxConnection connection;
    connection.HostName = QStringLiteral("127.0.0.1:1,%1").arg(TestDatabase::host());
    connection.Port = TestDatabase::port();
    connection.User = TestDatabase::user();
    connection.Password = TestDatabase::password();
    connection.Database = db.name();
    connection.open();
    // of() takes the host and port the open connection is actually on, not the listed text, so
    // both come out as the test server's.
    const TKxServerAccount account = TKxServerAccount::of(connection);
    QCOMPARE(account.host, TestDatabase::host());
    QCOMPARE(account.port, TestDatabase::port());
    QTemporaryDir dir;
    const TKxToolResult viaConnection = KxDB->Backup(dir.filePath("a.sql"), account, db.name(), false);
    QVERIFY2(viaConnection.ok, qPrintable(viaConnection.error));
    // A settings line given as it stands: the first of its servers.
    TKxServerAccount listed = testAccount();
    // Here the list itself is the account's host, with the test server first.
    listed.host = QStringLiteral("%1,127.0.0.1:1").arg(TestDatabase::host());
    const TKxToolResult viaSetting = KxDB->Backup(dir.filePath("b.sql"), listed, db.name(), false);
    QVERIFY2(viaSetting.ok, qPrintable(viaSetting.error));
    QVERIFY(readFile(viaSetting.file).contains("CREATE TABLE `t`"));
}

#include "tst_backup.moc"
