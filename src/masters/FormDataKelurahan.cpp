/*
 * Builds the village list-and-detail window, where a village is placed by picking a province, then
 * a city of it, then a district of that city. Each pick clears the levels below it when its parent
 * changes (clearFrom). Each lower search is narrowed by the id of the level above, passed as text
 * through idText. Rows are saved and deleted through the region service at the kelurahan level,
 * and CariKelurahan reuses the window as a pick dialog that returns the ids as text.
 */
#include "masters/FormDataKelurahan.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataKecamatan.h"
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

// A four-level left join, so a village whose district, city or province is missing still lists
// with empty names; "where true" leaves room for appended "and" conditions.
const QString DataKelurahanListQuery = QStringLiteral(
    "select kl.idkecamatan, kl.idkelurahan, kl.nama as nama, kc.nama as kecamatan, kc.idkota, k.nama as kota, "
    "k.idpropinsi, p.nama as propinsi from kelurahan kl "
    "left join kecamatan kc on kl.idkecamatan = kc.idkecamatan "
    "left join kotakab k on kc.idkota = k.idkota "
    "left join propinsi p on k.idpropinsi = p.idpropinsi where true");

QString idText(const TKxDataset &row, const QString &column)
{
    // Serves as the keyword of the lower search, so a level not yet picked passes an empty string.
    return row.isNull(column) ? QString() : row.text(column);
}

// An id as text in a variant, null when the row has none.
QVariant villageIdAsText(const TKxDataset &row, const QString &column)
{
    return row.isNull(column) ? QVariant() : QVariant(row.text(column));
}

} // namespace

QString TfrmDataKelurahan::DistrictQuery()
{
    // Ends with "kl.idkecamatan = ", so the caller appends a district id.
    return QStringLiteral(
        "select kl.idkecamatan, idkelurahan, kl.nama as nama, kc.nama as kecamatan, kc.idkota, k.nama as kota, "
        "k.idpropinsi, p.nama as propinsi from kelurahan kl "
        "left join kecamatan kc on kl.idkecamatan = kc.idkecamatan "
        "left join kota k on kc.idkota = k.idkota "
        "left join propinsi p on k.idpropinsi = p.idpropinsi where true and kl.idkecamatan = ");
}

TfrmDataKelurahan::TfrmDataKelurahan(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Kelurahan"), ActionIcon(QStringLiteral("_Kelurahan")));
    SetSQL(DataKelurahanListQuery);
    SetColumns({{QStringLiteral("nama"), QStringLiteral("Kelurahan")},
                {QStringLiteral("kecamatan"), QStringLiteral("Kecamatan")},
                {QStringLiteral("kota"), QStringLiteral("Kota/ Kabuoaten")},
                {QStringLiteral("propinsi"), QStringLiteral("Propinsi")}});
    SetMenuIndex(miKelurahan);
    SetReport(ReportDir() + QStringLiteral("DataKelurahan.fr3"), QStringLiteral("Kelurahan"));

    propinsi = MakeSearchField(pnlDtl, QStringLiteral("edtPropinsi"), QStringLiteral("btnCariPropinsi"));
    kota = MakeSearchField(pnlDtl, QStringLiteral("edtKota"), QStringLiteral("btnCariKota"));
    kecamatan = MakeSearchField(pnlDtl, QStringLiteral("edtKecamatan"), QStringLiteral("btnCariKecamatan"));
    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    dtlLayout->addRow(QStringLiteral("Nama Propinsi"), propinsi.row);
    dtlLayout->addRow(QStringLiteral("Nama Kota"), kota.row);
    dtlLayout->addRow(QStringLiteral("Nama Kecamatan"), kecamatan.row);
    dtlLayout->addRow(QStringLiteral("Nama Kelurahan"), edtNama);
    // A refusal of a level above the village focuses its search field.
    SetFieldWidget(propinsi.edit, QStringLiteral("idpropinsi"));
    SetFieldWidget(kota.edit, QStringLiteral("idkota"));
    SetFieldWidget(kecamatan.edit, QStringLiteral("idkecamatan"));
    // The search fields show the joined names; the ids behind them are set by the picks below.
    fields->bindDisplay(propinsi.edit, QStringLiteral("propinsi"));
    fields->bindDisplay(kota.edit, QStringLiteral("kota"));
    fields->bindDisplay(kecamatan.edit, QStringLiteral("kecamatan"));
    fields->bindText(edtNama, QStringLiteral("nama"));
    bindPick(propinsi, CariPropinsi, [this](const TDataPropinsi &picked) {
        // A different province clears both the city and the district; the same province keeps
        // them.
        if (qryDaftar->value(QStringLiteral("idpropinsi")).toString() != picked.id.toString())
            clearFrom(QStringLiteral("kota"));
        qryDaftar->setValue(QStringLiteral("idpropinsi"), picked.id);
        qryDaftar->setValue(QStringLiteral("propinsi"), picked.nama);
    });
    bindPick<TDataKota>(
        kota,
        [this](const QString &, TDataKota &picked) {
            SyncKotaKab(*KxDB->FDBCon);
            // The province must be on the row before a city can be searched within it.
            CheckRequired(propinsi.edit, QStringLiteral("Nama Propinsi"), qryDaftar->isNull(QStringLiteral("idpropinsi")));
            return CariKota(idText(*qryDaftar, QStringLiteral("idpropinsi")), picked);
        },
        [this](const TDataKota &picked) {
            // A different city clears only the district; the province stays as picked.
            if (qryDaftar->value(QStringLiteral("idkota")).toString() != picked.idKota.toString())
                clearFrom(QStringLiteral("kecamatan"));
            qryDaftar->setValue(QStringLiteral("idkota"), picked.idKota);
            qryDaftar->setValue(QStringLiteral("kota"), picked.namaKota);
        });
    bindPick<TDataKecamatan>(
        kecamatan,
        [this](const QString &, TDataKecamatan &picked) {
            // The district search needs a city, checked against the city field, and is narrowed to
            // that city's id.
            CheckRequired(kota.edit, QStringLiteral("Nama Kota/ Kabupaten"), qryDaftar->isNull(QStringLiteral("idkota")));
            // With idkota 7 the keyword is "7", which CariKecamatan takes as a city id of one or
            // two characters, listing only that city's districts.
            return CariKecamatan(idText(*qryDaftar, QStringLiteral("idkota")), picked);
        },
        [this](const TDataKecamatan &picked) {
            // Picking a district sets nothing above it: the province and city stay as they are on
            // the row.
            qryDaftar->setValue(QStringLiteral("idkecamatan"), picked.idKecamatan);
            qryDaftar->setValue(QStringLiteral("kecamatan"), picked.namaKecamatan);
        });

    SetRowService<TRegionRow>(
        KelurahanFields(), [](TKxConnection &c, const TRegionRow &in) { return SaveRegion(c, rlKelurahan, in); },
        [](TKxConnection &c, const QVariant &id) { DeleteRegion(c, rlKelurahan, id); });
}

