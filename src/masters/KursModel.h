#pragma once

#include "forms/LineModel.h"
#include "masters/KursService.h"

// The rows of the rate window: "Mata Uang" and "Kurs Jual", the rate
// editable only while the rates are being updated.
class TKursModel : public TLineModel<TKursRow>
{
public:
    enum Column { ColMataUang, ColKursJual, ColumnCount };

    explicit TKursModel(QObject *parent = nullptr);

    void setRows(std::vector<TKursRow> rows) { setLines(std::move(rows)); }
    const std::vector<TKursRow> &rows() const { return lines(); }
    void setEditable(bool editable) { setReadOnly(!editable); }
    bool editable() const { return !readOnly(); }
};
