#include "pilgrims/FasilitasModel.h"

#include "units/Formats.h"

TFasilitasModel::TFasilitasModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void TFasilitasModel::setLines(std::vector<TFasilitasLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    m_modified = false;
    endResetModel();
}

int TFasilitasModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int TFasilitasModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TFasilitasModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const TFasilitasLine &line = m_lines[std::size_t(index.row())];
    switch (index.column()) {
    case ColNamaBarang:
        if (role == Qt::DisplayRole)
            return line.namaBarang;
        break;
    case ColQty:
        if (role == Qt::DisplayRole)
            return FormatWithPattern(QStringLiteral(",0.####"), line.qty);
        if (role == Qt::EditRole)
            return FormatWithPattern(QStringLiteral("0.####"), line.qty);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case ColFasilitas:
        if (role == Qt::CheckStateRole)
            return line.fasilitas ? Qt::Checked : Qt::Unchecked;
        break;
    case ColUntuk:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return line.untuk;
        break;
    }
    return QVariant();
}

bool TFasilitasModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    TFasilitasLine &line = m_lines[std::size_t(index.row())];
    switch (index.column()) {
    case ColQty: {
        if (role != Qt::EditRole)
            return false;
        const std::optional<Decimal> qty = value.userType() == qMetaTypeId<Decimal>()
            ? std::optional<Decimal>(value.value<Decimal>())
            : ParseUserNumber(value.toString());
        if (!qty || qty->isNegative())
            return false;
        line.qty = *qty;
        break;
    }
    case ColFasilitas:
        if (role != Qt::CheckStateRole)
            return false;
        line.fasilitas = value.toInt() == Qt::Checked;
        break;
    case ColUntuk:
        if (role != Qt::EditRole || !UntukList().contains(value.toString()))
            return false;
        line.untuk = value.toString();
        break;
    default:
        return false;
    }
    m_modified = true;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TFasilitasModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ColFasilitas)
        return f | Qt::ItemIsUserCheckable;
    if (index.column() == ColQty || index.column() == ColUntuk)
        return f | Qt::ItemIsEditable;
    return f;
}

QVariant TFasilitasModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColNamaBarang: return QStringLiteral("Nama Barang");
    case ColQty: return QStringLiteral("Qty");
    case ColFasilitas: return QStringLiteral("Fasilitas");
    case ColUntuk: return QStringLiteral("Untuk");
    }
    return QVariant();
}
