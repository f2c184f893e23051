#pragma once

#include "imports/PesertaImport.h"

#include <QAbstractTableModel>
#include <map>

// The rows of an import as the wizard's grid shows them: the row number,
// the status, the remarks, and the sheet's mapped cells as typed. A cell
// with an error is red with its reason as tooltip, one with a note yellow.
class TImportPreviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TImportPreviewModel(QObject *parent = nullptr);

    void setResult(const TImportSource *source, const TImportMapping &mapping, const TImportResult &result);
    const TImportResult &result() const { return m_result; }
    // The sheet column shown in a grid column (0 for the others).
    int sheetColumnOf(int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    static constexpr int FixedLeft = 3;   // Baris, Status, Keterangan
    static constexpr int RemarksColumn = 2;
    QString cellText(const TImportRow &row, int sheetColumn) const;

    const TImportSource *m_source = nullptr;
    TImportMapping m_mapping;
    std::vector<int> m_columns;          // sheet columns shown, in order
    TImportResult m_result;
    std::map<int, const TSheetRow *> m_sheetRows;
};
