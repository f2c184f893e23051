/*
 * Builds the main window: the tabbed child-window area, the ribbon made from the action table, and
 * the status bar. Every action goes through runAction, which tries the screen registry first and
 * then the window's own built-in actions. SetLoggedIn enables each action by its rule and the
 * user's rights, and disables any with neither a registered screen nor a built-in handler. The
 * first show logs out and starts the one-second status timer. Unless auto-start is off, it then
 * posts startUp: connect, check the schema, load settings, then log in. An application-wide filter
 * turns wheel steps over grids into arrow keys.
 */
#include "app/MenuUtama.h"

#include "app/FormBantuan.h"

#include "access/FormGantiPassword.h"
#include "access/FormLogin.h"
#include "admin/FormSettingDB.h"
#include "admin/FormSettingProgram.h"
#include "app/BackgroundArea.h"
#include "app/Ribbon.h"
#include "app/RibbonTable.h"
#include "app/Splash.h"
#include "app/StatusPanel.h"
#include "forms/FormAbout.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "schema/SchemaUpgrade.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"
#include "units/RunProgram.h"
#include "units/StartupTrace.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// QPointer becomes null when the window is destroyed, so MainWindow() then returns nullptr rather
// than a stale address.
QPointer<TfrmMenuUtama> g_mainWindow;

const QString NotAvailable = QStringLiteral("Belum tersedia");

// Actions the main window carries out itself.
const QStringList BuiltInActions{"_Login", "_Logout", "_Keluar", "_About", "_Setting", "_SettingDB",
                                 "_GantiPassword", "_Akuntansi", "_help"};

} // namespace

TfrmMenuUtama *MainWindow()
{
    return g_mainWindow;
}

TfrmMenuUtama::TfrmMenuUtama(QWidget *parent)
    : QMainWindow(parent)
    , m_mdi(new TBackgroundArea(this))
    , m_ribbon(new TRibbon(this))
    , m_timer(new QTimer(this))
{
    g_mainWindow = this;
    ShowSplash();
    SetSplashStatus(QStringLiteral("Inisialisasi..."));
    if (!ApplicationTitle.isEmpty())
        setWindowTitle(ApplicationTitle);
    setMinimumSize(980, 680);
    SetIndonesianNames();
    InitIconTheme();
    setCentralWidget(m_mdi);
    // Child windows as tabs under the ribbon: one title (the form's own)
    // and a quick way between open lists.
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setTabsClosable(true);
    m_mdi->setTabsMovable(true);
    m_mdi->setDocumentMode(true);
    // The tab bar is QMdiArea's internal child, which exists once tabbed view is set. Without one,
    // the tab settings and caption fixing are skipped.
    if (auto *tabs = m_mdi->findChild<QTabBar *>()) {
        tabs->setExpanding(false);
        // Past the width of the window (eight lists and more) the tabs
        // scroll with the arrows at the end of the bar; every caption shows
        // whole ("Data Surat Rekom", not "Data...rat Rekom").
        tabs->setUsesScrollButtons(true);
        tabs->setElideMode(Qt::ElideNone);
        // A tab shows its window's title as it stands: "&" in "Data Item &
        // Stok Barang" is a character, not a keyboard shortcut.
        connect(m_mdi, &QMdiArea::subWindowActivated, this, [this, tabs] {
            // On each activation every caption is rebuilt from its window title with "&" doubled.
            // For example, "Data Item & Stok" becomes "Data Item && Stok", which the tab draws as
            // one ampersand. Only captions that differ are set again.
            const QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
            for (int i = 0; i < tabs->count() && i < windows.size(); ++i) {
                const QString title = windows[i]->windowTitle().replace(QLatin1Char('&'), QStringLiteral("&&"));
                if (tabs->tabText(i) != title)
                    tabs->setTabText(i, title);
            }
        });
    }
    SetMdiArea(m_mdi);
    setMenuWidget(m_ribbon);
    buildActions();
    buildRibbon();
    buildStatusBar();
    // The timer starts in showEvent; from then on refreshStatus runs every second.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TfrmMenuUtama::refreshStatus);
    // The filter is installed on the application, so eventFilter sees wheel events of every
    // widget, dialogs included. The destructor removes it.
    qApp->installEventFilter(this);
    DatabaseDialog = [this] { return ShowDatabaseSettings(this, ActionIcon(QStringLiteral("_SettingDB"))); };
    // Before the dialog opens, the login hook notes the first login window for the start-up trace.
    LoginDialog = [this] {
        traceLoginShown();
        return ShowLogin(this, ActionIcon(QStringLiteral("_Login")));
    };
    // Quitting is posted to the event loop, so it takes effect after the current handler has
    // returned.
    Quit = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
}

