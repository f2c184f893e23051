/*
 * Draws laid-out report items, whose rectangles are in millimetres, onto a QPainter at a given
 * number of device pixels per millimetre plus an origin offset. paintPage dispatches each item by
 * kind in page order, gathers frame sides per pen as it goes and strokes them all at the end. Each
 * distinct font of a style becomes one DeviceFont that also caches text widths and shaped glyph
 * runs, and the painter's current font is tracked to skip repeated setFont calls. paintDocument
 * drives a paged device, setting each page's size and orientation and offsetting for printer
 * margins.
 */
#include "reports/ReportPainter.h"

#include "reports/ReportBarcode.h"
#include "reports/ReportFrameLines.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

ReportPainter::ReportPainter(QPainter &painter, double pixelsPerMm, QPointF origin)
    : m_painter(painter), m_scale(pixelsPerMm), m_origin(origin)
{
    // Fonts are given in points; the device resolves points with its own
    // resolution, which need not be the scale we draw at (a zoomed preview).
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // Our pixels per inch over the device's own: a zoom-2 preview on a 96 dpi device gives 192 /
    // 96 = 2, so a 10 pt font is set as 20 pt.
    m_fontFactor = (pixelsPerMm * 25.4) / double(dpi > 0 ? dpi : 96);
}

QRectF ReportPainter::toDevice(const QRectF &mm) const
{
    // Scaled first, then shifted by the origin, which is already in device pixels.
    return QRectF(m_origin.x() + mm.x() * m_scale, m_origin.y() + mm.y() * m_scale, mm.width() * m_scale,
                  mm.height() * m_scale);
}

QFont ReportPainter::deviceFont(const ReportTextStyle &style) const
{
    QFont font = style.font();
    font.setPointSizeF(style.fontSize * m_fontFactor);
    return font;
}

namespace {

// Past this many remembered widths a font starts afresh.
constexpr qsizetype PainterWidthLimit = 50000;

// Sizes are compared exactly, so sizes differing by any amount make separate entries.
bool isSameDeviceFont(const ReportTextStyle &s, double size, bool bold, bool italic, bool underline, const QString &family)
{
    return s.fontSize == size && s.bold == bold && s.italic == italic && s.underline == underline && s.fontFamily == family;
}

} // namespace

ReportPainter::DeviceFont &ReportPainter::fontFor(const ReportTextStyle &style)
{
    const auto same = [&style](const DeviceFont &f) {
        return isSameDeviceFont(style, f.size, f.bold, f.italic, f.underline, f.family);
    };
    // Consecutive items usually share a style, so the last font found is checked before the scan.
    if (m_lastFont && same(*m_lastFont))
        return *m_lastFont;
    for (const auto &f : m_fonts) {
        if (same(*f)) {
            m_lastFont = f.get();
            return *m_lastFont;
        }
    }
    // Held by unique_ptr so m_lastFont and m_painterFont stay valid while m_fonts grows.
    auto f = std::make_unique<DeviceFont>();
    f->family = style.fontFamily;
    f->size = style.fontSize;
    f->bold = style.bold;
    f->italic = style.italic;
    f->underline = style.underline;
    f->font = deviceFont(style);
    f->metrics = std::make_unique<QFontMetricsF>(f->font, m_painter.device());
    m_lastFont = f.get();
    m_fonts.push_back(std::move(f));
    return *m_lastFont;
}

double ReportPainter::advance(DeviceFont &font, const QString &text)
{
    auto it = font.advances.constFind(text);
    if (it != font.advances.constEnd())
        return it.value();
    // At the limit the whole cache is emptied rather than trimmed, keeping memory bounded on long
    // reports with many distinct texts.
    if (font.advances.size() >= PainterWidthLimit)
        font.advances.clear();
    const double w = font.metrics->horizontalAdvance(text);
    font.advances.insert(text, w);
    return w;
}

const ReportPainter::DeviceFont::Shaped &ReportPainter::shape(DeviceFont &font, const QString &text)
{
    auto it = font.shaped.constFind(text);
    if (it != font.shaped.constEnd())
        return it.value();
    if (font.shaped.size() >= PainterWidthLimit)
        font.shaped.clear();
    // Laid out as one line with no width limit, so the glyph runs can be drawn again without
    // reshaping.
    QTextLayout layout(text, font.font, m_painter.device());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    DeviceFont::Shaped shaped;
    shaped.runs = layout.glyphRuns();
    shaped.ascent = line.ascent();
    shaped.width = line.naturalTextWidth();
    // The reference points into the hash, so callers use it before the next shape call for this
    // font, which may clear the hash.
    return font.shaped.insert(text, shaped).value();
}

