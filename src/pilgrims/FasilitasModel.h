#pragma once

#include "pilgrims/FasilitasService.h"

#include <QAbstractTableModel>
#include <vector>

// The grid of the facilities form: per goods item "Nama Barang" (read-only),
// "Qty", "Fasilitas" (a check box) and "Untuk" (for whom).
class TFasilitasModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColNamaBarang, ColQty, ColFasilitas, ColUntuk, ColumnCount };

    explicit TFasilitasModel(QObject *parent = nullptr);

    void setLines(std::vector<TFasilitasLine> lines);
    const std::vector<TFasilitasLine> &lines() const { return m_lines; }
    // Whether the user changed anything since the lines were set.
    bool modified() const { return m_modified; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TFasilitasLine> m_lines;
    bool m_modified = false;
};