TfrmMenuUtama::~TfrmMenuUtama()
{
    qApp->removeEventFilter(this);
    LogoImage.clear();
}

// ---------------------------------------------------------------- actions

void TfrmMenuUtama::buildActions()
{
    // Each table entry yields one QAction owned by the window and stored under its name. The name
    // reaches runAction through the captured copy.
    for (const RibbonAction &entry : RibbonActions()) {
        auto *action = new QAction(ThemeIcon(entry.iconName), entry.caption, this);
        action->setObjectName(entry.name);
        if (!entry.shortcut.isEmpty()) {
            action->setShortcut(QKeySequence(entry.shortcut));
            // An application-wide shortcut fires wherever the focus is among the program's
            // windows, child windows included.
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        // Without a hint, the caption serves, with "&&" turned back into "&". A shortcut is
        // appended, so a caption "Login" with shortcut "Ctrl+L" gives "Login (Ctrl+L)".
        QString hint = entry.hint.isEmpty() ? QString(entry.caption).replace(QLatin1String("&&"), QLatin1String("&"))
                                           : entry.hint;
        if (!entry.shortcut.isEmpty())
            hint += QStringLiteral(" (%1)").arg(entry.shortcut);
        action->setToolTip(hint);
        // Keeping the plain hint lets SetLoggedIn rebuild the tooltip on every switch without the
        // " - Belum tersedia" suffix piling up.
        action->setProperty("jelavaHint", hint);
        const QString name = entry.name;
        connect(action, &QAction::triggered, this, [this, name] { runAction(name); });
        addAction(action);
        m_actions.insert(name, action);
        // The icon is registered under the action name, so ActionIcon can hand the same icon to
        // the dialogs opened for it.
        RegisterActionIcon(name, action->icon());
    }
}

void TfrmMenuUtama::buildRibbon()
{
    // A button whose action name is not in the table gets no button.
    for (const RibbonButton &b : RibbonButtons())
        if (QAction *action = m_actions.value(b.action))
            m_ribbon->addButton(b.page, b.group, action);
    // The exchange rates at the right end of the tab row.
    auto *kurs = new QToolButton(m_ribbon);
    kurs->setObjectName(QStringLiteral("btnKurs1"));
    kurs->setDefaultAction(m_actions.value(QStringLiteral("_Kurs")));
    kurs->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    kurs->setAutoRaise(true);
    // Pressed or hovered, the link keeps white text on a darker blue.
    kurs->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; padding: 2px 8px; }"
                                       "QToolButton:hover { background: rgba(0, 40, 80, 90); border-radius: 3px; }"
                                       "QToolButton:pressed { color: white; background: rgba(0, 30, 60, 160);"
                                       " border-radius: 3px; }"
                                       "QToolButton:disabled { color: #9cc3d2; }"));
    m_ribbon->addCornerWidget(kurs);
    // The ribbon opens on its first page.
    m_ribbon->setCurrentPage(0);
}

