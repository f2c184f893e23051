#pragma once

#include <QStyledItemDelegate>

// A flag column of a list grid (lunas, batal, jadi, diambil) drawn as a
// check box, ticked when the value is not 0; never edited.
class TCheckMarkDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};
