#pragma once

#include "forms/FormDataDtl.h"
#include "forms/SearchField.h"

#include <QVariant>

// Cities (regencies and cities of Indonesia) with their province.
class TfrmDataKota : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataKota(QWidget *parent = nullptr);

    TSearchField propinsi;     // "Nama Propinsi", filled by the province search
    QLineEdit *edtNama;

    // The list query for the cities of one province, without the id.
    static QString ProvinceQuery();

protected:
    void focusFirstField() override;

private:
};

// The picked city; null ids when nothing was picked.
struct TDataKota
{
    QVariant idKota;
    QVariant idPropinsi;
    QString namaKota;
    QString namaPropinsi;
};

void ShowDataKota();
// Pick dialog: a search text, "NewData" for a new city, or a province id
// of one or two characters to list only that province's cities.
bool CariKota(const QString &keyword, TDataKota &result);
