#pragma once

#include "reports/ReportDataSource.h"
#include "reports/ReportStyleSheet.h"
#include "reports/ReportVariables.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

// Everything a layout reads besides the template: the named datasets,
// the variables, the styles and the folder that pictures named by file
// are looked up in.
struct ReportInput
{
    struct Dataset
    {
        QString name;
        std::shared_ptr<const ReportDataSource> source;
    };
    std::vector<Dataset> datasets;
    ReportVariables variables;
    ReportStyleSheet styles;
    QString folder;
    // "Now" of the report (Date, Time, Now); fixed by tests.
    QDateTime now = QDateTime::currentDateTime();

    void addDataset(const QString &name, std::shared_ptr<const ReportDataSource> source)
    {
        datasets.push_back({name, std::move(source)});
    }
    // Case-insensitive; nullptr when absent.
    const ReportDataSource *dataset(const QString &name) const
    {
        for (const Dataset &d : datasets) {
            if (d.name.compare(name, Qt::CaseInsensitive) == 0)
                return d.source.get();
        }
        return nullptr;
    }
};