void ReportPainter::paintPage(const ReportPage &page)
{
    // Hints and pens set here are undone by the restore at the end.
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Forgotten so the first text on the page sets its font, whatever the painter held before.
    m_painterFont = nullptr;
    for (const ReportItem &item : page.items) {
        switch (item.kind) {
        case ReportItemKind::Text: paintText(item); break;
        case ReportItemKind::Picture: paintPicture(item); break;
        case ReportItemKind::Line: paintLine(item); break;
        case ReportItemKind::Rectangle: paintRectangle(item); break;
        case ReportItemKind::CheckBox: paintCheckBox(item); break;
        case ReportItemKind::Barcode: paintBarcode(item); break;
        }
    }
    // Borders are stroked after every item, so they lie over fills, texts and pictures.
    flushFrames();
    m_painter.restore();
    m_painterFont = nullptr;
}

void ReportPainter::paintFrame(const ReportItem &item)
{
    const QRectF r = toDevice(item.rect);
    const ReportTextStyle &s = item.style();
    if (s.fill.isValid() && !m_plain)
        m_painter.fillRect(r, s.fill);
    if (!s.borders)
        return;
    // The sides wait for the end of the page: a table's cells share their
    // sides, and drawn there as one long line per row and per column they
    // are a few dozen strokes instead of thousands.
    const QColor colour = m_plain ? QColor(Qt::black) : s.borderColor;
    // Sides are grouped by colour and width; the width is at least 0.5 device pixels so hairlines
    // stay visible.
    std::vector<QLineF> &lines = m_frameLines[FramePen{colour.rgba(), std::max(0.5, px(s.borderWidth))}];
    if (s.borders & ReportTextStyle::Left) lines.emplace_back(r.topLeft(), r.bottomLeft());
    if (s.borders & ReportTextStyle::Top) lines.emplace_back(r.topLeft(), r.topRight());
    if (s.borders & ReportTextStyle::Right) lines.emplace_back(r.topRight(), r.bottomRight());
    if (s.borders & ReportTextStyle::Bottom) lines.emplace_back(r.bottomLeft(), r.bottomRight());
}

void ReportPainter::flushFrames()
{
    for (auto &[framePen, lines] : m_frameLines) {
        if (lines.empty())
            continue;
        // Square caps extend each side by half the pen width, closing the corners where sides
        // meet.
        QPen pen(QColor::fromRgba(framePen.rgba), framePen.width);
        pen.setCapStyle(Qt::SquareCap);
        m_painter.setPen(pen);
        // Each group goes through ReportFrameLines::join before drawing and is emptied after,
        // ready for the next page.
        const std::vector<QLineF> joined = ReportFrameLines::join(lines);
        m_painter.drawLines(joined.data(), int(joined.size()));
        lines.clear();
    }
}

void ReportPainter::paintText(const ReportItem &item)
{
    paintFrame(item);
    if (item.lines.isEmpty())
        return;
    const ReportTextStyle &s = item.style();
    DeviceFont &font = fontFor(s);
    if (m_painterFont != &font) {
        m_painter.setFont(font.font);
        m_painterFont = &font;
    }
    // Text is filled, never stroked: the pen keeps the frame's width and cap
    // so that a text in its frame's colour changes no device state.
    QPen pen(m_plain ? QColor(Qt::black) : s.color, std::max(0.5, px(s.borderWidth)));
    pen.setCapStyle(Qt::SquareCap);
    m_painter.setPen(pen);
    const QRectF inner = item.rect.adjusted(s.padding, s.padding, -s.padding, -s.padding);
    // Vertical placement of the block: with an inner height of 20 mm and two lines of 5 mm,
    // AlignVCenter moves the top down 5 mm and AlignBottom 10 mm.
    const double textHeight = item.lines.size() * item.lineHeight;
    double top = inner.top();
    if (s.align & Qt::AlignVCenter)
        top += (inner.height() - textHeight) / 2;
    else if (s.align & Qt::AlignBottom)
        top += inner.height() - textHeight;
    for (int i = 0; i < item.lines.size(); ++i) {
        const double lineTop = top + i * item.lineHeight;
        // A line that would fall below a fixed-height box is not drawn.
        if (i > 0 && lineTop + item.lineHeight > item.rect.bottom() + 0.2)
            break;
        const QString &line = item.lines[i];
        // The line's top plus the ascent, in millimetres, then converted and shifted by the
        // origin.
        const double baseline = m_origin.y() + px(lineTop + item.ascent);
        // Underlined text keeps the painter's own drawing of its decoration.
        if (s.underline) {
            m_painter.drawText(QPointF(alignedX(font, s, inner, advance(font, line)), baseline), line);
            continue;
        }
        const DeviceFont::Shaped &shaped = shape(font, line);
        // Glyph positions in a run are relative to the layout's top, so the origin is the baseline
        // minus the shaped ascent.
        const QPointF origin(alignedX(font, s, inner, shaped.width), baseline - shaped.ascent);
        for (const QGlyphRun &run : shaped.runs)
            m_painter.drawGlyphRun(origin, run);
    }
}

