// Who may administer a database, through the dialog and the services:
// - before login the dialog edits and tests only; a database guarded by a
//   login is administered only by a user with the settings right;
// - a database without logins (missing, or the new one whose administrator
//   has no password yet) may be set up before anybody logs in;
// - the buttons act on the tested connection; a changed field disables
//   them until the next test;
// - restore and the example data ask first, naming server and database;
// - the program settings service checks the right itself, and stores a
//   prefix such as "A%2" exactly.

#include "MessageRecorder.h"
#include "SchemaFixture.h"
#include "access/LoginService.h"
#include "access/MenuIndex.h"
#include "admin/DatabaseAdmin.h"
#include "admin/FormSettingDB.h"
#include "admin/ProgramSettings.h"
#include "admin/SslSettingsWidget.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The dialog pointed at the test's database, as a person would type it.
void fillFields(TfrmSettingDB &dialog, const QString &database, const QString &backupFolder)
{
    dialog.chkServerDefault->setChecked(false);
    dialog.edtServer->setText(TestDatabase::host());
    dialog.edtPort->setText(QString::number(TestDatabase::port()));
    dialog.edtUsername->setText(TestDatabase::user());
    dialog.edtPassword->setText(TestDatabase::password());
    dialog.edtDatabase->setText(database);
    dialog.edtDirBackup->setText(backupFolder);
}

QList<QPushButton *> administration(TfrmSettingDB &dialog)
{
    return {dialog.btnBuatDatabase, dialog.btnIsiMaster, dialog.btnBackup, dialog.btnRestore};
}

} // namespace

class DatabaseAdminTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void beforeLoginOnlyTests();
    void afterLoginWithTheRight();
    void loggedInWithoutTheRight();
    void fieldChangeDisablesUntilTested();
    void missingDatabaseBeforeLogin();
    void destructiveAsksNamingServerAndDatabase();
    void newDatabaseWithoutPasswordIsOpen();
    void programSettingsNeedTheRight();
    void prefixKeptExactly();
    void sslSettingSaved();

private:
    // Counts on a connection of its own: the dialog moves the main one.
    int rows(const QString &sql) { return int(m_check->select(sql)->value(0).toLongLong()); }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TKxConnection> m_check;
    std::unique_ptr<MessageRecorder> m_messages;
    QTemporaryDir m_dir;
};

void DatabaseAdminTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = std::make_unique<TestDatabase>(QStringLiteral("databaseadmin"));
    CreateFullSchema(*m_db);
    m_check = m_db->openSecondConnection();
    KxDB->setSettingsFile(m_dir.filePath("setting.ini"));
}

void DatabaseAdminTest::cleanupTestCase()
{
    m_check.reset();
    m_db.reset();
}

void DatabaseAdminTest::init()
{
    QString error;
    QVERIFY2(KxDB->ConnectTo(TestDatabase::host(), TestDatabase::port(), TestDatabase::user(), TestDatabase::password(),
                             m_db->name(), KxDB->FDBCon, &error),
             qPrintable(error));
    // A login guards it: the administrator has a password.
    StorePassword(m_db->connection(), 1, QStringLiteral("rahasia"));
    m_db->exec("insert ignore into kota (idkota, nama) values (9001, 'KOTA UJI')");
    m_db->exec("delete from setting where nama = 'company'");
    m_messages = std::make_unique<MessageRecorder>();
    CurrentUser.clear();   // nobody logged in yet
}

void DatabaseAdminTest::cleanup()
{
    m_messages.reset();
    CurrentUser.clear();
}

void DatabaseAdminTest::beforeLoginOnlyTests()
{
    TfrmSettingDB dialog;
    fillFields(dialog, m_db->name(), m_dir.path());
    QVERIFY(dialog.testConnection());
    QVERIFY(dialog.btnOK->isEnabled());   // the connection may be saved
    for (QPushButton *b : administration(dialog))
        QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
    QVERIFY(dialog.mmoStatus->toPlainText().contains("hak Setting Program"));
    // Driven directly, the operations refuse as well; nothing changes.
    QVERIFY(!dialog.fillMasterSample());
    QVERIFY(!dialog.restore(m_dir.filePath("apa.sql"), true));
    QVERIFY(dialog.backup().isEmpty());
    QCOMPARE(rows("select count(*) from kota where idkota=9001"), 1);
    // And so do the services behind them.
    const DatabaseAdmin::ConnectionParams tested = dialog.testedConnection();
    QVERIFY(!DatabaseAdmin::AdministrationAllowed(tested));
    QVERIFY_THROWS_EXCEPTION(ENoRight, DatabaseAdmin::FillMasterSample(*KxDB->FDBCon, tested, [](const QString &) {}));
    QVERIFY_THROWS_EXCEPTION(ENoRight, DatabaseAdmin::BackupDatabase(tested, m_dir.path()));
    QVERIFY_THROWS_EXCEPTION(ENoRight, DatabaseAdmin::RestoreDatabase(tested, m_dir.filePath("apa.sql"), m_dir.path()));
    QCOMPARE(rows("select count(*) from kota where idkota=9001"), 1);
}

