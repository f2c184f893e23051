#pragma once

#include "reports/ReportInput.h"
#include "reports/ReportPageModel.h"
#include "reports/ReportTemplate.h"

// The layout pass: walks the datasets through the bands of a template and
// places every object on pages, in millimetres. Page breaks, group bands,
// running totals, stretching texts and page numbers are settled here; the
// paint pass only draws the result.
class ReportLayout
{
public:
    // Errors (an unknown column, a wrong expression) raise EProgramError.
    static ReportDocument build(const ReportTemplate &report, const ReportInput &input);
};
