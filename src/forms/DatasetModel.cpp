/*
 * Wraps a dataset as a flat table model. setDataset links the dataset's reset, insert, remove and
 * change signals to the model's matching notifications. resolveColumns maps each view column to a
 * dataset field index, taken either from the declared columns or from the visible non-blob fields.
 * rowCount and data read straight from the dataset on each request, so the only state kept here is
 * the column list and the parallel field-index vector. headerData gives each column's caption in a
 * bold font.
 */
#include "forms/DatasetModel.h"

#include "units/KxDataset.h"

#include <QColor>
#include <QFont>

TKxDatasetModel::TKxDatasetModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void TKxDatasetModel::setDataset(TKxDataset *dataset)
{
    // The reset covers both the disconnect and the column resolution, so an attached view never
    // sees the old columns paired with the new dataset.
    beginResetModel();
    // Every connection from the old dataset to this model is dropped, so its later signals no
    // longer reach the lambdas below.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    resolveColumns();
    endResetModel();
    if (!dataset)
        return;
    // The dataset announces a reset before its rows change and sends dataReset afterwards. The
    // columns are resolved again at that point because the field list may differ.
    connect(dataset, &TKxDataset::aboutToReset, this, [this] { beginResetModel(); });
    connect(dataset, &TKxDataset::dataReset, this, [this] {
        resolveColumns();
        endResetModel();
    });
    // The begin and end calls run back to back. The view then reads the new row through rowCount
    // and data.
    connect(dataset, &TKxDataset::rowInserted, this, [this](int row) {
        // The dataset has already taken the row in.
        beginInsertRows(QModelIndex(), row, row);
        endInsertRows();
    });
    connect(dataset, &TKxDataset::rowRemoved, this, [this](int row) {
        beginRemoveRows(QModelIndex(), row, row);
        endRemoveRows();
    });
    // A row index outside the model's current range is ignored. Otherwise every column of that row
    // is repainted.
    connect(dataset, &TKxDataset::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void TKxDatasetModel::setColumns(const std::vector<TKxGridColumn> &columns)
{
    beginResetModel();
    m_declared = columns;
    resolveColumns();
    endResetModel();
}

// m_columns and m_fieldIndex are always rebuilt together, so position i in one matches position i
// in the other. With no dataset both stay empty and columnCount is 0.
void TKxDatasetModel::resolveColumns()
{
    m_columns.clear();
    m_fieldIndex.clear();
    if (!m_dataset)
        return;
    // Example: fields id, name (hidden), photo (Blob), price give two columns, id and price, with
    // field indexes 0 and 3.
    if (m_declared.empty()) {
        for (int f = 0; f < m_dataset->fieldCount(); ++f) {
            const TKxField &field = m_dataset->field(f);
            if (!field.visible || field.type == TKxFieldType::Blob)
                continue;
            TKxGridColumn c;
            c.field = field.name;
            c.caption = field.displayLabel.isEmpty() ? field.name : field.displayLabel;
            m_columns.push_back(c);
            m_fieldIndex.push_back(f);
        }
        return;
    }
    for (const TKxGridColumn &c : m_declared) {
        m_columns.push_back(c);
        // A declared column is kept even when the dataset has no such field. data returns nothing
        // for it when the index is negative.
        m_fieldIndex.push_back(m_dataset->fieldIndex(c.field));
    }
}

int TKxDatasetModel::fieldOfColumn(int column) const
{
    // A column outside the resolved list gives -1.
    return column >= 0 && column < int(m_fieldIndex.size()) ? m_fieldIndex[std::size_t(column)] : -1;
}

// Captions are not searched, only field names. The first case-insensitive match wins, and -1 means
// none.
int TKxDatasetModel::columnOfField(const QString &field) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int TKxDatasetModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent has no children, and a closed dataset shows zero rows.
    if (parent.isValid() || !m_dataset || !m_dataset->isOpen())
        return 0;
    return m_dataset->recordCount();
}

int TKxDatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TKxDatasetModel::data(const QModelIndex &index, int role) const
{
    // Rows at or past recordCount, and columns without a field, give an empty value.
    if (!index.isValid() || !m_dataset || index.row() >= m_dataset->recordCount())
        return QVariant();
    const int field = fieldOfColumn(index.column());
    if (field < 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The tooltip repeats the display text, so hovering shows the full text of a narrow cell.
        return m_dataset->displayTextAt(index.row(), field);
    case Qt::EditRole:
        return m_dataset->valueAt(index.row(), field);
    case Qt::TextAlignmentRole: {
        const TKxGridColumn &c = m_columns[std::size_t(index.column())];
        // An alignment set on the column wins. Otherwise numeric fields are right-aligned and all
        // others left-aligned.
        if (c.alignmentSet)
            return int(c.alignment);
        return int(m_dataset->field(field).isNumeric() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return QVariant();
    }
}

QVariant TKxDatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the column list fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns[std::size_t(section)].caption;
    if (role == Qt::FontRole) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return QVariant();
}
