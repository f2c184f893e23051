#pragma once

#include <QStyledItemDelegate>

// A 0/1 column of a list shown as a check box that cannot be clicked
// ("Posting" of the pending journals).
class TPostedCheckDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
