/*
 * Paints a 0/1 cell as a centred check box over the normal item background, without the cell's
 * text.
 */
#include "accounting/PostedCheckDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

void TPostedCheckDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The text is cleared so the 0 or 1 is not drawn under the box.
    cell.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    QStyleOptionButton box;
    // Only the style's indicator size is used; the box is then centred in the cell.
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
    box.rect = QRect(option.rect.center().x() - indicator.width() / 2, option.rect.center().y() - indicator.height() / 2,
                     indicator.width(), indicator.height());
    // The box is checked only for the value 1, and it is given no hover or focus state.
    box.state = QStyle::State_Enabled | (index.data(Qt::EditRole).toInt() == 1 ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}
