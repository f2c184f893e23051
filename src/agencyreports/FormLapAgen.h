#pragma once

#include "agencyreports/FormLap.h"

// "Laporan Kemitraan": the customer-service reports as the partner manager
// reads them, the partners' fees, their participants, receivables and
// deposits (alias "LapAgen").
class TfrmLapAgen : public TfrmLap
{
    Q_OBJECT
public:
    explicit TfrmLapAgen(QWidget *parent = nullptr);
};

// Opens the form (print right of "Laporan mitra").
void ShowLapAgen();
