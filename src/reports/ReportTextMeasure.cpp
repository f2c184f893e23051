#include "reports/ReportTextMeasure.h"

namespace {

// A resolution high enough that rounding of glyph advances is far below
// what a printer shows.
constexpr double MeasureDpi = 720.0;
constexpr double MmPerPx = 25.4 / MeasureDpi;
// Past this many remembered texts a font starts afresh: a long report of
// unique texts must not grow without bound.
constexpr qsizetype MeasureCacheLimit = 50000;

bool sameFont(const ReportTextStyle &style, double size, bool bold, bool italic, const QString &family)
{
    return style.fontSize == size && style.bold == bold && style.italic == italic && style.fontFamily == family;
}

} // namespace

ReportTextMeasure::ReportTextMeasure() : m_device(1, 1, QImage::Format_ARGB32)
{
    const int dotsPerMeter = int(MeasureDpi / 0.0254 + 0.5);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

ReportTextMeasure::Font &ReportTextMeasure::font(const ReportTextStyle &style)
{
    if (m_last && sameFont(style, m_last->size, m_last->bold, m_last->italic, m_last->family))
        return *m_last;
    for (const auto &f : m_fonts) {
        if (sameFont(style, f->size, f->bold, f->italic, f->family)) {
            m_last = f.get();
            return *m_last;
        }
    }
    auto f = std::make_unique<Font>();
    f->family = style.fontFamily;
    f->size = style.fontSize;
    f->bold = style.bold;
    f->italic = style.italic;
    f->metrics = std::make_unique<QFontMetricsF>(style.font(), &m_device);
    m_last = f.get();
    m_fonts.push_back(std::move(f));
    return *m_last;
}

double ReportTextMeasure::advance(Font &font, const QString &text)
{
    auto it = font.advances.constFind(text);
    if (it != font.advances.constEnd())
        return it.value();
    if (font.advances.size() >= MeasureCacheLimit)
        font.advances.clear();
    const double w = font.metrics->horizontalAdvance(text);
    font.advances.insert(text, w);
    return w;
}

double ReportTextMeasure::width(const QString &text, const ReportTextStyle &style)
{
    return advance(font(style), text) * MmPerPx;
}

ReportTextMeasure::Lines ReportTextMeasure::layout(const QString &text, const ReportTextStyle &style,
                                                   double widthMm, bool wrap)
{
    Font &f = font(style);
    Lines result;
    result.lineHeight = f.metrics->lineSpacing() * MmPerPx * style.lineSpacing;
    result.ascent = f.metrics->ascent() * MmPerPx;
    const QString key = QString::number(widthMm, 'g', 17) + QLatin1Char(wrap ? 'w' : '-') + text;
    auto it = f.layouts.constFind(key);
    if (it != f.layouts.constEnd()) {
        result.lines = it.value();
        return result;
    }
    const double widthPx = widthMm / MmPerPx;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString paragraph : paragraphs) {
        if (paragraph.endsWith(QLatin1Char('\r')))
            paragraph.chop(1);
        if (!wrap || advance(f, paragraph) <= widthPx)
            result.lines << paragraph;
        else
            wrapParagraph(f, paragraph, widthPx, result.lines);
    }
    if (f.layouts.size() >= MeasureCacheLimit)
        f.layouts.clear();
    f.layouts.insert(key, result.lines);
    return result;
}

void ReportTextMeasure::wrapParagraph(Font &font, const QString &paragraph, double widthPx, QStringList &out)
{
    const QStringList words = paragraph.split(QLatin1Char(' '));
    QString line;
    for (const QString &word : words) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (advance(font, candidate) <= widthPx) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            out << line;
        line = word;
        // A word wider than the box is cut where it no longer fits.
        while (advance(font, line) > widthPx && line.size() > 1) {
            int fit = 1;
            while (fit < line.size() && advance(font, line.left(fit + 1)) <= widthPx)
                ++fit;
            out << line.left(fit);
            line = line.mid(fit);
        }
    }
    out << line;
}
