/*
 * Lays the report's pages out in a column at the zoom, centred across the view with Gap pixels
 * around each, and paints only the pages crossing the viewport, from a small cache of rendered
 * page images. Page tops are measured lazily by extendPageTops and reused by pageRect,
 * pageReaching and the scroll ranges; setZoom and setDocument drop them, while documentGrew only
 * appends. A click maps a view point back to millimetres to find an item, and a left drag, when
 * enabled, draws a dashed outline and reports the move in millimetres on release.
 */
#include "reports/ReportPageView.h"

#include "reports/ReportPainter.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// Pixels between pages and around the column, in logical pixels at any zoom.
constexpr int Gap = 14;
// Logical pixels per inch at zoom 1: one millimetre is 96 / 25.4 ≈ 3.78 pixels.
constexpr double ScreenDpi = 96.0;

} // namespace

ReportPageView::ReportPageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(0x5f, 0x66, 0x6d));
    viewport()->setPalette(pal);
    verticalScrollBar()->setSingleStep(30);
    horizontalScrollBar()->setSingleStep(30);
}

void ReportPageView::setDocument(std::shared_ptr<const ReportDocument> doc)
{
    // Tops, widest page and cached images all belong to the old document and are dropped before
    // the scroll range is recomputed.
    m_doc = std::move(doc);
    m_tops.clear();
    m_cache.clear();
    // Forgetting the last announced page lets the next paint report the page of the new document.
    m_lastPage = -1;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit currentPageChanged(currentPage());
}

void ReportPageView::documentGrew(bool changed)
{
    // Tops are kept: extendPageTops appends only the new pages, so the scroll position stays put.
    if (changed)
        m_cache.clear();
    updateScrollBars();
    viewport()->update();
}

double ReportPageView::pixelsPerMm() const
{
    // Device pixels per millimetre for rendering: at zoom 1 with a device pixel ratio of 2 this is
    // 3.78 × 2 ≈ 7.56.
    return ScreenDpi / 25.4 * m_zoom * devicePixelRatioF();
}

void ReportPageView::setZoom(double zoom)
{
    // The zoom stays between 0.1 and 5; a value equal to the current one changes nothing and emits
    // no signal.
    zoom = qBound(0.1, zoom, 5.0);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    // Taken before the zoom changes, because currentPage reads page positions at the old zoom.
    const int page = currentPage();
    m_zoom = zoom;
    // Tops and cached images depend on the zoom and are rebuilt at the new one.
    m_tops.clear();
    m_cache.clear();
    updateScrollBars();
    showPage(page);
    viewport()->update();
    emit zoomChanged(m_zoom);
}

void ReportPageView::fitWidth()
{
    if (!m_doc || m_doc->isEmpty())
        return;
    // Only the first page counts. Example: 210 mm is 793.7 pixels at zoom 1, so a viewport 821
    // pixels wide (793 after two gaps) gives zoom ≈ 0.999.
    const double mm = m_doc->pages.front().size.width();
    setZoom((viewport()->width() - 2 * Gap) / (mm * ScreenDpi / 25.4));
}

void ReportPageView::fitPage()
{
    if (!m_doc || m_doc->isEmpty())
        return;
    const QSizeF mm = m_doc->pages.front().size;
    const double zx = (viewport()->width() - 2 * Gap) / (mm.width() * ScreenDpi / 25.4);
    const double zy = (viewport()->height() - 2 * Gap) / (mm.height() * ScreenDpi / 25.4);
    setZoom(std::min(zx, zy));
}

void ReportPageView::extendPageTops() const
{
    // Logical pixels per millimetre, without the device pixel ratio: layout and scrolling work in
    // logical pixels.
    const double scale = ScreenDpi / 25.4 * m_zoom;
    if (m_tops.empty()) {
        m_widest = 0;
        m_nextTop = Gap;
    }
    // Only pages not yet measured are added. Example at zoom 1: the first A4 page's top is 14; 297
    // mm is 1122 pixels, so the next top is 14 + 1122 + 14 = 1150.
    for (std::size_t i = m_tops.size(); i < m_doc->pages.size(); ++i) {
        const QSizeF size = m_doc->pages[i].size;
        m_tops.push_back(m_nextTop);
        m_nextTop += int(size.height() * scale) + Gap;
        m_widest = std::max(m_widest, int(size.width() * scale));
    }
}

