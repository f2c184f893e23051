#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;
class TKxGrid;

// A 0/1 column of a list shown as a check box that cannot be clicked
// ("Pembimbing" of the registrations, "Posting" of the pending journals):
// checked for 1 (or any non-zero number, or "true"), clear otherwise.
class TCheckColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Whether a cell value counts as checked.
    static bool isChecked(const QVariant &value);
};

// Shows the grid column of the field (when the grid has it) as check boxes.
void ShowAsCheckColumn(TKxGrid *grid, const QString &field);
