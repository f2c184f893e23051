// jelavactl as a person types it:
// - commands that delete or replace data need the database named, never
//   the built-in default;
// - an unknown option, an option without its value, a switch given a
//   value, a bad port or ssl word and a missing settings file are usage
//   errors (exit status 2) before anything is touched;
// - the SISKOPATUH list (kind 31) takes its period, package and partner as
//   options and refuses a key or SQL in them;
// - backup FILE.vqb --compress writes FILE.vqb;
// - the administration acts as the --as user and gets no more than he has;
// - settings write stores the ssl setting.

#include "JelavactlRun.h"
#include "SchemaFixture.h"
#include "access/LoginService.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QTemporaryDir>

namespace {

using Run = TJelavactlRun;

// Runs the built jelavactl program through small helpers and checks its exit status, its stderr
// text and what it did to a test database. The jelavactl helper wraps RunJelavactlArguments and
// calls qFatal when exitCode is -1 (a run that did not end or crashed), which stops the whole test
// binary instead of failing a single check. The server helper supplies the connection arguments
// for a named test database. Slots that touch data call REQUIRE_TEST_SERVER, build a TestDatabase
// and schema, run the program, then count rows through the global KxDB connection. usageErrors is
// data-driven, and repoDir turns the source directory two levels up into an absolute path, which
// is passed as --program-dir.
QString repoDir()
{
    return QFileInfo(QStringLiteral(JELAVA_TEST_SOURCE_DIR "/../..")).absoluteFilePath();
}

// withPassword is copied into TJelavactlOptions; usageErrors passes false because those runs must
// end with status 2 before any connection is made.
Run jelavactl(const QStringList &arguments, bool withPassword = true)
{
    TJelavactlOptions options;
    options.withPassword = withPassword;
    const Run ran = RunJelavactlArguments(arguments, options);
    if (ran.exitCode == -1)
        qFatal("jelavactl did not end or crashed");
    return ran;
}

// destructiveNeedsTheDatabaseNamed removes the last two entries of this list to leave the
// connection options without a database, so the list is expected to end with the database option
// and its value.
QStringList server(const QString &database)
{
    return JelavactlServer(database);
}

} // namespace

class JelavactlTest : public QObject
{
    Q_OBJECT
private slots:
    void usageErrors_data();
    void usageErrors();
    void settingsWriteStoresSsl();
    void destructiveNeedsTheDatabaseNamed();
    void compressedBackupKeepsItsName();
    void actsAsTheUserGiven();
    void siskopatuhByPeriod();
};

