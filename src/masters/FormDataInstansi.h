#pragma once

#include "forms/FormDataDtl.h"
#include "forms/SearchField.h"

#include <QVariant>

class QPlainTextEdit;

// Institutions that receive the recommendation letters.
class TfrmDataInstansi : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataInstansi(QWidget *parent = nullptr);

    QLineEdit *edtNama;
    TSearchField kota;
    QPlainTextEdit *edtAlamat;
    QLineEdit *edtTelp;

protected:
    void focusFirstField() override;

private:
};

// The picked institution; a null id when nothing was picked.
struct TDataInstansi
{
    QVariant id;
    int idKota = 0;
    QString namaInstansi;
    QString namaKota;
};

void ShowDataInstansi();
bool CariInstansi(const QString &keyword, TDataInstansi &result);
