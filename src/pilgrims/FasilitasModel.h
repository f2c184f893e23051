#pragma once

#include "forms/LineModel.h"
#include "pilgrims/FasilitasService.h"

// The grid of the facilities form: per goods item "Nama Barang" (read-only),
// "Qty", "Fasilitas" (a check box) and "Untuk" (for whom). One line per
// goods item: the grid adds and removes none.
class TFasilitasModel : public TLineModel<TFasilitasLine>
{
public:
    enum Column { ColNamaBarang, ColQty, ColFasilitas, ColUntuk, ColumnCount };

    explicit TFasilitasModel(QObject *parent = nullptr);
};
