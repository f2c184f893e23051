/*
 * A table view over a TLineModelBase that gives each column the editor of its format and acts on
 * the line keys. Insert and Down add a line, Delete and "." remove one, and Enter moves to the
 * next editable cell. event() claims those keys before the form's shortcuts, and keyPressEvent
 * then acts on them. When an open editor submits, closeEditor writes the value and moves on,
 * except while currentChanged is running. Whether a cell can be edited comes from the model's
 * flags, and a picker column always counts as editable.
 */
#include "forms/LineGrid.h"

#include "forms/DateDelegate.h"
#include "forms/FormRoutines.h"
#include "forms/NumberDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

TLineGrid::TLineGrid(QWidget *parent)
    : QTableView(parent)
{
    // The model's vertical header numbers the rows, but the grid does not show them; the rows have
    // a fixed height of 20 pixels.
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing open the editor, but keyPressEvent calls pickFromKey first, so in
    // a picker column a letter opens the picker instead.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Tab moves from cell to cell inside the grid instead of leaving it.
    setTabKeyNavigation(true);
}

// The loop removes every delegate on the old model's columns, including combo and picker ones, so
// the form must set those again after a new model. deleteLater destroys them only once control
// returns to the event loop.
void TLineGrid::setLines(TLineModelBase *lines)
{
    // Delegates of a model shown before are not kept.
    if (m_lines)
        for (int c = 0; c < m_lines->columnCount(); ++c)
            if (QAbstractItemDelegate *old = itemDelegateForColumn(c)) {
                setItemDelegateForColumn(c, nullptr);
                old->deleteLater();
            }
    m_lines = lines;
    setModel(lines);
    if (!lines)
        return;
    // Text, DateTime and Check columns keep the view's default delegate; a Check cell is toggled
    // through its ItemIsUserCheckable flag.
    for (int c = 0; c < lines->columnCount(); ++c) {
        switch (lines->columnFormat(c)) {
        case TLineFormat::Money:
        case TLineFormat::Rate:
        case TLineFormat::Quantity:
        case TLineFormat::Integer:
            setItemDelegateForColumn(c, new TNumberDelegate(lines->columnFormat(c), this));
            break;
        case TLineFormat::Date:
            setItemDelegateForColumn(c, new TDateDelegate(this));
            break;
        case TLineFormat::Text:
        case TLineFormat::DateTime:
        case TLineFormat::Check:
            break;
        }
    }
}

// A width of zero or less stretches the column. For example, {0, 50} stretches column 0 and makes
// column 1 at least 50 pixels wide, or wider if its caption needs more room. Columns past the end
// of the list are left as they are.
void TLineGrid::setColumnWidths(const QList<int> &widths)
{
    for (int c = 0; c < widths.size(); ++c) {
        if (widths[c] <= 0) {
            horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
        } else {
            horizontalHeader()->setSectionResizeMode(c, QHeaderView::Interactive);
            // A set width never clips the column's caption.
            setColumnWidth(c, std::max(widths[c], horizontalHeader()->sectionSizeHint(c)));
        }
    }
}

TComboDelegate *TLineGrid::setComboColumn(int column, TComboDelegate::ItemSource items)
{
    auto *delegate = new TComboDelegate(std::move(items), this);
    setItemDelegateForColumn(column, delegate);
    return delegate;
}

TPickerDelegate *TLineGrid::setPickerColumn(int column, TPickerDelegate::PickFunction pick)
{
    // pick is captured by value in the outer lambda; the inner [&] lambda only lives during this
    // one call.
    auto *delegate = new TPickerDelegate(
        [this, pick](const QModelIndex &index, const QString &searchText) {
            RunGuarded(this, [&] { pick(index, searchText); });
        },
        this);
    setItemDelegateForColumn(column, delegate);
    return delegate;
}

TPickerDelegate *TLineGrid::pickerOf(int column) const
{
    return qobject_cast<TPickerDelegate *>(itemDelegateForColumn(column));
}

// With no model this only repaints, and isReadOnly still reports true.
void TLineGrid::setReadOnly(bool readOnly)
{
    // The model's cells refuse editing; the grid's keys ask the model.
    if (m_lines)
        m_lines->setReadOnly(readOnly);
    viewport()->update();
}

bool TLineGrid::isReadOnly() const
{
    return !m_lines || m_lines->readOnly();
}

bool TLineGrid::linesEditable() const
{
    return m_lines && m_lines->linesEditable();
}

// A picker column counts as editable even when the model's flags say otherwise, because the picker
// fills the line from code; a read-only grid overrides this.
bool TLineGrid::cellEditable(const QModelIndex &index) const
{
    if (!index.isValid() || isReadOnly())
        return false;
    if (pickerOf(index.column()))
        return true;
    return (m_lines->flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) != 0;
}

// When a line has no editable cell, column 0 is returned, so the new line still becomes current.
QModelIndex TLineGrid::firstEditableCell(int row) const
{
    for (int c = 0; m_lines && c < m_lines->columnCount(); ++c)
        if (cellEditable(m_lines->index(row, c)))
            return m_lines->index(row, c);
    return m_lines ? m_lines->index(row, 0) : QModelIndex();
}

