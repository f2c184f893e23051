#pragma once

#include "forms/LineModel.h"

#include <QStyledItemDelegate>

// The editor of a number cell of a line grid (money, rate, quantity, whole
// number): a right-aligned text box that reads what the user types with the
// Indonesian separators ("1.250.000,5") into an exact Decimal. Text that is
// not a number is not written: the cell keeps its value, as a refused
// setter does.
class TNumberDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TNumberDelegate(TLineFormat format, QObject *parent = nullptr);

    TLineFormat format() const { return m_format; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    TLineFormat m_format;
};
