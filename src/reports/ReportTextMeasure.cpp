/*
 * Measures text in millimetres against a 1x1 image set to 720 dpi, so widths come from that fixed
 * resolution and not from a screen. Each combination of family, size, bold and italic gets one
 * Font record, found through font(). That record caches whole-text advances, per-character
 * advances and wrapped paragraphs. layout() and fits() try a cheap per-character estimate first
 * and shape a text only when that estimate cannot prove it fits.
 */
#include "reports/ReportTextMeasure.h"

namespace {

// A resolution high enough that rounding of glyph advances is far below
// what a printer shows.
constexpr double MeasureDpi = 720.0;
// One measuring pixel is 25.4 / 720, about 0.0353 mm, so a 50 mm box is about 1417 px.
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
    // 720 / 0.0254 is 28346.46. Adding 0.5 before the cast rounds it, which gives 28346 dots per
    // metre.
    const int dotsPerMeter = int(MeasureDpi / 0.0254 + 0.5);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

ReportTextMeasure::Font &ReportTextMeasure::font(const ReportTextStyle &style)
{
    // Consecutive calls mostly use the same style, so the last font is checked before the linear
    // search.
    if (m_last && sameFont(style, m_last->size, m_last->bold, m_last->italic, m_last->family))
        return *m_last;
    for (const auto &f : m_fonts) {
        if (sameFont(style, f->size, f->bold, f->italic, f->family)) {
            m_last = f.get();
            return *m_last;
        }
    }
    // Each record is held by unique_ptr, so its address stays fixed while m_fonts grows. This
    // keeps m_last and the returned references valid.
    auto f = std::make_unique<Font>();
    f->family = style.fontFamily;
    f->size = style.fontSize;
    f->bold = style.bold;
    f->italic = style.italic;
    f->metrics = std::make_unique<QFontMetricsF>(style.font(), &m_device);
    f->lineSpacing = f->metrics->lineSpacing();
    f->ascent = f->metrics->ascent();
    f->em = f->metrics->height();
    m_last = f.get();
    m_fonts.push_back(std::move(f));
    return *m_last;
}

double ReportTextMeasure::advance(Font &font, const QString &text)
{
    auto it = font.advances.constFind(text);
    if (it != font.advances.constEnd())
        return it.value();
    // A full cache is emptied entirely rather than trimmed, then this text is measured and stored
    // afresh.
    if (font.advances.size() >= MeasureCacheLimit)
        font.advances.clear();
    const double w = font.metrics->horizontalAdvance(text);
    font.advances.insert(text, w);
    return w;
}

// Most texts are far narrower than their box: the sum of their characters'
// own advances, with room for any kerning, tells so without shaping them.
bool ReportTextMeasure::surelyFits(Font &font, const QString &text, double widthPx)
{
    double sum = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // A character beyond the 256 slots has no cached advance, so the estimate gives up and the
        // caller shapes the text.
        if (c >= font.latin1.size())
            return false;
        double &a = font.latin1[c];
        if (a == 0)
            a = std::max(font.metrics->horizontalAdvance(ch), 1e-9);
        sum += a;
    }
    // True proves a fit; false only means unknown. Advances summing 1000 px with an em of 200 px
    // give 1100 + 100 = 1200, which fits a 1417 px box without shaping.
    return sum * 1.1 + font.em / 2 <= widthPx;
}

bool ReportTextMeasure::fits(Font &font, const QString &text, double widthPx)
{
    return surelyFits(font, text, widthPx) || advance(font, text) <= widthPx;
}

bool ReportTextMeasure::fits(const QString &text, const ReportTextStyle &style, double widthMm)
{
    return fits(font(style), text, widthMm / MmPerPx);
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
    // The font's spacing in px, turned into mm and scaled by the style's factor.
    result.lineHeight = f.lineSpacing * MmPerPx * style.lineSpacing;
    result.ascent = f.ascent * MmPerPx;
    const double widthPx = widthMm / MmPerPx;
    // A one-line text that fits is its own line, sharing the text's memory.
    if (!text.contains(QLatin1Char('\n')) && (!wrap || fits(f, text, widthPx))) {
        result.lines.append(text);
        return result;
    }
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString paragraph : paragraphs) {
        // Drops the carriage return of a CRLF line end so it is neither measured nor drawn.
        if (paragraph.endsWith(QLatin1Char('\r')))
            paragraph.chop(1);
        if (!wrap || fits(f, paragraph, widthPx)) {
            result.lines << paragraph;
            continue;
        }
        const auto known = f.wrapped.constFind(paragraph);
        // A cached wrapping is reused only at the same width; at another width the paragraph is
        // wrapped again and the entry replaced.
        if (known != f.wrapped.constEnd() && known->widthPx == widthPx) {
            result.lines << known->lines;
            continue;
        }
        QStringList lines;
        wrapParagraph(f, paragraph, widthPx, lines);
        result.lines << lines;
        if (f.wrapped.size() >= MeasureCacheLimit)
            f.wrapped.clear();
        f.wrapped.insert(paragraph, {widthPx, lines});
    }
    return result;
}

void ReportTextMeasure::wrapParagraph(Font &font, const QString &paragraph, double widthPx, QStringList &out)
{
    // Words are added greedily while the growing line fits. A word that does not fit closes the
    // current line and starts the next one.
    const QStringList words = paragraph.split(QLatin1Char(' '));
    QString line;
    for (const QString &word : words) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(font, candidate, widthPx)) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            out << line;
        line = word;
        // A word wider than the box is cut where it no longer fits.
        while (advance(font, line) > widthPx && line.size() > 1) {
            int fit = 1;
            while (fit < line.size() && fits(font, line.left(fit + 1), widthPx))
                ++fit;
            out << line.left(fit);
            line = line.mid(fit);
        }
    }
    // The open line is always emitted, so every paragraph gives at least one line.
    out << line;
}
