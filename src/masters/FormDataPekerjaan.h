#pragma once

#include "masters/FormDataReferensi.h"

#include <QVariant>

// Occupations of the participants.
class TfrmDataPekerjaan : public TfrmDataReferensi
{
    Q_OBJECT
public:
    explicit TfrmDataPekerjaan(QWidget *parent = nullptr);
    static TReferensiSetup Setup();
};

// The picked occupation; a null id when nothing was picked.
struct TDataPekerjaan
{
    QVariant id;
    QString nama;
};

// The list as a window of the main window (one instance).
void ShowDataPekerjaan();
// Pick dialog: a search text, or "NewData" to start a new row at once.
bool CariPekerjaan(const QString &keyword, TDataPekerjaan &result);
