/*
 * Provinces use the generic reference form with a longer name. Their save and delete go through
 * the region service at the province level rather than through a reference table, since Setup sets
 * no table. CariPropinsi runs the form as a pick dialog and copies the id and name.
 */
#include "masters/FormDataPropinsi.h"

#include "access/MenuIndex.h"
#include "forms/MdiHost.h"
#include "masters/MasterPicker.h"
#include "masters/RegionService.h"
#include "units/KxDataset.h"

#include <memory>

TReferensiSetup TfrmDataPropinsi::Setup()
{
    TReferensiSetup s;
    s.title = QStringLiteral("Data Propinsi");
    s.actionName = QStringLiteral("_Propinsi");
    s.sql = QStringLiteral("select * from propinsi");
    s.keyField = QStringLiteral("idpropinsi");
    s.gridCaption = QStringLiteral("Nama Propinsi");
    s.detailLabel = QStringLiteral("Nama Propinsi");
    s.menuIndex = miPropinsi;
    s.reportFile = QStringLiteral("DataPropinsi.fr3");
    s.reportAlias = QStringLiteral("Data Propinsi");
    // At 200, which is over 60, the base form puts the box under its caption and widens the detail
    // panel.
    s.maxLength = 200;
    return s;
}

TfrmDataPropinsi::TfrmDataPropinsi(QWidget *parent)
    : TfrmDataReferensi(Setup(), parent)
{
    // Setup leaves table unset, so the base constructor installs no row service. This call is the
    // form's only one.
    SetRowService<TRegionRow>(
        PropinsiFields(), [](TKxConnection &c, const TRegionRow &in) { return SaveRegion(c, rlPropinsi, in); },
        [](TKxConnection &c, const QVariant &id) { DeleteRegion(c, rlPropinsi, id); });
}

void ShowDataPropinsi()
{
    ShowListForm<TfrmDataPropinsi>(RegionListMenu(rlPropinsi));
}

bool CariPropinsi(const QString &keyword, TDataPropinsi &result)
{
    // Clearing first means a false return always leaves a null id and an empty name.
    result = TDataPropinsi();
    auto form = std::make_unique<TfrmDataPropinsi>();
    TKxDataset *row = RunMasterPicker(form.get(), keyword, RegionListMenu(rlPropinsi));
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idpropinsi"));
    result.nama = row->text(QStringLiteral("nama"));
    return true;
}