double ReportPainter::alignedX(const DeviceFont &, const ReportTextStyle &s, const QRectF &inner, double width) const
{
    // The width is in device pixels; only the box edges are converted. Centring splits the spare
    // room: a 100-pixel box and 60-pixel text start 20 pixels in.
    if (s.align & Qt::AlignRight)
        return m_origin.x() + px(inner.right()) - width;
    if (s.align & Qt::AlignHCenter)
        return m_origin.x() + px(inner.left()) + (px(inner.width()) - width) / 2;
    return m_origin.x() + px(inner.left());
}

void ReportPainter::paintPicture(const ReportItem &item)
{
    const QRectF box = toDevice(item.rect);
    if (item.shape().image.isNull() || box.isEmpty())
        return;
    QRectF target = box;
    if (item.shape().keepAspect) {
        QSizeF size = item.shape().image.size();
        // A 400×200 image in a 100×100 box scales to 100×50 and moves down 25 to be centred.
        size.scale(box.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2), size);
    }
    m_painter.drawImage(target, item.shape().image);
}

void ReportPainter::paintLine(const ReportItem &item)
{
    QPen pen(m_plain ? QColor(Qt::black) : item.shape().lineColor, std::max(0.5, px(item.shape().lineWidth)));
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    const QRectF r = toDevice(item.rect);
    // The line runs corner to corner: a zero-height rectangle gives a horizontal line, and a
    // negative width or height gives the other diagonal.
    m_painter.drawLine(r.topLeft(), r.bottomRight());
}

void ReportPainter::paintRectangle(const ReportItem &item)
{
    const QRectF r = toDevice(item.rect);
    if (item.style().fill.isValid() && !m_plain)
        m_painter.fillRect(r, item.style().fill);
    // A line width of zero or less draws no border, only the fill.
    if (item.shape().lineWidth > 0) {
        m_painter.setPen(QPen(m_plain ? QColor(Qt::black) : item.shape().lineColor, std::max(0.5, px(item.shape().lineWidth))));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(r);
    }
}

void ReportPainter::paintCheckBox(const ReportItem &item)
{
    // The box is the largest square centred in the rectangle.
    const double side = std::min(item.rect.width(), item.rect.height());
    const QRectF box = toDevice(QRectF(item.rect.x() + (item.rect.width() - side) / 2,
                                       item.rect.y() + (item.rect.height() - side) / 2, side, side));
    QPen pen(Qt::black, std::max(0.5, px(item.shape().lineWidth)));
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(box);
    if (!item.shape().checked)
        return;
    // The mark is 1.6 times the box's line width, at least 0.8, drawn inside a 20% inset.
    pen.setWidthF(std::max(0.8, px(item.shape().lineWidth * 1.6)));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    m_painter.setPen(pen);
    const QRectF in = box.adjusted(box.width() * 0.2, box.height() * 0.2, -box.width() * 0.2, -box.height() * 0.2);
    if (item.shape().cross) {
        m_painter.drawLine(in.topLeft(), in.bottomRight());
        m_painter.drawLine(in.topRight(), in.bottomLeft());
        return;
    }
    QPainterPath tick;
    // The tick starts a little below mid-height on the left, dips to the bottom at 40% of the
    // width and rises to the top right.
    tick.moveTo(in.left(), in.top() + in.height() * 0.55);
    tick.lineTo(in.left() + in.width() * 0.4, in.bottom());
    tick.lineTo(in.right(), in.top());
    m_painter.drawPath(tick);
}

