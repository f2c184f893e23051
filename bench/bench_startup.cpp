// Start-up and the ribbon's screens.
//
// startup_to_login_ms: the program started as a user starts it, from the
// moment it is launched to its login window on screen (the program's own
// start-up trace, JELAVA_STARTUP_TRACE=exit, reports the moment), median of
// several starts after a first one that warms the disk cache; against a
// plain Qt program that shows one dialog (this benchmark itself with
// --plain-dialog), measured the same way in the same run.
//
// ribbon_screen_open_*: every screen of the ribbon opened by an
// administrator, from the click to its first painted frame, against a
// plain window with an empty grid.
//
// With an X server (Xvfb on the path) the program runs in a real window on
// a display of its own; otherwise on the platform the environment names.

#include "BenchSupport.h"
#include "MessageRecorder.h"
#include "SchemaFixture.h"
#include "app/MenuUtama.h"
#include "app/RibbonTable.h"
#include "app/Screens.h"
#include "departure/DepartureDocuments.h"
#include "documents/TravelDocumentPrints.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "partners/PartnerRegistrationExtension.h"
#include "pilgrims/PilgrimDocuments.h"
#include "registration/RegistrationDocuments.h"
#include "reports/ReportListAdapter.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardItemModel>
#include <QTableView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// ------------------------------------------------------------ the plain program

int plainDialog(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Login"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Nama pengguna"), &dialog));
    QTimer::singleShot(0, &dialog, [] {
        std::fprintf(stderr, "start-up: login window shown\n");
        std::fflush(stderr);
        QCoreApplication::exit(0);
    });
    dialog.show();
    return app.exec();
}

// ------------------------------------------------------------ a display of its own

struct Display
{
    QProcess server;
    QString name;

    // Starts Xvfb on a free display number; empty when there is none.
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        for (int n = 90; n < 120; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            server.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!server.waitForStarted(5000))
                return false;
            for (int i = 0; i < 50 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); ++i)
                QThread::msleep(100);
            name = QStringLiteral(":%1").arg(n);
            return true;
        }
        return false;
    }
    ~Display()
    {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished(5000);
        }
    }
};

// Milliseconds from launching the program to its "login window shown" line.
double launchToLogin(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    p.start(program, arguments);
    QByteArray seen;
    double ms = -1;
    while (ms < 0 && p.waitForReadyRead(30000)) {
        seen += p.readAll();
        if (seen.contains("login window shown"))
            ms = clock.nsecsElapsed() / 1e6;
    }
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
    }
    if (ms < 0)
        std::fprintf(stderr, "%s did not reach its login window:\n%s\n", qPrintable(program), seen.constData());
    return ms;
}

QString runCtl(const QString &ctl, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ctl, arguments);
    p.waitForFinished(120000);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "jelavactl %s failed: %s\n", qPrintable(arguments.join(' ')), p.readAll().constData());
    return QString::fromUtf8(p.readAll());
}

void startUpFigures(const QString &database, const QString &accounting)
{
    const QString bin = QCoreApplication::applicationDirPath();
    const QString ctl = bin + QStringLiteral("/jelavactl");
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("setting.ini"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JELAVA_DB_PASSWORD"), TestDatabase::password());
    runCtl(ctl,
           {QStringLiteral("settings"), QStringLiteral("write"), QStringLiteral("--settings"), ini,
            QStringLiteral("--host"), TestDatabase::host(), QStringLiteral("--port"),
            QString::number(TestDatabase::port()), QStringLiteral("--user"), TestDatabase::user(),
            QStringLiteral("--database"), database, QStringLiteral("--accounting-database"), accounting},
           env);
    runCtl(ctl, {QStringLiteral("db"), QStringLiteral("create"), QStringLiteral("--settings"), ini,
                 QStringLiteral("--if-missing"), QStringLiteral("--masters")}, env);
    runCtl(ctl, {QStringLiteral("db"), QStringLiteral("create-accounting"), QStringLiteral("--settings"), ini,
                 QStringLiteral("--if-missing")}, env);

    Display display;
    QProcessEnvironment run = QProcessEnvironment::systemEnvironment();
    if (display.start()) {
        run.insert(QStringLiteral("DISPLAY"), display.name);
        run.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        std::fprintf(stderr, "start-up on the X display %s\n", qPrintable(display.name));
    } else {
        std::fprintf(stderr, "start-up without an X server, on the platform %s\n",
                     qPrintable(run.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"))));
    }
    run.insert(QStringLiteral("JELAVA_STARTUP_TRACE"), QStringLiteral("exit"));
    const QString program = bin + QStringLiteral("/jelava");
    const QStringList programArgs{QStringLiteral("--settings"), ini};
    const QString plain = QCoreApplication::applicationFilePath();
    const QStringList plainArgs{QStringLiteral("--plain-dialog")};

    // The first start reads the libraries from the disk; the figure is the
    // start of a workstation that ran the program before.
    const double first = launchToLogin(program, programArgs, run);
    launchToLogin(plain, plainArgs, run);
    std::vector<double> own, baseline;
    for (int i = 0; i < 7; ++i) {
        own.push_back(launchToLogin(program, programArgs, run));
        baseline.push_back(launchToLogin(plain, plainArgs, run));
    }
    Figure("startup_first_to_login_ms", first, "ms");
    Figure("startup_to_login_ms", median(own), "ms");
    Figure("startup_plain_dialog_ms", median(baseline), "ms");
    Figure("startup_to_login_vs_plain_ratio", median(own) / median(baseline), "x");

    // The program's own phases of one more start, for the reader.
    QProcess p;
    p.setProcessEnvironment(run);
    p.start(program, programArgs);
    p.waitForFinished(30000);
    std::fprintf(stderr, "%s", p.readAllStandardError().constData());
}

// ------------------------------------------------------------ the ribbon's screens

// Opens the action's screen and returns the milliseconds to its first
// painted frame. A modal screen is measured and closed from inside its own
// event loop, and so is any further window it opens (a question, a
// picker), until the action returns.
double openScreen(QAction *action, TfrmMenuUtama &window)
{
    QElapsedTimer clock;
    double ms = -1;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, &window, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (ms < 0) {
                modal->grab();
                ms = clock.nsecsElapsed() / 1e6;
            }
            modal->close();
        }
    });
    closer.start();
    clock.start();
    action->trigger();
    closer.stop();
    if (ms < 0) {
        if (QMdiSubWindow *child = window.mdiArea()->activeSubWindow())
            child->grab();
        QApplication::processEvents();
        ms = clock.nsecsElapsed() / 1e6;
    }
    CloseAllForms();
    QApplication::processEvents();
    return ms;
}

