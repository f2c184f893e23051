#pragma once

#include "reports/ReportInput.h"
#include "reports/ReportPageModel.h"
#include "reports/ReportTemplate.h"

#include <functional>

// The layout pass: walks the datasets through the bands of a template and
// places every object on pages, in millimetres. Page breaks, group bands,
// running totals, stretching texts and page numbers are settled here; the
// paint pass only draws the result.
class ReportLayout
{
public:
    // Errors (an unknown column, a wrong expression) raise EProgramError.
    static ReportDocument build(const ReportTemplate &report, const ReportInput &input);

    // The same into `doc`, page by page: after each finished page
    // pageDone(pages finished) runs, so that a preview can show the first
    // pages while the rest is laid out. Finished pages are final except
    // their page totals ("Halaman 1 dari ..."), which read "..." until the
    // last page is known. When pageDone answers false the layout stops
    // there and build answers false.
    static bool build(const ReportTemplate &report, const ReportInput &input, ReportDocument &doc,
                      const std::function<bool(int pagesDone)> &pageDone);
};
