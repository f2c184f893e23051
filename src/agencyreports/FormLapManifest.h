#pragma once

#include "agencyreports/FormLap.h"

// "Laporan Manifest": passports and visas per package, their applications
// and each participant's passport and visa history (alias "LapCS").
class TfrmLapManifest : public TfrmLap
{
    Q_OBJECT
public:
    explicit TfrmLapManifest(QWidget *parent = nullptr);
};

// Opens the form (print right of "Laporan manifest").
void ShowLapManifest();