void TfrmMenuUtama::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setSizeGripEnabled(false);
    bar->setStyleSheet(QStringLiteral("QStatusBar { background: #eef1f4; border-top: 1px solid #cfd6dc; }"
                                      "QStatusBar::item { border: none; border-right: 1px solid #cfd6dc; }"));
    struct PanelSpec { const char *icon; int width; QColor color; };
    // The panels' order is their index in m_panels: 0 connection, 1 date, 2 time and 3 user.
    // refreshStatus and SetLoggedIn address them by these numbers.
    const PanelSpec specs[] = {{"network-connect", 110, QColor(0, 0, 128)},
                               {"view-calendar-day", 160, QColor(0, 128, 128)},
                               {"chronometer", 70, QColor()},
                               {"im-user", 200, QColor()}};
    for (const PanelSpec &s : specs) {
        auto *panel = new TStatusPanel(ThemeIcon(QString::fromLatin1(s.icon)), s.width, s.color, false, bar);
        bar->addWidget(panel);
        m_panels << panel;
    }
    // As a permanent widget, the fifth panel sits at the right end and is not covered by temporary
    // status messages. A click on it opens About.
    auto *notice = new TStatusPanel(ThemeIcon(QStringLiteral("help-about")), 300, QColor(), true, bar);
    notice->setText(QStringLiteral("Jelava Profesional Plus %1").arg(ProgramVersionText));
    notice->setCursor(Qt::PointingHandCursor);
    notice->setToolTip(QStringLiteral("Tentang Aplikasi"));
    connect(notice, &TStatusPanel::clicked, this, [this] { runAction(QStringLiteral("_About")); });
    bar->addPermanentWidget(notice);
    m_panels << notice;
}

TStatusPanel *TfrmMenuUtama::statusPanel(int index) const
{
    // QList::value returns nullptr for an index out of range instead of failing.
    return m_panels.value(index);
}

bool TfrmMenuUtama::builtIn(const QString &name) const
{
    return BuiltInActions.contains(name);
}

void TfrmMenuUtama::runAction(const QString &name)
{
    // A registered screen takes precedence over a built-in of the same name. A name found in
    // neither shows "Belum tersedia".
    RunGuarded(this, [&] {
        if (ScreenOpener opener = FindScreen(name)) {
            opener();
            return;
        }
        if (!runBuiltIn(name))
            ShowMsg(NotAvailable);
    });
}

namespace {

// Closes the child windows; false when one of them stayed open (its user
// kept input that is not saved yet).
bool closeEveryForm()
{
    CloseAllForms();
    // Success is judged by what remains: a window that refused to close leaves the list non-empty.
    // Having no MDI area counts as success.
    return !MdiArea() || MdiArea()->subWindowList().isEmpty();
}

} // namespace

bool TfrmMenuUtama::runBuiltIn(const QString &name)
{
    // The icon is looked up once and passed to whichever dialog the name opens.
    const QIcon icon = ActionIcon(name);
    if (name == QLatin1String("_Login")) {
        // The dialog's result becomes the state, so a cancelled login runs the logged-out path,
        // which closes all forms.
        SetLoggedIn(LoginDialog());
    } else if (name == QLatin1String("_Logout")) {
        // Logout needs both the confirmation and every child window closing. A window that stays
        // open keeps the session.
        if (Confirm(QStringLiteral("Anda yakin akan logout?")) && closeEveryForm())
            SetLoggedIn(false);
    } else if (name == QLatin1String("_Keluar")) {
        close();
    } else if (name == QLatin1String("_About")) {
        ShowAbout(this, icon);
    } else if (name == QLatin1String("_Setting")) {
        ShowProgramSettings(this, icon);
    } else if (name == QLatin1String("_SettingDB")) {
        ShowDatabaseSettings(this, icon);
    } else if (name == QLatin1String("_GantiPassword")) {
        ShowChangePassword(this, icon);
    } else if (name == QLatin1String("_Akuntansi")) {
        const QString program = AppSetting[apAkuntansi].trimmed();
        if (program.isEmpty())
            ShowMsg(QStringLiteral("Aplikasi akuntansi belum diatur di Setting Program"), true);
        // The program is started without waiting for it, so the main window stays usable. A failed
        // start shows the runner's error text.
        RunOptions detached;
        detached.wait = false;
        const ProgramRun run = RunProgram(program, {}, detached);
        if (!run.started)
            ShowMsg(run.error);
    } else if (name == QLatin1String("_help")) {
        ShowBantuan();
    } else {
        return false;
    }
    return true;
}

