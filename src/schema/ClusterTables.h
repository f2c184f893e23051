#pragma once

#include <QString>
#include <QStringList>

class TKxConnection;

// What a database needs before it can run on a Galera cluster as well as
// on one server: rows of tables other than InnoDB are not replicated, and
// a table without a primary key replicates slowly and conflicts with every
// write to it. Both routines work on the database the connection uses,
// look at the catalogue first and change only what is wanting, so they
// cost one query on a database in shape.
namespace Schema {

// Converts every base table that is not InnoDB to InnoDB. Returns the
// statements run; raises EDatabaseError on the first one that fails.
QStringList convertTablesToInnoDb(TKxConnection &db);

// Gives every base table without a primary key one: a hidden counter
// column `idbaris` (INVISIBLE, so that "SELECT *" and inserts without a
// column list do not see it). Returns the statements run.
QStringList keyTablesWithoutPrimaryKey(TKxConnection &db);

// Both, for the accounting database (which belongs to the accounting
// application and has no upgrade record of ours). A failure is written to
// the upgrade log errorLogPath (none when empty) and returned; empty text
// when the database is in shape.
QString prepareAccountingTables(TKxConnection &accounting, const QString &errorLogPath);

} // namespace Schema
