#pragma once

#include "masters/FormDataReferensi.h"

#include <QVariant>

// Destination cities abroad, where the hotels are.
class TfrmDataKotaTujuan : public TfrmDataReferensi
{
    Q_OBJECT
public:
    explicit TfrmDataKotaTujuan(QWidget *parent = nullptr);
    static TReferensiSetup Setup();
};

// The picked destination city; a null id when nothing was picked.
struct TDataKotaTujuan
{
    QVariant id;
    QString nama;
};

// The list as a window of the main window (one instance).
void ShowDataKotaTujuan();
// Pick dialog: a search text, or "NewData" to start a new row at once.
bool CariKotaTujuan(const QString &keyword, TDataKotaTujuan &result);
