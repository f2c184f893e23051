#pragma once

#include "reports/ReportPageModel.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <memory>
#include <vector>

// Shows the pages of a report one below the other, at a zoom, drawing
// only the pages in sight (a 2,000-row list stays quick to scroll).
class ReportPageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit ReportPageView(QWidget *parent = nullptr);

    void setDocument(std::shared_ptr<const ReportDocument> doc);
    // The document got more pages (it is being laid out while shown): the
    // scroll range follows, the place stays. With changed true the pages
    // shown are drawn again (their page totals were filled in).
    void documentGrew(bool changed = false);
    const ReportDocument *document() const { return m_doc.get(); }

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void fitWidth();
    void fitPage();
    int currentPage() const;
    void showPage(int page);
    // A mouse-wheel step from elsewhere (the host form); with Ctrl it zooms.
    void wheelBy(int delta, Qt::KeyboardModifiers modifiers);

    // The item drawn at a point of the view (the last one painted there).
    const ReportItem *itemAt(const QPoint &point) const;
    // Lets the mouse drag items (the designer moves their objects).
    void setDragEnabled(bool enabled) { m_dragEnabled = enabled; }

signals:
    void currentPageChanged(int page);
    void itemClicked(const ReportItem &item);
    // An item was dragged by this many millimetres.
    void itemMoved(const ReportItem &item, QPointF deltaMm);
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double pixelsPerMm() const;
    QRect pageRect(int page) const;
    int pageReaching(int y) const;
    // Tops of the pages in content coordinates, extended as pages come.
    void extendPageTops() const;
    void updateScrollBars();
    QImage renderPage(int page);

    std::shared_ptr<const ReportDocument> m_doc;
    mutable std::vector<int> m_tops;
    mutable int m_widest = 0;
    mutable int m_nextTop = 0;
    double m_zoom = 1.0;
    int m_lastPage = -1;
    QHash<int, QImage> m_cache;
    bool m_dragEnabled = false;
    const ReportItem *m_dragItem = nullptr;
    QRect m_dragFrom;   // the item's rectangle in the view when the drag began
    QPoint m_dragStart;
    QPoint m_dragNow;
};
