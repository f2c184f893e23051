/*
 * Holds two registries keyed by document kind. The first keeps one SELECT builder per kind for the
 * "Nota" dataset; the second keeps an ordered list of named builders for further datasets.
 * Alongside them are SQL fragment helpers that subsystems use to write their statements. build
 * asks the registry first and falls back to the built-in cash statement. DocumentDatasets runs
 * every extra builder of a kind for one key.
 */
#include "reports/DocumentSql.h"

#include "units/KxDB.h"
#include "units/SqlLiterals.h"

#include <QDate>
#include <QStringList>
#include <map>

namespace {

// A key that is not a number reads as 0.
qint64 idOf(const QVariant &key)
{
    return key.toLongLong();
}




std::map<int, TDocumentSqlBuilder> &registry()
{
    // A function-local static is created on first use, so registering from any translation unit
    // never meets an uninitialised map.
    static std::map<int, TDocumentSqlBuilder> builders;
    return builders;
}

std::map<int, std::vector<std::pair<QString, TDocumentSqlBuilder>>> &datasetRegistry()
{
    static std::map<int, std::vector<std::pair<QString, TDocumentSqlBuilder>>> datasets;
    return datasets;
}

} // namespace

void RegisterDocumentSql(int kind, TDocumentSqlBuilder builder)
{
    // A second registration of the same kind replaces the first.
    registry()[kind] = std::move(builder);
}

void RegisterDocumentDataset(int kind, const QString &name, TDocumentSqlBuilder builder)
{
    auto &list = datasetRegistry()[kind];
    for (auto &entry : list) {
        // Names match ignoring case. A match swaps the builder in place and keeps its position in
        // the order; otherwise the name is appended.
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = std::move(builder);
            return;
        }
    }
    list.emplace_back(name, std::move(builder));
}

std::vector<std::pair<QString, QString>> DocumentDatasets(int kind, const QVariant &key)
{
    std::vector<std::pair<QString, QString>> out;
    if (const auto found = datasetRegistry().find(kind); found != datasetRegistry().end())
        for (const auto &[name, builder] : found->second)
            out.emplace_back(name, builder(key));
    return out;
}

bool HasRegisteredDocumentSql(int kind)
{
    return registry().count(kind) > 0;
}

bool HasDocumentSql(int kind)
{
    // Kind 1 counts even when unregistered, because build carries its statement itself.
    return HasRegisteredDocumentSql(kind) || kind == dkKasUmum;
}

QString DocumentSql::latest(const QString &table, const QString &participant)
{
    // The id column is "id" plus the table name, e.g. latest("paspor", "p.id") gives "(select
    // max(x.idpaspor) from paspor x where x.idpeserta = p.id)".
    return QStringLiteral("(select max(x.id%1) from %1 x where x.idpeserta = %2)").arg(table, participant);
}

QString DocumentSql::ages(const QString &birth)
{
    // Months are taken modulo 12, so 365 months since birth reads as 30 years and 5 months.
    return QStringLiteral("timestampdiff(year, %1, curdate()) umurtahun, mod(timestampdiff(month, %1, curdate()), 12) umurbulan")
        .arg(birth);
}

QString DocumentSql::phone(const QString &alias, const QString &column)
{
    // The output column keeps the source column's name, so a template reads it under the same
    // field.
    return QStringLiteral("if(ifnull(%1.%2, '') = '', '-', %1.%2) %2").arg(alias, column);
}

QString DocumentSql::monthName(const QString &dateExpression)
{
    // elt is 1-based, so month 3 picks 'Maret'.
    return QStringLiteral("elt(month(%1), 'Januari', 'Februari', 'Maret', 'April', 'Mei', 'Juni', 'Juli', 'Agustus', "
                          "'September', 'Oktober', 'November', 'Desember')")
        .arg(dateExpression);
}

QString DocumentSql::amountText(const QString &expression)
{
    // Formats with zero decimals in the id_ID locale.
    return QStringLiteral("format(%1, 0, 'id_ID')").arg(expression);
}

bool DocumentSql::splitCardKey(const QVariant &key, qint64 *participant, int *years)
{
    // "15|3" gives 15 and 3 and true. "15" alone sets years to 0, and okYears stays false, so the
    // answer is false.
    const QStringList parts = key.toString().split(QLatin1Char('|'));
    bool okId = false, okYears = false;
    *participant = parts.value(0).trimmed().toLongLong(&okId);
    *years = parts.size() > 1 ? parts.value(1).trimmed().toInt(&okYears) : 0;
    return okId && okYears;
}

bool DocumentSql::splitPeriodKey(const QVariant &key, QDate *from, QDate *to)
{
    // Both outputs are always written; a missing or malformed part leaves an invalid date and the
    // answer false.
    const QStringList parts = key.toString().split(QLatin1Char('|'));
    *from = QDate::fromString(parts.value(0).trimmed(), QStringLiteral("yyyy-MM-dd"));
    *to = QDate::fromString(parts.value(1).trimmed(), QStringLiteral("yyyy-MM-dd"));
    return from->isValid() && to->isValid();
}

QString DocumentSql::paymentList(const QString &table, const QString &owner, const QString &ownerValue, const QString &seqCondition)
{
    // One line per payment, ordered by seq, and '-' when none match. seqCondition follows
    // ownerValue directly, so it must start with its own space, e.g. " and y.seq <= 3".
    return QStringLiteral("ifnull((select group_concat(concat(date_format(y.tanggal, '%d/%m/%Y'), ' - ', y.kodeuang, ' - ', %1) "
                          "order by y.seq separator '\\n') from %2 y where y.%3 = %4%5), '-')")
        .arg(amountText(QStringLiteral("y.nominal")), table, owner, ownerValue, seqCondition);
}

// ---------------------------------------------------------------- kinds

QString DocumentSql::cash(qint64 id)
{
    // The whole row of the kas record with that id.
    return QStringLiteral(" select c.* from kas c where c.id=%1").arg(id);
}

// ---------------------------------------------------------------- by kind

QString DocumentSql::build(int kind, const QVariant &key)
{
    // A registered statement wins over the built-in one, even for kind 1.
    if (const auto found = registry().find(kind); found != registry().end())
        return found->second(key);
    // No screen prints the cash movement (kind 1) and no subsystem owns the
    // general cash book, so its statement stays here.
    switch (kind) {
    case dkKasUmum: return cash(idOf(key));
    // An empty statement for every other unregistered kind.
    default: return QString();
    }
}
