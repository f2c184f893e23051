/*
 * Draws one status-bar panel itself: a 16-pixel icon and bold text, with the icon at the left or
 * right end. The text uses the given colour, or the palette's text colour when that colour is
 * invalid, and a left-button release emits clicked.
 */
#include "app/StatusPanel.h"

#include <QMouseEvent>
#include <QPainter>

TStatusPanel::TStatusPanel(const QIcon &icon, int width, const QColor &textColor, bool iconAtRight, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_color(textColor)
    , m_iconAtRight(iconAtRight)
{
    setMinimumWidth(width);
    setFixedHeight(22);
}

void TStatusPanel::setText(const QString &text)
{
    // Equal text returns early and skips the repaint.
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void TStatusPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    const QRect r = rect().adjusted(2, 0, -2, 0);
    const QPixmap icon = m_icon.pixmap(16, 16);
    if (m_iconAtRight) {
        // Example with a width of 100: r runs from x 2 to 97, the icon is drawn at x 81, and the
        // text ends at 77, clear of it.
        p.drawPixmap(r.right() - 16, (height() - 16) / 2, icon);
        p.drawText(r.adjusted(0, 0, -20, 0), Qt::AlignRight | Qt::AlignVCenter, m_text);
    } else {
        p.drawPixmap(r.left(), (height() - 16) / 2, icon);
        p.drawText(r.adjusted(18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }
}

void TStatusPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}
