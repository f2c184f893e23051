#pragma once

#include <QStyledItemDelegate>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

// A drop-down editor for one grid column: the items (text and the value
// stored, or only the text) come from a function asked each time the
// editor opens, so that a list read again shows at once.
class TComboDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using Item = std::pair<QString, QVariant>;   // shown text, stored value (invalid: the text)
    using ItemSource = std::function<std::vector<Item>()>;

    TComboDelegate(ItemSource items, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    ItemSource m_items;
};
