#pragma once

#include "masters/HotelService.h"

#include <QAbstractTableModel>
#include <vector>

// The room grid of the hotel form: per room type "Tipe Kamar", "Tersedia"
// (a check box) and "Jumlah". Editable only while the hotel is being
// added or changed; "Jumlah" only on a row marked "Tersedia", and
// clearing "Tersedia" sets it to 0.
class THotelRoomModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColTipeKamar, ColTersedia, ColJumlah, ColumnCount };

    explicit THotelRoomModel(QObject *parent = nullptr);

    void setRooms(std::vector<THotelRoom> rooms);
    const std::vector<THotelRoom> &rooms() const { return m_rooms; }
    void setEditable(bool editable);
    bool editable() const { return m_editable; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<THotelRoom> m_rooms;
    bool m_editable = false;
};
