#include "reports/ReportTextMeasure.h"

namespace {

// A resolution high enough that rounding of glyph advances is far below
// what a printer shows.
constexpr double MeasureDpi = 720.0;
constexpr double MmPerPx = 25.4 / MeasureDpi;

} // namespace

ReportTextMeasure::ReportTextMeasure() : m_device(1, 1, QImage::Format_ARGB32)
{
    const int dotsPerMeter = int(MeasureDpi / 0.0254 + 0.5);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

const QFontMetricsF &ReportTextMeasure::metrics(const ReportTextStyle &style)
{
    const QString key = style.fontFamily + QLatin1Char('|') + QString::number(style.fontSize) + QLatin1Char('|')
                        + QLatin1Char(style.bold ? 'b' : '-') + QLatin1Char(style.italic ? 'i' : '-');
    auto it = m_metrics.find(key);
    if (it == m_metrics.end())
        it = m_metrics.insert(key, std::make_shared<QFontMetricsF>(style.font(), &m_device));
    return *it.value();
}

double ReportTextMeasure::width(const QString &text, const ReportTextStyle &style)
{
    return metrics(style).horizontalAdvance(text) * MmPerPx;
}

ReportTextMeasure::Lines ReportTextMeasure::layout(const QString &text, const ReportTextStyle &style,
                                                   double widthMm, bool wrap)
{
    const QFontMetricsF &fm = metrics(style);
    Lines result;
    result.lineHeight = fm.lineSpacing() * MmPerPx * style.lineSpacing;
    result.ascent = fm.ascent() * MmPerPx;
    const double widthPx = widthMm / MmPerPx;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString paragraph : paragraphs) {
        if (paragraph.endsWith(QLatin1Char('\r')))
            paragraph.chop(1);
        if (!wrap || fm.horizontalAdvance(paragraph) <= widthPx)
            result.lines << paragraph;
        else
            wrapParagraph(paragraph, fm, widthPx, result.lines);
    }
    return result;
}

void ReportTextMeasure::wrapParagraph(const QString &paragraph, const QFontMetricsF &fm, double widthPx,
                                      QStringList &out)
{
    const QStringList words = paragraph.split(QLatin1Char(' '));
    QString line;
    for (const QString &word : words) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fm.horizontalAdvance(candidate) <= widthPx) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            out << line;
        line = word;
        // A word wider than the box is cut where it no longer fits.
        while (fm.horizontalAdvance(line) > widthPx && line.size() > 1) {
            int fit = 1;
            while (fit < line.size() && fm.horizontalAdvance(line.left(fit + 1)) <= widthPx)
                ++fit;
            out << line.left(fit);
            line = line.mid(fit);
        }
    }
    out << line;
}
