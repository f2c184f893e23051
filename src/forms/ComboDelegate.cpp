/*
 * Edits a cell with a drop-down. Its items are fetched from the source function each time an
 * editor is created. The value stored is the item's data, or its text when that data is invalid.
 */
#include "forms/ComboDelegate.h"

#include <QComboBox>

TComboDelegate::TComboDelegate(ItemSource items, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_items(std::move(items))
{
}

QWidget *TComboDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *box = new QComboBox(parent);
    for (const Item &item : m_items())
        box->addItem(item.first, item.second);
    // The choice is written as soon as it is made, not only when the cell
    // is left.
    connect(box, &QComboBox::activated, this, [this, box] {
        // commitData is a signal and this method is const, so the cast is needed to emit it from
        // the lambda.
        auto *self = const_cast<TComboDelegate *>(this);
        emit self->commitData(box);
    });
    return box;
}

void TComboDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    const QVariant value = index.data(Qt::EditRole);
    // The stored value is matched first and the shown text second. When neither is found the index
    // stays -1 and no item is selected.
    int at = value.isValid() ? box->findData(value) : -1;
    if (at < 0)
        at = box->findText(index.data(Qt::DisplayRole).toString());
    box->setCurrentIndex(at);
}

void TComboDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    // With no item selected, the model is left unchanged.
    if (box->currentIndex() < 0)
        return;
    const QVariant data = box->currentData();
    model->setData(index, data.isValid() ? data : QVariant(box->currentText()), Qt::EditRole);
}
