#pragma once

#include "agencyreports/FormLap.h"

class QButtonGroup;
class QGroupBox;

// "Laporan Keuangan": the income of a period by payment and the summary of
// each registration's first payments (alias "LapKeuangan").
class TfrmLapKeuangan : public TfrmLap
{
    Q_OBJECT
public:
    explicit TfrmLapKeuangan(QWidget *parent = nullptr);

    QGroupBox *grpStatus;          // "Tampilkan status data "
    QButtonGroup *rgKeagenan;      // Abaikan, Mitra, Customer Service
    QButtonGroup *rgJenisBayar;    // Abaikan, Tunai, Transfer, Cek/BG

protected:
    void fillInput(TLapInput &in) const override;
};

// Opens the form (print right of "Laporan keuangan").
void ShowLapKeuangan();
