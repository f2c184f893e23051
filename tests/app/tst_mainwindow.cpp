// The main window: the ribbon's pages and their enabling by the user's
// rights, the start-up with missing or wrong settings, logout closing the
// child windows.

#include "MessageRecorder.h"
#include "SchemaFixture.h"
#include "app/MenuUtama.h"
#include "app/Ribbon.h"
#include "app/RibbonTable.h"
#include "app/StatusPanel.h"
#include "forms/FormBase.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "units/CompanySettings.h"
#include "units/IniFile.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QAction>
#include <QMdiArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTabBar>

// QtTest runs initTestCase once before the other slots and cleanup after each of them; a slot
// ending in _data supplies the rows for the slot of the same name.
class MainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void ribbonStructure();
    void everyIconComesFromTheTheme();
    void enabling_data();
    void enabling();
    void startUpWithoutSettingsOffersTheDialog();
    void startUpWithWrongPassword();
    void startUpConnectsUpgradesAndAsksForLogin();
    void logoutClosesChildWindows();
    void wheelOverGridMovesTheRow();
    void manyTabsScrollAndPagesOpenWithAltDigits();
};

// Each name is registered with a factory that does nothing, so these ribbon buttons count as
// available and the rights rows in enabling() decide whether they are on.
void MainWindowTest::initTestCase()
{
    // Screens that other subsystems would register.
    for (const char *name : {"_DataPendaftaran", "_Pendaftaran", "_Karyawan", "_FeeMarketing", "_Pekerjaan", "_Peserta",
                             "_ImporPeserta"})
        RegisterScreen(QString::fromLatin1(name), [] {});
}

// CurrentUser is global, so a login or rights left by one test would change the buttons seen by
// the next.
void MainWindowTest::cleanup()
{
    CurrentUser.clear();
}

void MainWindowTest::ribbonStructure()
{
    TfrmMenuUtama window;
    window.setAutoStart(false);
    QCOMPARE(window.windowTitle(), QString("Jelava Profesional Plus - Tour and Travel"));
    QStringList pages;
    for (int i = 0; i < window.ribbon()->pageCount(); ++i)
        pages << window.ribbon()->pageTitle(i);
    QCOMPARE(pages, (QStringList{"Akses Pengguna", "Setup", "Gudang", "CS", "Mitra", "Layanan", "Pemberangkatan",
                                 "Manifest", "Asuransi", "Keuangan", "Bantuan"}));
    // The empty string is a group on the first page that has no caption.
    QCOMPARE(window.ribbon()->groupsOfPage(0), (QStringList{"Login User", "Pengaturan", "", "Data Pengguna", "Karyawan", "Pengawasan"}));
    QCOMPARE(window.ribbon()->buttonsOfPage(1).size(), 12);
    QVERIFY(window.findChild<QToolButton *>("btnKurs1"));
    // "&&" is Qt's escaped ampersand: the button shows a single "&" instead of taking it as a
    // mnemonic.
    QCOMPARE(window.action("_ItemBarang")->text(), QString("Item && Stok Barang"));
    QCOMPARE(window.action("_Keluar")->shortcut(), QKeySequence("Alt+X"));
}

void MainWindowTest::everyIconComesFromTheTheme()
{
    TfrmMenuUtama window;
    // Every ribbon action's icon must exist in the icon theme; the failure message names both the
    // action and the icon.
    for (const RibbonAction &a : RibbonActions())
        QVERIFY2(QIcon::hasThemeIcon(a.iconName), qPrintable(a.name + " " + a.iconName));
}

