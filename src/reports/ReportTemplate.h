#pragma once

#include "reports/ReportTextStyle.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

enum class ReportObjectKind { Text, Picture, Line, Rectangle, CheckBox, Barcode };

// One object of a band, placed in millimetres from the band's top left.
// Its content is a text with expressions in square brackets ("Rp [Nota.nominal]");
// a picture, check box or barcode takes its value from the same kind of text.
struct ReportObject
{
    ReportObjectKind kind = ReportObjectKind::Text;
    QRectF rect;            // mm, relative to the band
    QString content;        // text, or the value of a picture, check box or barcode
    QString styleName;
    ReportAttributes attributes; // everything else, as written
    int line = 0;           // line of the template text, for the designer

    QString attribute(const QString &name, const QString &fallback = QString()) const
    {
        return ReportAttribute(attributes, name, fallback);
    }
    bool flag(const QString &name, bool fallback) const;
};

enum class ReportBandKind { Title, PageHeader, DataHeader, GroupHeader, Data, GroupFooter, DataFooter, Summary, PageFooter };

struct ReportBand
{
    ReportBandKind kind = ReportBandKind::Data;
    double height = 0;      // mm; stretching objects may make it taller
    QString printIf;        // expression; the band is left out when it is false
    bool repeat = false;    // headers: printed again on every new page
    bool newPageAfter = false;
    std::vector<ReportObject> objects;
};

// A group of the rows of a data band, on the value of an expression.
struct ReportGroup
{
    QString expression;
    bool restartLine = false;   // numbering="restart": [Line] counts from 1 again in each group
    std::optional<ReportBand> header;
    std::optional<ReportBand> footer;
};

// Rows of one dataset: a header before them, a band per row, a footer
// after them; nested data bands are details printed after each row,
// keeping the rows whose detail key equals the master row's key.
struct ReportDataBand
{
    QString dataset;
    QString masterKey;      // column of the master's dataset
    QString detailKey;      // column of this dataset
    std::optional<ReportBand> header;
    std::vector<ReportGroup> groups; // outermost first
    ReportBand row;
    std::optional<ReportBand> footer;
    std::vector<ReportDataBand> details;
};

struct ReportPageSetup
{
    QString sizeName = QStringLiteral("A4");
    QSizeF size{210, 297};  // mm, in the orientation printed
    QMarginsF margins{15, 12, 15, 12};
    bool landscape = false;

    QRectF printable() const;
    // Known paper names (A4, A5, F4, Letter, Kuitansi, Kartu); false for
    // an unknown name.
    static bool paperSize(const QString &name, QSizeF *size);
};

// A report template as read from a ".fr3" file of the report folder.
struct ReportTemplate
{
    QString name;
    QString title;
    ReportPageSetup page;
    std::vector<ReportTextStyle> styles; // named styles of the template itself
    std::optional<ReportBand> titleBand;
    std::optional<ReportBand> pageHeader;
    std::vector<ReportDataBand> data;
    std::optional<ReportBand> summary;
    std::optional<ReportBand> pageFooter;

    // The first data band's dataset: the report's main data.
    QString mainDataset() const { return data.empty() ? QString() : data.front().dataset; }
};
