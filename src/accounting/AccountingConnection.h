#pragma once

#include <QString>

// The accounting connection (KxDB->FAkCon) with the settings of the section
// "databaseakuntansi" of the settings file: true when they name a database
// and the connection opens (an open connection is left as it is); the
// error text otherwise. The screens offer the settings dialog until it
// connects (ConnectAccountingDatabase); the services only use it.
bool OpenAccountingConnection(QString *error = nullptr);

// Saves the connection settings of the accounting connection (as tested by
// the settings dialog) into the section "databaseakuntansi" of the settings
// file: every later posting of this workstation goes there, so it needs a
// logged-in user with the right of the program settings (as "Setting
// Program"); refused with EValidation / ENoRight otherwise, the file
// unchanged.
void SaveAccountingConnectionSettings();

// Whether the acting user may change where the accounting connection goes.
bool MayChangeAccountingConnection();

// Closes the accounting connection (the pending-journal list does when it
// closes).
void CloseAccountingConnection();
