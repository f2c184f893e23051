#pragma once

#include "forms/FormDataDtl.h"

class MoneyEdit;

// Currencies with their rate against the reference currency. The program
// keeps one rate per currency: the buying rate always follows the
// selling rate.
class TfrmDataMataUang : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataMataUang(QWidget *parent = nullptr);

    QLineEdit *edtKode;
    QLineEdit *edtNama;
    MoneyEdit *edtKurs;

protected:
    void focusFirstField() override;
};

void ShowDataMataUang();
