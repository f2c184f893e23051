#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

class TKxConnection;

// What the command line said: the subcommand words, the connection
// options and the other --flags, wherever they stood.
struct CliContext
{
    QStringList words;                  // subcommand and its arguments
    QMap<QString, QString> options;     // --name value / --name=value
    QStringList switches;               // --name without a value
    // Options that take a value but came without one ("--host" last, or
    // followed by another option).
    QStringList missingValues;

    bool has(const QString &name) const { return switches.contains(name) || options.contains(name); }
    QString option(const QString &name, const QString &fallback = QString()) const
    {
        return options.value(name, fallback);
    }

    // Points the main connection of KxDB at the database the options name
    // (from --settings or --host/--port/--user/--database/--ssl/--ssl-ca
    // with the password in JELAVA_DB_PASSWORD). withDatabase false
    // connects to the server only (for creating the database).
    void configureMain(bool withDatabase = true) const;
    // The same for the accounting connection (section "databaseakuntansi",
    // or the same connection options with --accounting-database).
    void configureAccounting() const;
    QString databaseName() const;
    QString accountingDatabaseName() const;
    // The database is named on the command line (--database) or in the
    // --settings file; never the program's built-in default.
    bool databaseNamed() const { return !databaseName().trimmed().isEmpty(); }

    // The options every command knows (connection, --program-dir, --help).
    static QStringList connectionValueOptions();
    static QStringList globalSwitches();
    // What is wrong with the options for a command that knows these
    // value options and switches (an unknown option, a missing value, a
    // bad port or ssl word); empty when nothing is.
    QString optionError(const QStringList &valueOptions, const QStringList &switchNames) const;

    // valueOptions: the options beyond the connection options that take a
    // value (every command's, so that the words are found before the
    // command is chosen).
    static CliContext parse(const QStringList &arguments, const QStringList &valueOptions = {});

private:
    void configure(TKxConnection *connection, const QString &section, const QString &databaseOption) const;
};

// Plain-words output of the tool.
QTextStream &out();
QTextStream &err();

// Exit codes.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
