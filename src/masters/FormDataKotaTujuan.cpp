/*
 * Destination cities are a plain name table shown through the generic reference form. Setup
 * gathers that form's settings: query, key, captions, table description, menu entry and report.
 * The constructor hands them to the base class. CariKotaTujuan runs the form as a pick dialog and
 * copies the picked id and name.
 */
#include "masters/FormDataKotaTujuan.h"

#include "access/MenuIndex.h"
#include "forms/MdiHost.h"
#include "masters/MasterPicker.h"
#include "masters/ReferenceTable.h"
#include "units/KxDataset.h"

#include <memory>

TReferensiSetup TfrmDataKotaTujuan::Setup()
{
    // The settings are built as a value by a static function because the base constructor needs
    // them before any member of this class exists.
    TReferensiSetup s;
    s.title = QStringLiteral("Data Kota Tujuan");
    s.actionName = QStringLiteral("_KotaTujuan");
    s.sql = QStringLiteral("select * from kotatujuan");
    s.keyField = QStringLiteral("idkotatujuan");
    s.gridCaption = QStringLiteral("Nama Kota");
    s.detailLabel = QStringLiteral("Nama Kota");
    s.table = &KotaTujuanTable();
    s.menuIndex = miKotaTujuan;
    s.reportFile = QStringLiteral("DataKotaTujuan.fr3");
    s.reportAlias = QStringLiteral("Kota");
    return s;
}

TfrmDataKotaTujuan::TfrmDataKotaTujuan(QWidget *parent)
    : TfrmDataReferensi(Setup(), parent)
{
}

void ShowDataKotaTujuan()
{
    ShowListForm<TfrmDataKotaTujuan>(miKotaTujuan);
}

bool CariKotaTujuan(const QString &keyword, TDataKotaTujuan &result)
{
    // Clearing first means a false return always leaves a null id and an empty name.
    result = TDataKotaTujuan();
    auto form = std::make_unique<TfrmDataKotaTujuan>();
    TKxDataset *row = RunMasterPicker(form.get(), keyword, miKotaTujuan);
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idkotatujuan"));
    result.nama = row->text(QStringLiteral("nama"));
    return true;
}
