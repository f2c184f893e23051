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
};

// The commands of each group, collected by main().
std::vector<CliCommand> CoreCommands();
std::vector<CliCommand> DbCommands();
std::vector<CliCommand> ReportCommands();
