#pragma once

#include "agencyreports/FormLap.h"

class QDateEdit;

// "Laporan Customer Service": participants per city and package,
// cancellations, handovers, installments and receivables (alias "LapCS").
// Besides the period it offers one date (pnlTanggal) for the receivables
// of the packages departing that day.
class TfrmLapCS : public TfrmLap
{
    Q_OBJECT
public:
    explicit TfrmLapCS(QWidget *parent = nullptr);

    QWidget *pnlTanggal;
    QDateEdit *dtpTanggal;
    QAction *_TanggalHariIni;  // "Hari Ini"
    QAction *_TanggalSebelum;
    QAction *_TanggalSesudah;

protected:
    void fillInput(TLapInput &in) const override;
};

// Opens the form (print right of "Laporan customer service").
void ShowLapCS();