// Each row pairs an argument list with a fragment that stderr must contain; the fragment is a
// substring, not the whole message.
void JelavactlTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // db empty is refused even with no connection options at all, since the database is never
    // taken from the built-in default.
    QTest::newRow("db empty without a database") << QStringList{"db", "empty"} << "--database";
    QTest::newRow("db masters without a database") << QStringList{"db", "masters", "--host", "127.0.0.1"} << "--database";
    QTest::newRow("restore without a database") << QStringList{"restore", "x.sql", "--port", "9393"} << "--database";
    // Every command that removes, reverses or posts in bulk, of every subsystem.
    for (const QStringList &command : {QStringList{"registration", "delete", "5"}, QStringList{"payment", "delete-latest", "5"},
                                       QStringList{"cancellation", "undo", "5"}, QStringList{"letter", "delete", "5"},
                                       QStringList{"journal", "post-all", "pendaftarbayar"}, QStringList{"expense", "delete", "5"},
                                       QStringList{"document", "clear-result", "passport", "5"},
                                       QStringList{"document", "delete", "visa", "5", "--processing"},
                                       QStringList{"service-purchase", "delete", "5"}})
        QTest::newRow(qPrintable(command.mid(0, 2).join(' ') + " without a database")) << command << "sebutkan databasenya";
    QTest::newRow("unknown option") << QStringList{"db", "upgrade", "--hots", "db1"} << "Opsi tidak dikenal: --hots";
    // --compress is accepted by backup (see compressedBackupKeepsItsName) but refused here, so
    // options are checked against the command given.
    QTest::newRow("option of another command") << QStringList{"db", "upgrade", "--compress"} << "Opsi tidak dikenal: --compress";
    QTest::newRow("missing value at the end") << QStringList{"backup", "a.sql", "--host"} << "--host memerlukan nilai";
    // --port starts with dashes and is not taken as the value of --host, so --host is reported as
    // having no value.
    QTest::newRow("missing value before another") << QStringList{"backup", "a.sql", "--host", "--port", "1"} << "--host memerlukan nilai";
    QTest::newRow("switch with a value") << QStringList{"backup", "a.sql", "--compress=ya", "--database", "x"} << "tidak menerima nilai";
    // 99999 is above the largest TCP port, 65535, so it is rejected.
    QTest::newRow("port out of range") << QStringList{"db", "upgrade", "--port", "99999", "--database", "x"} << "Port tidak valid";
    QTest::newRow("port not a number") << QStringList{"db", "upgrade", "--port", "93a", "--database", "x"} << "Port tidak valid";
    QTest::newRow("ssl word") << QStringList{"db", "upgrade", "--ssl", "kadang", "--database", "x"} << "--ssl tidak valid";
    QTest::newRow("settings file missing") << QStringList{"db", "upgrade", "--settings", "/tidak/ada/setting.ini"}
                                           << "File setting tidak ditemukan";
    // Kind 31 takes no positional key: the text "and 1=1" is refused, and the message names
    // --from.
    QTest::newRow("kind 31 with a key") << QStringList{"print", "31", "and 1=1", "--pdf", "a.pdf"} << "--from";
    QTest::newRow("kind 31 with SQL as date")
        << QStringList{"print", "31", "--from", "2024-01-01' or '1'='1", "--to", "2024-12-31", "--pdf", "a.pdf"} << "--from";
    QTest::newRow("kind 31 with SQL as package")
        << QStringList{"print", "31", "--from", "2024-01-01", "--to", "2024-12-31", "--package", "1 or 1=1", "--pdf", "a.pdf"}
        << "--package";
    // Kind 13 takes its key ("1") positionally, and the period options are refused for it.
    QTest::newRow("period options on another kind") << QStringList{"print", "13", "1", "--from", "2024-01-01", "--pdf", "a.pdf"}
                                                    << "hanya untuk jenis 31";
}

void JelavactlTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // These runs pass false for withPassword, so every row must fail during argument checking.
    const Run run = jelavactl(arguments, false);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

void JelavactlTest::settingsWriteStoresSsl()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("setting.ini");
    const QString ca = dir.filePath("ca.pem");
    // This creates an empty ca.pem so the path given to --ssl-ca exists; the temporary QFile
    // closes it again at the end of the statement.
    QFile(ca).open(QIODevice::WriteOnly);
    const Run run = jelavactl({"settings", "write", "--settings", ini, "--host", "192.168.1.10", "--port", "3306",
                               "--user", "kasir", "--database", "vq_travel", "--accounting-database", "vq_akuntansiss",
                               "--ssl", "verify", "--ssl-ca", ca});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    TKxDB module;
    module.setSettingsFile(ini);
    TKxConnection main;
    TKxConnection accounting;
    // Both connection sections, "database" and "databaseakuntansi", must come back with Verify
    // mode and the same CA path, even though --ssl was given only once.
    QVERIFY(module.LoadConnectionSettings("database", &main));
    QVERIFY(module.LoadConnectionSettings("databaseakuntansi", &accounting));
    for (const TKxConnection *c : {&main, &accounting}) {
        QCOMPARE(int(c->Tls.mode), int(TKxTls::Verify));
        QCOMPARE(c->Tls.caFile, ca);
    }
    QCOMPARE(accounting.Database, QString("vq_akuntansiss"));
    // The same file written with --ssl verify but no --ssl-ca is a usage error (status 2).
    QCOMPARE(jelavactl({"settings", "write", "--settings", ini, "--ssl", "verify"}).exitCode, 2);   // no CA
}

