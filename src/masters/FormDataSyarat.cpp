/*
 * Configures the generic name-only reference list for the syarat table, with its captions, menu
 * index, report and reference-table service, and opens it as a single window of the main window.
 */
#include "masters/FormDataSyarat.h"

#include "access/MenuIndex.h"
#include "forms/MdiHost.h"
#include "masters/MasterPicker.h"
#include "masters/ReferenceTable.h"
#include "units/KxDataset.h"

#include <memory>

TReferensiSetup TfrmDataSyarat::Setup()
{
    TReferensiSetup s;
    s.title = QStringLiteral("Persyaratan");
    s.actionName = QStringLiteral("_Syarat");
    s.sql = QStringLiteral("select * from syarat");
    s.keyField = QStringLiteral("idsyarat");
    s.gridCaption = QStringLiteral("Nama Syarat");
    s.detailLabel = QStringLiteral("Nama Syarat");
    // The setup keeps only the address of the reference table whose service saves and deletes
    // rows.
    s.table = &SyaratTable();
    s.menuIndex = miPersyaratan;
    s.reportFile = QStringLiteral("DataSyarat.fr3");
    s.reportAlias = QStringLiteral("Syarat");
    return s;
}

TfrmDataSyarat::TfrmDataSyarat(QWidget *parent)
    : TfrmDataReferensi(Setup(), parent)
{
}

void ShowDataSyarat()
{
    ShowListForm<TfrmDataSyarat>(miPersyaratan);
}
