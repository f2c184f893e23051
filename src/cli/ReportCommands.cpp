// jelavactl print: a document rendered to PDF or pictures without a display.

#include "CliCommands.h"

#include "reports/PrintCommand.h"
#include "units/CompanySettings.h"
#include "units/KxDB.h"

namespace {

int print(const CliContext &c)
{
    c.configureMain();
    KxDB->FDBCon->open();
    LoadSettings();
    QString message;
    const int rc = RunPrintCommand(c.words, c.option("pdf"), c.option("png"), &message);
    if (!message.isEmpty())
        (rc == 0 ? out() : err()) << message << "\n";
    return rc;
}

} // namespace

std::vector<CliCommand> ReportCommands()
{
    return {{"print", PrintCommandUsage(), print}};
}