QRect ReportPageView::pageRect(int page) const
{
    // Page rectangles in content coordinates (logical pixels).
    extendPageTops();
    const double scale = ScreenDpi / 25.4 * m_zoom;
    const QSizeF size = m_doc->pages[std::size_t(page)].size * scale;
    // Pages are centred in the wider of the widest page plus gaps and the viewport.
    const int contentWidth = std::max(m_widest + 2 * Gap, viewport()->width());
    return QRect((contentWidth - int(size.width())) / 2, m_tops[std::size_t(page)], int(size.width()), int(size.height()));
}

void ReportPageView::updateScrollBars()
{
    if (!m_doc || m_doc->isEmpty()) {
        verticalScrollBar()->setRange(0, 0);
        horizontalScrollBar()->setRange(0, 0);
        return;
    }
    // Measuring the last page extends the tops to every page, which also settles m_widest for the
    // width below.
    const QRect last = pageRect(m_doc->pageCount() - 1);
    const int height = last.bottom() + Gap;
    const int width = m_widest + 2 * Gap;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
}

int ReportPageView::currentPage() const
{
    if (!m_doc || m_doc->isEmpty())
        return -1;
    // The page at the line a third down the view.
    return pageReaching(verticalScrollBar()->value() + viewport()->height() / 3);
}

int ReportPageView::pageReaching(int y) const
{
    // The first page whose bottom (with its gap) reaches y.
    int low = 0, high = m_doc->pageCount() - 1;
    while (low < high) {
        const int mid = (low + high) / 2;
        // Binary search over bottoms that grow with the page index; a y below every page gives the
        // last page.
        if (pageRect(mid).bottom() + Gap >= y)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

void ReportPageView::showPage(int page)
{
    if (!m_doc || page < 0 || page >= m_doc->pageCount())
        return;
    // The page's top goes one gap below the view's top edge; the scroll bar clamps values past its
    // range.
    verticalScrollBar()->setValue(pageRect(page).top() - Gap);
}

void ReportPageView::wheelBy(int delta, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier) {
        // Each step multiplies or divides the zoom by 1.15, whatever the size of delta.
        setZoom(m_zoom * (delta > 0 ? 1.15 : 1 / 1.15));
        return;
    }
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta);
}

QImage ReportPageView::renderPage(int page)
{
    // Cached images are at the current zoom; setZoom and setDocument clear the cache.
    auto it = m_cache.constFind(page);
    if (it != m_cache.constEnd())
        return it.value();
    const ReportPage &p = m_doc->pages[std::size_t(page)];
    const double scale = pixelsPerMm();
    // The image is in device pixels so text stays sharp on high-density screens; its dots per
    // metre match the scale, which ReportPainter uses to size fonts given in points.
    QImage image(qRound(p.size.width() * scale), qRound(p.size.height() * scale), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(scale * 1000));
    image.setDotsPerMeterY(qRound(scale * 1000));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ReportPainter(painter, scale).paintPage(p);
    }
    // With the ratio set, drawImage places it at its logical size, the size of pageRect.
    image.setDevicePixelRatio(devicePixelRatioF());
    // A handful of pages is enough around the one in sight.
    if (m_cache.size() > 8)
        m_cache.clear();
    m_cache.insert(page, image);
    return image;
}

void ReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // The desk the pages lie on, whatever the style paints by itself.
    painter.fillRect(viewport()->rect(), QColor(0x5f, 0x66, 0x6d));
    if (!m_doc || m_doc->isEmpty())
        return;
    const QPoint offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRect visible = viewport()->rect();
    // Starts at the first page reaching the view's top edge and stops at the first page below its
    // bottom.
    for (int i = pageReaching(verticalScrollBar()->value()); i < m_doc->pageCount(); ++i) {
        const QRect r = pageRect(i).translated(offset);
        if (r.top() > visible.bottom())
            break;
        if (r.bottom() < visible.top())
            continue;
        // A translucent shadow offset 3 pixels, drawn before the page so only its edges show.
        painter.fillRect(r.translated(3, 3), QColor(0, 0, 0, 70));
        painter.drawImage(r.topLeft(), renderPage(i));
    }
    if (m_dragItem) {
        painter.setPen(QPen(QColor(0xb8, 0x86, 0x0b), 1.5, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        // The outline from the press, moved by the mouse's travel since then.
        painter.drawRect(m_dragFrom.translated(m_dragNow - m_dragStart));
    }
    // Sent from painting, which follows every scroll, and only when the number changes.
    const int page = currentPage();
    if (page != m_lastPage) {
        m_lastPage = page;
        emit currentPageChanged(page);
    }
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportPageView::scrollContentsBy(int, int)
{
    viewport()->update();
}

const ReportItem *ReportPageView::itemAt(const QPoint &point) const
{
    if (!m_doc)
        return nullptr;
    // View point to content coordinates, the ones pageRect uses.
    const QPoint content = point + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const double scale = ScreenDpi / 25.4 * m_zoom;
    for (int i = 0; i < m_doc->pageCount(); ++i) {
        const QRect r = pageRect(i);
        if (!r.contains(content))
            continue;
        const QPointF mm((content.x() - r.x()) / scale, (content.y() - r.y()) / scale);
        const std::vector<ReportItem> &items = m_doc->pages[std::size_t(i)].items;
        // Searched from the last item, since later items are painted over earlier ones.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            // Lines are thin: a millimetre around them counts.
            if (it->rect.normalized().adjusted(-0.7, -0.7, 0.7, 0.7).contains(mm))
                return &*it;
        }
    }
    return nullptr;
}

void ReportPageView::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const ReportItem *item = itemAt(point);
    if (item)
        emit itemClicked(*item);
    // A click on an item always emits itemClicked; dragging also needs dragging enabled and the
    // left button.
    if (item && m_dragEnabled && event->button() == Qt::LeftButton) {
        // The outline follows the mouse; the page is laid out again on release.
        const double scale = ScreenDpi / 25.4 * m_zoom;
        const QPoint offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        for (int i = 0; i < m_doc->pageCount(); ++i) {
            const QRect page = pageRect(i).translated(offset);
            if (page.contains(point)) {
                const QRectF r = item->rect.normalized();
                // The item's rectangle in view pixels, at least 3 by 3 so a thin line still shows
                // an outline.
                m_dragFrom = QRect(page.x() + qRound(r.x() * scale), page.y() + qRound(r.y() * scale),
                                   std::max(3, qRound(r.width() * scale)), std::max(3, qRound(r.height() * scale)));
                break;
            }
        }
        m_dragItem = item;
        m_dragStart = m_dragNow = point;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void ReportPageView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragItem) {
        m_dragNow = event->position().toPoint();
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ReportPageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragItem) {
        const QPoint moved = event->position().toPoint() - m_dragStart;
        const ReportItem item = *m_dragItem;
        m_dragItem = nullptr;
        viewport()->update();
        // Moves of 3 pixels or less, by Manhattan length, count as a click, not a drag.
        if (moved.manhattanLength() > 3) {
            const double scale = ScreenDpi / 25.4 * m_zoom;
            // View pixels to millimetres at the current zoom: 38 pixels at zoom 1 is 38 / 3.78 ≈
            // 10 mm.
            emit itemMoved(item, QPointF(moved.x() / scale, moved.y() / scale));
        }
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void ReportPageView::wheelEvent(QWheelEvent *event)
{
    // Only the vertical wheel angle is used; accepting the event keeps the base class from
    // scrolling too.
    wheelBy(event->angleDelta().y(), event->modifiers());
    event->accept();
}