void DatabaseAdminTest::afterLoginWithTheRight()
{
    const LoginOutcome login = Login(m_db->connection(), "admin", "rahasia");
    QVERIFY(login.ok);
    CurrentUser = login.user;
    TfrmSettingDB dialog;
    fillFields(dialog, m_db->name(), m_dir.path());
    QVERIFY(dialog.testConnection());
    QVERIFY(dialog.btnBackup->isEnabled());
    QVERIFY(dialog.btnRestore->isEnabled());
    QVERIFY(!dialog.btnBuatDatabase->isEnabled());   // the database exists
    const QString archive = dialog.backup();
    QVERIFY2(!archive.isEmpty(), qPrintable(dialog.mmoStatus->toPlainText()));
    m_db->exec("delete from kota where idkota=9001");
    QVERIFY2(dialog.restore(archive), qPrintable(dialog.mmoStatus->toPlainText()));
    QCOMPARE(rows("select count(*) from kota where idkota=9001"), 1);
    QVERIFY(dialog.mmoStatus->toPlainText().contains("Cadangan pengaman: "));
}

void DatabaseAdminTest::loggedInWithoutTheRight()
{
    CurrentUser.userId = 2;
    CurrentUser.rights[miSettingProgram] = rmView | rmPrint;   // may look, not change
    TfrmSettingDB dialog;
    fillFields(dialog, m_db->name(), m_dir.path());
    QVERIFY(dialog.testConnection());
    for (QPushButton *b : administration(dialog))
        QVERIFY(!b->isEnabled());
}

void DatabaseAdminTest::fieldChangeDisablesUntilTested()
{
    ActAsAdministrator();
    TfrmSettingDB dialog;
    fillFields(dialog, m_db->name(), m_dir.path());
    QVERIFY(dialog.testConnection());
    QVERIFY(dialog.btnRestore->isEnabled());
    // Another database typed after the test: nothing acts on either.
    dialog.edtDatabase->setText(QStringLiteral("vq_travel"));
    QVERIFY(!dialog.btnOK->isEnabled());
    for (QPushButton *b : administration(dialog))
        QVERIFY(!b->isEnabled());
    QVERIFY(!dialog.hasTestedConnection());
    QVERIFY(!dialog.fillMasterSample());
    QVERIFY(m_messages->confirmations.isEmpty());
    QCOMPARE(rows("select count(*) from kota where idkota=9001"), 1);
    // Tested again, the buttons act on what was tested.
    dialog.edtDatabase->setText(m_db->name());
    QVERIFY(dialog.testConnection());
    QVERIFY(dialog.btnRestore->isEnabled());
    QCOMPARE(dialog.testedConnection().database, m_db->name());
    dialog.sslSetting->cmbSsl->setCurrentIndex(1);
    QVERIFY(!dialog.btnRestore->isEnabled());
}

void DatabaseAdminTest::missingDatabaseBeforeLogin()
{
    const QString missing = m_db->name() + "_baru";
    TfrmSettingDB dialog;
    fillFields(dialog, missing, m_dir.path());
    QVERIFY(!dialog.testConnection());
    QVERIFY(dialog.mmoStatus->toPlainText().contains("Server terhubung tetapi database tidak ditemukan"));
    // Nobody can log in to a database that does not exist: it may be made.
    QVERIFY(dialog.btnBuatDatabase->isEnabled());
    QVERIFY(dialog.btnRestore->isEnabled());
    // The name of the production database typed afterwards disables it.
    dialog.edtDatabase->setText(m_db->name());
    QVERIFY(!dialog.btnBuatDatabase->isEnabled());
    QVERIFY(!dialog.btnRestore->isEnabled());
    QVERIFY(!dialog.createDatabase());
    QCOMPARE(rows("select count(*) from kota where idkota=9001"), 1);
}

