/*
 * Describes a report's main dataset and opens it on a connection. The static makers fill one
 * `TLapDataset` per kind. `OpenLapDataset` first runs the work steps in order, then opens the
 * statement or routine, or passes on the table held in memory. Rows read from the connection are
 * wrapped in `TOwnedRows`, so the reader lives as long as the report keeps the rows. A set
 * `derive` gets the opened rows last.
 */
#include "agencyreports/LapDataset.h"

#include "reports/ReportDatasetSource.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"

namespace {

// Rows read by the connection, kept as long as the report needs them.
class TOwnedRows : public ReportDatasetSource
{
public:
    // The base is built from `dataset.get()` before `m_dataset` takes ownership, so the base holds
    // a pointer to the very object this wrapper keeps.
    explicit TOwnedRows(std::unique_ptr<TKxDataset> dataset)
        : ReportDatasetSource(dataset.get())
        , m_dataset(std::move(dataset))
    {
    }

private:
    // Frees the dataset only when the last shared owner of these rows lets go.
    std::unique_ptr<TKxDataset> m_dataset;
};

} // namespace

TLapDataset TLapDataset::query(const QString &sql, const QStringList &steps)
{
    TLapDataset d;
    d.kind = Sql;
    d.sql = sql;
    d.steps = steps;
    return d;
}

TLapDataset TLapDataset::routine(const QString &name, const QVariantList &params)
{
    TLapDataset d;
    d.kind = Proc;
    d.proc = name;
    d.params = params;
    return d;
}

TLapDataset TLapDataset::memory(std::shared_ptr<const ReportDataSource> table)
{
    TLapDataset d;
    d.kind = Table;
    d.table = std::move(table);
    return d;
}

std::shared_ptr<const ReportDataSource> LapQueryRows(TKxConnection &connection, const QString &sql)
{
    return std::make_shared<TOwnedRows>(connection.select(sql));
}

std::shared_ptr<const ReportDataSource> OpenLapDataset(TKxConnection &connection, const TLapDataset &dataset)
{
    // The steps come first so that the statement can read a temporary table they have just rebuilt
    // on this same connection.
    for (const QString &step : dataset.steps)
        connection.exec(step);
    std::shared_ptr<const ReportDataSource> rows;
    switch (dataset.kind) {
    case TLapDataset::Sql:
        rows = LapQueryRows(connection, dataset.sql);
        break;
    case TLapDataset::Proc:
        // The routine runs on this connection, so it sees what the steps left behind.
        rows = std::make_shared<TOwnedRows>(KxDB->ExecStoredProc(dataset.proc, dataset.params, &connection));
        break;
    case TLapDataset::Table:
        rows = dataset.table;
        break;
    }
    return dataset.derive ? dataset.derive(rows) : rows;
}
