#pragma once

#include "masters/FormDataReferensi.h"
#include "partners/AgenService.h"

// "Jenis Kemitraan": the partner kinds (menu 42), saved by SaveJnsAgen.
class TfrmDataJnsAgen : public TfrmDataReferensi
{
    Q_OBJECT
public:
    explicit TfrmDataJnsAgen(QWidget *parent = nullptr);
    static TReferensiSetup Setup();
};

void ShowDataJnsAgen();
// The partner-kind picker: search text, or "NewData" to start a new kind.
TDataJnsAgen CariJnsAgen(const QString &searchText);
