#pragma once

#include "forms/FormDataDtl.h"

#include <QVariant>

class QLineEdit;
class QPlainTextEdit;

// "Data Perusahaan / Organisasi": the outside companies and organisations
// that provide travel services; used as a picker by the services.
class TfrmPerusahaan : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmPerusahaan(QWidget *parent = nullptr);

    QLineEdit *edtNama;
    QPlainTextEdit *mmoAlamat;
    QLineEdit *edtTelp;

protected:
    void focusFirstField() override;
};

struct TDataPerusahaan
{
    QVariant id;          // null when nothing was picked
    QString nama;
    QString alamat;
    QString telp;
};

// The organisation picker; condition is appended to the list statement
// (for example "and prsh.idprsh <> 3").
TDataPerusahaan CariPerusahaan(const QString &searchText, const QString &condition = QString());
