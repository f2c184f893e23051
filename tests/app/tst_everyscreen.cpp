// Every screen of the ribbon, opened by an administrator on a new database
// and closed as a user closes it (the window's close button for a modal
// screen, logout for the tabs): nothing crashes, no box shows a number in
// the C locale's form ("0.00" where every other box shows "0,00") and no
// date box shows a two-digit year. With JELAVA_SCREENSHOTS set, each screen
// is saved there to be looked at.

#include "MessageRecorder.h"
#include "Screenshot.h"
#include "SchemaFixture.h"
#include "app/MenuUtama.h"
#include "app/RibbonTable.h"
#include "app/Screens.h"
#include "departure/DepartureDocuments.h"
#include "documents/TravelDocumentPrints.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "partners/PartnerRegistrationExtension.h"
#include "pilgrims/PilgrimDocuments.h"
#include "registration/RegistrationDocuments.h"
#include "reports/ReportListAdapter.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTimer>

class EveryScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void everyScreenOpensAndClosesShowingIndonesianFigures();
};

namespace {

// "0.00", "12.5" or "1500.0000": a decimal point where the house style
// writes a comma (a dot followed by exactly three digits is a thousands
// separator and passes).
bool looksLikeCLocaleNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]+\\.([0-9]{1,2}|[0-9]{4,})$"));
    return pattern.match(text.trimmed()).hasMatch();
}

// What a screen shows that the house style does not allow, one line each.
QStringList screenFaults(const QString &screen, const QWidget *root)
{
    QStringList faults;
    for (const QLineEdit *edit : root->findChildren<QLineEdit *>()) {
        // The line edit inside a date box is judged by its display format.
        if (qobject_cast<const QDateTimeEdit *>(edit->parentWidget()))
            continue;
        if (looksLikeCLocaleNumber(edit->text()))
            faults << QStringLiteral("%1: %2 shows \"%3\"").arg(screen, edit->objectName(), edit->text());
    }
    for (const QDateTimeEdit *date : root->findChildren<QDateTimeEdit *>()) {
        const QString format = date->displayFormat();
        if (format.contains(QLatin1Char('y')) && !format.contains(QStringLiteral("yyyy")))
            faults << QStringLiteral("%1: %2 has the format %3").arg(screen, date->objectName(), format);
    }
    return faults;
}

} // namespace

void EveryScreenTest::everyScreenOpensAndClosesShowingIndonesianFigures()
{
    REQUIRE_TEST_SERVER();
    TestDatabase db("every_screen");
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
    CurrentUser.levelId = AdministratorLevel;
    CurrentUser.rights.fill(31);

    // A modal window (the screen itself, a question, a picker it opens) is
    // looked at and closed from inside its own event loop.
    QString current;
    QStringList faults;
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, &window, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            faults << screenFaults(current, modal);
            SaveScreenshot(modal, current + QStringLiteral("_dialog"));
            modal->close();
        }
    });
    closer.start();
    current = QStringLiteral("login");
    window.SetLoggedIn(true);

    int opened = 0;
    for (const RibbonAction &entry : RibbonActions()) {
        if (!ScreenRegistered(entry.name))
            continue;
        QAction *action = window.action(entry.name);
        if (!action || !action->isEnabled())
            continue;
        current = entry.name;
        action->trigger();
        QApplication::processEvents();
        if (QMdiSubWindow *child = window.mdiArea()->activeSubWindow()) {
            faults << screenFaults(current, child);
            SaveScreenshot(&window, current);
        }
        CloseAllForms();
        QApplication::processEvents();
        ++opened;
    }
    closer.stop();
    window.SetLoggedIn(false);
    CurrentUser.clear();

    QVERIFY2(opened > 80, qPrintable(QStringLiteral("only %1 screens opened").arg(opened)));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

JELAVA_TEST_MAIN(EveryScreenTest)
#include "tst_everyscreen.moc"