void MainWindowTest::enabling_data()
{
    // The rights are a flat list of pairs: {3, 17} sets rights byte 17 at menu index 3. A negative
    // index replaces all rights at once, and the value paired with it is not used.
    QTest::addColumn<QList<int>>("rights");   // pairs of menu index and rights byte
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");
    // These four stay on in every row, whether or not anyone is logged in.
    const QStringList always{"_SettingDB", "_Keluar", "_About", "_help"};
    // A button the user has no right to is off, as "Setting Program" is,
    // also while nobody is logged in.
    const QStringList guarded{"_DataPendaftaran", "_Karyawan", "_Setting", "_SettingDBAkuntansi", "_Pekerjaan",
                              "_DataBeriFasilitas", "_DataSuratRekom", "_Deposit", "_JenisManifest", "_BayarBiayaLuar"};
    QTest::newRow("logged out") << QList<int>{} << false << (always + QStringList{"_Login"})
                                << (guarded + QStringList{"_Logout", "_GantiPassword", "_Akuntansi"});
    QTest::newRow("no rights") << QList<int>{} << true
                               << (always + QStringList{"_Logout", "_GantiPassword", "_Akuntansi"})
                               << (guarded + QStringList{"_Login", "_Pendaftaran"});
    // Rights byte 31 at index 39 turns on "_Setting", and through the shared rule also
    // "_SettingDBAkuntansi", while the buttons guarded by other indexes stay off.
    QTest::newRow("program settings") << QList<int>{39, 31} << true << QStringList{"_Setting"}
                                      << QStringList{"_Pekerjaan", "_DataPendaftaran"};
    // Byte 17 at index 3 is enough for the registration list but not for "_Pendaftaran", which the
    // next row turns on with 31 at the same index.
    QTest::newRow("view and print registrations") << QList<int>{3, 17} << true << QStringList{"_DataPendaftaran"}
                                                  << QStringList{"_Pendaftaran", "_Karyawan"};
    QTest::newRow("full registrations") << QList<int>{3, 31, 2, 17} << true
                                        << QStringList{"_DataPendaftaran", "_Pendaftaran", "_Karyawan"}
                                        << QStringList{"_Login"};
    // A level with every member of its sets still cannot give index 65:
    // Fee Marketing stays off (-1 stands for the full level below).
    QTest::newRow("fee marketing") << QList<int>{-1, 0} << true << QStringList{"_Karyawan"} << QStringList{"_FeeMarketing"};
    // The pilgrim import has its own right; importing needs its insert right.
    QTest::newRow("pilgrim import") << QList<int>{66, 3} << true << QStringList{"_ImporPeserta"} << QStringList{"_Peserta"};
    // Full rights at index 4 turn "_Peserta" on, but 1 at index 66 is too little for the import;
    // the row above shows that 3 there is enough.
    QTest::newRow("pilgrim import view only") << QList<int>{66, 1, 4, 31} << true << QStringList{"_Peserta"}
                                              << QStringList{"_ImporPeserta"};
    // Screens not built yet stay off, whatever the rights.
    QTest::newRow("not available") << QList<int>{28, 31} << true << QStringList{} << QStringList{"_JurnalPending"};
}

void MainWindowTest::enabling()
{
    // The accounting connection goes with the program settings' right.
    QCOMPARE(FindRibbonAction("_SettingDBAkuntansi")->rule, FindRibbonAction("_Setting")->rule);
    // Both the rule and the menu index must match. These two checks come before QFETCH, so they
    // run once for every data row.
    QCOMPARE(FindRibbonAction("_SettingDBAkuntansi")->menuIndex, FindRibbonAction("_Setting")->menuIndex);
    QFETCH(QList<int>, rights);
    QFETCH(bool, loggedIn);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);
    TfrmMenuUtama window;
    window.setAutoStart(false);
    // The user is cleared again here so that each row starts from empty rights, whatever an
    // earlier row left behind.
    CurrentUser.clear();
    if (loggedIn) {
        CurrentUser.userId = 7;
        CurrentUser.displayName = "Siti";
        // Pairs are read two at a time; an odd last element is skipped by the i + 1 bound. A later
        // pair overwrites one entry of what an earlier pair set.
        for (qsizetype i = 0; i + 1 < rights.size(); i += 2) {
            if (rights[i] < 0)
                CurrentUser.rights = RightsFromLevel(~quint64(0), ~quint64(0));
            else
                CurrentUser.rights[std::size_t(rights[i])] = quint8(rights[i + 1]);
        }
    }
    CompanySetting[cpNama] = "PT Uji";   // no settings dialog after the login
    window.SetLoggedIn(loggedIn);
    for (const QString &name : enabled)
        QVERIFY2(window.action(name)->isEnabled(), qPrintable(name));
    for (const QString &name : disabled)
        QVERIFY2(!window.action(name)->isEnabled(), qPrintable(name));
    if (loggedIn)
        QCOMPARE(window.statusPanel(3)->text(), QString("Login : Siti"));
    // The screen with no build carries "Belum tersedia" in its tooltip in every row, logged in or
    // not.
    QVERIFY(window.action("_JurnalPending")->toolTip().contains("Belum tersedia"));
}

