// Every ribbon button a clerk's level can be given: for each action that
// asks for a right, the level form offers its menu index (a page and a
// row), a level saved with only that row ticked gives its user the right
// the action asks, the main window enables the action for that user, and
// the screen it opens does not turn the user away.

#include "MessageRecorder.h"
#include "SchemaFixture.h"
#include "access/LoginService.h"
#include "access/MenuCatalogue.h"
#include "access/UserLevelService.h"
#include "app/MenuUtama.h"
#include "app/RibbonTable.h"
#include "app/Screens.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QTimer>

Q_DECLARE_METATYPE(const RibbonAction *)

class RibbonRightsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void everyGuardedActionCanBeGranted_data();
    void everyGuardedActionCanBeGranted();

private:
    std::unique_ptr<TestDatabase> m_db;
    int m_levels = 0;
};

void RibbonRightsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = std::make_unique<TestDatabase>(QStringLiteral("ribbonrights"));
    CreateFullSchema(*m_db);
    RegisterAllScreens();
    CompanySetting[cpNama] = QStringLiteral("PT Uji");   // no settings dialog after the login
}

void RibbonRightsTest::cleanup()
{
    QApplication::closeAllWindows();
    QCoreApplication::processEvents();
    CurrentUser.clear();
}

void RibbonRightsTest::cleanupTestCase()
{
    m_db.reset();
}

void RibbonRightsTest::everyGuardedActionCanBeGranted_data()
{
    QTest::addColumn<const RibbonAction *>("action");
    for (const RibbonAction &a : RibbonActions())
        if (a.rule == RibbonRule::View || a.rule == RibbonRule::Insert)
            QTest::newRow(qPrintable(a.name)) << &a;
}

void RibbonRightsTest::everyGuardedActionCanBeGranted()
{
    QFETCH(const RibbonAction *, action);
    const int index = action->menuIndex;
    const MenuEntry *entry = FindMenuEntry(index);
    QVERIFY2(entry && !entry->page.isEmpty(), qPrintable(QStringLiteral("menu %1 has no row").arg(index)));
    QVERIFY(MenuIndexStorable(index));

    // The administrator makes a level with that one row ticked ("Tambah,
    // Edit, Hapus") and a clerk of it.
    ActAsAdministrator();
    UserLevelInput level;
    level.nama = QStringLiteral("Level %1").arg(++m_levels);
    level.rights[std::size_t(index)] = rmInsert;
    const int levelId = SaveUserLevel(*KxDB->FDBCon, level, CurrentUser);
    const QString uname = QStringLiteral("kasir%1").arg(m_levels);
    m_db->exec(QStringLiteral("insert into user (uname, pwd, nama, iduserlevel) values ('%1', '', 'Kasir', %2)").arg(uname).arg(levelId));
    TUser clerk;
    QVERIFY(LoadUser(*KxDB->FDBCon, uname, clerk));
    CurrentUser = clerk;
    const int asked = action->rule == RibbonRule::Insert ? rmInsert : rmView;
    QVERIFY(HasRight(index, asked));
    // Nothing else came with it.
    for (int other = 0; other < MenuIndexCount; ++other)
        if (other != index)
            QVERIFY2(!HasRight(other, rmView), qPrintable(QString::number(other)));

    TfrmMenuUtama window;
    window.setAutoStart(false);
    window.SetLoggedIn(true);
    QAction *button = window.action(action->name);
    QVERIFY(button);
    if (button->toolTip().contains(QStringLiteral("Belum tersedia")))
        QSKIP("the screen is not part of this build");
    QVERIFY(button->isEnabled());

    // The screen opens for the clerk: any window it raises modally is
    // closed again, and no message turns him away.
    MessageRecorder messages;
    messages.answer = false;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(50);
    button->trigger();
    QCoreApplication::processEvents();
    closer.stop();
    QVERIFY2(!messages.contains(QStringLiteral("tidak diperkenankan")), qPrintable(messages.lastText()));
}

JELAVA_TEST_MAIN(RibbonRightsTest)
#include "tst_ribbonrights.moc"
