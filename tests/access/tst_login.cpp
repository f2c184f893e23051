// Login against real user, level and employee rows: names, passwords,
// hostile input, legacy digests, rights from the level's sets, throttling.

#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "schema/SchemaUpgrade.h"
#include "access/FormGantiPassword.h"
#include "access/FormLogin.h"
#include "access/LoginService.h"
#include "access/MenuCatalogue.h"
#include "access/PasswordHash.h"
#include "units/KxDB.h"
#include "units/SqlLiterals.h"
#include "units/TextRoutines.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QPushButton>

// Runs Login and the login and password dialogs against tables that init rebuilds for every test:
// a level table with two 64-member sets, per-level rows for indexes beyond the sets, employees and
// users.
class LoginTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void login_data();
    void login();
    void legacyDigestIsUpgraded();
    void rightsFromLevel();
    void fullSetGivesEveryStorableRight();
    void throttleAfterFiveFailures();
    void dialogFillsCurrentUserAndRunsHook();
    void changePasswordDialog();
    void catalogueAndSetText();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void LoginTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
}

void LoginTest::init()
{
    // The database is named after the running test function, and cleanup drops it again.
    m_db = std::make_unique<TestDatabase>(QTest::currentTestFunction());
    CurrentUser.clear();   // nobody is logged in before the login
    QStringList members;
    // Builds the quoted members 'h01' up to 'h64'. Numbers are padded to two digits, so i=1 gives
    // 'h01' and i=64 gives 'h64'.
    for (int i = 1; i <= 64; ++i)
        members << QStringLiteral("'h%1'").arg(i, 2, 10, QLatin1Char('0'));
    const QString set = QStringLiteral("set(%1)").arg(members.join(','));
    // Both kewenangan and hanyabaca use this same set type.
    m_db->exec(QStringLiteral("create table userlevel (iduserlevel int auto_increment primary key, nama varchar(40) not null unique, "
                              "kewenangan %1 null, hanyabaca %1 null)").arg(set));
    // Holds a level's rights at indexes the sets cannot hold, such as 64 and 65. It has one row
    // per level and index.
    m_db->exec("create table userlevelhak (iduserlevel int not null, idx smallint not null, hanyabaca tinyint(1) not null default 0, "
               "kewenangan tinyint(1) not null default 0, primary key (iduserlevel, idx))");
    m_db->exec("create table karyawan (idkaryawan int auto_increment primary key, kode varchar(20) not null, nama varchar(60))");
    m_db->exec("create table user (iduser int auto_increment primary key, uname varchar(20) not null unique, "
               "pwd varchar(255), nama varchar(40), iduserlevel int, idkaryawan int null)");
    // With the quotes removed, the members become one text, "h01,...,h64", and QuoteStr quotes it
    // as a single value. The administrator level thus starts with every member in both sets.
    m_db->exec(QStringLiteral("insert into userlevel values (1, 'Administrator', %1, %1)").arg(QuoteStr(members.join(',').remove('\''))));
    // Kasir has h05 in kewenangan and both h01 and h05 in hanyabaca. rightsFromLevel reads these
    // back as index 0 for view and print, and index 4 for everything.
    m_db->exec("insert into userlevel values (2, 'Kasir', 'h05', 'h01,h05')");
    m_db->exec("insert into karyawan values (1, 'K01', 'Siti Kasir')");
    // The administrator is stored with an old-style hex digest. The login rows show that the empty
    // password logs in with it.
    m_db->exec("insert into user values (1, 'admin', 'D41D8CD98F00B204E9800998ECF8427E', 'Administrator', 1, null)");
    // The cashier's password holds a quote and a backslash. It is hashed with HashPassword before
    // it is stored.
    m_db->exec(QStringLiteral("insert into user values (2, 'kasir', %1, 'Siti', 2, 1)")
                   .arg(QuoteStr(HashPassword(QStringLiteral("it's \\ secret")))));
    m_messages = std::make_unique<MessageRecorder>();
}