// appendEmptyLine adds at the end, so the new line is the last row.
int TLineGrid::appendLine()
{
    if (!linesEditable())
        return -1;
    m_lines->appendEmptyLine();
    const int row = m_lines->rowCount() - 1;
    setCurrentIndex(firstEditableCell(row));
    return row;
}

// After the removal, the current cell stays in the same column, on the line that took the removed
// one's place or on the new last line. For example, with 3 lines, removing row 2 leaves 2 lines,
// and min(2, 1) puts the current cell on row 1.
bool TLineGrid::removeCurrentLine()
{
    const int row = currentIndex().row();
    if (!linesEditable() || row < 0 || row >= m_lines->rowCount() || (lineRemovable && !lineRemovable(row)))
        return false;
    const int column = std::max(0, currentIndex().column());
    m_lines->removeLineAt(row);
    if (m_lines->rowCount() > 0)
        setCurrentIndex(m_lines->index(std::min(row, m_lines->rowCount() - 1), column));
    return true;
}

// The search starts just after the current cell, and each following row starts again at column 0.
// For example, at (1, 3) in a grid of 4 columns, the next candidate is (2, 0). With no current
// cell it starts at (0, 0). It does not wrap past the last line.
bool TLineGrid::moveToNextEditableCell()
{
    if (!m_lines)
        return false;
    const QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : 0;
    int column = current.isValid() ? current.column() + 1 : 0;
    for (; row < m_lines->rowCount(); ++row, column = 0) {
        for (; column < m_lines->columnCount(); ++column) {
            const QModelIndex next = m_lines->index(row, column);
            if (cellEditable(next)) {
                setCurrentIndex(next);
                return true;
            }
        }
    }
    return false;
}

bool TLineGrid::handlesKey(const QKeyEvent *event) const
{
    if (state() == QAbstractItemView::EditingState)
        return false;
    // The keypad modifier is stripped so that keypad Enter and the keypad "." count as plain keys;
    // any other modifier leaves the key to the view.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Period:
        return linesEditable();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

bool TLineGrid::event(QEvent *event)
{
    // The keys of the lines come before the form's shortcuts (Insert adds a
    // row to the form's list; Delete would remove it).
    if (event->type() == QEvent::ShortcutOverride && handlesKey(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

bool TLineGrid::pickFromKey(const QKeyEvent *event)
{
    const QModelIndex index = currentIndex();
    TPickerDelegate *picker = index.isValid() ? pickerOf(index.column()) : nullptr;
    const QString text = event->text();
    // Only one letter or digit counts, with Shift allowed but not Ctrl, Alt or Meta.
    if (!picker || isReadOnly() || text.size() != 1 || !text[0].isLetterOrNumber()
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // Returning true here swallows the key, so it does not open a text editor on the filled cell
    // either.
    if (picker->keyOnEmptyLineOnly() && !m_lines->lineIsEmpty(index.row()))
        return true;   // a filled line keeps its item: the key does nothing
    picker->pick(index, text);
    return true;
}

void TLineGrid::keyPressEvent(QKeyEvent *event)
{
    if (!m_lines) {
        QTableView::keyPressEvent(event);
        return;
    }
    // Enter is swallowed while an editor is open; the move to the next cell happens in
    // closeEditor.
    if (state() == QAbstractItemView::EditingState) {
        // An editor's Enter comes back here; the editor closes by itself
        // and closeEditor moves on.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
        return;
    }
    if (pickFromKey(event)) {
        event->accept();
        return;
    }
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int row = currentIndex().row();
    if (plain) {
        switch (event->key()) {
        case Qt::Key_Insert:
            if (appendLine() >= 0) {
                event->accept();
                return;
            }
            break;
        case Qt::Key_Down:
            // Down on the last line adds one, unless that line is still empty.
            if (linesEditable() && row == m_lines->rowCount() - 1 && !m_lines->lineIsEmpty(row)) {
                appendLine();
                event->accept();
                return;
            }
            if (linesEditable() && m_lines->rowCount() == 0) {
                appendLine();
                event->accept();
                return;
            }
            break;
        // The key is accepted even when removeCurrentLine refuses the line, so it never reaches
        // the view.
        case Qt::Key_Delete:
        case Qt::Key_Period:
            if (linesEditable()) {
                removeCurrentLine();
                event->accept();
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (moveToNextEditableCell()) {
                event->accept();
                return;
            }
            // The last cell of the last line: a new line when the lines may
            // grow and this one holds something.
            if (linesEditable() && row >= 0 && !m_lines->lineIsEmpty(row)) {
                appendLine();
                event->accept();
                return;
            }
            // Enter is accepted even when nothing follows, so it goes no further than the grid.
            event->accept();
            return;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

void TLineGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base class may close an open editor with a submit hint when the current cell changes;
    // this flag tells closeEditor not to move on in that case.
    m_changingCurrent = true;
    QTableView::currentChanged(current, previous);
    m_changingCurrent = false;
}

void TLineGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter in an editor: the value is written, then the next editable cell.
    if (hint == QAbstractItemDelegate::SubmitModelCache && !m_changingCurrent) {
        // Passing NoHint keeps the view from doing its own navigation after the submit. setFocus
        // takes the keyboard back from the closed editor.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (!moveToNextEditableCell() && linesEditable() && !m_lines->lineIsEmpty(currentIndex().row()))
            appendLine();
        setFocus();
        return;
    }
    QTableView::closeEditor(editor, hint);
}
