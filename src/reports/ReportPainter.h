#pragma once

#include "reports/ReportPageModel.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QLineF>
#include <QRgb>
#include <map>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;

// The paint pass: draws pages of the page model with a QPainter on the
// screen, a printer, a PDF file or a picture. Coordinates are device
// pixels: millimetres times pixelsPerMm, from an origin.
class ReportPainter
{
public:
    ReportPainter(QPainter &painter, double pixelsPerMm, QPointF origin = QPointF());

    void paintPage(const ReportPage &page);

    // Every page (or pages from..to, 0-based, inclusive) onto a printer or a
    // PDF writer, each in its own paper size.
    // With plain, fills are left out and everything is black (character
    // printers print shades as noise).
    static void paintDocument(QPagedPaintDevice &device, const ReportDocument &doc, int from = 0, int to = -1,
                              bool plain = false);
    void setPlain(bool plain) { m_plain = plain; }
    void setOrigin(QPointF origin) { m_origin = origin; }

private:
    QRectF toDevice(const QRectF &mm) const;
    double px(double mm) const { return mm * m_scale; }
    void paintText(const ReportItem &item);
    void paintFrame(const ReportItem &item);
    void flushFrames();
    void paintPicture(const ReportItem &item);
    void paintLine(const ReportItem &item);
    void paintRectangle(const ReportItem &item);
    void paintCheckBox(const ReportItem &item);
    void paintBarcode(const ReportItem &item);
    // A style's font at the device's scale, with the widths of the texts
    // drawn in it: a report draws the same few styles and many repeated
    // texts, page after page.
    struct DeviceFont
    {
        QString family;
        double size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
        QHash<QString, double> advances;
        // A text shaped once and drawn as glyphs wherever it comes again
        // (a manifest repeats its dates, cities and offices on every page).
        struct Shaped
        {
            QList<QGlyphRun> runs;
            double ascent = 0;
            double width = 0;
        };
        QHash<QString, Shaped> shaped;
    };
    QFont deviceFont(const ReportTextStyle &style) const;
    DeviceFont &fontFor(const ReportTextStyle &style);
    double advance(DeviceFont &font, const QString &text);
    const DeviceFont::Shaped &shape(DeviceFont &font, const QString &text);
    double alignedX(const DeviceFont &font, const ReportTextStyle &style, const QRectF &inner, double width) const;

    QPainter &m_painter;
    double m_scale;
    QPointF m_origin;
    double m_fontFactor;
    bool m_plain = false;
    std::vector<std::unique_ptr<DeviceFont>> m_fonts;
    DeviceFont *m_lastFont = nullptr;
    // Frame sides of the page being painted, by pen, drawn when it ends.
    struct FramePen
    {
        QRgb rgba;
        double width;
        bool operator<(const FramePen &o) const { return rgba != o.rgba ? rgba < o.rgba : width < o.width; }
    };
    std::map<FramePen, std::vector<QLineF>> m_frameLines;
    const DeviceFont *m_painterFont = nullptr; // the font set on the painter, when it is one of ours
};
