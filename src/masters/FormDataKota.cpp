/*
 * Cities are listed and edited together with their province. The list query joins each city to its
 * province name. The province is chosen with a search field, and a pick writes both the id and the
 * name into the current row. Saving and deleting go through the region service at the city level.
 * CariKota opens the same form as a pick dialog and copies the chosen row's ids and names into the
 * result. ProvinceQuery gives the picker a query that stops just before the province id, so the
 * list can be narrowed to one province.
 */
#include "masters/FormDataKota.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataPropinsi.h"
#include "masters/MasterPicker.h"
#include "masters/RegionService.h"
#include "units/KxDataset.h"
#include "units/ProgramEnv.h"

#include <QLineEdit>
#include <QToolButton>
#include <memory>

namespace {

// The trailing "where true" lets filters be appended as "and ..." without checking whether a where
// clause exists. The left join keeps a city whose province is missing, with a null province name.
const QString DataKotaListQuery = QStringLiteral(
    "select idkota, k.idpropinsi, k.nama as nama, p.nama as propinsi from kota k "
    "left join propinsi p on k.idpropinsi = p.idpropinsi where true");

} // namespace

QString TfrmDataKota::ProvinceQuery()
{
    // The query ends with "=" so the caller appends the id, e.g. id 12 gives "... and k.idpropinsi
    // = 12".
    return DataKotaListQuery + QStringLiteral(" and k.idpropinsi = ");
}

TfrmDataKota::TfrmDataKota(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Kota"), ActionIcon(QStringLiteral("_Kota")));
    SetSQL(DataKotaListQuery);
    SetColumns({{QStringLiteral("propinsi"), QStringLiteral("Propinsi")},
                {QStringLiteral("nama"), QStringLiteral("Nama Kota")}});
    SetMenuIndex(miKota);
    SetReport(ReportDir() + QStringLiteral("DataKota.fr3"), QStringLiteral("Kota"));

    propinsi = MakeSearchField(pnlDtl, QStringLiteral("edtPropinsi"), QStringLiteral("btnCariPropinsi"));
    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    dtlLayout->addRow(QStringLiteral("Nama Propinsi"), propinsi.row);
    dtlLayout->addRow(QStringLiteral("Nama Kota"), edtNama);
    // A refusal of the province focuses its search field.
    SetFieldWidget(propinsi.edit, QStringLiteral("idpropinsi"));
    fields->bindDisplay(propinsi.edit, QStringLiteral("propinsi"));
    fields->bindText(edtNama, QStringLiteral("nama"));
    // Both columns are written: idpropinsi is what gets saved, and propinsi is the display column
    // bound above, so the box shows the new name at once.
    bindPick(propinsi, CariPropinsi, [this](const TDataPropinsi &picked) {
        qryDaftar->setValue(QStringLiteral("idpropinsi"), picked.id);
        qryDaftar->setValue(QStringLiteral("propinsi"), picked.nama);
    });

    SetRowService<TRegionRow>(
        KotaFields(), [](TKxConnection &c, const TRegionRow &in) { return SaveRegion(c, rlKota, in); },
        [](TKxConnection &c, const QVariant &id) { DeleteRegion(c, rlKota, id); });
}

void TfrmDataKota::focusFirstField()
{
    edtNama->setFocus();
}

void ShowDataKota()
{
    ShowListForm<TfrmDataKota>(RegionListMenu(rlKota));
}

bool CariKota(const QString &keyword, TDataKota &result)
{
    // Resetting first makes a cancelled pick leave null ids rather than the caller's earlier
    // values.
    result = TDataKota();
    auto form = std::make_unique<TfrmDataKota>();
    TKxDataset *row = RunMasterPicker(form.get(), keyword, RegionListMenu(rlKota), TfrmDataKota::ProvinceQuery());
    // A null row is treated as nothing picked. Otherwise the values are read here, while form
    // still exists, since it is destroyed on return.
    if (!row)
        return false;
    result.idKota = row->value(QStringLiteral("idkota"));
    result.namaKota = row->text(QStringLiteral("nama"));
    result.idPropinsi = row->value(QStringLiteral("idpropinsi"));
    result.namaPropinsi = row->text(QStringLiteral("propinsi"));
    return true;
}
