#pragma once

#include "reports/ReportDataSource.h"
#include "reports/ReportTemplate.h"

// The layout used when a report's template file is missing: the company
// header (logo, name, address), the title, and a table of the main
// dataset's columns with page numbers below. The designer can save it as
// the starting point of the real template.
class ReportDefaultLayout
{
public:
    // alias: the main dataset's name in the report; company: the "Company"
    // dataset when there is one (its logo, name, address and telephone
    // columns are used when it has them).
    static ReportTemplate build(const QString &title, const QString &alias, const ReportDataSource &main,
                                const ReportDataSource *company);
};
