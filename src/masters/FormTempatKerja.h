#pragma once

#include "forms/FormDataDtl.h"

#include <QVariant>

class QPlainTextEdit;

// Workplaces of the participants (the companies they work for). Reached
// only through its pick dialog from the participant form.
class TfrmTempatKerja : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmTempatKerja(QWidget *parent = nullptr);

    QLineEdit *edtNama;
    QPlainTextEdit *edtAlamat;
    QLineEdit *edtTelp;

    static QString ListQuery();

protected:
    void focusFirstField() override;
};

// The picked workplace; a null id when nothing was picked.
struct TDataTempatKerja
{
    QVariant id;
    QString namaPerusahaan;
    QString alamat;
    QString telp;
};

// Pick dialog. The filter is SQL that the caller builds (and quotes) and
// that is appended to the list query, for instance " and telp <> ''".
bool CariTempatKerja(const QString &keyword, const QString &filter, TDataTempatKerja &result);
