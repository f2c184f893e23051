// The programs as a user starts them: the ".vqb" extraction mode of the
// main program (with no display at all) and the command-line tool.

#include "TestDatabase.h"
#include "schema/SchemaSetup.h"
#include "units/Archive.h"
#include "units/IniFile.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QProcess>
#include <QTemporaryDir>

// Runs the built programs as child processes and checks only what a user would see: the exit
// status, the messages on standard error and output, and the files left in a temporary folder.
class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    void extraction_data();
    void extraction();
    void extractionRefusesExistingTargetAndDamage();
    void ctlBackupRestoreAndErrors();

private:
    // What a finished child process left behind, captured once it has ended.
    struct Run
    {
        int exitCode;
        QString standardError;
        QString standardOutput;
    };
    // An empty environment means the child inherits this process's environment; a non-empty one is
    // used exactly as given, so callers remove variables from a copy of the system environment
    // rather than building a new one.
    Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env = {})
    {
        QProcess p;
        QProcessEnvironment e = env.isEmpty() ? QProcessEnvironment::systemEnvironment() : env;
        p.setProcessEnvironment(e);
        p.start(QStringLiteral(JELAVA_BIN_DIR "/") + program, arguments);
        p.waitForFinished(60000);
        // An abnormal exit, such as a crash, is reported as -1, so it cannot pass a check that
        // expects 0, 1 or 2.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardError()), QString::fromLocal8Bit(p.readAllStandardOutput())};
    }
    // Packs the given bytes as a member named backupdatabase.sql into an archive of the given
    // name, then deletes the loose dump so that only the archive remains in the folder.
    QString makeArchive(const QString &folder, const QString &name, const QByteArray &content)
    {
        const QString dump = folder + "/backupdatabase.sql";
        QFile f(dump);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        f.close();
        const QString archive = folder + "/" + name;
        PackFiles({dump}, archive);
        QFile::remove(dump);
        return archive;
    }
};

// Each row pairs an archive name with the file the extraction is expected to write. The extension
// is matched regardless of case and, as "x.vqb.vqb" gives "x", every trailing one is stripped.
void StartupTest::extraction_data()
{
    QTest::addColumn<QString>("archiveName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("example") << "backup_20240105_1630.vqb" << "backup_20240105_1630";
    QTest::newRow("upper case") << "BACKUP.VQB" << "BACKUP";
    QTest::newRow("extension twice") << "x.vqb.vqb" << "x";
}

void StartupTest::extraction()
{
    QFETCH(QString, archiveName);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // An unrelated file of the member's name stays untouched.
    QFile unrelated(dir.filePath("backupdatabase.sql"));
    // The archive is made before the unrelated file is written, because makeArchive creates and
    // then deletes a file of that same name in this folder.
    const QString archive = makeArchive(dir.path(), archiveName, "create table t (id int);\n");
    QVERIFY(unrelated.open(QIODevice::WriteOnly));
    unrelated.write("mine");
    unrelated.close();
    // No display and no platform plugin choice: the mode must not need one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    // The modified environment is not empty, so run passes it on unchanged and the removed
    // variables stay removed.
    const Run r = run("jelava", {archive}, env);
    QCOMPARE(r.exitCode, 0);
    QFile out(dir.filePath(expected));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), QByteArray("create table t (id int);\n"));
    QVERIFY(unrelated.open(QIODevice::ReadOnly));
    QCOMPARE(unrelated.readAll(), QByteArray("mine"));
}

void StartupTest::extractionRefusesExistingTargetAndDamage()
{
    QTemporaryDir dir;
    const QString archive = makeArchive(dir.path(), "data.vqb", "select 1;\n");
    // A file already holds the target name "data", so the extraction must fail and leave its
    // contents as they were.
    QFile existing(dir.filePath("data"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();
    Run r = run("jelava", {archive});
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.standardError.contains("sudah ada"), qPrintable(r.standardError));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("keep"));
    existing.close();

    QFile damaged(dir.filePath("rusak.vqb"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // These eleven bytes were not produced by PackFiles; extracting them must fail without
    // creating a target file.
    damaged.write(QByteArray("\x01\x00\x00\x00garbage", 11));
    damaged.close();
    r = run("jelavactl", {"extract", damaged.fileName()});
    QVERIFY(r.exitCode != 0);
    QVERIFY(!r.standardError.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath("rusak")));
    // This count also catches any file left over from either of the failed runs.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);   // data, data.vqb, rusak.vqb
}

void StartupTest::ctlBackupRestoreAndErrors()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("ctl");
    // A database of the program (with its administrator): restore takes
    // back only a backup of such a database.
    Schema::createMainObjects(db.connection());
    Schema::emptyAndSeed(db.connection());
    db.exec("create table t (id int primary key)");
    db.exec("insert into t values (7)");
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password reaches the tool through its environment, not its argument list.
    env.insert("JELAVA_DB_PASSWORD", TestDatabase::password());
    const QStringList connection{"--host", TestDatabase::host(), "--port", QString::number(TestDatabase::port()),
                                 "--user", TestDatabase::user(), "--database", db.name()};
    // The target is given as "b", but the compressed backup is expected as "b.vqb".
    Run r = run("jelavactl", QStringList{"backup", dir.filePath("b"), "--compress"} + connection, env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.standardError));
    QVERIFY(QFileInfo::exists(dir.filePath("b.vqb")));
    // The row is emptied so that a count of 1 afterwards can only come from the restore.
    db.exec("delete from t");
    // Options before the subcommand work as well, here through a settings file.
    const QString ini = dir.filePath("setting.ini");
    // The connection options are written to the settings file. The restore then runs with the
    // password variable removed, so it must take every connection detail from that file.
    r = run("jelavactl", QStringList{"settings", "write", "--settings", ini} + connection, env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.standardError));
    QProcessEnvironment noPassword = QProcessEnvironment::systemEnvironment();
    noPassword.remove("JELAVA_DB_PASSWORD");
    r = run("jelavactl", {"--settings", ini, "restore", dir.filePath("b.vqb")}, noPassword);
    QVERIFY2(r.exitCode == 0, qPrintable(r.standardError));
    // The restore ran in another process, so the connection is reopened before the count is read.
    KxDB->FDBCon->close();
    KxDB->FDBCon->open();
    QCOMPARE(KxDB->GetValue("select count(*) from t", vkInteger).toInt(), 1);
    // The settings file holds the password scrambled and is private.
    IniFile settings(ini);
    QVERIFY(settings.load());
    // Applying ScrambleBytes to the stored value gives back the real password bytes.
    QCOMPARE(ScrambleBytes(settings.value("database", "password")), TestDatabase::password().toUtf8());
    QVERIFY(!(QFileInfo(ini).permissions() & QFile::ReadOther));
    // A wrong password fails with the server's words and exit status 1.
    QProcessEnvironment wrong = env;
    wrong.insert("JELAVA_DB_PASSWORD", "salah");
    // This backup has no --compress, so the plain target "c" must not appear after the failure.
    r = run("jelavactl", QStringList{"backup", dir.filePath("c")} + connection, wrong);
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.standardError.contains("Access denied"));
    QVERIFY(!QFileInfo::exists(dir.filePath("c")));
    // An unknown subcommand gives exit status 2, apart from the 1 that failures against the server
    // give.
    r = run("jelavactl", {"tidakada"});
    QCOMPARE(r.exitCode, 2);
}

JELAVA_TEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
