#pragma once

#include "agencyreports/FormLap.h"

// "Laporan Barang": receipts, opening balances, stock takes, stock levels,
// goods in and out, and the stock card (alias "LapBarang"). The data of
// each is the stock subsystem's; the stock card comes as a table held in
// memory (UseReportDataset).
class TfrmLapBarang : public TfrmLap
{
    Q_OBJECT
public:
    explicit TfrmLapBarang(QWidget *parent = nullptr);
};

// Opens the form (print right of "Laporan barang").
void ShowLapBarang();
