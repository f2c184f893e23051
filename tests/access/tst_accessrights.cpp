// Rights checked inside the user and level services, whoever calls them
// (a screen, jelavactl --as, a test):
// - without the insert, edit or delete right of the menu nothing is written;
// - nobody hands out a right he lacks: not by giving a user a level above
//   his own, not by making or widening a level;
// - a user or level above the acting user is not his to change or delete
//   (a clerk cannot reset the administrator's password);
// - the login: failures counted by user in the database, shared by every
//   workstation; a password column too narrow for a hash stops the login;
// - cancelling the forced password change of an account without a password
//   logs out again.

#include "AccessFixture.h"
#include "MessageRecorder.h"
#include "Refusal.h"
#include "access/FormGantiPassword.h"
#include "access/FormLogin.h"
#include "access/LoginService.h"
#include "access/MenuIndex.h"
#include "access/UserLevelService.h"
#include "access/UserService.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "TestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QString NoRight = QStringLiteral("Anda tidak diperkenankan mengakses menu ini");

int count(const QString &sql)
{
    return KxDB->GetValue(sql, vkInteger).toInt();
}

UserInput newUser(int level)
{
    UserInput in;
    in.uname = QStringLiteral("baru");
    in.nama = QStringLiteral("Pengguna Baru");
    in.levelId = level;
    in.password = QStringLiteral("sandi");
    return in;
}

} // namespace

class AccessRightsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void userServiceNeedsTheRight_data();
    void userServiceNeedsTheRight();
    void noLevelAboveOwnForAUser();
    void userAboveIsNotOurs();
    void levelServiceNeedsTheRight();
    void noLevelGrantsMoreThanOwn();

    void failuresSharedByWorkstations();
    void narrowPasswordColumnStopsLogin();
    void cancelledPasswordChangeLogsOut();

private:
    // A clerk of the Kasir level who is also allowed on the user and level
    // forms (the situation the rules are for).
    void actAsClerk();

    AccessFixture m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
    TUser m_admin;
};

void AccessRightsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_fixture.create("accessrights");
    // The throttle's table, as the schema upgrade makes it.
    Schema::ensureLoginThrottleTable(m_fixture.db().connection());
}

void AccessRightsTest::cleanupTestCase()
{
    m_fixture.drop();
}

void AccessRightsTest::init()
{
    m_fixture.reset();
    m_fixture.db().exec("delete from logingagal");
    ActAsAdministrator();
    m_admin = Login(*KxDB->FDBCon, "admin", "").user;
    m_messages = std::make_unique<MessageRecorder>();
}

void AccessRightsTest::cleanup()
{
    m_messages.reset();
    CurrentUser.clear();
}

void AccessRightsTest::actAsClerk()
{
    CurrentUser = Login(*KxDB->FDBCon, "kasir", AccessFixture::KasirPassword).user;
    CurrentUser.rights[miUser] = 31;
    CurrentUser.rights[miUserLevel] = 31;
}

void AccessRightsTest::userServiceNeedsTheRight_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("operation");
    QTest::newRow("insert without insert") << int(rmView | rmPrint) << "insert";
    QTest::newRow("edit without edit") << int(rmView | rmInsert) << "edit";
    QTest::newRow("delete without delete") << int(rmView | rmInsert | rmEdit) << "delete";
}

void AccessRightsTest::userServiceNeedsTheRight()
{
    QFETCH(int, bits);
    QFETCH(QString, operation);
    CurrentUser.rights[miUser] = quint8(bits);
    UserInput in = newUser(3);
    if (operation == "edit") {
        in.id = 2;
        in.uname = "kasir";
        in.levelId = 2;
    }
    const QString message = RefusalOf([&] {
        if (operation == "delete")
            DeleteUser(*KxDB->FDBCon, 2, m_admin);
        else
            SaveUser(*KxDB->FDBCon, in, m_admin);
    });
    QCOMPARE(message, NoRight);
    QCOMPARE(count("select count(*) from `user`"), 2);
    QCOMPARE(count("select count(*) from `user` where uname='kasir' and nama='Siti'"), 1);
}

