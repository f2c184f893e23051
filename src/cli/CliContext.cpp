/*
 * Parses jelavactl's arguments into words, valued options, switches and missing values, checks
 * them against what the chosen command accepts, and points KxDB's main and accounting connections
 * at the database they name. parse runs once with every command's value options, so the subcommand
 * words are found wherever options stand; optionError then judges the result for the chosen
 * command. configureMain and configureAccounting share configure, which loads a --settings section
 * first and lets command-line options override it. out and err wrap stdout and stderr in one
 * stream each for the whole run.
 */
#include "CliContext.h"

#include "units/KxDB.h"

#include <QFileInfo>

namespace {

// Options that take a value; everything else starting with "--" is a switch.
const QStringList ValueOptions{"settings", "host",   "port",   "user", "database", "accounting-database",
                               "ssl",      "ssl-ca", "program-dir"};

} // namespace

QTextStream &out()
{
    // A function-local static, so every caller writes through one buffered stream. Output that
    // must show at once needs a flush.
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

QStringList CliContext::connectionValueOptions()
{
    return ValueOptions;
}

QStringList CliContext::globalSwitches()
{
    return {QStringLiteral("help")};
}

CliContext CliContext::parse(const QStringList &arguments, const QStringList &valueOptions)
{
    CliContext context;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // Any argument not starting with "--", and a bare "--" itself, is a word. With "as" among
        // the value options, "journal post --as NAMA KAS 5" gives the words journal, post, KAS and
        // 5.
        if (!a.startsWith(QLatin1String("--")) || a == QLatin1String("--")) {
            context.words << a;
            continue;
        }
        QString name = a.mid(2);
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        // "--name=value" is split at the first '=', so a value may itself contain '='. It is
        // stored as an option even for a switch name, and optionError then reports that switch as
        // taking no value.
        if (eq >= 0) {
            context.options.insert(name.left(eq), name.mid(eq + 1));
        } else if (ValueOptions.contains(name) || valueOptions.contains(name)) {
            // A value never starts with "--": "--host --port 1" lacks the host.
            if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--")))
                context.options.insert(name, arguments[++i]);
            else
                context.missingValues << name;
        } else {
            // Any other name becomes a switch; optionError decides later whether the command knows
            // it.
            context.switches << name;
        }
    }
    return context;
}

QString CliContext::optionError(const QStringList &valueOptions, const QStringList &switchNames) const
{
    // Only the first missing value is reported.
    if (!missingValues.isEmpty())
        return QStringLiteral("Opsi --%1 memerlukan nilai").arg(missingValues.first());
    // Valued options are checked before switches, and the first bad one found is the only one
    // reported. QMap iterates keys in sorted order, so among several bad options the
    // alphabetically first wins.
    const QStringList values = ValueOptions + valueOptions;
    const QStringList flags = globalSwitches() + switchNames;
    for (auto it = options.constBegin(); it != options.constEnd(); ++it) {
        if (values.contains(it.key()))
            continue;
        if (flags.contains(it.key()))
            return QStringLiteral("Opsi --%1 tidak menerima nilai").arg(it.key());
        return QStringLiteral("Opsi tidak dikenal: --%1").arg(it.key());
    }
    for (const QString &name : switches) {
        if (flags.contains(name))
            continue;
        // A switch that carries a value option's name is reported as lacking its value.
        if (values.contains(name))
            return QStringLiteral("Opsi --%1 memerlukan nilai").arg(name);
        return QStringLiteral("Opsi tidak dikenal: --%1").arg(name);
    }
    // The port must parse as an integer from 1 to 65535, so "--port 0" and "--port abc" are both
    // refused.
    if (options.contains(QStringLiteral("port"))) {
        bool ok = false;
        const int port = option(QStringLiteral("port")).toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return QStringLiteral("Port tidak valid: %1 (1 sampai 65535)").arg(option(QStringLiteral("port")));
    }
    if (options.contains(QStringLiteral("ssl"))) {
        // The word is trimmed and lower-cased, so "Verify" passes. verify also needs a non-blank
        // --ssl-ca.
        const QString ssl = option(QStringLiteral("ssl")).trimmed().toLower();
        if (ssl != QLatin1String("off") && ssl != QLatin1String("required") && ssl != QLatin1String("verify"))
            return QStringLiteral("Nilai --ssl tidak valid: %1 (off, required atau verify)").arg(option(QStringLiteral("ssl")));
        if (ssl == QLatin1String("verify") && option(QStringLiteral("ssl-ca")).trimmed().isEmpty())
            return QStringLiteral("--ssl verify memerlukan --ssl-ca FILE");
    }
    // A given --ssl-ca must name an existing regular file, whether or not --ssl is given.
    if (options.contains(QStringLiteral("ssl-ca")) && !QFileInfo(option(QStringLiteral("ssl-ca"))).isFile())
        return QStringLiteral("File CA tidak ditemukan: %1").arg(option(QStringLiteral("ssl-ca")));
    return QString();
}

// The settings section loads first, then each option given overrides its field. File paths are
// made absolute. The password comes only from the environment; when the variable is unset, the
// connection keeps whatever the settings file gave.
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
    if (has("ssl"))
        con->Tls.mode = TKxTls::modeFromName(option("ssl"));
    if (has("ssl-ca"))
        con->Tls.caFile = QFileInfo(option("ssl-ca")).absoluteFilePath();
    // The password never travels on the command line.
    if (qEnvironmentVariableIsSet("JELAVA_DB_PASSWORD"))
        con->Password = qEnvironmentVariable("JELAVA_DB_PASSWORD");
}

void CliContext::configureMain(bool withDatabase) const
{
    configure(KxDB->FDBCon, QStringLiteral("database"), QStringLiteral("database"));
    // Clearing the name after configure leaves a connection to the server alone.
    if (!withDatabase)
        KxDB->FDBCon->Database.clear();
}

QString CliContext::databaseName() const
{
    if (has("database"))
        return option("database");
    // Loads the section into a throwaway connection, so neither connection of KxDB changes, though
    // KxDB's settings file is set. Returns empty when neither --database nor --settings is given.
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
    // Reconfigures KxDB->FAkCon as a side effect of reading the name.
    configureAccounting();
    return KxDB->FAkCon->Database;
}
