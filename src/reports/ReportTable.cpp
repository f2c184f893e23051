/*
 * Flattens a laid-out document into a grid of cells. A first pass collects the left edges of the
 * data bands' text items, rounded to whole millimetres, sorted and without duplicates, as the
 * column starts. A second pass groups each page's non-blank text items by bandIndex, sorts each
 * group into lines by top edge and fills one row per line, placing each text by its left edge.
 * Page headers, page footers and data headers are kept only when their signature has not been seen
 * before.
 */
#include "reports/ReportTable.h"

#include "reports/ReportFormat.h"

#include <QSet>
#include <algorithm>
#include <map>

namespace {

bool isRepeatedBand(ReportBandKind kind)
{
    // The bands that come back on every page, which fromDocument keeps only once.
    return kind == ReportBandKind::PageHeader || kind == ReportBandKind::PageFooter || kind == ReportBandKind::DataHeader;
}

QVariant cellOf(const ReportItem &item)
{
    // Numbers stay numbers so that a spreadsheet can add them up, and dates
    // dates so that it can sort and count them.
    if (ReportFormat::isNumber(item.value))
        return item.value;
    // A date is kept as a value only when it converts to a valid QDateTime; otherwise the item's
    // text is used.
    if ((item.value.typeId() == QMetaType::QDate || item.value.typeId() == QMetaType::QDateTime) && item.value.toDateTime().isValid())
        return item.value;
    return item.text;
}

} // namespace

ReportTable ReportTable::fromDocument(const ReportDocument &doc)
{
    // Columns: the left edges (to the millimetre) of the texts of data rows.
    std::vector<int> edges;
    for (const ReportPage &page : doc.pages) {
        for (const ReportItem &item : page.items) {
            if (item.kind == ReportItemKind::Text && item.band == ReportBandKind::Data)
                edges.push_back(qRound(item.rect.left()));
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // Picks the last column edge no more than 1 mm right of the text's rounded left edge. With
    // edges {15, 40, 90}, a text at 41.4 rounds to 41 and goes to column 1; one at 91 to column 2;
    // one at 10, left of every edge, to column 0.
    const auto columnOf = [&](double left) {
        const int x = qRound(left);
        int best = 0;
        for (int i = 0; i < int(edges.size()); ++i) {
            if (edges[std::size_t(i)] <= x + 1)
                best = i;
        }
        return best;
    };

    ReportTable table;
    // At least one column, so a document with no data-band texts still puts its lines in column 0.
    table.columnCount = std::max<int>(1, int(edges.size()));
    QSet<QString> seenRepeated;
    for (const ReportPage &page : doc.pages) {
        // Items of one band, then split into lines by their top edge.
        std::map<int, std::vector<const ReportItem *>> bands;
        for (const ReportItem &item : page.items) {
            if (item.kind == ReportItemKind::Text && !item.text.trimmed().isEmpty())
                bands[item.bandIndex].push_back(&item);
        }
        for (auto &[index, items] : bands) {
            // Tops more than 1 mm apart order by top; closer ones count as one line and order by
            // left edge.
            std::stable_sort(items.begin(), items.end(), [](const ReportItem *a, const ReportItem *b) {
                if (std::abs(a->rect.top() - b->rect.top()) > 1.0)
                    return a->rect.top() < b->rect.top();
                return a->rect.left() < b->rect.left();
            });
            // For a page header or footer, the signature is only the band kind, so only the first
            // page's copy is kept whatever its texts (page numbers, for one). A data header's
            // signature includes its texts, so a header whose wording changes is kept again.
            if (isRepeatedBand(items.front()->band)) {
                QString signature = QString::number(int(items.front()->band));
                for (const ReportItem *item : items)
                    signature += QLatin1Char('|') + item->text;
                if (items.front()->band != ReportBandKind::DataHeader)
                    signature = QString::number(int(items.front()->band));
                if (seenRepeated.contains(signature))
                    continue;
                seenRepeated.insert(signature);
            }
            // A new row starts whenever an item's top is more than 1 mm from the top of the line's
            // first item.
            std::vector<QVariant> row(std::size_t(table.columnCount));
            double top = items.front()->rect.top();
            for (const ReportItem *item : items) {
                if (std::abs(item->rect.top() - top) > 1.0) {
                    table.rows.push_back(row);
                    row.assign(std::size_t(table.columnCount), QVariant());
                    top = item->rect.top();
                }
                const std::size_t column = std::size_t(columnOf(item->rect.left()));
                // Two texts in one column of a line share the cell, as text.
                const QString before = ReportFormat::display(row[column]);
                // The first text in a cell keeps its number or date from cellOf; a second one
                // turns the cell into text, the two joined by a space.
                row[column] = before.isEmpty() ? cellOf(*item) : QVariant(before + QLatin1Char(' ') + item->text);
            }
            // Writes the band's last line, which the loop leaves pending.
            table.rows.push_back(row);
        }
    }
    return table;
}