void AccessRightsTest::noLevelAboveOwnForAUser()
{
    actAsClerk();
    // The administrator level holds every right, the clerk's does not.
    QCOMPARE(RefusalOf([&] { SaveUser(*KxDB->FDBCon, newUser(1), CurrentUser); }), GrantBeyondOwnRightsMessage());
    QCOMPARE(count("select count(*) from `user`"), 2);
    // A level within his own rights he may give: Tamu views what he views.
    CurrentUser.rights[0] = 31;
    const int id = SaveUser(*KxDB->FDBCon, newUser(3), CurrentUser);
    QCOMPARE(count(QStringLiteral("select iduserlevel from `user` where iduser=%1").arg(id)), 3);
    // Nor may he move that user up afterwards.
    UserInput up = newUser(1);
    up.id = id;
    QCOMPARE(RefusalOf([&] { SaveUser(*KxDB->FDBCon, up, CurrentUser); }), GrantBeyondOwnRightsMessage());
    QCOMPARE(count(QStringLiteral("select iduserlevel from `user` where iduser=%1").arg(id)), 3);
}

void AccessRightsTest::userAboveIsNotOurs()
{
    actAsClerk();
    // The administrator's password cannot be reset by the clerk.
    UserInput admin;
    admin.id = 1;
    admin.uname = "admin";
    admin.nama = "Administrator";
    admin.levelId = 1;
    admin.changePassword = true;
    admin.password = "diambil alih";
    QVERIFY(RefusalOf([&] { SaveUser(*KxDB->FDBCon, admin, CurrentUser); }).contains("tidak Anda miliki"));
    QVERIFY(RefusalOf([&] { DeleteUser(*KxDB->FDBCon, 1, CurrentUser); }).contains("tidak Anda miliki"));
    QVERIFY(Login(*KxDB->FDBCon, "admin", "").ok);
    QVERIFY(!Login(*KxDB->FDBCon, "admin", "diambil alih").ok);
    QCOMPARE(count("select count(*) from `user`"), 2);
}

void AccessRightsTest::levelServiceNeedsTheRight()
{
    CurrentUser.rights[miUserLevel] = rmView | rmPrint;
    UserLevelInput level;
    level.nama = "Gudang";
    QCOMPARE(RefusalOf([&] { SaveUserLevel(*KxDB->FDBCon, level, m_admin); }), NoRight);
    QCOMPARE(RefusalOf([&] { DeleteUserLevel(*KxDB->FDBCon, 3, m_admin); }), NoRight);
    QCOMPARE(count("select count(*) from userlevel"), 3);
}

void AccessRightsTest::noLevelGrantsMoreThanOwn()
{
    actAsClerk();
    const TUser clerk = CurrentUser;
    UserLevelInput level;
    level.nama = "Hampir Admin";
    level.rights.fill(31);
    QCOMPARE(RefusalOf([&] { SaveUserLevel(*KxDB->FDBCon, level, clerk); }), GrantBeyondOwnRightsMessage());
    QCOMPARE(count("select count(*) from userlevel"), 3);
    // Within his own rights it is saved.
    level.nama = "Kasir Pembantu";
    level.rights.fill(0);
    level.rights[8] = 31;
    const int id = SaveUserLevel(*KxDB->FDBCon, level, clerk);
    QCOMPARE(KxDB->GetValue(QStringLiteral("select kewenangan from userlevel where iduserlevel=%1").arg(id), vkText).toString(),
             QString("h09"));
    // Tamu views the user list, which the clerk's own level does not grant:
    // it is above him in that and stays as it is.
    CurrentUser.rights[0] = 0;
    UserLevelInput tamu;
    tamu.id = 3;
    tamu.nama = "Tamu";
    QVERIFY(RefusalOf([&] { SaveUserLevel(*KxDB->FDBCon, tamu, CurrentUser); }).contains("tidak Anda miliki"));
    QVERIFY(RefusalOf([&] { DeleteUserLevel(*KxDB->FDBCon, 3, CurrentUser); }).contains("tidak Anda miliki"));
    QCOMPARE(KxDB->GetValue("select hanyabaca from userlevel where iduserlevel=3", vkText).toString(), QString("h01,h04"));
}

