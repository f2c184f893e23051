// Program entry: the ordinary interactive start, or, with a ".vqb"
// argument, the silent extraction of a backup archive without any window
// (and without a display).

#include "access/FormLogin.h"
#include "app/JelavaApplication.h"
#include "app/MenuUtama.h"
#include "app/Screens.h"
#include "forms/Glyphs.h"
#include "forms/WidgetMessageHandler.h"
#include "departure/DepartureDocuments.h"
#include "documents/TravelDocumentPrints.h"
#include "pilgrims/PilgrimDocuments.h"
#include "medical/MedicalDocuments.h"
#include "partners/PartnerDocuments.h"
#include "partners/PartnerRegistrationExtension.h"
#include "registration/RegistrationDocuments.h"
#include "savings/SavingsDocuments.h"
#include "stock/ServiceDocuments.h"
#include "reports/ReportListAdapter.h"
#include "schema/SchemaUpgrade.h"
#include "units/BackupExtraction.h"
#include "units/KxDB.h"
#include "units/ProgramEnv.h"
#include "units/StartupTrace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

namespace {

int extractionMode(int argc, char **argv, const QString &archive)
{
    QCoreApplication app(argc, argv);
    const ExtractionResult r = ExtractBackupArchive(archive);
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", r.error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

// The first argument that is not an option (or the value of one).
QString firstPathArgument(int argc, char **argv, QString *settingsFile)
{
    QString path;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--settings") && i + 1 < argc) {
            *settingsFile = QString::fromLocal8Bit(argv[++i]);
        } else if (a.startsWith(QLatin1String("--settings="))) {
            *settingsFile = a.mid(11);
        } else if (a.startsWith(QLatin1Char('-'))) {
            continue;   // Qt's own options (-platform ...)
        } else if (path.isEmpty()) {
            path = a;
        }
    }
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    SteadyLocalTimeZone();
    StartupTrace::begin();
    QString settingsFile;
    const QString argument = firstPathArgument(argc, argv, &settingsFile);
    if (IsBackupArchivePath(argument))
        return extractionMode(argc, argv, argument);

    JelavaApplication app(argc, argv);
    StartupTrace::mark("application");
    QApplication::setApplicationName(QStringLiteral("jelava"));
    QApplication::setApplicationDisplayName(ApplicationTitle);
    // Indonesian month and day names in every date box.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    InstallIndonesianQtTexts();
    InitIconTheme();
    QApplication::setWindowIcon(ProgramIcon());
    WidgetMessageHandler messages;
    SetMessageHandler(&messages);
    InstallListReport();
    RegisterAllScreens();
    RegisterPilgrimDocuments();
    RegisterDepartureDocuments();
    RegisterTravelDocuments();
    RegisterRegistrationDocuments();
    RegisterPartnerDocuments();
    RegisterServiceDocuments();
    RegisterSavingsDocuments();
    RegisterMedicalDocuments();
    RegisterPartnerExtension();
    AfterLoginHook = [] { Schema::runLoginUpgrade(*KxDB->FDBCon); };
    StartupTrace::mark("registered");

    // The main window first, then the database module: the window's
    // creation touches no database; connecting happens once it is shown.
    TfrmMenuUtama mainWindow;
    StartupTrace::mark("main window built");
    KxDB = new TKxDB(&app);
    if (!settingsFile.isEmpty())
        KxDB->setSettingsFile(QFileInfo(settingsFile).absoluteFilePath());
    mainWindow.showMaximized();
    const int result = app.exec();
    delete KxDB;
    return result;
}