void LoginTest::cleanup()
{
    m_messages.reset();
    m_db.reset();
    CurrentUser.clear();
    // A fresh throttle is put in place, so failures counted in one test do not hold up the next.
    DefaultLoginThrottle() = LoginThrottle();
}

void LoginTest::login_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("userId");
    QTest::newRow("admin, empty password") << "admin" << "" << true << 1;
    // User names are compared without letter case.
    QTest::newRow("name in upper case") << "ADMIN" << "" << true << 1;
    QTest::newRow("quotes and backslash") << "kasir" << "it's \\ secret" << true << 2;
    QTest::newRow("wrong password") << "kasir" << "it's secret" << false << 0;
    // Passwords are compared exactly, letter case included.
    QTest::newRow("password case matters") << "kasir" << "IT'S \\ SECRET" << false << 0;
    QTest::newRow("unknown user") << "tamu" << "" << false << 0;
    // Text that would change an SQL statement if pasted into it fails like any other wrong login.
    QTest::newRow("injection as name") << "\\' OR 1=1 -- " << "" << false << 0;
    QTest::newRow("injection as password") << "admin" << "\\' OR 1=1 -- " << false << 0;
    QTest::newRow("quote in name") << "adm'in" << "" << false << 0;
}

void LoginTest::login()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, ok);
    QFETCH(int, userId);
    const LoginOutcome outcome = Login(*KxDB->FDBCon, name, password);
    QCOMPARE(outcome.ok, ok);
    // A failed login leaves userId at 0.
    QCOMPARE(outcome.user.userId, userId);
    if (!ok)
        QCOMPARE(outcome.message, QString("Username atau password login salah"));
}

void LoginTest::legacyDigestIsUpgraded()
{
    // Lower-case digits are accepted as well.
    m_db->exec(QStringLiteral("update user set pwd=%1 where iduser=2").arg(QuoteStr(MD5Hex("lama").toLower())));
    LoginOutcome outcome = Login(*KxDB->FDBCon, "kasir", "lama");
    QVERIFY(outcome.ok);
    QVERIFY(!outcome.mustChangePassword);
    const QString stored = KxDB->GetValue("select pwd from user where iduser=2", vkText).toString();
    // A login that matches an old digest rewrites pwd as an argon2id hash, so the next login
    // checks against the new form.
    QVERIFY(stored.startsWith("$argon2id$"));
    // The query log never sees the password: it is not in the stored text.
    QVERIFY(!stored.contains("lama"));
    outcome = Login(*KxDB->FDBCon, "kasir", "lama");
    QVERIFY(outcome.ok);
    // The seeded administrator is asked for a new password.
    outcome = Login(*KxDB->FDBCon, "admin", "");
    QVERIFY(outcome.ok);
    QVERIFY(outcome.mustChangePassword);
}

void LoginTest::rightsFromLevel()
{
    const LoginOutcome outcome = Login(*KxDB->FDBCon, "kasir", "it's \\ secret");
    QVERIFY(outcome.ok);
    const TUser &u = outcome.user;
    QCOMPARE(u.levelId, 2);
    QCOMPARE(u.displayName, QString("Siti"));
    QCOMPARE(u.employeeId.toInt(), 1);
    QCOMPARE(u.employeeName, QString("Siti Kasir"));
    QCOMPARE(int(u.rights[0]), int(rmView | rmPrint));                                  // h01 view only
    QCOMPARE(int(u.rights[4]), int(rmView | rmPrint | rmInsert | rmEdit | rmDelete));   // h05 both sets
    QCOMPARE(int(u.rights[1]), 0);
    QVERIFY(HasRight(u.rights, 4, rmInsert));
    QVERIFY(!HasRight(u.rights, 0, rmInsert));
    // Index 0 holds view and print, so asking for no extra bits (0) passes.
    QVERIFY(HasRight(u.rights, 0, 0));
    // Insert without view is no right at all.
    TRights only;
    only.fill(0);
    only[3] = rmInsert;
    QVERIFY(!HasRight(only, 3, rmInsert));
    only[3] = rmInsert | rmView;
    QVERIFY(HasRight(only, 3, rmInsert));
    // The administrator has no employee.
    const LoginOutcome admin = Login(*KxDB->FDBCon, "admin", "");
    // The administrator's user row has a null idkaryawan, which gives a null employee id and an
    // empty name.
    QVERIFY(admin.user.employeeId.isNull());
    QCOMPARE(admin.user.employeeName, QString());
}