void ReportPainter::paintBarcode(const ReportItem &item)
{
    const ReportBarcode::Symbol symbol = ReportBarcode::encode(item.shape().barcodeType, item.text);
    if (!symbol.isValid() || symbol.size.isEmpty())
        return;
    // Only the types qr and qrcode are two-dimensional; every other type is drawn as a linear
    // code.
    const bool linear = item.shape().barcodeType != QLatin1String("qr") && item.shape().barcodeType != QLatin1String("qrcode");
    QRectF area = item.rect;
    double textHeight = 0;
    if (linear && item.shape().barcodeText) {
        // Room for the caption: points × 0.3528 mm per point × 1.3, at most a third of the height;
        // 8 pt gives 3.67 mm.
        textHeight = std::min(item.style().fontSize * 0.3528 * 1.3, area.height() / 3);
        area.setHeight(area.height() - textHeight);
    }
    const QRectF target = toDevice(area);
    // Bars are in symbol units; a linear code stretches to fill the area both ways.
    double sx = target.width() / symbol.size.width();
    double sy = linear ? target.height() / symbol.size.height() : sx;
    QPointF offset = target.topLeft();
    if (!linear) {
        // A QR symbol stays square, centred in its box.
        sx = sy = std::min(target.width() / symbol.size.width(), target.height() / symbol.size.height());
        offset += QPointF((target.width() - symbol.size.width() * sx) / 2, (target.height() - symbol.size.height() * sy) / 2);
    }
    m_painter.setPen(Qt::NoPen);
    // Antialiasing is off for the bars so their edges are not blurred, then back on for the
    // caption.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QRectF &bar : symbol.bars)
        m_painter.fillRect(QRectF(offset.x() + bar.x() * sx, offset.y() + bar.y() * sy, bar.width() * sx, bar.height() * sy),
                           Qt::black);
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    if (textHeight > 0) {
        m_painter.setFont(fontFor(item.style()).font);
        m_painterFont = nullptr; // the barcode's text is drawn apart from the text items
        m_painter.setPen(item.style().color);
        m_painter.drawText(toDevice(QRectF(item.rect.x(), area.bottom(), item.rect.width(), textHeight)),
                           Qt::AlignHCenter | Qt::AlignVCenter, item.text);
    }
}

void ReportPainter::paintDocument(QPagedPaintDevice &device, const ReportDocument &doc, int from, int to, bool plain)
{
    if (doc.isEmpty())
        return;
    // A negative or too large last page means the end; a negative first page starts at 0.
    if (to < 0 || to >= doc.pageCount())
        to = doc.pageCount() - 1;
    from = std::max(0, from);
    const auto layoutFor = [](const ReportPage &page) {
        const bool landscape = page.size.width() > page.size.height();
        // The device gets portrait sizes with an orientation: a 297×210 mm page becomes 210×297
        // mm, landscape.
        const QSizeF portrait = landscape ? page.size.transposed() : page.size;
        return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    };
    // The first page's layout is set before the painter begins on the device; later pages set
    // theirs before newPage.
    device.setPageLayout(layoutFor(doc.pages[std::size_t(from)]));
    QPainter painter(&device);
    // Device pixels per millimetre from the device's resolution: 600 dpi gives about 23.6.
    ReportPainter pagePainter(painter, device.logicalDpiX() / 25.4);
    pagePainter.setPlain(plain);
    for (int i = from; i <= to; ++i) {
        const ReportPage &page = doc.pages[std::size_t(i)];
        if (i > from) {
            device.setPageLayout(layoutFor(page));
            device.newPage();
        }
        // The printable area may start inside the paper (a real printer's
        // margins); draw relative to the paper itself.
        const QRectF paper = device.pageLayout().fullRectPixels(device.logicalDpiX());
        const QRectF paintable = device.pageLayout().paintRectPixels(device.logicalDpiX());
        // The painter's origin is the paintable area, so the offset is minus the margins: with
        // 118-pixel margins items shift by (-118, -118) and land on the paper where laid out.
        pagePainter.setOrigin(paper.topLeft() - paintable.topLeft());
        pagePainter.paintPage(page);
    }
}
