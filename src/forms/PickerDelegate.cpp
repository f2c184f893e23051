/*
 * Draws a picker cell as its usual text with a small push button at the right and calls the stored
 * pick callback from that button. No editor is ever created, so the value changes only through the
 * callback. Cells of a read-only TLineModelBase get neither the button nor a pick; models of any
 * other type always get both.
 */
#include "forms/PickerDelegate.h"

#include "forms/LineModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The picker works wherever the grid is not read-only.
bool pickable(const QModelIndex &index)
{
    const auto *lines = qobject_cast<const TLineModelBase *>(index.model());
    return index.isValid() && (!lines || !lines->readOnly());
}

} // namespace

TPickerDelegate::TPickerDelegate(PickFunction pick, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_pick(std::move(pick))
{
}

void TPickerDelegate::pick(const QModelIndex &index, const QString &searchText) const
{
    if (pickable(index) && m_pick)
        m_pick(index, searchText);
}

QRect TPickerDelegate::buttonRect(const QRect &cell)
{
    // The button is square and at most 18 pixels wide: a 24-high cell spanning x 0 to 99 gets x 82
    // to 99, with y offset 3.
    const int side = std::min(cell.height(), 18);
    return QRect(cell.right() - side + 1, cell.top() + (cell.height() - side) / 2, side, side);
}

QWidget *TPickerDelegate::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Never typed in: the value comes from the picker.
    return nullptr;
}

void TPickerDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem text = option;
    const bool withButton = pickable(index);
    if (withButton)
        text.rect.setRight(buttonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, text, index);
    if (!withButton)
        return;
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("…");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget *widget = option.widget;
    // Falls back to the application style when the option carries no widget.
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool TPickerDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a left-button release inside the button picks, with an empty search text; that
        // event is then consumed.
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())
            && pickable(index)) {
            pick(index, QString());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
