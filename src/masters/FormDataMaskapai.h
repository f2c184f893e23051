#pragma once

#include "forms/FormDataDtl.h"

class QPlainTextEdit;

// Airlines (of the packages' flights and the schedules).
class TfrmDataMaskapai : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataMaskapai(QWidget *parent = nullptr);

    QLineEdit *edtNama;
    QPlainTextEdit *edtAlamat;
    QLineEdit *edtTelp;

protected:
    void focusFirstField() override;
};

void ShowDataMaskapai();