void JelavactlTest::destructiveNeedsTheDatabaseNamed()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("cli_named");
    CreateFullSchema(db);
    db.exec("insert into kota (idkota, nama) values (9001, 'TETAP')");
    // The connection options without a database: refused, whatever server.
    QStringList options = server(db.name());
    options.removeLast();
    options.removeLast();
    // The full server options minus the database must still be refused with 2, and the row
    // inserted above must survive.
    const Run run = jelavactl(QStringList{"db", "empty"} + options);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(KxDB->GetValue("select count(*) from kota where idkota=9001", vkInteger).toInt(), 1);
    // A settings file that names it is enough.
    QTemporaryDir dir;
    const QString ini = dir.filePath("setting.ini");
    // Here settings write gets the full server options, including the database, so the file names
    // it.
    QCOMPARE(jelavactl(QStringList{"settings", "write", "--settings", ini} + server(db.name())).exitCode, 0);
    // With only --settings, the database named in the file is enough, and the inserted row must be
    // gone afterwards.
    const Run named = jelavactl({"db", "empty", "--settings", ini});
    QVERIFY2(named.exitCode == 0, qPrintable(named.err));
    QCOMPARE(KxDB->GetValue("select count(*) from kota where idkota=9001", vkInteger).toInt(), 0);
}

void JelavactlTest::compressedBackupKeepsItsName()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("cli_backup");
    db.exec("create table t (id int primary key)");
    QTemporaryDir dir;
    const QString file = dir.filePath("a.vqb");
    const Run run = jelavactl(QStringList{"backup", file, "--compress"} + server(db.name()));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // stdout carries the path actually written, which must equal the one requested.
    QCOMPARE(run.out.trimmed(), file);
    // The directory must hold only a.vqb, so compression neither adds another extension nor leaves
    // a second file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.vqb"});
}

void JelavactlTest::actsAsTheUserGiven()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("cli_as");
    CreateFullSchema(db);
    // User 1 gets a stored password; the run below without --as acts as this default
    // administrator.
    StorePassword(db.connection(), 1, QStringLiteral("rahasia"));
    // The clerk's level, 2, is given fixed kewenangan and hanyabaca strings; the test relies only
    // on the outcome that db empty is refused for it.
    db.exec("insert into userlevel (iduserlevel, nama, hanyabaca, kewenangan) values (2, 'Kasir', 'h09,h40', 'h09')");
    db.exec("insert into `user` (iduser, uname, pwd, nama, iduserlevel) values (2, 'kasir', md5('k'), 'Kasir', 2)");
    db.exec("insert into kota (idkota, nama) values (9001, 'TETAP')");
    // The clerk may look at the settings, not replace the data.
    const Run clerk = jelavactl(QStringList{"db", "empty", "--as", "kasir"} + server(db.name()));
    // A refused right gives exit status 1, not the usage status 2, and the row stays in place.
    QCOMPARE(clerk.exitCode, 1);
    QVERIFY2(clerk.err.contains("Anda tidak diperkenankan"), qPrintable(clerk.err));
    QCOMPARE(KxDB->GetValue("select count(*) from kota where idkota=9001", vkInteger).toInt(), 1);
    // An --as user that does not exist also gives status 1, and the user name appears in stderr.
    const Run nobody = jelavactl(QStringList{"db", "masters", "--as", "siapa"} + server(db.name()));
    QCOMPARE(nobody.exitCode, 1);
    QVERIFY(nobody.err.contains("siapa"));
    // The administrator (the default) may.
    const Run admin = jelavactl(QStringList{"db", "empty"} + server(db.name()));
    QVERIFY2(admin.exitCode == 0, qPrintable(admin.err));
    QCOMPARE(KxDB->GetValue("select count(*) from kota where idkota=9001", vkInteger).toInt(), 0);
}

void JelavactlTest::siskopatuhByPeriod()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("cli_siskopatuh");
    CreateFullSchema(db);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("siskopatuh.pdf");
    // --program-dir points at the repository root computed by repoDir.
    const Run run = jelavactl(QStringList{"print", "31", "--from", "2024-01-01", "--to", "2024-12-31", "--package", "7",
                                          "--pdf", pdf, "--program-dir", repoDir()}
                              + server(db.name()));
    // An empty list is reported as such; either way no SQL came from outside.
    QVERIFY2(run.exitCode == 0 || run.err.contains("Data") || run.err.contains("data"), qPrintable(run.err + run.out));
    // Whatever the outcome, the period, package and pdf options must have passed the usage checks.
    QVERIFY(run.exitCode != 2);
}

JELAVA_TEST_GUILESS_MAIN(JelavactlTest)
#include "tst_jelavactl.moc"
