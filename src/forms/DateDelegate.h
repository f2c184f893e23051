#pragma once

#include <QStyledItemDelegate>

// The editor of a date cell of a line grid: a date box "dd/MM/yyyy" with
// a calendar, starting from the cell's date (today for an empty cell).
class TDateDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