void MainWindowTest::startUpWithoutSettingsOffersTheDialog()
{
    // The settings point to a file in an empty temporary folder and the connection is closed, so
    // startUp finds no usable settings.
    QTemporaryDir dir;
    if (!KxDB)
        KxDB = new TKxDB();
    KxDB->FDBCon->close();
    KxDB->setSettingsFile(dir.filePath("setting.ini"));
    MessageRecorder messages;
    // The question is answered Yes, so the dialog is offered. The callback then returns false for
    // Cancel, and startUp calls Quit.
    messages.answer = true;
    TfrmMenuUtama window;
    window.setAutoStart(false);
    int dialogs = 0;
    bool quit = false;
    // DatabaseDialog, Quit and LoginDialog are callbacks on the window. Replacing them lets the
    // test count and answer the dialogs and keep the program from ending.
    window.DatabaseDialog = [&] {
        ++dialogs;
        return false;   // the user cancels the dialog
    };
    window.Quit = [&] { quit = true; };
    window.startUp();
    QCOMPARE(messages.confirmations, QStringList{"Ganti setting database kemudian mencoba terkoneksi dengan database lagi?"});
    QCOMPARE(dialogs, 1);
    QVERIFY(quit);
    // Answering No ends the program without the dialog.
    messages.clear();
    // With No, startUp quits without opening the dialog, so the count stays at 1.
    messages.answer = false;
    quit = false;
    window.startUp();
    QCOMPARE(dialogs, 1);
    QVERIFY(quit);
}

void MainWindowTest::startUpWithWrongPassword()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("main_wrong_password");
    CreateFullSchema(db);
    QTemporaryDir dir;
    // A settings file is written with every value right except the password, and the open
    // connection is closed, so startUp has to connect from that file.
    const QString ini = dir.filePath("setting.ini");
    TKxConnection wrong;
    wrong.HostName = TestDatabase::host();
    wrong.Port = TestDatabase::port();
    wrong.User = TestDatabase::user();
    wrong.Password = "bukan-sandinya";
    wrong.Database = db.name();
    KxDB->SaveConnectionSettings(ini, "database", &wrong);
    KxDB->setSettingsFile(ini);
    KxDB->FDBCon->close();
    MessageRecorder messages;
    messages.answer = true;
    TfrmMenuUtama window;
    window.setAutoStart(false);
    bool quit = false;
    window.Quit = [&] { quit = true; };
    // The dialog fixes the password and connects, as the user would.
    window.DatabaseDialog = [&] {
        return KxDB->ConnectTo(TestDatabase::host(), TestDatabase::port(), TestDatabase::user(), TestDatabase::password(),
                               db.name());
    };
    // The login is refused. The test checks only that the single question led to a working
    // connection and that the program did not quit.
    window.LoginDialog = [] { return false; };
    window.startUp();
    QCOMPARE(messages.confirmations.size(), 1);
    QVERIFY(!quit);
    QVERIFY(KxDB->IsConnected());
}

void MainWindowTest::startUpConnectsUpgradesAndAsksForLogin()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("main_startup");
    CreateFullSchema(db);
    db.exec("delete from applog");   // the next start runs the dated steps
    QTemporaryDir dir;
    const QString ini = dir.filePath("setting.ini");
    // The working connection is saved to a temporary file and then closed, so startUp connects
    // again from that file.
    KxDB->SaveConnectionSettings(ini, "database", KxDB->FDBCon);
    KxDB->setSettingsFile(ini);
    KxDB->FDBCon->close();
    MessageRecorder messages;
    TfrmMenuUtama window;
    window.setAutoStart(false);
    int logins = 0;
    window.LoginDialog = [&] {
        ++logins;
        return false;
    };
    window.startUp();
    // The status is refreshed before panel 0 is read. "Terhubung" there and a non-empty applog
    // show that startUp connected and ran its steps.
    window.refreshStatus();
    QCOMPARE(window.statusPanel(0)->text(), QString("Terhubung"));
    QCOMPARE(logins, 1);
    // A start with good settings asks no question at all.
    QVERIFY(messages.confirmations.isEmpty());
    QVERIFY(KxDB->GetValue("select count(*) from applog", vkInteger).toInt() > 0);
}

