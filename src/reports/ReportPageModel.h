#pragma once

#include "reports/ReportTemplate.h"
#include "reports/ReportTextStyle.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

enum class ReportItemKind { Text, Picture, Line, Rectangle, CheckBox, Barcode };

// What pictures, lines, rectangles, check boxes and barcodes add to an
// item; texts, the bulk of any report, go without it.
struct ReportShape
{
    QImage image;              // picture
    bool keepAspect = true;    // picture
    bool checked = false;      // check box
    bool cross = false;        // check box drawn with a cross instead of a tick
    QString barcodeType;       // "code128" or "qr"
    bool barcodeText = true;   // print the data under a linear barcode
    double lineWidth = 0.3;    // mm, lines, rectangles and check boxes
    QColor lineColor = Qt::black;
};

// One thing placed on a page, in millimetres from the page's top left:
// the outcome of the layout, drawn by ReportPainter and read by the exports
// and the tests, with no pixels involved.
struct ReportItem
{
    QRectF rect;
    // Font and colours of texts; border and fill of texts and rectangles.
    // Shared by the items of one template object: a long report holds
    // hundreds of thousands of items in a handful of styles.
    std::shared_ptr<const ReportTextStyle> sharedStyle;
    QString text;              // text as printed; the data of a barcode
    QStringList lines;         // the text broken into lines for the width
    double lineHeight = 0;     // mm
    double ascent = 0;         // mm, from the top of a line to its baseline
    QVariant value;            // the value of a text that is one expression (numbers for spreadsheets)
    std::shared_ptr<const ReportShape> sharedShape; // what a non-text item adds
    ReportItemKind kind = ReportItemKind::Text;
    ReportBandKind band = ReportBandKind::Data;
    int bandIndex = 0;         // which placed band (in document order) the item belongs to
    int sourceLine = 0;        // line of its object in the template text

    const ReportTextStyle &style() const;
    const ReportShape &shape() const;
    void setStyle(const ReportTextStyle &style) { sharedStyle = std::make_shared<const ReportTextStyle>(style); }
};

struct ReportPage
{
    QSizeF size;               // mm
    std::vector<ReportItem> items;

    // Texts of the page in placing order, for tests and searching.
    QStringList texts() const;
};

struct ReportDocument
{
    QString title;
    std::vector<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.empty(); }
};
