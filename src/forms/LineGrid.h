#pragma once

#include "forms/ComboDelegate.h"
#include "forms/LineModel.h"
#include "forms/PickerDelegate.h"

#include <QList>
#include <QTableView>
#include <functional>

// The grid of a document's lines over a TLineModel, with the keys every
// line grid of the program shares:
//
//   Insert, or Down on the last line   a new empty line (when the grid's
//                                      lines may be added)
//   Delete or "."                      removes the current line
//   Enter                              the next editable cell, and from the
//                                      last one of a line to the next line
//   a letter or digit in a picker cell opens the column's picker
//
// Each column gets the editor of its format (numbers, dates; check boxes
// in place); drop-down and picker columns are named by the form:
//
//   grdBiaya = new TLineGrid(page);
//   grdBiaya->setLines(biaya);
//   grdBiaya->setColumnWidths({0, 50, 110, 110, 80});
//   SetLinePicker<TBiayaLine, TDataBiayaLain>(grdBiaya, biaya, 0, CariBiayaLain, fillFromItem);
class TLineGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TLineGrid(QWidget *parent = nullptr);

    // Shows the lines; every column gets the editor of its format.
    void setLines(TLineModelBase *lines);
    TLineModelBase *lines() const { return m_lines; }

    // Widths in pixels by column; 0 lets the column take the room left.
    void setColumnWidths(const QList<int> &widths);
    // A column edited with a drop-down list.
    TComboDelegate *setComboColumn(int column, TComboDelegate::ItemSource items);
    // A column filled by a picker (see SetLinePicker for a typed line).
    // The pick runs guarded: a refusal shows its message.
    TPickerDelegate *setPickerColumn(int column, TPickerDelegate::PickFunction pick);
    TPickerDelegate *pickerOf(int column) const;

    // Read-only: nothing is edited, no line is added or removed.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    // Whether a line may be removed (absent: every line).
    std::function<bool(int row)> lineRemovable;

    // What the keys do, for the form's own buttons too. appendLine returns
    // the new line's row (-1 when lines cannot be added); the new line is
    // current at its first editable cell.
    int appendLine();
    bool removeCurrentLine();
    // Moves to the next editable cell after the current one: later in the
    // line, else the first editable cell of a following line. False when
    // there is none.
    bool moveToNextEditableCell();
    bool cellEditable(const QModelIndex &index) const;
    // Whether a cell's editor is open.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    bool linesEditable() const;
    bool handlesKey(const QKeyEvent *event) const;
    bool pickFromKey(const QKeyEvent *event);
    QModelIndex firstEditableCell(int row) const;

    TLineModelBase *m_lines = nullptr;
    // The view closes an open editor itself when the current line changes;
    // only an editor's own Enter moves on.
    bool m_changingCurrent = false;
};

// Connects the picker of a column over a typed line model: the picker (a
// "Cari" routine: search text in, the record out, true when something was
// picked) runs with the typed character (or nothing, from the button);
// fill writes the pick into the line. With sameItem, a pick that another
// line already holds moves to that line instead of filling this one.
template <class T, class R>
TPickerDelegate *SetLinePicker(TLineGrid *grid, TLineModel<T> *model, int column,
                               std::function<bool(const QString &, R &)> picker,
                               std::function<void(T &, const R &)> fill,
                               std::function<bool(const T &, const R &)> sameItem = {})
{
    return grid->setPickerColumn(column, [=](const QModelIndex &index, const QString &searchText) {
        R picked;
        if (!picker(searchText, picked))
            return;
        if (sameItem) {
            for (int row = 0; row < model->lineCount(); ++row) {
                if (row != index.row() && sameItem(model->line(row), picked)) {
                    grid->setCurrentIndex(model->index(row, column));
                    return;
                }
            }
        }
        model->updateLine(index.row(), [&](T &line) { fill(line, picked); });
        grid->setCurrentIndex(model->index(index.row(), column));
        grid->moveToNextEditableCell();
    });
}
