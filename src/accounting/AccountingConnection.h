#pragma once

#include <QString>

// The accounting connection (KxDB->FAkCon) with the settings of the section
// "databaseakuntansi" of the settings file: true when they name a database
// and the connection opens (an open connection is left as it is); the
// error text otherwise. The screens offer the settings dialog until it
// connects (ConnectAccountingDatabase); the services only use it.
bool OpenAccountingConnection(QString *error = nullptr);

// Closes the accounting connection (the pending-journal list does when it
// closes).
void CloseAccountingConnection();
