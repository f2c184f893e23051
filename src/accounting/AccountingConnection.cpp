#include "accounting/AccountingConnection.h"

#include "access/MenuIndex.h"
#include "schema/ClusterTables.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"

#include <QSet>

bool OpenAccountingConnection(QString *error)
{
    TKxConnection *accounting = KxDB->FAkCon;
    if (accounting->isOpen() && !accounting->lostConnection())
        return true;
    if (!KxDB->LoadConnectionSettings(QStringLiteral("databaseakuntansi"), accounting)) {
        if (error)
            *error = QStringLiteral("Database akuntansi belum diatur");
        return false;
    }
    if (!KxDB->Connect(accounting, error))
        return false;
    // The accounting database has no upgrade record of ours: its tables
    // are brought to InnoDB with primary keys (what a cluster replicates)
    // the first time this program reaches it; a failure goes to err.log.
    static QSet<QString> prepared;
    const QString where = QStringLiteral("%1:%2/%3").arg(accounting->HostName).arg(accounting->Port).arg(accounting->Database);
    if (!prepared.contains(where)) {
        prepared.insert(where);
        Schema::prepareAccountingTables(*accounting, KxDB->errorLogFile());
    }
    return true;
}

bool MayChangeAccountingConnection()
{
    return CurrentUser.loggedIn() && HasRight(miSettingProgram, rmEdit);
}

void SaveAccountingConnectionSettings()
{
    if (!CurrentUser.loggedIn())
        throw EValidation(QStringLiteral("Setting database akuntansi hanya bisa disimpan oleh pengguna yang sudah login."));
    RequireRight(miSettingProgram, rmEdit);
    KxDB->SaveConnectionSettings(QString(), QStringLiteral("databaseakuntansi"), KxDB->FAkCon);
}

void CloseAccountingConnection()
{
    if (!KxDB->FAkCon->inTransaction())
        KxDB->FAkCon->close();
}