void LoginTest::fullSetGivesEveryStorableRight()
{
    // The server gives a full 64-member set as -1.
    QCOMPARE(KxDB->GetValue("select kewenangan+0 from userlevel where iduserlevel=1", vkText).toString(), QString("-1"));
    const LoginOutcome outcome = Login(*KxDB->FDBCon, "admin", "");
    // Each of the 64 set members becomes 31 at indexes 0 to 63.
    for (int i = 0; i < 64; ++i)
        QCOMPARE(int(outcome.user.rights[std::size_t(i)]), 31);
    // The administrator level also has the two indexes no set can hold...
    QCOMPARE(int(outcome.user.rights[64]), 31);
    QCOMPARE(int(outcome.user.rights[65]), 31);
    // ...another level with full sets does not.
    m_db->exec("update userlevel set kewenangan=(select kewenangan from (select kewenangan from userlevel where iduserlevel=1) x), "
               "hanyabaca=(select hanyabaca from (select hanyabaca from userlevel where iduserlevel=1) y) where iduserlevel=2");
    const LoginOutcome kasir = Login(*KxDB->FDBCon, "kasir", "it's \\ secret");
    QCOMPARE(int(kasir.user.rights[63]), 31);
    QCOMPARE(int(kasir.user.rights[64]), 0);
    QCOMPARE(int(kasir.user.rights[65]), 0);
    // The indexes past the sets come from the level's own rows.
    m_db->exec("insert into userlevelhak values (2, 64, 1, 1), (2, 65, 1, 0)");
    const LoginOutcome extra = Login(*KxDB->FDBCon, "kasir", "it's \\ secret");
    QCOMPARE(int(extra.user.rights[64]), 31);
    QCOMPARE(int(extra.user.rights[65]), int(rmView | rmPrint));
    // MySQL's spelling of the same set.
    QCOMPARE(SetNumberFromText("18446744073709551615"), ~quint64(0));
}

void LoginTest::throttleAfterFiveFailures()
{
    // init does not create the throttle table, so this test makes it first.
    Schema::ensureLoginThrottleTable(*KxDB->FDBCon);
    for (int i = 0; i < LoginThrottle::MaxFailures; ++i)
        QVERIFY(!Login(*KxDB->FDBCon, "Kasir", "salah").ok);
    // Even the right password waits now, for this name in any letter case.
    LoginOutcome outcome = Login(*KxDB->FDBCon, "KASIR", "it's \\ secret");
    QVERIFY(!outcome.ok);
    // The wait lies above 0 and at most at LoginThrottle::WaitSeconds.
    QVERIFY(outcome.waitSeconds > 0 && outcome.waitSeconds <= LoginThrottle::WaitSeconds);
    QVERIFY(outcome.message.contains("tunggu"));
    // Another name is not held up.
    QVERIFY(Login(*KxDB->FDBCon, "admin", "").ok);
    // The server's clock passes the wait.
    m_db->exec("update logingagal set tunggusampai = now() - interval 1 second");
    QVERIFY(Login(*KxDB->FDBCon, "kasir", "it's \\ secret").ok);
}

