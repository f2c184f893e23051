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
std::vector<CliCommand> StockCommands();
std::vector<CliCommand> AccountingCommands();
std::vector<CliCommand> DepartureCommands();
std::vector<CliCommand> PartnerCommands();