void AccessRightsTest::failuresSharedByWorkstations()
{
    auto other = m_fixture.db().openSecondConnection();
    // Four failures on one workstation, the fifth on another, under
    // another spelling of the name: they are the same user.
    for (int i = 0; i < LoginThrottle::MaxFailures - 1; ++i)
        QVERIFY(!Login(*KxDB->FDBCon, "kasir", "salah").ok);
    QVERIFY(!Login(*other, "KASIR", "salah").ok);
    const LoginOutcome held = Login(*KxDB->FDBCon, "Kasir", AccessFixture::KasirPassword);
    QVERIFY(!held.ok);
    QVERIFY(held.waitSeconds > 0 && held.waitSeconds <= LoginThrottle::WaitSeconds);
    QVERIFY(held.message.contains("tunggu"));
    QVERIFY(!Login(*other, "kasir", AccessFixture::KasirPassword).ok);
    // Another user is not held up.
    QVERIFY(Login(*other, "admin", "").ok);
    // Once the wait is over (the server's clock decides) the login works
    // and the count starts again.
    m_fixture.db().exec("update logingagal set tunggusampai = now() - interval 1 second");
    QVERIFY(Login(*other, "kasir", AccessFixture::KasirPassword).ok);
    QCOMPARE(count("select count(*) from logingagal"), 0);
    // A name that matches nobody leaves nothing behind.
    QVERIFY(!Login(*KxDB->FDBCon, "tamu", "x").ok);
    QCOMPARE(count("select count(*) from logingagal"), 0);
}

void AccessRightsTest::narrowPasswordColumnStopsLogin()
{
    // A database whose upgrade could not widen the column (its logins
    // still hold the old digests).
    m_fixture.db().exec("update `user` set pwd = md5('') where iduser = 1");
    m_fixture.db().exec("update `user` set pwd = md5('x') where iduser = 2");
    m_fixture.db().exec("alter table `user` modify pwd varchar(32) default ''");
    const LoginOutcome outcome = Login(*KxDB->FDBCon, "admin", "");
    m_fixture.db().exec("alter table `user` modify pwd varchar(255) default ''");
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains("kolom password"), qPrintable(outcome.message));
    QVERIFY(!outcome.user.loggedIn());
    // The stored digest was never touched (no cut hash).
    QCOMPARE(KxDB->GetValue("select pwd from `user` where iduser=1", vkText).toString(),
             QString("d41d8cd98f00b204e9800998ecf8427e"));
}

void AccessRightsTest::cancelledPasswordChangeLogsOut()
{
    CurrentUser.clear();
    // The login dialog, then the forced change, which the user cancels.
    QTimer::singleShot(0, [] {
        auto *login = qobject_cast<TfrmLogin *>(QApplication::activeModalWidget());
        QVERIFY(login);
        login->edtUsername->setText("admin");
        login->edtPassword->clear();
        QTimer::singleShot(0, [] {
            auto *change = qobject_cast<TfrmGantiPassword *>(QApplication::activeModalWidget());
            QVERIFY(change);
            change->btnBatal->click();
        });
        login->btnOK->click();
    });
    QVERIFY(!ShowLogin());
    QVERIFY(!CurrentUser.loggedIn());
    QCOMPARE(CurrentUser.rights, TRights{});
    QVERIFY(m_messages->lastText().contains("login dibatalkan"));
    // The administrator still has no password: the next login asks again.
    QVERIFY(Login(*KxDB->FDBCon, "admin", "").mustChangePassword);
}

JELAVA_TEST_MAIN(AccessRightsTest)
#include "tst_accessrights.moc"
