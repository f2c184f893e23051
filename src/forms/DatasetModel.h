#pragma once

#include <QAbstractTableModel>
#include "units/KxDataset.h"
#include <QPointer>
#include <vector>

class TKxDataset;

// One column of a grid: a field of the dataset with its caption.
struct TKxGridColumn
{
    QString field;
    QString caption;
    int width = 0;                       // 0: by content
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool alignmentSet = false;
};

// The rows of a dataset as a table model for the grids: display texts
// are made only for the rows being painted, and the model follows the
// dataset's resets, inserts, removals and changes.
class TKxDatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TKxDatasetModel(QObject *parent = nullptr);

    void setDataset(TKxDataset *dataset);
    TKxDataset *dataset() const { return m_dataset; }
    // Empty: every field of the dataset, by its name.
    void setColumns(const std::vector<TKxGridColumn> &columns);
    const std::vector<TKxGridColumn> &columns() const { return m_columns; }
    // Dataset field index of a model column (-1 when absent).
    int fieldOfColumn(int column) const;
    int columnOfField(const QString &field) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void resolveColumns();

    QPointer<TKxDataset> m_dataset;
    std::vector<TKxGridColumn> m_declared;
    std::vector<TKxGridColumn> m_columns;
    std::vector<int> m_fieldIndex;
};
