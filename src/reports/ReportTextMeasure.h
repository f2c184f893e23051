#pragma once

#include "reports/ReportTextStyle.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <memory>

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

private:
    const QFontMetricsF &metrics(const ReportTextStyle &style);
    void wrapParagraph(const QString &paragraph, const QFontMetricsF &fm, double widthPx, QStringList &out);

    QImage m_device;
    QHash<QString, std::shared_ptr<QFontMetricsF>> m_metrics;
};
