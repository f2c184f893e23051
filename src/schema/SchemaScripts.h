#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The SQL scripts that travel with the program (Qt resources under
// ":/schema"), and the single statements the upgrade passes take out of
// them, so that a table or routine added to an older database is exactly
// the one a new database gets.
namespace Schema {

enum class Script {
    Tables,        // every table and the view of the main database
    Routines,      // the stored function and procedures, "$$"-delimited
    EmptyAndSeed,  // empties the data, seeds currency, level and admin
    MasterSample,  // the sample cities
    Accounting,    // the accounting stand-in's tables and sp_kode
};

// The text of a script; raises EProgramError when the resource is missing.
QString scriptText(Script script);

// Tables and views of the tables script, in creation order.
QStringList scriptTables();
QStringList scriptViews();
// "CREATE TABLE `name` (...)" of the tables script; raises EProgramError
// for a table the script does not create.
QString createTableStatement(const QString &table);
QString createViewStatement(const QString &view);

struct RoutineDefinition
{
    QString name;
    bool isFunction = false;
    QString statement;       // CREATE FUNCTION|PROCEDURE ... END
    QString body;            // from BEGIN to the final END
    QStringList parameters;  // parameter names in order
    QString returnType;      // functions only, lower case: "varchar(512)"
};

// The routines of the routines script, in script order.
QList<RoutineDefinition> scriptRoutines();
// One routine by name; raises EProgramError when the script lacks it.
RoutineDefinition scriptRoutine(const QString &name);

// Whitespace runs collapsed to one space, ends trimmed: routine bodies are
// compared in this form, so line endings and indentation do not matter.
QString normalizedSql(const QString &text);

} // namespace Schema
