#include "reports/ReportPageModel.h"

QStringList ReportPage::texts() const
{
    QStringList out;
    for (const ReportItem &item : items) {
        if (item.kind == ReportItemKind::Text)
            out << item.text;
    }
    return out;
}
