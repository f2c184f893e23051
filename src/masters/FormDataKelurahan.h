#pragma once

#include "forms/FormDataDtl.h"
#include "forms/SearchField.h"

#include <QVariant>

// Villages within a district.
class TfrmDataKelurahan : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataKelurahan(QWidget *parent = nullptr);

    TSearchField propinsi;
    TSearchField kota;
    TSearchField kecamatan;
    QLineEdit *edtNama;

    // The list query for the villages of one district, without the id.
    static QString DistrictQuery();

protected:
    void focusFirstField() override;

private:
    void clearFrom(const QString &level);
};

// The picked village: the ids as text, null when nothing was picked.
struct TDataKelurahan
{
    QVariant idKelurahan;
    QVariant idPropinsi;
    QVariant idKota;
    QVariant idKecamatan;
    QString namaKelurahan;
    QString namaPropinsi;
    QString namaKota;
    QString namaKecamatan;
};

void ShowDataKelurahan();
// Pick dialog: a search text, "NewData", or a district id of one or two
// characters to list only that district's villages.
bool CariKelurahan(const QString &keyword, TDataKelurahan &result);
