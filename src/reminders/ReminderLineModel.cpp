/*
 * Table model for one kind's reminder lines. setLines replaces the whole list inside a model
 * reset. data and headerData read seven fixed columns whose captions and cell texts depend on the
 * kind passed to the constructor. captions and cellText are static, so other code can render the
 * same headers and texts without a model.
 */
#include "reminders/ReminderLineModel.h"

#include "reminders/ReminderKinds.h"
#include "reminders/ReminderMessage.h"
#include "units/Formats.h"

#include <QBrush>
#include <QColor>

namespace {

// The column order matches the position of each caption in the lists that captions returns.
enum TReminderColumn { colNama, colPaket, colNomor, colJumlah, colBatas, colHari, colKeterangan };

QString dayText(const QDate &date)
{
    return date.isValid() ? FormatDateID(QStringLiteral("dd MMM yyyy"), date) : QString();
}

} // namespace

TReminderLineModel::TReminderLineModel(int kind, QObject *parent)
    : QAbstractTableModel(parent)
    , m_kind(kind)
{
}

void TReminderLineModel::setLines(std::vector<TReminderLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

const TReminderLine *TReminderLineModel::line(int row) const
{
    // Rows out of range give null, so data returns an empty value for them.
    return row >= 0 && row < int(m_lines.size()) ? &m_lines[std::size_t(row)] : nullptr;
}

QStringList TReminderLineModel::captions(int kind)
{
    switch (kind) {
    case rkCicilan:
        return {QStringLiteral("Nama Peserta"), QStringLiteral("Paket"), QStringLiteral("Nomor"), QStringLiteral("Sisa Piutang"),
                QStringLiteral("Batas Pelunasan"), QStringLiteral("Hari"), QStringLiteral("Keterangan")};
    case rkPaspor:
    case rkDokumen:
        // These kinds show no amount, so the amount column has no caption.
        return {QStringLiteral("Nama Peserta"), QStringLiteral("Paket"), QStringLiteral("Nomor"), QString(),
                QStringLiteral("Berangkat"), QStringLiteral("Hari"), QStringLiteral("Keterangan")};
    case rkKuota:
        // For quota lines the package name sits in nama, so the Paket and Nomor columns are left
        // blank.
        return {QStringLiteral("Paket"), QString(), QString(), QStringLiteral("Terdaftar"), QStringLiteral("Berangkat"),
                QStringLiteral("Hari"), QStringLiteral("Keterangan")};
    default:
        return {QStringLiteral("Nama"), QStringLiteral("Paket"), QString(), QStringLiteral("Jumlah"), QStringLiteral("Tanggal"),
                QStringLiteral("Hari"), QStringLiteral("Keterangan")};
    }
}

QString TReminderLineModel::cellText(int kind, const TReminderLine &line, int column)
{
    switch (column) {
    case colNama:
        return line.nama;
    case colPaket:
        return kind == rkKuota ? QString() : line.namaPaket;
    case colNomor:
        return line.nomor;
    case colJumlah:
        // Quota lines and pending journal lines (those with sumber set) show a row count, and all
        // others show the amounts owed per currency.
        if (kind == rkKuota || !line.sumber.isEmpty())
            return QString::number(line.jumlahData);
        return ReminderAmountsText(line.jumlah);
    case colBatas:
        return dayText(line.batas);
    case colHari:
        // The day count is shown only with a valid deadline, because hari is 0 by default.
        return line.batas.isValid() ? ReminderDaysText(line.hari) : QString();
    case colKeterangan:
        return line.keterangan;
    default:
        return QString();
    }
}

int TReminderLineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int TReminderLineModel::columnCount(const QModelIndex &parent) const
{
    // captions always has seven entries, so every kind has seven columns.
    return parent.isValid() ? 0 : int(captions(m_kind).size());
}

QVariant TReminderLineModel::data(const QModelIndex &index, int role) const
{
    const TReminderLine *l = line(index.row());
    if (!l)
        return QVariant();
    // The tooltip repeats the cell text so that truncated cells stay readable.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return cellText(m_kind, *l, index.column());
    if (role == Qt::TextAlignmentRole && (index.column() == colJumlah || index.column() == colHari))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // Past the deadline in dark red, readable in grey print too.
    if (role == Qt::ForegroundRole && index.column() == colHari && l->batas.isValid() && l->hari < 0)
        return QBrush(QColor(160, 0, 0));
    return QVariant();
}

QVariant TReminderLineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions(m_kind).value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
