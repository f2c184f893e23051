#pragma once

#include "pilgrims/PaketService.h"

#include <QAbstractTableModel>
#include <utility>
#include <vector>

// The airline grid of the package window: "Nama Maskapai" (chosen from the
// airlines), "Status" (the leg) and "Transit" (a check box). Editable only
// while the package is being added or changed.
class TPaketMaskapaiModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColMaskapai, ColStatus, ColTransit, ColumnCount };

    explicit TPaketMaskapaiModel(QObject *parent = nullptr);

    void setLines(std::vector<TPaketMaskapai> lines);
    const std::vector<TPaketMaskapai> &lines() const { return m_lines; }
    void setMaskapaiList(std::vector<std::pair<qint64, QString>> list);
    const std::vector<std::pair<qint64, QString>> &maskapaiList() const { return m_maskapai; }
    void setEditable(bool editable);
    bool editable() const { return m_editable; }
    // A new line at the end (leg "berangkat"); returns its row.
    int addLine();
    void removeLine(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TPaketMaskapai> m_lines;
    std::vector<std::pair<qint64, QString>> m_maskapai;
    bool m_editable = false;
};
