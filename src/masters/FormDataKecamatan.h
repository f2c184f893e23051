#pragma once

#include "forms/FormDataDtl.h"
#include "forms/SearchField.h"

#include <QVariant>

// Districts within a city. The list joins the city copy `kotakab`, which
// the city search brings up to date first.
class TfrmDataKecamatan : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataKecamatan(QWidget *parent = nullptr);

    TSearchField propinsi;
    TSearchField kota;
    QLineEdit *edtNama;

    // The list query for the districts of one city, without the id.
    static QString CityQuery();

protected:
    void focusFirstField() override;

private:
};

// The picked district; null ids when nothing was picked.
struct TDataKecamatan
{
    QVariant idKecamatan;
    QVariant idPropinsi;
    QVariant idKota;
    QString namaKecamatan;
    QString namaPropinsi;
    QString namaKota;
};

void ShowDataKecamatan();
// Pick dialog: a search text, "NewData", or a city id of one or two
// characters to list only that city's districts.
bool CariKecamatan(const QString &keyword, TDataKecamatan &result);
