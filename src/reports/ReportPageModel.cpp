/*
 * Gives items a default style and shape when none is shared, and lists a page's texts.
 */
#include "reports/ReportPageModel.h"

const ReportTextStyle &ReportItem::style() const
{
    // One static default serves every item that has no style of its own.
    static const ReportTextStyle plain;
    return sharedStyle ? *sharedStyle : plain;
}

const ReportShape &ReportItem::shape() const
{
    static const ReportShape none;
    return sharedShape ? *sharedShape : none;
}

QStringList ReportPage::texts() const
{
    QStringList out;
    for (const ReportItem &item : items) {
        if (item.kind == ReportItemKind::Text)
            out << item.text;
    }
    return out;
}
