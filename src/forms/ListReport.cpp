/*
 * Keeps one process-wide report factory in a function-local static; CreateListReport returns
 * nullptr until a factory has been set.
 */
#include "forms/ListReport.h"

namespace {
ListReportFactory &factory()
{
    static ListReportFactory f;
    return f;
}
} // namespace

void SetListReportFactory(ListReportFactory f)
{
    factory() = std::move(f);
}

TKxListReport *CreateListReport(QObject *owner)
{
    return factory() ? factory()(owner) : nullptr;
}
