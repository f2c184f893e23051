/*
 * Builds the district list-and-detail window, where a district is placed by picking a province
 * first and then a city of that province. Picking a different province clears the city. The city
 * search first brings kotakab up to date and is limited to the province on the row. Rows are saved
 * and deleted through SaveRegion and DeleteRegion at the kecamatan level, and CariKecamatan reuses
 * the window as a pick dialog that can be narrowed to one city.
 */
#include "masters/FormDataKecamatan.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataKota.h"
#include "masters/FormDataPropinsi.h"
#include "masters/MasterPicker.h"
#include "masters/RegionService.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/ProgramEnv.h"

#include <QLineEdit>
#include <QToolButton>
#include <memory>

namespace {

// Ends in "where true" so further conditions can be appended with "and".
const QString DataKecamatanListQuery = QStringLiteral(
    "select kc.idkota, kc.idkecamatan, kc.nama as nama, k.nama as kota, k.idpropinsi, p.nama as propinsi "
    "from kecamatan kc left join kotakab k on kc.idkota = k.idkota "
    "left join propinsi p on k.idpropinsi = p.idpropinsi where true");

} // namespace

// Ends with "kc.idkota = ", so the caller appends a city id to get that city's districts.
QString TfrmDataKecamatan::CityQuery()
{
    return QStringLiteral("select kc.idkota, idkecamatan, kc.nama as nama, k.nama as kota, k.idpropinsi, "
                          "p.nama as propinsi from kecamatan kc left join kota k on kc.idkota = k.idkota "
                          "left join propinsi p on k.idpropinsi = p.idpropinsi where true and kc.idkota = ");
}

TfrmDataKecamatan::TfrmDataKecamatan(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Kecamatan"), ActionIcon(QStringLiteral("_Kecamatan")));
    SetSQL(DataKecamatanListQuery);
    SetColumns({{QStringLiteral("nama"), QStringLiteral("Kecamatan")},
                {QStringLiteral("kota"), QStringLiteral("Kota/ Kabupaten")},
                {QStringLiteral("propinsi"), QStringLiteral("Propinsi")}});
    SetMenuIndex(miKecamatan);
    SetReport(ReportDir() + QStringLiteral("DataKecamatan.fr3"), QStringLiteral("Kecamatan"));

    propinsi = MakeSearchField(pnlDtl, QStringLiteral("edtPropinsi"), QStringLiteral("btnCariPropinsi"));
    kota = MakeSearchField(pnlDtl, QStringLiteral("edtKota"), QStringLiteral("btnCariKota"));
    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    dtlLayout->addRow(QStringLiteral("Nama Propinsi"), propinsi.row);
    dtlLayout->addRow(QStringLiteral("Nama Kota"), kota.row);
    dtlLayout->addRow(QStringLiteral("Nama Kecamatan"), edtNama);
    // A refusal of the city or province focuses its search field.
    SetFieldWidget(propinsi.edit, QStringLiteral("idpropinsi"));
    SetFieldWidget(kota.edit, QStringLiteral("idkota"));
    fields->bindDisplay(propinsi.edit, QStringLiteral("propinsi"));
    fields->bindDisplay(kota.edit, QStringLiteral("kota"));
    fields->bindText(edtNama, QStringLiteral("nama"));
    bindPick(propinsi, CariPropinsi, [this](const TDataPropinsi &picked) {
        // A city of another province no longer fits.
        if (qryDaftar->value(QStringLiteral("idpropinsi")).toString() != picked.id.toString()) {
            qryDaftar->setValue(QStringLiteral("idkota"), QVariant());
            qryDaftar->setValue(QStringLiteral("kota"), QString());
        }
        qryDaftar->setValue(QStringLiteral("idpropinsi"), picked.id);
        qryDaftar->setValue(QStringLiteral("propinsi"), picked.nama);
    });
    bindPick<TDataKota>(
        kota,
        [this](const QString &, TDataKota &picked) {
            // kotakab, which the list joins, is brought up to date before the city dialog opens.
            SyncKotaKab(*KxDB->FDBCon);
            // A city is searched only within a province, so a missing province is checked first,
            // against its own field.
            CheckRequired(propinsi.edit, QStringLiteral("Nama Propinsi"), qryDaftar->isNull(QStringLiteral("idpropinsi")));
            // The province of the row: the one picked in this window, or the
            // row's own when it is being changed.
            return CariKota(qryDaftar->value(QStringLiteral("idpropinsi")).toString(), picked);
        },
        [this](const TDataKota &picked) {
            // The district is the lowest level in this form, so a new city leaves nothing below it
            // to clear.
            qryDaftar->setValue(QStringLiteral("idkota"), picked.idKota);
            qryDaftar->setValue(QStringLiteral("kota"), picked.namaKota);
        });

    SetRowService<TRegionRow>(
        KecamatanFields(), [](TKxConnection &c, const TRegionRow &in) { return SaveRegion(c, rlKecamatan, in); },
        [](TKxConnection &c, const QVariant &id) { DeleteRegion(c, rlKecamatan, id); });
}

void TfrmDataKecamatan::focusFirstField()
{
    edtNama->setFocus();
}

void ShowDataKecamatan()
{
    // The menu index comes from the region level rather than a fixed constant, and the picker
    // below uses the same one.
    ShowListForm<TfrmDataKecamatan>(RegionListMenu(rlKecamatan));
}

bool CariKecamatan(const QString &keyword, TDataKecamatan &result)
{
    result = TDataKecamatan();
    auto form = std::make_unique<TfrmDataKecamatan>();
    // CityQuery is handed to the picker along with the keyword; CariKelurahan calls this with a
    // city id as the keyword.
    TKxDataset *row = RunMasterPicker(form.get(), keyword, RegionListMenu(rlKecamatan), TfrmDataKecamatan::CityQuery());
    if (!row)
        return false;
    // The ids are kept as the row's variants, whereas CariKelurahan turns them into text.
    result.idKecamatan = row->value(QStringLiteral("idkecamatan"));
    result.idPropinsi = row->value(QStringLiteral("idpropinsi"));
    result.idKota = row->value(QStringLiteral("idkota"));
    result.namaKecamatan = row->text(QStringLiteral("nama"));
    result.namaPropinsi = row->text(QStringLiteral("propinsi"));
    result.namaKota = row->text(QStringLiteral("kota"));
    return true;
}
