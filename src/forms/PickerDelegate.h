#pragma once

#include <QStyledItemDelegate>
#include <functional>

// The cell of a line grid whose value is chosen from another list (the
// goods of a facility line, the item of a cost line): it is never typed
// in. A letter or digit typed in the cell opens the column's picker with
// that character as the search text, and so does the small button at the
// cell's right (with an empty search text); the pick fills the line. The
// grid (TLineGrid) sends the keys; SetLinePicker (LineGrid.h) connects the
// picker of a typed line model.
class TPickerDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using PickFunction = std::function<void(const QModelIndex &index, const QString &searchText)>;

    explicit TPickerDelegate(PickFunction pick, QObject *parent = nullptr);

    // Whether a typed key opens the picker only on an empty line (the
    // registration grids: a filled line keeps its item unless the button
    // is used); by default any line.
    bool keyOnEmptyLineOnly() const { return m_keyOnEmptyLineOnly; }
    void setKeyOnEmptyLineOnly(bool on) { m_keyOnEmptyLineOnly = on; }

    // Opens the picker for the cell (what a key or the button does).
    void pick(const QModelIndex &index, const QString &searchText) const;
    // The button's place in a cell's rectangle.
    static QRect buttonRect(const QRect &cell);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    PickFunction m_pick;
    bool m_keyOnEmptyLineOnly = false;
};
