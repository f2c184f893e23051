#include "CliContext.h"

#include "units/KxDB.h"

#include <QFileInfo>

namespace {

// Options that take a value; everything else starting with "--" is a switch.
const QStringList ValueOptions{"settings", "host",   "port",   "user", "database", "accounting-database",
                               "pdf",      "png",    "output", "program-dir"};

} // namespace

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

CliContext CliContext::parse(const QStringList &arguments, const QStringList &valueOptions)
{
    CliContext context;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (!a.startsWith(QLatin1String("--")) || a == QLatin1String("--")) {
            context.words << a;
            continue;
        }
        QString name = a.mid(2);
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            context.options.insert(name.left(eq), name.mid(eq + 1));
        } else if ((ValueOptions.contains(name) || valueOptions.contains(name)) && i + 1 < arguments.size()) {
            context.options.insert(name, arguments[++i]);
        } else {
            context.switches << name;
        }
    }
    return context;
}

void CliContext::configure(TKxConnection *con, const QString &section, const QString &databaseOption) const
{
    if (options.contains(QStringLiteral("settings"))) {
        KxDB->setSettingsFile(QFileInfo(option("settings")).absoluteFilePath());
        KxDB->LoadConnectionSettings(section, con);
    }
    if (has("host"))
        con->HostName = option("host");
    if (has("port"))
        con->Port = option("port").toInt();
    if (has("user"))
        con->User = option("user");
    if (has(databaseOption))
        con->Database = option(databaseOption);
    // The password never travels on the command line.
    if (qEnvironmentVariableIsSet("JELAVA_DB_PASSWORD"))
        con->Password = qEnvironmentVariable("JELAVA_DB_PASSWORD");
}

void CliContext::configureMain(bool withDatabase) const
{
    configure(KxDB->FDBCon, QStringLiteral("database"), QStringLiteral("database"));
    if (!withDatabase)
        KxDB->FDBCon->Database.clear();
}

QString CliContext::databaseName() const
{
    if (has("database"))
        return option("database");
    if (options.contains(QStringLiteral("settings"))) {
        KxDB->setSettingsFile(QFileInfo(option("settings")).absoluteFilePath());
        TKxConnection probe;
        KxDB->LoadConnectionSettings(QStringLiteral("database"), &probe);
        return probe.Database;
    }
    return QString();
}

void CliContext::configureAccounting() const
{
    configure(KxDB->FAkCon, QStringLiteral("databaseakuntansi"), QStringLiteral("accounting-database"));
    // Without a settings file the one --database names serves both.
    if (!has("accounting-database") && !options.contains(QStringLiteral("settings")) && has("database"))
        KxDB->FAkCon->Database = option("database");
}

QString CliContext::accountingDatabaseName() const
{
    configureAccounting();
    return KxDB->FAkCon->Database;
}
