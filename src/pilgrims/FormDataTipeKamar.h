#pragma once

#include "forms/FormDataDtl.h"

#include <QVariant>

class QSpinBox;

// Room types (Double, Triple, Quad ...) with the beds of one room.
class TfrmDataTipeKamar : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataTipeKamar(QWidget *parent = nullptr);

    QLineEdit *edtNama;
    QSpinBox *spnJmlBed;

protected:
    void focusFirstField() override;
};

// The picked room type; a null id when nothing was picked.
struct TDataTipeKamar
{
    QVariant id;
    QString nama;
};

// The list as a window of the main window (view right of menu 24).
void ShowDataTipeKamar();
bool CariTipeKamar(const QString &keyword, TDataTipeKamar &result);
