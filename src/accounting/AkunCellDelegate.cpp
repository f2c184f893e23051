/*
 * Draws an item cell as its usual text with an ellipsis push-button at the right edge. A left
 * click released inside that button becomes a call of the stored callback with the cell's index.
 * paint and editorEvent both use buttonRect, so the drawn button and the clickable area are the
 * same rectangle.
 */
#include "accounting/AkunCellDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

TAkunCellDelegate::TAkunCellDelegate(std::function<void(const QModelIndex &)> onEllipsis, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_onEllipsis(std::move(onEllipsis))
{
}

QRect TAkunCellDelegate::buttonRect(const QRect &cell)
{
    // The button is at most 22 pixels wide, or half of a narrow cell; for example, a 30-pixel cell
    // gets a 15-pixel button.
    const int width = std::min(22, cell.width() / 2);
    return QRect(cell.right() - width + 1, cell.top() + 1, width - 1, cell.height() - 2);
}

void TAkunCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem text = option;
    // The text area ends 2 pixels left of the button, so the text is never drawn under it.
    text.rect.setRight(buttonRect(option.rect).left() - 2);
    QStyledItemDelegate::paint(painter, text, index);
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("…");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool TAkunCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            if (m_onEllipsis)
                m_onEllipsis(index);
            // The click is reported as handled even without a callback, so the base class does not
            // also act on it.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
