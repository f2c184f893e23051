/*
 * Resets CurrentUser, then asks information_schema whether the connection's database holds a table
 * named user. With no database name or no such table, it returns with nobody acting, unless --as
 * named someone, which raises. Otherwise LoadUser looks up the name, and an empty name gets the
 * administrator message when nothing loads. Only a successful load replaces CurrentUser, so after
 * any raise it stays cleared.
 */
#include "ActingUser.h"

#include "access/LoginService.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

void ActAsCommandUser(const CliContext &context, TKxConnection &connection)
{
    CurrentUser.clear();
    const QString name = context.option(QStringLiteral("as"));
    auto table = connection.select(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                                                  "TABLE_SCHEMA = %1 AND TABLE_NAME = 'user'")
                                       .arg(QuoteStr(connection.Database)));
    if (connection.Database.isEmpty() || table->value(0).toLongLong() == 0) {
        if (!name.isEmpty())
            throw EProgramError(QStringLiteral("Pengguna %1 tidak ditemukan: database belum berisi tabel user").arg(name));
        return;
    }
    TUser user;
    if (!LoadUser(connection, name, user))
        throw EProgramError(name.isEmpty() ? QStringLiteral("Tidak ada pengguna level administrator")
                                           : QStringLiteral("Pengguna %1 tidak ditemukan").arg(name));
    CurrentUser = user;
}
