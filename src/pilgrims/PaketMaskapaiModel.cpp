#include "pilgrims/PaketMaskapaiModel.h"

TPaketMaskapaiModel::TPaketMaskapaiModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void TPaketMaskapaiModel::setLines(std::vector<TPaketMaskapai> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

void TPaketMaskapaiModel::setMaskapaiList(std::vector<std::pair<qint64, QString>> list)
{
    m_maskapai = std::move(list);
}

void TPaketMaskapaiModel::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    if (!m_lines.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int TPaketMaskapaiModel::addLine()
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    TPaketMaskapai line;
    line.status = QStringLiteral("berangkat");
    m_lines.push_back(line);
    endInsertRows();
    return row;
}

void TPaketMaskapaiModel::removeLine(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_lines.erase(m_lines.begin() + row);
    endRemoveRows();
}

int TPaketMaskapaiModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int TPaketMaskapaiModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TPaketMaskapaiModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const TPaketMaskapai &line = m_lines[std::size_t(index.row())];
    switch (index.column()) {
    case ColMaskapai:
        if (role == Qt::DisplayRole)
            return line.namaMaskapai;
        if (role == Qt::EditRole)
            return line.idMaskapai > 0 ? QVariant(line.idMaskapai) : QVariant();
        break;
    case ColStatus:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return line.status;
        break;
    case ColTransit:
        if (role == Qt::CheckStateRole)
            return line.transit ? Qt::Checked : Qt::Unchecked;
        break;
    }
    return QVariant();
}

bool TPaketMaskapaiModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || !index.isValid() || index.row() >= rowCount())
        return false;
    TPaketMaskapai &line = m_lines[std::size_t(index.row())];
    switch (index.column()) {
    case ColMaskapai: {
        if (role != Qt::EditRole)
            return false;
        // The editor gives the airline's id; a typed name is looked up.
        bool isId = false;
        const qint64 id = value.toLongLong(&isId);
        auto found = std::find_if(m_maskapai.begin(), m_maskapai.end(), [&](const auto &m) {
            return isId ? m.first == id : m.second.compare(value.toString(), Qt::CaseInsensitive) == 0;
        });
        if (found == m_maskapai.end())
            return false;
        line.idMaskapai = found->first;
        line.namaMaskapai = found->second;
        break;
    }
    case ColStatus:
        if (role != Qt::EditRole)
            return false;
        line.status = value.toString();
        break;
    case ColTransit:
        if (role != Qt::CheckStateRole)
            return false;
        line.transit = value.toInt() == Qt::Checked;
        break;
    default:
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TPaketMaskapaiModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_editable)
        return f;
    if (index.column() == ColTransit)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

QVariant TPaketMaskapaiModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColMaskapai: return QStringLiteral("Nama Maskapai");
    case ColStatus: return QStringLiteral("Status");
    case ColTransit: return QStringLiteral("Transit");
    }
    return QVariant();
}
