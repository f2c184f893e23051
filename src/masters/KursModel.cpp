#include "masters/KursModel.h"

#include "units/Formats.h"

TKursModel::TKursModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void TKursModel::setRows(std::vector<TKursRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void TKursModel::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    if (!m_rows.empty())
        emit dataChanged(index(0, ColKursJual), index(int(m_rows.size()) - 1, ColKursJual));
}

int TKursModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TKursModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TKursModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return QVariant();
    const TKursRow &row = m_rows[std::size_t(index.row())];
    if (index.column() == ColMataUang && role == Qt::DisplayRole)
        return row.kodeUang;
    if (index.column() == ColKursJual) {
        if (role == Qt::DisplayRole)
            return FormatNumber(2, row.kursJual);
        if (role == Qt::EditRole)
            return FormatNumber(2, row.kursJual);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return QVariant();
}

bool TKursModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || role != Qt::EditRole || !index.isValid() || index.column() != ColKursJual
        || index.row() >= int(m_rows.size()))
        return false;
    const std::optional<Decimal> rate = ParseUserNumber(value.toString().trimmed());
    if (!rate)
        return false;
    m_rows[std::size_t(index.row())].kursJual = rate->rounded(2);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TKursModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable && index.column() == ColKursJual)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TKursModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == ColMataUang)
        return QStringLiteral("Mata Uang");
    if (section == ColKursJual)
        return QStringLiteral("Kurs Jual");
    return QVariant();
}
