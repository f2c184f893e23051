// jelavactl: the program's operations from the command line, without a
// display. Exit status 0 only on success; errors on stderr in plain words.

#include "CliCommands.h"

#include "departure/DepartureDocuments.h"
#include "documents/TravelDocumentPrints.h"
#include "pilgrims/PilgrimDocuments.h"
#include "medical/MedicalDocuments.h"
#include "partners/PartnerDocuments.h"
#include "partners/PartnerRegistrationExtension.h"
#include "registration/RegistrationDocuments.h"
#include "savings/SavingsDocuments.h"
#include "stock/ServiceDocuments.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/ProgramEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <unistd.h>

// A command is destructive when flagged, or when the last word of its name is one of these verbs.
// For example "savings delete-latest" and "medical delete" match, while "savings save" does not.
bool CliCommand::isDestructive() const
{
    // The verbs that remove, reverse or post in bulk, whatever the subject.
    static const QStringList verbs{QStringLiteral("delete"), QStringLiteral("delete-latest"), QStringLiteral("post-all"),
                                   QStringLiteral("undo"), QStringLiteral("clear-result")};
    return destructive || verbs.contains(name.section(QLatin1Char(' '), -1));
}

namespace {

// What must hold before a command runs; a usage error (exit status 2)
// otherwise.
QString usageError(const CliCommand &command, const CliContext &context)
{
    // Checks run in order and the first failure wins. Options come first, then a --settings file
    // that must exist unless the command writes settings, then a database name for destructive
    // commands.
    const QString options = context.optionError(command.valueOptions, command.switches);
    if (!options.isEmpty())
        return options;
    if (context.options.contains(QStringLiteral("settings")) && !command.writesSettings
        && !QFileInfo(context.option(QStringLiteral("settings"))).isFile())
        return QStringLiteral("File setting tidak ditemukan: %1").arg(context.option(QStringLiteral("settings")));
    if (command.isDestructive() && !context.databaseNamed())
        return QStringLiteral("Perintah \"%1\" mengubah atau menghapus data: sebutkan databasenya dengan --database "
                              "atau --settings FILE")
            .arg(command.name);
    return QString();
}

// The core commands come first, then each group in the listed order. This is the order of the
// usage text and of the command search in main.
std::vector<CliCommand> allCommands()
{
    std::vector<CliCommand> commands = CoreCommands();
    // One group per subsystem, a line each.
    const std::vector<std::vector<CliCommand>> groups{
        DbCommands(),
        ReportCommands(),
        DataCommands(),
        PilgrimCommands(),
        MasterCommands(),
        AccessCommands(),
        RegistrationCommands(),
        PaymentCommands(),
        StockCommands(),
        AccountingCommands(),
        DepartureCommands(),
        DocumentCommands(),
        PartnerCommands(),
        ImportCommands(),
        ReminderCommands(),
        AuditCommands(),
        SavingsCommands(),
    };
    for (const auto &group : groups)
        commands.insert(commands.end(), group.begin(), group.end());
    return commands;
}

void printUsage(const std::vector<CliCommand> &commands)
{
    err() << "Pemakaian: jelavactl PERINTAH [argumen] [opsi koneksi]\n\nPerintah:\n";
    for (const CliCommand &c : commands)
        err() << "  " << c.usage << "\n";
    err() << "\nOpsi koneksi: --settings FILE (setting.ini) atau --host H --port P --user U --database DB\n"
             "[--ssl off|required|verify --ssl-ca FILE]; sandi database di variabel lingkungan JELAVA_DB_PASSWORD.\n"
             "Perintah yang menghapus atau mengganti data memerlukan nama database (--database atau --settings).\n";
}

} // namespace

int main(int argc, char **argv)
{
    SteadyLocalTimeZone();
    // Printing needs fonts and painting, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Without XDG_RUNTIME_DIR, a folder under the temp path named with the user id is created
        // and limited to its owner, so different users do not share one.
        const QByteArray runtime = QDir::tempPath().toLocal8Bit() + "/jelava-runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromLocal8Bit(runtime));
        QFile::setPermissions(QString::fromLocal8Bit(runtime), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments();
    // The program name is dropped so that the first word is the command.
    arguments.removeFirst();
    const std::vector<CliCommand> commands = allCommands();
    QStringList valueOptions;
    // All commands' value options are merged for parsing, since the command is not known yet. Each
    // command's own list is checked later in usageError.
    for (const CliCommand &c : commands)
        valueOptions << c.valueOptions;
    const CliContext context = CliContext::parse(arguments, valueOptions);
    if (context.words.isEmpty() || context.has("help")) {
        printUsage(commands);
        return context.has("help") ? ExitOk : ExitUsage;
    }
    // Longest match first: "db create" before "db".
    const CliCommand *chosen = nullptr;
    // A command matches when the words of its name are a prefix of the given words. Among several
    // matches, the longer name by character count wins.
    for (const CliCommand &c : commands) {
        const QStringList name = c.name.split(QLatin1Char(' '));
        if (context.words.mid(0, name.size()) == name && (!chosen || chosen->name.size() < c.name.size()))
            chosen = &c;
    }
    if (!chosen) {
        err() << "Perintah tidak dikenal: " << context.words.join(QLatin1Char(' ')) << "\n\n";
        printUsage(commands);
        return ExitUsage;
    }
    // The program directory, KxDB and document registration are set up only after a command is
    // found, so --help and unknown commands need none of them.
    if (context.options.contains(QStringLiteral("program-dir")))
        SetProgramDir(context.option("program-dir"));
    KxDB = new TKxDB(&app);
    // Each subsystem's printed documents.
    RegisterPilgrimDocuments();
    RegisterDepartureDocuments();
    RegisterTravelDocuments();
    RegisterRegistrationDocuments();
    RegisterPartnerDocuments();
    RegisterServiceDocuments();
    RegisterSavingsDocuments();
    RegisterMedicalDocuments();
    RegisterPartnerExtension();
    // The usage check runs after KxDB exists and the documents are registered, just before the
    // command itself.
    if (const QString error = usageError(*chosen, context); !error.isEmpty()) {
        err() << error << "\n";
        return ExitUsage;
    }
    // Each exception maps to ExitFailure. EAbort prints nothing, database errors print the message
    // the screens show, and any other std::exception prints its text.
    try {
        return chosen->run(context);
    } catch (const EAbort &) {
        return ExitFailure;
    } catch (const EDatabaseError &e) {
        // The same words the screens show for a server's refusal.
        err() << TKxDB::DataErrorMessage(e) << "\n";
        return ExitFailure;
    } catch (const std::exception &e) {
        err() << ExceptionText(e) << "\n";
        return ExitFailure;
    }
}
