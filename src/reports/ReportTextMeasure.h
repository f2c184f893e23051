#pragma once

#include "reports/ReportTextStyle.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

// Measures and breaks texts in millimetres, independent of any screen or
// printer, so that the page model is the same on every device. Needs a
// QGuiApplication (fonts), not a display.
class ReportTextMeasure
{
public:
    ReportTextMeasure();

    struct Lines
    {
        QStringList lines;
        double lineHeight = 0; // mm
        double ascent = 0;     // mm
    };
    // Breaks at line feeds, and with wrap at spaces (or inside a word
    // longer than the width).
    Lines layout(const QString &text, const ReportTextStyle &style, double widthMm, bool wrap);
    double width(const QString &text, const ReportTextStyle &style);
    // Whether the text, as one line, is no wider than the width.
    bool fits(const QString &text, const ReportTextStyle &style, double widthMm);

private:
    // One font with what was measured in it: a report repeats the same
    // texts (column captions, constant cells, wrapped words) row after row,
    // and shaping them again is most of the layout's time.
    struct Font
    {
        QString family;
        double size = 0;
        bool bold = false;
        bool italic = false;
        std::unique_ptr<QFontMetricsF> metrics;
        double lineSpacing = 0; // px
        double ascent = 0;      // px
        double em = 0;          // px
        QHash<QString, double> advances; // px
        std::array<double, 256> latin1{}; // a character's own advance, 0 until measured
        // Paragraphs wrapped, with the width they were wrapped to: a
        // manifest wraps the same office name in every row.
        struct Wrapped
        {
            double widthPx = 0;
            QStringList lines;
        };
        QHash<QString, Wrapped> wrapped;
    };

    Font &font(const ReportTextStyle &style);
    double advance(Font &font, const QString &text);
    bool surelyFits(Font &font, const QString &text, double widthPx);
    bool fits(Font &font, const QString &text, double widthPx);
    void wrapParagraph(Font &font, const QString &paragraph, double widthPx, QStringList &out);

    QImage m_device;
    std::vector<std::unique_ptr<Font>> m_fonts;
    Font *m_last = nullptr;
};
