/*
 * Shows an import result as a table with one line per result row. Column 0 holds the sheet row
 * number, column 1 the status and RemarksColumn the remarks. Each column from FixedLeft on holds
 * one mapped sheet column, in ascending column order. setResult keeps pointers into the source's
 * sheet rows, so the source must stay unchanged while the model shows it. Issue cells and status
 * cells get backgrounds by their kind.
 */
#include "imports/ImportPreviewModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

TImportPreviewModel::TImportPreviewModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// A full reset, since both the row and the column counts change with each result.
void TImportPreviewModel::setResult(const TImportSource *source, const TImportMapping &mapping, const TImportResult &result)
{
    beginResetModel();
    m_source = source;
    m_mapping = mapping;
    m_result = result;
    m_columns.clear();
    for (const auto &[column, key] : mapping)
        m_columns.push_back(column);
    m_sheetRows.clear();
    if (source)
        for (const TSheetRow &row : source->sheet.rows)
            m_sheetRows[row.number] = &row;
    endResetModel();
}

int TImportPreviewModel::sheetColumnOf(int column) const
{
    // View column FixedLeft + i shows m_columns[i]; any other column gives 0, which callers treat
    // as "no sheet column".
    const int i = column - FixedLeft;
    return i >= 0 && i < int(m_columns.size()) ? m_columns[std::size_t(i)] : 0;
}

int TImportPreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_result.rows.size());
}

int TImportPreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FixedLeft + int(m_columns.size());
}

QString TImportPreviewModel::cellText(const TImportRow &row, int sheetColumn) const
{
    // Rows are found by their sheet row number (baris); a row missing from the sheet shows an
    // empty cell.
    const auto it = m_sheetRows.find(row.baris);
    return it == m_sheetRows.end() ? QString() : it->second->cell(sheetColumn).text();
}

QVariant TImportPreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_result.rows.size()))
        return QVariant();
    const TImportRow &row = m_result.rows[std::size_t(index.row())];
    const int column = index.column();
    const bool remarks = column == RemarksColumn;
    const int sheetColumn = sheetColumnOf(column);
    const TImportIssue *issue = sheetColumn > 0 ? row.issueAt(sheetColumn) : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        if (column == 0)
            return row.baris;
        if (column == 1)
            return ImportStatusText(row.status);
        if (remarks) {
            QStringList texts;
            for (const TImportIssue &i : row.issues)
                texts << (i.column > 0 ? QStringLiteral("%1: %2").arg(ColumnLetters(i.column), i.message) : i.message);
            if (!row.filled.isEmpty())
                texts << QStringLiteral("Diisi: %1").arg(row.filled.join(QStringLiteral(", ")));
            if (!row.nomorPendaftaran.isEmpty())
                texts << QStringLiteral("Pendaftaran %1").arg(row.nomorPendaftaran);
            return texts.join(QStringLiteral("; "));
        }
        return cellText(row, sheetColumn);
    case Qt::ToolTipRole:
        if (issue)
            return issue->message;
        // The status and remarks cells show the full remarks text by asking this method for the
        // remarks cell's display text.
        if (remarks || column == 1)
            return data(index.siblingAtColumn(RemarksColumn), Qt::DisplayRole);
        return QVariant();
    case Qt::BackgroundRole:
        // An issue's colour takes precedence over the status colour; errors and warnings get
        // different backgrounds.
        if (issue)
            return QBrush(issue->error ? QColor(0xf8, 0xd7, 0xda) : QColor(0xff, 0xf3, 0xcd));
        if (column == 1) {
            switch (row.status) {
            case TImportStatus::Baru: return QBrush(QColor(0xd4, 0xed, 0xda));
            case TImportStatus::Perbarui: return QBrush(QColor(0xd1, 0xec, 0xf1));
            case TImportStatus::Lewati: return QBrush(QColor(0xe9, 0xec, 0xef));
            case TImportStatus::Tolak: return QBrush(QColor(0xf8, 0xd7, 0xda));
            }
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        // Only the row number is right-aligned.
        return column == 0 ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant TImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    if (section == 0)
        return QStringLiteral("Baris");
    if (section == 1)
        return QStringLiteral("Status");
    if (section == RemarksColumn)
        return QStringLiteral("Keterangan");
    const int sheetColumn = sheetColumnOf(section);
    const auto it = m_mapping.find(sheetColumn);
    const TImportField *field = it == m_mapping.end() ? nullptr : FindImportField(it->second);
    const QString caption = field ? field->caption : QString();
    // The tooltip names the column letters, the sheet's heading and the target caption. A column
    // beyond the headings falls through to the display text.
    if (role == Qt::ToolTipRole && m_source && sheetColumn < int(m_source->headings.size()))
        return QStringLiteral("Kolom %1 \"%2\" diisi ke %3")
            .arg(ColumnLetters(sheetColumn), m_source->headings[std::size_t(sheetColumn)], caption);
    const bool hidden = m_source && m_source->sheet.columnHidden(sheetColumn);
    // E.g. "NIK (B)", with " tersembunyi" added when the sheet hides that column.
    return QStringLiteral("%1 (%2)%3").arg(caption, ColumnLetters(sheetColumn), hidden ? QStringLiteral(" tersembunyi") : QString());
}