void LoginTest::dialogFillsCurrentUserAndRunsHook()
{
    int hookRuns = 0;
    AfterLoginHook = [&] { ++hookRuns; };
    TfrmLogin dialog;
    // The dialog lives on the stack, so accepting it must not delete it.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.edtUsername->setText("kasir");
    dialog.edtPassword->setText("wrong");
    dialog.btnOK->click();
    QCOMPARE(m_messages->lastText(), QString("Username atau password login salah"));
    QCOMPARE(m_messages->messages.last().first, MessageKind::Error);
    QVERIFY(!CurrentUser.loggedIn());
    // A failed attempt leaves the dialog open with result 0, and CurrentUser is not logged in.
    QCOMPARE(dialog.result(), 0);
    dialog.edtPassword->setText("it's \\ secret");
    dialog.btnOK->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(CurrentUser.userId, 2);
    // CurrentUser keeps the password as it was typed.
    QCOMPARE(CurrentUser.password, QString("it's \\ secret"));
    QCOMPARE(hookRuns, 1);
    // The hook is cleared so no later test runs it.
    AfterLoginHook = nullptr;
    Logout();
    QVERIFY(!CurrentUser.loggedIn());
    // This overload of HasRight reads CurrentUser, so after Logout there is no view right at index
    // 4.
    QVERIFY(!HasRight(4, rmView));
}

void LoginTest::changePasswordDialog()
{
    // CurrentUser comes straight from Login, without the dialog, so no hook runs.
    CurrentUser = Login(*KxDB->FDBCon, "kasir", "it's \\ secret").user;
    TfrmGantiPassword dialog;
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.edtLama->setText("salah");
    dialog.btnOK->click();
    QCOMPARE(m_messages->lastText(), QString("Password lama salah"));
    dialog.edtLama->setText("it's \\ secret");
    dialog.edtBaru->setText("baru'1");
    dialog.edtUlangi->setText("baru'2");
    dialog.btnOK->click();
    QCOMPARE(m_messages->lastText(), QString("Password baru tidak sama"));
    QVERIFY(Login(*KxDB->FDBCon, "kasir", "it's \\ secret").ok);   // nothing changed
    dialog.edtUlangi->setText("baru'1");
    dialog.btnOK->click();
    QCOMPARE(m_messages->lastText(), QString("Password berhasil diganti"));
    // CurrentUser takes the new password as soon as the change succeeds.
    QCOMPARE(CurrentUser.password, QString("baru'1"));
    QVERIFY(Login(*KxDB->FDBCon, "kasir", "baru'1").ok);
    QVERIFY(!Login(*KxDB->FDBCon, "kasir", "it's \\ secret").ok);
}

void LoginTest::catalogueAndSetText()
{
    // FindMenuEntry returns a pointer, which is null for an index with no entry, as with 60.
    QCOMPARE(FindMenuEntry(3)->row, QString("Pendaftaran"));
    // The visa update has its row like every right the program checks.
    QCOMPARE(FindMenuEntry(6)->row, QString("Update Data Visa"));
    QVERIFY(!FindMenuEntry(60));
    // Indexes past the sets are stored in the level's own rows.
    QVERIFY(MenuIndexStorable(64));
    QVERIFY(MenuIndexStorable(65));
    // MenuIndexCount is the first index that cannot be stored.
    QVERIFY(!MenuIndexStorable(MenuIndexCount));
    QCOMPARE(FindMenuEntry(64)->page, QString("Customer Service"));
    TRights rights;
    rights.fill(0);
    rights[0] = 17;
    rights[4] = 31;
    rights[63] = 31;
    rights[65] = 31;   // never written: the sets stop at h64
    // Indexes are written as their number plus one, so 0, 4 and 63 become h01, h05 and h64. In set
    // 1, index 0's value of 17 does not appear, while the 31s do.
    QCOMPARE(RightsToSetText(rights, 0), QString("h01,h05,h64"));
    QCOMPARE(RightsToSetText(rights, 1), QString("h05,h64"));
    // The texts are accepted by the set column in strict mode.
    m_db->exec(QStringLiteral("update userlevel set hanyabaca=%1, kewenangan=%2 where iduserlevel=2")
                   .arg(QuoteStr(RightsToSetText(rights, 0)), QuoteStr(RightsToSetText(rights, 1))));
    const LoginOutcome outcome = Login(*KxDB->FDBCon, "kasir", "it's \\ secret");
    QCOMPARE(int(outcome.user.rights[63]), 31);
    // Index 0 comes back as 17 from the view set alone, and index 63 comes back full from both
    // sets.
    QCOMPARE(int(outcome.user.rights[0]), 17);
}

JELAVA_TEST_MAIN(LoginTest)
#include "tst_login.moc"
