#include "forms/NumberDelegate.h"

#include "units/Formats.h"

#include <QLineEdit>

TNumberDelegate::TNumberDelegate(TLineFormat format, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_format(format)
{
}

QWidget *TNumberDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFrame(false);
    return edit;
}

void TNumberDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = static_cast<QLineEdit *>(editor);
    // The edit text has no thousands separators, so that typing over a
    // digit never meets one.
    edit->setText(index.data(Qt::EditRole).toString());
    edit->selectAll();
}

void TNumberDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QString text = static_cast<QLineEdit *>(editor)->text().trimmed();
    // An emptied cell is zero, the way a number box reads it.
    const std::optional<Decimal> value = text.isEmpty() ? std::optional<Decimal>(Decimal()) : ParseUserNumber(text);
    if (!value)
        return;
    if (m_format == TLineFormat::Integer) {
        if (value->rounded(0) != *value)
            return;
        model->setData(index, QVariant(qint64(value->toInt64())), Qt::EditRole);
        return;
    }
    model->setData(index, QVariant::fromValue(*value), Qt::EditRole);
}
