#include "masters/HotelRoomModel.h"

THotelRoomModel::THotelRoomModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void THotelRoomModel::setRooms(std::vector<THotelRoom> rooms)
{
    beginResetModel();
    m_rooms = std::move(rooms);
    endResetModel();
}

void THotelRoomModel::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    beginResetModel();
    m_editable = editable;
    endResetModel();
}

int THotelRoomModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rooms.size());
}

int THotelRoomModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant THotelRoomModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rooms.size()))
        return QVariant();
    const THotelRoom &room = m_rooms[std::size_t(index.row())];
    switch (index.column()) {
    case ColTipeKamar:
        if (role == Qt::DisplayRole)
            return room.tipeKamar;
        break;
    case ColTersedia:
        if (role == Qt::CheckStateRole)
            return room.tersedia ? Qt::Checked : Qt::Unchecked;
        break;
    case ColJumlah:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return room.jmlRuang;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return QVariant();
}

bool THotelRoomModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || !index.isValid() || index.row() >= int(m_rooms.size()))
        return false;
    THotelRoom &room = m_rooms[std::size_t(index.row())];
    if (index.column() == ColTersedia && role == Qt::CheckStateRole) {
        room.tersedia = value.toInt() == Qt::Checked;
        if (!room.tersedia)
            room.jmlRuang = 0;
        emit dataChanged(this->index(index.row(), ColTersedia), this->index(index.row(), ColJumlah));
        return true;
    }
    if (index.column() == ColJumlah && role == Qt::EditRole && room.tersedia) {
        bool ok = false;
        const int count = value.toInt(&ok);
        if (!ok || count < 0)
            return false;
        room.jmlRuang = count;
        emit dataChanged(index, index);
        return true;
    }
    return false;
}

Qt::ItemFlags THotelRoomModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_editable)
        return f;
    if (index.column() == ColTersedia)
        f |= Qt::ItemIsUserCheckable;
    if (index.column() == ColJumlah && m_rooms[std::size_t(index.row())].tersedia)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant THotelRoomModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case ColTipeKamar:
        return QStringLiteral("Tipe Kamar");
    case ColTersedia:
        return QStringLiteral("Tersedia");
    case ColJumlah:
        return QStringLiteral("Jumlah");
    default:
        return QVariant();
    }
}
