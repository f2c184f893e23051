/*
 * A table view over a TKxDatasetModel that keeps its current row and the dataset's current record
 * in step, in both directions. The dataset's currentChanged moves the cursor through
 * followDataset, and the view's currentChanged sets the dataset's recNo. m_syncing stops either
 * path from echoing the change back. Header clicks ask for a sort by field instead of sorting the
 * view. A model reset refits the columns and restores the sort indicator and current row. Enter
 * and double-click report row activation, and Tab is offered to listeners first.
 */
#include "forms/DataGrid.h"

#include "units/KxDataset.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

TKxGrid::TKxGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new TKxDatasetModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place unless a caller changes this.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setMinimumSectionSize(18);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(40);
    setStyleSheet(QStringLiteral(
        "QTableView { gridline-color: #d8dee4; selection-background-color: #2f88a7; selection-color: white; "
        "alternate-background-color: #f4f8fa; }"
        "QHeaderView::section { background: #e9eef2; padding: 3px 6px; border: none; "
        "border-right: 1px solid #cfd6dc; border-bottom: 1px solid #b9c3cb; font-weight: bold; }"));
    // The view does not sort itself; whoever receives sortRequested sorts. A column without a
    // field requests nothing.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const QString field = fieldOfColumn(section);
        if (!field.isEmpty())
            emit sortRequested(field);
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        fitColumns();
        if (TKxDataset *ds = dataset()) {
            // The dataset's sort column is mapped to a grid column by field name, because grid
            // columns need not follow the dataset's order. The indicator is hidden when that field
            // is not shown. When sortColumn is negative, the indicator is left as it was.
            if (ds->sortColumn() >= 0) {
                const int column = m_model->columnOfField(ds->field(ds->sortColumn()).name);
                horizontalHeader()->setSortIndicatorShown(column >= 0);
                if (column >= 0)
                    horizontalHeader()->setSortIndicator(column, ds->sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
            }
            followDataset(ds->recNo());
        }
    });
}

void TKxGrid::setDataset(TKxDataset *dataset)
{
    // Dropping every connection from the old dataset to this grid stops it from moving the cursor
    // after it is replaced.
    if (TKxDataset *old = m_model->dataset())
        disconnect(old, nullptr, this, nullptr);
    m_model->setDataset(dataset);
    if (dataset)
        connect(dataset, &TKxDataset::currentChanged, this, &TKxGrid::followDataset);
    fitColumns();
}

TKxDataset *TKxGrid::dataset() const
{
    return m_model->dataset();
}

void TKxGrid::setColumns(const std::vector<TKxGridColumn> &columns)
{
    m_model->setColumns(columns);
    fitColumns();
}

QString TKxGrid::fieldOfColumn(int logicalColumn) const
{
    const auto &columns = m_model->columns();
    return logicalColumn >= 0 && logicalColumn < int(columns.size()) ? columns[std::size_t(logicalColumn)].field
                                                                     : QString();
}

void TKxGrid::fitColumns()
{
    const auto &columns = m_model->columns();
    for (int i = 0; i < int(columns.size()); ++i) {
        const int width = columns[std::size_t(i)].width;
        // A set width never clips the column's caption ("Postin" for
        // "Posting" under a larger font).
        if (width > 0)
            setColumnWidth(i, std::max(width, horizontalHeader()->sectionSizeHint(i)));
        else if (m_model->rowCount() < 2000)
            resizeColumnToContents(i);
        else
            setColumnWidth(i, 120);
    }
}

void TKxGrid::followDataset(int row)
{
    // setCurrentIndex below calls currentChanged; the guard keeps that from setting recNo back on
    // the dataset.
    if (m_syncing)
        return;
    m_syncing = true;
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex current = currentIndex();
        // The current cell's column is kept, so following the dataset changes the row without
        // jumping to column 0.
        const QModelIndex target = m_model->index(row, current.isValid() ? current.column() : 0);
        setCurrentIndex(target);
        scrollTo(target);
    } else {
        clearSelection();
    }
    m_syncing = false;
}

void TKxGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid())
        return;
    // While the dataset is editing, its record is not moved. The grid's row can then differ from
    // recNo until the dataset reports a change.
    if (TKxDataset *ds = dataset(); ds && ds->recNo() != current.row() && !ds->isEditing()) {
        m_syncing = true;
        ds->setRecNo(current.row());
        m_syncing = false;
    }
}

void TKxGrid::keyPressEvent(QKeyEvent *event)
{
    // Enter or Return without modifiers is consumed and reported as an activation from the
    // keyboard (false); a double-click reports true.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        emit rowActivated(false);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
        // If the event is still accepted after tabPressed, the view's own Tab handling is skipped;
        // otherwise it falls through.
        emit tabPressed();
        if (event->isAccepted())
            return;
    }
    QTableView::keyPressEvent(event);
}

void TKxGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // A double-click off any row, such as the empty area below the last one, activates nothing.
    if (indexAt(event->position().toPoint()).isValid())
        emit rowActivated(true);
}
