/*
 * Occupations are a plain name table shown through the generic reference form. Setup gathers the
 * settings, and the constructor passes them on. ShowDataPekerjaan opens the list window.
 * CariPekerjaan runs the form as a pick dialog and copies the picked id and name.
 */
#include "masters/FormDataPekerjaan.h"

#include "access/MenuIndex.h"
#include "forms/MdiHost.h"
#include "masters/MasterPicker.h"
#include "masters/ReferenceTable.h"
#include "units/KxDataset.h"

#include <memory>

TReferensiSetup TfrmDataPekerjaan::Setup()
{
    // The table description in these settings is what gives the base form its save and delete.
    TReferensiSetup s;
    s.title = QStringLiteral("Pekerjaan");
    s.actionName = QStringLiteral("_Pekerjaan");
    s.sql = QStringLiteral("select * from pekerjaan");
    s.keyField = QStringLiteral("idpekerjaan");
    s.gridCaption = QStringLiteral("Nama Pekerjaan");
    s.detailLabel = QStringLiteral("Nama Pekerjaan");
    s.table = &PekerjaanTable();
    s.menuIndex = miPekerjaan;
    s.reportFile = QStringLiteral("DataPekerjaan.fr3");
    s.reportAlias = QStringLiteral("Pekerjaan");
    return s;
}

TfrmDataPekerjaan::TfrmDataPekerjaan(QWidget *parent)
    : TfrmDataReferensi(Setup(), parent)
{
}

void ShowDataPekerjaan()
{
    ShowListForm<TfrmDataPekerjaan>(miPekerjaan);
}

bool CariPekerjaan(const QString &keyword, TDataPekerjaan &result)
{
    // Clearing first means a false return always leaves a null id and an empty name.
    result = TDataPekerjaan();
    auto form = std::make_unique<TfrmDataPekerjaan>();
    // The row's values are read below while form is still alive; it is destroyed when the function
    // returns.
    TKxDataset *row = RunMasterPicker(form.get(), keyword, miPekerjaan);
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idpekerjaan"));
    result.nama = row->text(QStringLiteral("nama"));
    return true;
}
