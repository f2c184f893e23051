#pragma once

#include "forms/DatasetModel.h"

#include <QTableView>

class TKxDataset;

// The read-only list grid: whole-row selection bound to the dataset's
// current row, bold titles, columns filling the width, a click on a title
// asks for sorting, Enter and double-click are reported.
class TKxGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TKxGrid(QWidget *parent = nullptr);

    void setDataset(TKxDataset *dataset);
    TKxDataset *dataset() const;
    TKxDatasetModel *datasetModel() const { return m_model; }
    void setColumns(const std::vector<TKxGridColumn> &columns);
    // Field name of a view column.
    QString fieldOfColumn(int logicalColumn) const;

signals:
    void sortRequested(const QString &field);
    void rowActivated(bool byMouse);   // double-click (true) or Enter (false) on a row
    void tabPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void followDataset(int row);
    void fitColumns();

    TKxDatasetModel *m_model;
    bool m_syncing = false;
};