void DatabaseAdminTest::destructiveAsksNamingServerAndDatabase()
{
    ActAsAdministrator();
    TfrmSettingDB dialog;
    fillFields(dialog, m_db->name(), m_dir.path());
    QVERIFY(dialog.testConnection());
    const QString archive = dialog.backup();
    QVERIFY(!archive.isEmpty());
    m_messages->answer = false;
    const QString server = QStringLiteral("%1:%2").arg(TestDatabase::host()).arg(TestDatabase::port());
    dialog.btnIsiMaster->setEnabled(true);
    QVERIFY(!dialog.fillMasterSample());
    QVERIFY(!dialog.restore(archive));
    QCOMPARE(m_messages->confirmations.size(), 2);
    for (const QString &question : m_messages->confirmations) {
        QVERIFY2(question.contains(m_db->name()), qPrintable(question));
        QVERIFY2(question.contains(server), qPrintable(question));
    }
    QVERIFY(m_messages->confirmations.last().contains(QFileInfo(archive).fileName()));
    QCOMPARE(rows("select count(*) from kota where idkota=9001"), 1);
}

void DatabaseAdminTest::newDatabaseWithoutPasswordIsOpen()
{
    // The state right after "Buat Database": admin without a password.
    m_db->exec("update `user` set pwd = md5('') where iduser = 1");
    DatabaseAdmin::ConnectionParams p;
    p.host = TestDatabase::host();
    p.port = TestDatabase::port();
    p.user = TestDatabase::user();
    p.password = TestDatabase::password();
    p.database = m_db->name();
    QVERIFY(DatabaseAdmin::AdministrationAllowed(p));
    StorePassword(m_db->connection(), 1, QStringLiteral("baru"));
    QVERIFY(!DatabaseAdmin::AdministrationAllowed(p));
    p.database = m_db->name() + "_tidak_ada";
    QVERIFY(DatabaseAdmin::AdministrationAllowed(p));
}

void DatabaseAdminTest::programSettingsNeedTheRight()
{
    CurrentUser.userId = 2;
    CurrentUser.rights[miSettingProgram] = rmView | rmPrint;
    ProgramSettingsInput input;
    input.company[cpNama] = "PT Tanpa Hak";
    input.company[cpAlamat] = "Jl. A";
    input.company[cpKota] = "Bandung";
    QVERIFY_THROWS_EXCEPTION(ENoRight, SaveProgramSettings(*KxDB->FDBCon, input));
    QCOMPARE(rows("select count(*) from setting where nama='company'"), 0);
    QVERIFY(CompanySetting[cpNama] != QString("PT Tanpa Hak"));
}

void DatabaseAdminTest::prefixKeptExactly()
{
    ActAsAdministrator();
    ProgramSettingsInput input;
    input.company[cpNama] = "PT A";
    input.company[cpAlamat] = "Jl. A";
    input.company[cpKota] = "Bandung";
    m_db->exec("insert ignore into nota (id, nomor, prefix) values (3, 0, 'D')");
    input.prefixes.insert(3, QStringLiteral("A%2%1"));
    SaveProgramSettings(*KxDB->FDBCon, input);
    QCOMPARE(KxDB->GetValue("select prefix from nota where id=3", vkText).toString(), QString("A%2%1"));
}

void DatabaseAdminTest::sslSettingSaved()
{
    ActAsAdministrator();
    TfrmSettingDB dialog;
    fillFields(dialog, m_db->name(), m_dir.path());
    QVERIFY(dialog.testConnection());
    dialog.btnOK->click();
    TKxConnection saved;
    QVERIFY(KxDB->LoadConnectionSettings("database", &saved));
    QCOMPARE(int(saved.Tls.mode), int(TKxTls::Off));
    // "Wajib + periksa sertifikat" with the test server's CA.
    const QString ca = qEnvironmentVariable("JELAVA_TEST_CA");
    if (ca.isEmpty())
        QFAIL("JELAVA_TEST_CA is not set: start the server with scripts/testserver.sh");
    TfrmSettingDB secure;
    fillFields(secure, m_db->name(), m_dir.path());
    secure.sslSetting->cmbSsl->setCurrentIndex(2);
    secure.sslSetting->edtSslCa->setText(ca);
    QVERIFY2(secure.testConnection(), qPrintable(secure.mmoStatus->toPlainText()));
    QVERIFY(KxDB->FDBCon->isEncrypted());
    QVERIFY(!m_check->isEncrypted());
    secure.btnOK->click();
    QVERIFY(KxDB->LoadConnectionSettings("database", &saved));
    QCOMPARE(int(saved.Tls.mode), int(TKxTls::Verify));
    QCOMPARE(saved.Tls.caFile, ca);
}

JELAVA_TEST_MAIN(DatabaseAdminTest)
#include "tst_databaseadmin.moc"
