#pragma once

#include "masters/FormDataReferensi.h"

#include <QVariant>

// Provinces, seeded with fixed ids; a new province takes the highest id
// plus one, since the table has no auto-increment key.
class TfrmDataPropinsi : public TfrmDataReferensi
{
    Q_OBJECT
public:
    explicit TfrmDataPropinsi(QWidget *parent = nullptr);
    static TReferensiSetup Setup();
};

// The picked province; a null id when nothing was picked.
struct TDataPropinsi
{
    QVariant id;
    QString nama;
};

// The list as a window of the main window (one instance).
void ShowDataPropinsi();
// Pick dialog: a search text, or "NewData" to start a new row at once.
bool CariPropinsi(const QString &keyword, TDataPropinsi &result);
