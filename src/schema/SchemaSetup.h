#pragma once

#include "schema/SchemaUpgrade.h"

#include <QString>

class TKxConnection;

// Creating, emptying and seeding the main database and the accounting
// stand-in. The scripts are the program's own (see SchemaScripts.h) and
// run statement by statement on the given connection. Every function
// raises EDatabaseError (the server's error; for a script statement its
// text follows the message) or EProgramError.
namespace Schema {

// CREATE DATABASE IF NOT EXISTS with utf8mb4 and utf8mb4_general_ci (a
// superset of the utf8 of older releases, comparing text without regard to
// case the same way), then makes it the connection's database, also for a
// reconnect. Works with the connection's own account: no server account is
// created or changed.
void createDatabase(TKxConnection &server, const QString &databaseName);

// Creates every table, the view and the routines in the connected
// database, which must hold no table yet (EProgramError otherwise).
void createMainObjects(TKxConnection &db);

// Empties the data (see empty.sql for what stays) and seeds the home
// currency IDR, the level "Administrator" with every right and the login
// "admin" with an empty password. Foreign-key checks are off meanwhile
// and switched on again also when the script fails.
void emptyAndSeed(TKxConnection &db);

// Loads the sample cities into `kota`, each with its province; run it
// after emptyAndSeed. The provinces of the fixed list that `propinsi`
// lacks are added first; the rows it has keep their names.
void loadMasterSample(TKxConnection &db);

// The whole creation of a new main database: createDatabase,
// createMainObjects, emptyAndSeed and the dated upgrade pass, which then
// finds the current schema and records its date. Refuses a database that
// already holds tables.
StartupUpgradeResult createMainDatabase(TKxConnection &server, const QString &databaseName,
                                        const QString &errorLogPath);

// Creates what journal posting uses in the accounting database: the
// journal tables, the currencies (IDR, USD, SAR), a small chart of
// accounts, the yearly cash account and the numbering procedure sp_kode.
// Tables that exist are kept, so it may run again.
void createAccountingObjects(TKxConnection &accounting);

// createDatabase and createAccountingObjects: the stand-in for the
// accounting application's database (jelavactl db create-accounting).
void createAccountingDatabase(TKxConnection &server, const QString &databaseName);

// Runs the statements of a script of the program on the connection.
void runScript(TKxConnection &db, const QString &script);

} // namespace Schema
