#pragma once

#include "followup/FormDataPendaftaran.h"

// "Data Eliminasi Peserta": the registrations of the period whose package
// departs in fewer days than the payment deadline setting, or with a
// document not handed in. "&Batalkan" cancels the selected registration,
// "&Pindah Paket" moves it to another package.
class TfrmDataEliminasiPeserta : public TfrmDataPendaftaran
{
    Q_OBJECT
public:
    explicit TfrmDataEliminasiPeserta(QWidget *parent = nullptr);

protected:
    void _InsertExecute() override;
    void _DeleteExecute() override;
};

// The elimination list as a window of the main window (view right of menu 63).
void ShowDataEliminasiPeserta();
