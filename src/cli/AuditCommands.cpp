// jelavactl commands of the audit trail: a document's history, the list of
// a period and the check of every chain. They only read; the trail is
// written by the saves themselves.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "admin/AuditService.h"
#include "units/KxErrors.h"

namespace {

int auditUsage(const QString &text)
{
    err() << "Pemakaian: jelavactl " << text << "\n";
    return ExitUsage;
}

QDate auditDateOption(const CliContext &c, const QString &name)
{
    if (!c.options.contains(name))
        return QDate();
    const QDate date = JsonValue::toDate(TJson::string(c.option(name)), name);
    if (!date.isValid())
        throw EValidation(QStringLiteral("Tanggal --%1 tidak sah: %2").arg(name, c.option(name)));
    return date;
}

TJson auditRecordsJson(const std::vector<TAuditRecord> &records)
{
    TJson rows = TJson::array();
    for (const TAuditRecord &record : records)
        rows.append(AuditRecordJson(record));
    return rows;
}

// "audit show TABEL KUNCI": the document's rows in their order.
int auditShow(const CliContext &c)
{
    if (c.words.size() != 4)
        return auditUsage(QStringLiteral("audit show TABEL KUNCI"));
    TKxConnection &connection = ServiceConnection(c);
    TJson answer = TJson::object();
    answer.insert(QStringLiteral("tabel"), TJson::string(c.words[2]));
    answer.insert(QStringLiteral("kunci"), TJson::string(c.words[3]));
    answer.insert(QStringLiteral("riwayat"), auditRecordsJson(AuditHistory(connection, c.words[2], c.words[3])));
    PrintJson(answer);
    return ExitOk;
}

// "audit list": the rows of a period (every period without --from/--to),
// of a user, a table and an action, oldest first. The user is named by
// --by: --user names the server account of every command.
int auditList(const CliContext &c)
{
    if (c.words.size() != 2)
        return auditUsage(QStringLiteral("audit list [--from TGL --to TGL] [--by NAMA] [--table TABEL] [--action AKSI]"));
    TKxConnection &connection = ServiceConnection(c);
    TAuditFilter filter;
    filter.from = auditDateOption(c, QStringLiteral("from"));
    filter.to = auditDateOption(c, QStringLiteral("to"));
    if (c.options.contains(QStringLiteral("by")))
        filter.userId = AuditUserId(connection, c.option(QStringLiteral("by")));
    filter.table = c.option(QStringLiteral("table"));
    filter.action = c.option(QStringLiteral("action"));
    if (!filter.action.isEmpty() && !AuditActionNames().contains(filter.action))
        throw EValidation(QStringLiteral("Aksi \"%1\" tidak dikenal; pilih salah satu: %2")
                              .arg(filter.action, AuditActionNames().join(QStringLiteral(", "))));
    PrintJson(auditRecordsJson(AuditList(connection, filter)));
    return ExitOk;
}

// "audit verify": every chain recomputed; exit status 1 when one is broken.
int auditVerify(const CliContext &c)
{
    if (c.words.size() != 2)
        return auditUsage(QStringLiteral("audit verify"));
    const TAuditVerifyResult result = AuditVerify(ServiceConnection(c));
    PrintJson(AuditVerifyJson(result));
    return result.ok() ? ExitOk : ExitFailure;
}

CliCommand auditCommand(const char *name, const char *usageText, std::function<int(const CliContext &)> run,
                        const QStringList &valueOptions = {QStringLiteral("as")})
{
    CliCommand command{QString::fromLatin1(name), QString::fromUtf8(usageText), std::move(run)};
    command.valueOptions = valueOptions;
    return command;
}

} // namespace

std::vector<CliCommand> AuditCommands()
{
    return {
        auditCommand("audit show", "audit show TABEL KUNCI        riwayat satu dokumen (JSON)", auditShow),
        auditCommand("audit list",
                     "audit list [--from TGL --to TGL] [--by NAMA] [--table TABEL] [--action AKSI]  daftar audit (JSON)",
                     auditList,
                     {QStringLiteral("as"), QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("by"),
                      QStringLiteral("table"), QStringLiteral("action")}),
        auditCommand("audit verify", "audit verify                  periksa rantai hash seluruh catatan audit", auditVerify),
    };
}
