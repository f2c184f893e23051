#include "accounting/AccountingConnection.h"

#include "units/KxDB.h"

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
    return KxDB->Connect(accounting, error);
}

void CloseAccountingConnection()
{
    if (!KxDB->FAkCon->inTransaction())
        KxDB->FAkCon->close();
}
