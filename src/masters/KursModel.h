#pragma once

#include "masters/KursService.h"

#include <QAbstractTableModel>
#include <vector>

// The rows of the rate window: "Mata Uang" and "Kurs Jual", the rate
// editable only while the rates are being updated.
class TKursModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColMataUang, ColKursJual, ColumnCount };

    explicit TKursModel(QObject *parent = nullptr);

    void setRows(std::vector<TKursRow> rows);
    const std::vector<TKursRow> &rows() const { return m_rows; }
    void setEditable(bool editable);
    bool editable() const { return m_editable; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TKursRow> m_rows;
    bool m_editable = false;
};
