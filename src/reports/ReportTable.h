#pragma once

#include "reports/ReportPageModel.h"

#include <QVariant>
#include <vector>

// The texts of a laid-out report as rows and columns, for the CSV and
// spreadsheet exports: one row per line of a band, one column per distinct
// left edge of the data bands' texts. Page headers and footers are taken
// once, repeated column headings once.
struct ReportTable
{
    std::vector<std::vector<QVariant>> rows; // text, or the number or date itself (Decimal, double, QDate)
    int columnCount = 0;

    static ReportTable fromDocument(const ReportDocument &doc);
};
