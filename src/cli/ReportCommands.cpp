// jelavactl print: a document rendered to PDF or pictures without a display.

#include "CliCommands.h"

#include "reports/DocumentSql.h"
#include "reports/PrintCommand.h"
#include "units/CompanySettings.h"
#include "units/KxDB.h"

#include <QDate>

namespace {

// The pilgrim data list (kind 31) is chosen by period, package and partner;
// the program builds its condition from them, so no SQL is ever typed.
constexpr int SiskopatuhKind = 31;

QString periodUsage()
{
    return QStringLiteral("Pemakaian: jelavactl print 31 --from YYYY-MM-DD --to YYYY-MM-DD [--package ID] "
                          "[--partner ID] --pdf FILE | --png FOLDER");
}

bool readId(const CliContext &c, const QString &name, qint64 *id)
{
    *id = 0;
    if (!c.options.contains(name))
        return true;
    bool ok = false;
    *id = c.option(name).toLongLong(&ok);
    return ok && *id > 0;
}

int printSiskopatuh(const CliContext &c)
{
    const QDate from = QDate::fromString(c.option(QStringLiteral("from")), QStringLiteral("yyyy-MM-dd"));
    const QDate to = QDate::fromString(c.option(QStringLiteral("to")), QStringLiteral("yyyy-MM-dd"));
    qint64 package = 0;
    qint64 partner = 0;
    if (c.words.size() != 2 || !from.isValid() || !to.isValid() || from > to || !readId(c, QStringLiteral("package"), &package)
        || !readId(c, QStringLiteral("partner"), &partner) || (c.option("pdf").isEmpty() && c.option("png").isEmpty())) {
        err() << periodUsage() << "\n";
        return ExitUsage;
    }
    c.configureMain();
    KxDB->FDBCon->open();
    LoadSettings();
    KxDB->PrintPeriodFrom = from.startOfDay();
    KxDB->PrintPeriodTo = to.startOfDay();
    const QStringList files = PrintDocumentToFiles(SiskopatuhKind, DocumentSql::siskopatuhCondition(from, to, package, partner),
                                                   c.option("pdf"), c.option("png"));
    out() << files.join(QLatin1Char('\n')) << "\n";
    return ExitOk;
}

int print(const CliContext &c)
{
    if (c.words.value(1) == QString::number(SiskopatuhKind))
        return printSiskopatuh(c);
    for (const char *name : {"from", "to", "package", "partner"})
        if (c.options.contains(QLatin1String(name))) {
            err() << "Opsi --" << name << " hanya untuk jenis 31\n";
            return ExitUsage;
        }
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
    CliCommand command{"print", PrintCommandUsage() + QStringLiteral("\n  print 31 --from TGL --to TGL [--package ID] "
                                                                     "[--partner ID] --pdf FILE   data SISKOPATUH"),
                       print};
    command.valueOptions = {QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("from"), QStringLiteral("to"),
                            QStringLiteral("package"), QStringLiteral("partner")};
    return {command};
}
