#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class ReportDataSource;
class TKxConnection;

// The main dataset of a report as its builder describes it: the work
// statements to run first (rebuilding a temporary work table of the
// connection), then one statement, a stored routine, or a table already
// held in memory. The form opens it with OpenReportSQL, OpenReportProc or
// UseReportDataset; jelavactl and the tests with OpenLapDataset. Either
// way the rows are the same.
struct TLapDataset
{
    enum Kind { Sql, Proc, Table };

    Kind kind = Sql;
    // Run in order on the connection before the main dataset is opened.
    QStringList steps;
    QString sql;               // Sql
    QString proc;              // Proc: the routine's name
    QVariantList params;       // Proc: its parameters in order
    std::shared_ptr<const ReportDataSource> table; // Table
    // When set, the report prints what it makes of the opened rows
    // instead of the rows themselves (columns added for the template).
    std::function<std::shared_ptr<const ReportDataSource>(const std::shared_ptr<const ReportDataSource> &)> derive;

    static TLapDataset query(const QString &sql, const QStringList &steps = {});
    static TLapDataset routine(const QString &name, const QVariantList &params);
    static TLapDataset memory(std::shared_ptr<const ReportDataSource> table);
};

// Runs the steps and opens the dataset on the connection: the rows the
// report prints. Database errors raise EDatabaseError.
std::shared_ptr<const ReportDataSource> OpenLapDataset(TKxConnection &connection, const TLapDataset &dataset);

// The rows of one statement, owning the dataset that read them.
std::shared_ptr<const ReportDataSource> LapQueryRows(TKxConnection &connection, const QString &sql);
