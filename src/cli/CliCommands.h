#pragma once

#include "CliContext.h"

#include <functional>
#include <vector>

// One subcommand of jelavactl.
struct CliCommand
{
    QString name;        // "backup", "db create" ...
    QString usage;       // shown by help
    std::function<int(const CliContext &)> run;
    // Options of this command that take a value (--json FILE, --as NAME);
    // the connection options are known to every command.
    QStringList valueOptions = {};
    // Options of this command without a value (--compress); any other
    // option is refused with exit status 2.
    QStringList switches = {};
    // Deletes or replaces data: runs only on a database named by --database
    // or the --settings file, never on the built-in default. Commands named
    // "... delete", "... delete-latest", "... post-all", "... undo" and
    // "... clear-result" are so anyway.
    bool destructive = false;
    // Writes the --settings file (so it need not exist yet).
    bool writesSettings = false;

    bool isDestructive() const;
};

// The commands of each group, collected by main().
std::vector<CliCommand> CoreCommands();
std::vector<CliCommand> DbCommands();
std::vector<CliCommand> ReportCommands();
std::vector<CliCommand> DataCommands();
std::vector<CliCommand> PilgrimCommands();
std::vector<CliCommand> DocumentCommands();
std::vector<CliCommand> MasterCommands();
std::vector<CliCommand> AccessCommands();
std::vector<CliCommand> RegistrationCommands();
std::vector<CliCommand> PaymentCommands();
std::vector<CliCommand> StockCommands();
std::vector<CliCommand> AccountingCommands();
std::vector<CliCommand> DepartureCommands();
std::vector<CliCommand> PartnerCommands();
std::vector<CliCommand> ImportCommands();
std::vector<CliCommand> ReminderCommands();
std::vector<CliCommand> AuditCommands();
std::vector<CliCommand> SavingsCommands();
