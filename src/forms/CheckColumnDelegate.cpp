/*
 * Draws a grid cell as a centred check box that cannot be clicked, its state taken from the cell's
 * edit-role value, and attaches the delegate to columns by field name.
 */
#include "forms/CheckColumnDelegate.h"

#include "forms/DataGrid.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

bool TCheckColumnDelegate::isChecked(const QVariant &value)
{
    // A null or invalid value counts as unchecked.
    if (value.isNull() || !value.isValid())
        return false;
    const QString text = value.toString().trimmed();
    bool number = false;
    // Numeric text is decided by its value: "0" and "0.00" are unchecked, while " 1 ", "-2" and
    // "0.5" are checked. Other text is checked only for "true" or "ya", in any case.
    const double n = text.toDouble(&number);
    if (number)
        return n != 0;
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("ya"), Qt::CaseInsensitive) == 0;
}

void TCheckColumnDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Clearing the text lets the background, selection and focus draw without the raw value
    // showing behind the box.
    cell.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    QStyleOptionButton box;
    // Only the indicator's size is taken from the style; the rect is then centred on the cell.
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
    box.rect = QRect(option.rect.center().x() - indicator.width() / 2, option.rect.center().y() - indicator.height() / 2,
                     indicator.width(), indicator.height());
    box.state = QStyle::State_Enabled | (isChecked(index.data(Qt::EditRole)) ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

void ShowAsCheckColumn(TKxGrid *grid, const QString &field)
{
    if (!grid->model())
        return;
    // Every column whose field matches, ignoring case, gets its own delegate. Each delegate is
    // parented to the grid. Without a model nothing happens.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->fieldOfColumn(c).compare(field, Qt::CaseInsensitive) == 0)
            grid->setItemDelegateForColumn(c, new TCheckColumnDelegate(grid));
}
