/*
 * Shared steps of the JSON service commands: connecting as the acting user, reading the JSON input
 * and printing the JSON answer. A command's run, as the savings and stock commands use it, calls
 * ReadJsonInput first and then ServiceConnection. ServiceConnection sets the global CurrentUser as
 * a side effect, and that must happen before any service checks rights or defaults an employee id
 * from it. The command ends with PrintJson, usually of a SavedAnswer.
 */
#include "ServiceCommand.h"

#include "access/LoginService.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"

#include <QFile>

TKxConnection &ServiceConnection(const CliContext &context)
{
    context.configureMain();
    // The name is checked after configureMain has applied the options and before the connection is
    // opened, so a missing database name fails with this message.
    if (KxDB->FDBCon->Database.isEmpty())
        throw EProgramError(QStringLiteral("Nama database belum ditentukan (--database atau --settings)"));
    KxDB->FDBCon->open();
    const QString name = context.option(QStringLiteral("as"));
    TUser user;
    // With no --as the name is empty, and a failed lookup then reports that no administrator-level
    // user exists.
    if (!LoadUser(*KxDB->FDBCon, name, user))
        throw EProgramError(name.isEmpty() ? QStringLiteral("Tidak ada pengguna level administrator")
                                           : QStringLiteral("Pengguna %1 tidak ditemukan").arg(name));
    CurrentUser = user;
    return *KxDB->FDBCon;
}

TJson ReadJsonInput(const CliContext &context)
{
    const QString path = context.option(QStringLiteral("json"));
    if (path.isEmpty())
        throw EProgramError(QStringLiteral("Masukan JSON belum ditentukan (--json FILE, atau --json - untuk stdin)"));
    QFile file;
    // "-" reads standard input. Otherwise the path is set and opened inside the same expression,
    // so errorString below describes whichever open failed.
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened)
        throw EProgramError(QStringLiteral("File %1 tidak bisa dibuka: %2").arg(path, file.errorString()));
    return TJson::parse(file.readAll());
}

void PrintJson(const TJson &value)
{
    out() << QString::fromUtf8(value.toText(true)) << "\n";
    out().flush();
}

TJson SavedAnswer(const QString &keyColumn, const QVariant &id, const QString &nomor)
{
    TJson answer = TJson::object();
    answer.insert(keyColumn, TJson::fromVariant(id));
    answer.insert(QStringLiteral("id"), TJson::fromVariant(id));
    // An empty nomor becomes JSON null, so callers for documents without a number simply pass
    // none.
    answer.insert(QStringLiteral("nomor"), nomor.isEmpty() ? TJson::null() : TJson::string(nomor));
    return answer;
}