void TfrmMenuUtama::SetLoggedIn(bool loggedIn)
{
    // Logging out closes the child windows before the actions are switched off.
    if (!loggedIn)
        CloseAllForms();
    m_loggedIn = loggedIn;
    for (const RibbonAction &entry : RibbonActions()) {
        QAction *action = m_actions.value(entry.name);
        // An action is available only with a registered screen or a built-in handler. For example,
        // a View entry whose user has the view right but whose screen is not registered stays
        // disabled, and its tooltip ends in " - Belum tersedia".
        const bool available = ScreenRegistered(entry.name) || builtIn(entry.name);
        bool enabled = false;
        switch (entry.rule) {
        case RibbonRule::Always:
            enabled = true;
            break;
        case RibbonRule::LoggedIn:
            enabled = loggedIn;
            break;
        case RibbonRule::LoggedOut:
            enabled = !loggedIn;
            break;
        case RibbonRule::View:
            // View and Insert check the user's right on the entry's menu index. While logged out,
            // both stay off whatever the rights.
            enabled = loggedIn && HasRight(entry.menuIndex, rmView);
            break;
        case RibbonRule::Insert:
            enabled = loggedIn && HasRight(entry.menuIndex, rmInsert);
            break;
        }
        action->setEnabled(enabled && available);
        action->setToolTip(available ? action->property("jelavaHint").toString()
                                     : action->property("jelavaHint").toString() + QStringLiteral(" - ") + NotAvailable);
    }
    if (loggedIn) {
        // Index 3 is the user panel. With no company name set, the program settings open right
        // after login.
        m_panels[3]->setText(QStringLiteral("Login : ") + CurrentUser.displayName);
        if (CompanySetting[cpNama].trimmed().isEmpty())
            runAction(QStringLiteral("_Setting"));
    } else {
        // Logging out also clears the current user record, and the user panel keeps only its
        // label.
        CurrentUser.clear();
        m_panels[3]->setText(QStringLiteral("Login : "));
    }
    // Each hook runs in its own RunGuarded call, after the actions and panels show the new state.
    for (const LoginSwitchHook &hook : LoginSwitchHooks())
        RunGuarded(this, [&] { hook(this, loggedIn); });
}

// ---------------------------------------------------------------- start-up

void TfrmMenuUtama::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_started limits this to the first show, so later shows after minimizing or restoring do
    // nothing extra.
    if (!m_started) {
        m_started = true;
        SetLoggedIn(false);
        refreshStatus();
        m_timer->start();
        // startUp is posted rather than called, so it runs after the show event is finished.
        if (m_autoStart)
            QTimer::singleShot(0, this, &TfrmMenuUtama::startUp);
    }
}

bool TfrmMenuUtama::connectLoop()
{
    // Saved settings lead to one connection attempt. Then, while still unconnected, the user is
    // asked whether to edit the settings; answering No or cancelling the dialog gives up.
    if (KxDB->LoadConnectionSettings(QStringLiteral("database")))
        KxDB->Connect();
    while (!KxDB->IsConnected()) {
        // The splash is closed so that the question and the settings dialog are not hidden behind
        // it.
        CloseSplash();
        if (!Confirm(QStringLiteral("Ganti setting database kemudian mencoba terkoneksi dengan database lagi?")))
            return false;
        if (!DatabaseDialog())
            return false;
    }
    return true;
}

void TfrmMenuUtama::startUp()
{
    // Without a window manager "maximized" means nothing: take the screen.
    if (QScreen *screen = this->screen())
        setGeometry(screen->availableGeometry());
    // repaint draws the maximized frame at once, before the connection and schema work hold the
    // event loop.
    showMaximized();
    repaint();
    StartupTrace::mark("main window shown");
    SetSplashStatus(QStringLiteral("Koneksi ke database..."));
    // If no connection is made, m_closeConfirmed makes any later closeEvent skip its question, and
    // Quit ends the program.
    if (!connectLoop()) {
        CloseSplash();
        m_closeConfirmed = true;
        Quit();
        return;
    }
    StartupTrace::mark("connected");
    refreshStatus();
    SetSplashStatus(QStringLiteral("Periksa pembaruan data..."));
    // The schema is checked only once connected, using the connection and its error log file. The
    // settings load after it, in a separate RunGuarded call.
    RunGuarded(this, [] { Schema::runStartupUpgrade(*KxDB->FDBCon, KxDB->errorLogFile()); });
    StartupTrace::mark("schema checked");
    SetSplashStatus(QStringLiteral("Buka data pengaturan..."));
    RunGuarded(this, [] {
        LoadSettings();
        // The start-up settings hooks run after LoadSettings within the same guarded call.
        for (const auto &hook : StartupSettingsHooks())
            hook();
    });
    StartupTrace::mark("settings loaded");
    SetSplashStatus(QString());
    CloseSplash();
    // The login is asked for only when no user is logged in yet.
    if (!CurrentUser.loggedIn())
        runAction(QStringLiteral("_Login"));
}

