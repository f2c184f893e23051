/*
 * Paints a flag cell as the view's usual item background with a centred check box in place of its
 * text. The box is ticked unless the trimmed display text is empty or "0". displayText returns
 * nothing, so the value never shows as text.
 */
#include "documents/CheckMarkDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

void TCheckMarkDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The text is cleared so that the background is drawn without the raw value under the box.
    cell.text.clear();
    QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    QStyleOptionButton box;
    const QString text = index.data(Qt::DisplayRole).toString().trimmed();
    // For example, " 1 " trims to "1" and ticks the box, while "" and "0" leave it unticked.
    const bool ticked = !text.isEmpty() && text != QLatin1String("0");
    box.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, cell.widget);
    box.rect = QRect(option.rect.center() - QPoint(indicator.width() / 2, indicator.height() / 2), indicator.size());
    style->drawControl(QStyle::CE_CheckBox, &box, painter, cell.widget);
}

QString TCheckMarkDelegate::displayText(const QVariant &, const QLocale &) const
{
    return QString();
}
