/*
 * Reads the SQL scripts compiled into the program's Qt resources and takes single statements out
 * of them. scriptText loads a script by its enum and registers the resources on its first call.
 * The tables script and the routines script are each split and parsed once, on first demand, into
 * static caches that every later lookup shares. Tables and views are indexed by lower-cased name,
 * and routines are parsed into name, kind, parameter names, return type and body.
 */
#include "schema/SchemaScripts.h"

#include "units/KxErrors.h"
#include "units/SqlScript.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

// The resources live in a static library: referencing the initializer
// keeps the linker from dropping them. Q_INIT_RESOURCE must be called
// outside any namespace.
static void initSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace Schema {

namespace {

QString resourcePath(Script script)
{
    // Each enumerator maps to one resource file. A value outside the enum falls through to an
    // empty path, which scriptText then fails to open and reports.
    switch (script) {
    case Script::Tables: return QStringLiteral(":/schema/tables.sql");
    case Script::Routines: return QStringLiteral(":/schema/routines.sql");
    case Script::EmptyAndSeed: return QStringLiteral(":/schema/empty.sql");
    case Script::MasterSample: return QStringLiteral(":/schema/masters.sql");
    case Script::Accounting: return QStringLiteral(":/schema/accounting.sql");
    }
    return QString();
}

// The name of the object a CREATE statement makes, or empty.
QString createdName(const QString &statement, const QString &kind)
{
    // The match is anchored at the start, ignores case and allows backquotes. For kind TABLE,
    // "create table `kota` (..." yields "kota"; a statement that starts with anything else yields
    // empty.
    const QRegularExpression re(QStringLiteral("^CREATE\\s+%1\\s+`?(\\w+)`?").arg(kind),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(statement);
    return m.hasMatch() ? m.captured(1) : QString();
}

struct TablesScript
{
    QStringList tables;
    QStringList views;
    // Holds table and view statements alike, so a name alone does not tell which kind it is; a
    // later statement with the same name replaces an earlier one.
    QHash<QString, QString> statements;   // by lower-case name
};

const TablesScript &tablesScript()
{
    // Built on the first call and shared afterwards, and a statement that creates neither a table
    // nor a view is skipped. If scriptText throws here, the static stays uninitialized and the
    // next call tries again.
    static const TablesScript parsed = [] {
        TablesScript s;
        for (const QString &statement : SplitSqlScript(scriptText(Script::Tables))) {
            QString name = createdName(statement, QStringLiteral("TABLE"));
            if (!name.isEmpty()) {
                s.tables << name;
            } else {
                name = createdName(statement, QStringLiteral("VIEW"));
                if (name.isEmpty())
                    continue;
                s.views << name;
            }
            s.statements.insert(name.toLower(), statement);
        }
        return s;
    }();
    return parsed;
}

// Index of the parenthesis that closes the one at open, or -1.
qsizetype closingParenthesis(const QString &text, qsizetype open)
{
    int depth = 0;
    // Depth is counted from the opening parenthesis itself, so it is 1 there and the match is
    // where it drops back to 0: for "(a(b)c)" opened at 0 it returns 6.
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('('))
            ++depth;
        else if (text[i] == QLatin1Char(')') && --depth == 0)
            return i;
    }
    return -1;
}

// Splits at the commas that are not inside parentheses.
QStringList splitTopLevel(const QString &text)
{
    QStringList parts;
    int depth = 0;
    QString current;
    // Only parentheses change the depth; quotes are not looked at. "a INT, b DECIMAL(19,4)" gives
    // "a INT" and "b DECIMAL(19,4)", and empty text gives an empty list.
    for (const QChar c : text) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

QString parameterName(QString parameter)
{
    static const QRegularExpression mode(QStringLiteral("^(IN|OUT|INOUT)\\s+"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Drops a leading IN, OUT or INOUT, then keeps the first word without backquotes: "INOUT
    // `p_total` DECIMAL(19,4)" gives "p_total".
    parameter.remove(mode);
    QString name = parameter.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    name.remove(QLatin1Char('`'));
    return name;
}

RoutineDefinition parseRoutine(const QString &statement)
{
    static const QRegularExpression head(
        QStringLiteral("^CREATE\\s+(?:OR\\s+REPLACE\\s+)?(FUNCTION|PROCEDURE)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?`?(\\w+)`?\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression begin(QStringLiteral("^BEGIN\\b"), QRegularExpression::MultilineOption);
    static const QRegularExpression returns(QStringLiteral("^\\s*RETURNS\\s+(\\w+(?:\\s*\\([^)]*\\))?)"),
                                            QRegularExpression::CaseInsensitiveOption);
    RoutineDefinition r;
    const auto m = head.match(statement);
    if (!m.hasMatch())
        return r;
    r.isFunction = m.captured(1).compare(QLatin1String("FUNCTION"), Qt::CaseInsensitive) == 0;
    r.name = m.captured(2);
    r.statement = statement;
    // The head pattern ends at the parameter list's opening parenthesis, so one back from its end
    // is that parenthesis.
    const qsizetype open = m.capturedEnd() - 1;
    const qsizetype close = closingParenthesis(statement, open);
    for (const QString &p : splitTopLevel(statement.mid(open + 1, close - open - 1)))
        r.parameters << parameterName(p);
    if (r.isFunction) {
        // The return type is read right after the parameter list, lower-cased with spaces removed:
        // "RETURNS VARCHAR (512) CHARSET ..." gives "varchar(512)".
        const auto rm = returns.match(statement.mid(close + 1));
        r.returnType = rm.captured(1).toLower().remove(QLatin1Char(' '));
    }
    // BEGIN must start a line and be upper case; the body runs from there to the statement's end.
    const auto bm = begin.match(statement);
    if (bm.hasMatch())
        r.body = statement.mid(bm.capturedStart());
    return r;
}

} // namespace

QString scriptText(Script script)
{
    // The comma expression makes the resource registration run only on the first call, through the
    // static's one-time initialization.
    static const bool initialized = (initSchemaResources(), true);
    Q_UNUSED(initialized);
    QFile file(resourcePath(script));
    if (!file.open(QIODevice::ReadOnly))
        throw EProgramError(QStringLiteral("Skrip database %1 tidak ditemukan").arg(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

QStringList scriptTables() { return tablesScript().tables; }

QStringList scriptViews() { return tablesScript().views; }

QString createTableStatement(const QString &table)
{
    const QString statement = tablesScript().statements.value(table.toLower());
    // The shared index also holds views, so the name must also be among the tables; asking for a
    // view here raises the error.
    if (statement.isEmpty() || !tablesScript().tables.contains(table, Qt::CaseInsensitive))
        throw EProgramError(QStringLiteral("Skrip tabel tidak memuat tabel %1").arg(table));
    return statement;
}

QString createViewStatement(const QString &view)
{
    const QString statement = tablesScript().statements.value(view.toLower());
    if (statement.isEmpty() || !tablesScript().views.contains(view, Qt::CaseInsensitive))
        throw EProgramError(QStringLiteral("Skrip tabel tidak memuat view %1").arg(view));
    return statement;
}

QList<RoutineDefinition> scriptRoutines()
{
    // Statements whose head is not CREATE FUNCTION or PROCEDURE come back without a name and are
    // left out.
    static const QList<RoutineDefinition> routines = [] {
        QList<RoutineDefinition> list;
        for (const QString &statement : SplitSqlScript(scriptText(Script::Routines))) {
            RoutineDefinition r = parseRoutine(statement);
            if (!r.name.isEmpty())
                list << r;
        }
        return list;
    }();
    return routines;
}

RoutineDefinition scriptRoutine(const QString &name)
{
    // The search is linear and ignores case; with two routines of one name, the first in script
    // order is returned.
    for (const RoutineDefinition &r : scriptRoutines())
        if (r.name.compare(name, Qt::CaseInsensitive) == 0)
            return r;
    throw EProgramError(QStringLiteral("Skrip rutin tidak memuat rutin %1").arg(name));
}

QString normalizedSql(const QString &text)
{
    // A body written over indented lines, such as BEGIN, a line break, two spaces and RETURN 1;,
    // becomes "BEGIN RETURN 1;".
    return text.simplified();
}

} // namespace Schema
