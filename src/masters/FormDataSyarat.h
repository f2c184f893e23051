#pragma once

#include "masters/FormDataReferensi.h"

#include <QVariant>

// Requirements: the documents a participant hands in. Each row is a column of
// the document checklist of the registrations.
class TfrmDataSyarat : public TfrmDataReferensi
{
    Q_OBJECT
public:
    explicit TfrmDataSyarat(QWidget *parent = nullptr);
    static TReferensiSetup Setup();
};

// The list as a window of the main window (one instance).
void ShowDataSyarat();
