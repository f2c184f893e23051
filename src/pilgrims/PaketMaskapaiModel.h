#pragma once

#include "forms/LineModel.h"
#include "pilgrims/PaketService.h"

#include <utility>
#include <vector>

// The airline grid of the package window: "Nama Maskapai" (chosen from the
// airlines), "Status" (the leg) and "Transit" (a check box). Editable only
// while the package is being added or changed.
class TPaketMaskapaiModel : public TLineModel<TPaketMaskapai>
{
public:
    enum Column { ColMaskapai, ColStatus, ColTransit, ColumnCount };

    explicit TPaketMaskapaiModel(QObject *parent = nullptr);

    // The airlines to choose from (id, name).
    void setMaskapaiList(std::vector<std::pair<qint64, QString>> list) { m_maskapai = std::move(list); }
    const std::vector<std::pair<qint64, QString>> &maskapaiList() const { return m_maskapai; }
    void setEditable(bool editable) { setReadOnly(!editable); }
    bool editable() const { return !readOnly(); }
    // A new line at the end (leg "berangkat"); returns its row.
    int addLine();
    void removeLine(int row) { removeLineAt(row); }

private:
    // The airline an edited cell names: by id (the drop-down) or by name.
    bool setMaskapai(TPaketMaskapai &line, const QVariant &value) const;

    std::vector<std::pair<qint64, QString>> m_maskapai;
};
