#pragma once

#include "masters/FormDataReferensi.h"

#include <QVariant>

// Banks (of the bank-account cash holders and of payments by transfer).
class TfrmDataBank : public TfrmDataReferensi
{
    Q_OBJECT
public:
    explicit TfrmDataBank(QWidget *parent = nullptr);
    static TReferensiSetup Setup();
};

// The picked bank; a null id when nothing was picked.
struct TDataBank
{
    QVariant id;
    QString nama;
};

// The list as a window of the main window (one instance).
void ShowDataBank();
// Pick dialog: a search text, or "NewData" to start a new row at once.
bool CariBank(const QString &keyword, TDataBank &result);