void TfrmDataKelurahan::focusFirstField()
{
    edtNama->setFocus();
}

// clearFrom("kota") empties both the city and the district; clearFrom("kecamatan"), or any other
// value, empties only the district.
void TfrmDataKelurahan::clearFrom(const QString &level)
{
    // A lower level picked under another parent no longer fits.
    if (level == QLatin1String("kota")) {
        qryDaftar->setValue(QStringLiteral("idkota"), QVariant());
        qryDaftar->setValue(QStringLiteral("kota"), QString());
    }
    qryDaftar->setValue(QStringLiteral("idkecamatan"), QVariant());
    qryDaftar->setValue(QStringLiteral("kecamatan"), QString());
}

// The opener and the pick dialog go by the rights of the cities.
void ShowDataKelurahan()
{
    ShowListForm<TfrmDataKelurahan>(RegionListMenu(rlKelurahan));
}

bool CariKelurahan(const QString &keyword, TDataKelurahan &result)
{
    // Reset first, so a cancelled pick leaves every id null and every name empty.
    result = TDataKelurahan();
    auto form = std::make_unique<TfrmDataKelurahan>();
    // DistrictQuery goes to the picker with the keyword, as CityQuery does in CariKecamatan.
    TKxDataset *row = RunMasterPicker(form.get(), keyword, RegionListMenu(rlKelurahan), TfrmDataKelurahan::DistrictQuery());
    if (!row)
        return false;
    // The ids travel as text, the way the participant form keeps them.
    result.idKelurahan = villageIdAsText(*row, QStringLiteral("idkelurahan"));
    result.idPropinsi = villageIdAsText(*row, QStringLiteral("idpropinsi"));
    result.idKota = villageIdAsText(*row, QStringLiteral("idkota"));
    result.idKecamatan = villageIdAsText(*row, QStringLiteral("idkecamatan"));
    // The names come straight from the row: nama for the village, and the joined columns for the
    // levels above.
    result.namaKelurahan = row->text(QStringLiteral("nama"));
    result.namaPropinsi = row->text(QStringLiteral("propinsi"));
    result.namaKota = row->text(QStringLiteral("kota"));
    result.namaKecamatan = row->text(QStringLiteral("kecamatan"));
    return true;
}