void MainWindowTest::logoutClosesChildWindows()
{
    TfrmMenuUtama window;
    window.setAutoStart(false);
    window.show();
    CurrentUser.userId = 1;
    CurrentUser.rights.fill(31);
    CompanySetting[cpNama] = "PT Uji";
    window.SetLoggedIn(true);
    for (int i = 0; i < 3; ++i) {
        auto *form = new TfrmBase();
        form->SetTitle(QString("Jendela %1").arg(i));
        // ShowAsChild puts each form into the main window's MDI area, which is why three
        // subwindows are counted.
        ShowAsChild(form);
    }
    QCOMPARE(window.mdiArea()->subWindowList().size(), 3);
    MessageRecorder messages;
    messages.answer = true;
    window.action("_Logout")->trigger();
    QCOMPARE(messages.confirmations.last(), QString("Anda yakin akan logout?"));
    // QTRY_COMPARE processes events until the count reaches 0 or a timeout passes, so closings
    // that finish inside the event loop are still seen.
    QTRY_COMPARE(window.mdiArea()->subWindowList().size(), 0);
    QVERIFY(!CurrentUser.loggedIn());
    QVERIFY(window.action("_Login")->isEnabled());
    // After logout the panel keeps its label with an empty name.
    QCOMPARE(window.statusPanel(3)->text(), QString("Login : "));
}

void MainWindowTest::wheelOverGridMovesTheRow()
{
    TfrmMenuUtama window;
    window.setAutoStart(false);
    window.show();
    auto *form = new TfrmBase();
    auto *grid = new QTableWidget(5, 2, form->body());
    form->bodyLayout()->addWidget(grid);
    ShowAsChild(form);
    window.activateWindow();
    // The window must be active before the grid takes focus and receives wheel events.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    grid->setCurrentCell(1, 0);
    const QPoint inside = grid->viewport()->rect().center();
    // An angle delta of -120 is one wheel notch toward the user and moves the current row from 1
    // to 2. Below, two notches of +120 move it from 2 to 0, one row per notch.
    QWheelEvent towardsUser(inside, grid->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &towardsUser);
    QCOMPARE(grid->currentRow(), 2);
    QWheelEvent away(inside, grid->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &away);
    QApplication::sendEvent(grid->viewport(), &away);
    QCOMPARE(grid->currentRow(), 0);
}

void MainWindowTest::manyTabsScrollAndPagesOpenWithAltDigits()
{
    // At 1366x768 ten open lists do not fit the tab bar: it scrolls with
    // arrows and shows each caption whole. Alt+2 opens the second page of
    // the ribbon. With JELAVA_SCREEN_OUT set the window is kept as a picture.
    TfrmMenuUtama window;
    window.setAutoStart(false);
    window.resize(1366, 768);
    window.show();
    CurrentUser.userId = 1;
    CurrentUser.rights.fill(31);
    window.SetLoggedIn(true);
    for (int i = 0; i < 10; ++i) {
        auto *form = new TfrmBase();
        form->SetTitle(QString("Data Surat Rekom %1").arg(i + 1));
        ShowAsChild(form);
    }
    // The first tab bar inside the MDI area is the bar of its tabbed view; ten captions such as
    // "Data Surat Rekom 10" do not fit it at this width.
    auto *tabs = window.mdiArea()->findChild<QTabBar *>();
    QVERIFY(tabs);
    QVERIFY(tabs->usesScrollButtons());
    // ElideNone keeps every caption whole, so the bar scrolls instead of shortening the captions.
    QCOMPARE(tabs->elideMode(), Qt::ElideNone);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *ribbonTabs = window.findChild<QTabBar *>(QStringLiteral("ribbonTabs"));
    QVERIFY(ribbonTabs);
    // Alt with digit n selects ribbon page n - 1: Alt+2 opens index 1 and Alt+1 goes back to index
    // 0.
    QTest::keyClick(&window, Qt::Key_2, Qt::AltModifier);
    QCOMPARE(ribbonTabs->currentIndex(), 1);
    QTest::keyClick(&window, Qt::Key_1, Qt::AltModifier);
    QCOMPARE(ribbonTabs->currentIndex(), 0);
    const QString out = qEnvironmentVariable("JELAVA_SCREEN_OUT");
    // The picture is written only when the variable is set, and a failed save fails the test.
    if (!out.isEmpty())
        QVERIFY(window.grab().save(out + QStringLiteral("/jendela-utama.png")));
    MessageRecorder messages;
    messages.answer = true;
    // Logout with the answer Yes closes all ten forms, so no child window is left behind when the
    // test ends.
    window.action("_Logout")->trigger();
    QTRY_COMPARE(window.mdiArea()->subWindowList().size(), 0);
}

JELAVA_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
