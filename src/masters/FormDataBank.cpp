/*
 * Configures the bank list as a reference form through a TReferensiSetup and offers it both as a
 * window and as a pick dialog.
 */
#include "masters/FormDataBank.h"

#include "access/MenuIndex.h"
#include "forms/MdiHost.h"
#include "masters/MasterPicker.h"
#include "masters/ReferenceTable.h"
#include "units/KxDataset.h"

#include <memory>

TReferensiSetup TfrmDataBank::Setup()
{
    TReferensiSetup s;
    s.title = QStringLiteral("Data Bank");
    s.actionName = QStringLiteral("_Bank");
    s.sql = QStringLiteral("select * from bank");
    s.keyField = QStringLiteral("idbank");
    s.gridCaption = QStringLiteral("Nama");
    s.detailLabel = QStringLiteral("Nama");
    s.table = &BankTable();
    s.menuIndex = miBank;
    s.reportFile = QStringLiteral("DataBank.fr3");
    s.reportAlias = QStringLiteral("Bank");
    return s;
}

TfrmDataBank::TfrmDataBank(QWidget *parent)
    : TfrmDataReferensi(Setup(), parent)
{
}

void ShowDataBank()
{
    ShowListForm<TfrmDataBank>(miBank);
}

bool CariBank(const QString &keyword, TDataBank &result)
{
    // Reset first, so a cancelled pick leaves a null id and an empty name.
    result = TDataBank();
    auto form = std::make_unique<TfrmDataBank>();
    // A null row means nothing was picked; otherwise the fields are read from the returned row
    // while `form` still exists.
    TKxDataset *row = RunMasterPicker(form.get(), keyword, miBank);
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idbank"));
    result.nama = row->text(QStringLiteral("nama"));
    return true;
}
