#pragma once

#include <QStyledItemDelegate>
#include <functional>

// The "Kode Akun" cell of the journal settings: its text with an ellipsis
// button at the right; a click on the button asks for an account.
class TAkunCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TAkunCellDelegate(std::function<void(const QModelIndex &)> onEllipsis, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    static QRect buttonRect(const QRect &cell);

    std::function<void(const QModelIndex &)> m_onEllipsis;
};