double plainWindowMs()
{
    QElapsedTimer clock;
    clock.start();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new QTableView(&window);
    auto *model = new QStandardItemModel(0, 8, &window);
    grid->setModel(model);
    layout->addWidget(new QLabel(QStringLiteral("Data"), &window));
    layout->addWidget(grid);
    window.resize(1000, 600);
    window.show();
    window.grab();
    QApplication::processEvents();
    return clock.nsecsElapsed() / 1e6;
}

void screenFigures(TestDatabase &db)
{
    CreateFullSchema(db);
    LoadSettings();
    RegisterAllScreens();
    RegisterPilgrimDocuments();
    RegisterDepartureDocuments();
    RegisterTravelDocuments();
    RegisterRegistrationDocuments();
    RegisterPartnerExtension();
    InstallListReport();
    MessageRecorder messages;
    messages.answer = false;

    TfrmMenuUtama window;
    window.setAutoStart(false);
    window.resize(1366, 768);
    window.show();
    CurrentUser.userId = 1;
    CurrentUser.levelId = 1;
    CurrentUser.rights.fill(31);
    {
        // A new database asks for the program's settings after login: the
        // question is closed as a user would close it.
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, &window, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start();
        window.SetLoggedIn(true);
    }
    QApplication::processEvents();

    // Qt's first-use costs (fonts, style) are paid once before measuring.
    plainWindowMs();
    std::vector<double> plain;
    for (int i = 0; i < 5; ++i)
        plain.push_back(plainWindowMs());

    std::vector<double> times;
    QString slowest;
    double slowestMs = 0;
    for (const RibbonAction &entry : RibbonActions()) {
        if (!ScreenRegistered(entry.name))
            continue;
        QAction *action = window.action(entry.name);
        if (!action || !action->isEnabled())
            continue;
        std::fprintf(stderr, "  %-28s", qPrintable(entry.name));
        const double ms = openScreen(action, window);
        std::fprintf(stderr, " %7.1f ms\n", ms);
        times.push_back(ms);
        if (ms > slowestMs) {
            slowestMs = ms;
            slowest = entry.name;
        }
    }
    Figure("ribbon_screens_opened", times.size(), "screens");
    Figure("ribbon_screen_open_median_ms", median(times), "ms");
    Figure("ribbon_screen_open_max_ms", slowestMs, "ms");
    Figure("ribbon_screen_open_median_vs_plain_ratio", median(times) / median(plain), "x");
    std::fprintf(stderr, "slowest screen: %s %.1f ms\n", qPrintable(slowest), slowestMs);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--plain-dialog") == 0)
        return plainDialog(argc, argv);
    QApplication app(argc, argv);
    if (!TestDatabase::serverConfigured()) {
        std::fprintf(stderr, "No test server: run through scripts/bench.sh\n");
        return 1;
    }
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    InitIconTheme();
    TestDatabase db(QStringLiteral("bench_startup"));
    // The program's own databases, made by jelavactl as on a new machine.
    const QString main = db.name() + QStringLiteral("_app");
    const QString accounting = db.name() + QStringLiteral("_ak");
    startUpFigures(main, accounting);
    db.exec(QStringLiteral("drop database if exists `%1`").arg(main));
    db.exec(QStringLiteral("drop database if exists `%1`").arg(accounting));
    screenFigures(db);
    return 0;
}