// The first login window of the run, once it is on screen, ends the
// start-up trace (and the program, when the trace asks for it).
void TfrmMenuUtama::traceLoginShown()
{
    // Only the first login window of a traced run is recorded; later logins pass straight through.
    if (!StartupTrace::enabled() || m_loginTraced)
        return;
    m_loginTraced = true;
    // The mark waits for the next pass of the event loop, which comes after ShowLogin has begun
    // showing the window.
    QTimer::singleShot(0, this, [] {
        StartupTrace::mark("login window shown");
        if (StartupTrace::exitAtLogin())
            QCoreApplication::exit(0);
    });
}

void TfrmMenuUtama::refreshStatus()
{
    // The time comes from the database server when the database object exists, otherwise from the
    // local clock.
    const QDateTime now = KxDB ? KxDB->ServerTime() : QDateTime::currentDateTime();
    m_panels[0]->setText(KxDB && KxDB->IsConnected() ? QStringLiteral("Terhubung") : QStringLiteral("Terputus"));
    m_panels[1]->setText(FormatDateTimeID(QStringLiteral("dd MMMM yyyy"), now));
    m_panels[2]->setText(FormatDateTimeID(QStringLiteral("HH:nn"), now));
}

// ---------------------------------------------------------------- closing

void TfrmMenuUtama::closeEvent(QCloseEvent *event)
{
    // After a failed start-up connection, m_closeConfirmed skips the question.
    if (!m_closeConfirmed && !Confirm(QStringLiteral("Anda yakin ingin menutup aplikasi?"))) {
        event->ignore();
        return;
    }
    // A form with unsaved input asks first and may keep the program open.
    if (!closeEveryForm()) {
        event->ignore();
        return;
    }
    // Only an accepted close ends the session and stops the status timer.
    SetLoggedIn(false);
    m_timer->stop();
    event->accept();
}

// ---------------------------------------------------------------- wheel over grids

bool TfrmMenuUtama::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        // A wheel step over a grid moves its row like an arrow key, sent
        // to whatever has the keyboard focus.
        auto *widget = qobject_cast<QWidget *>(watched);
        // Wheel events arrive at an item view's viewport, so the watched widget must be exactly a
        // grid's viewport, and the grid is its parent.
        auto *grid = widget ? qobject_cast<QAbstractItemView *>(widget->parentWidget()) : nullptr;
        if (grid && grid->viewport() != widget)
            grid = nullptr;
        if (grid) {
            QWidget *focus = QApplication::focusWidget();
            // Never into a date, number or list box that has the focus
            // elsewhere: the grid under the pointer moves instead.
            if (qobject_cast<QAbstractSpinBox *>(focus) || qobject_cast<QComboBox *>(focus))
                focus = grid;
            if (focus) {
                // A positive y delta (wheel pushed away) sends Key_Up and a negative one Key_Down,
                // so 120 gives one Up press and -120 one Down. A purely horizontal step, with y 0,
                // is left to normal handling.
                const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
                if (delta == 0)
                    return false;
                QKeyEvent key(QEvent::KeyPress, delta < 1 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
                QApplication::sendEvent(focus, &key);
                // The wheel event is consumed, so the grid does not also scroll.
                return true;
            }
        }
    }
    // Everything else passes through unchanged.
    return QMainWindow::eventFilter(watched, event);
}
