/*
 * Opens the city, district and village pick dialogs narrowed to the rows of one parent and copies
 * the chosen row into the caller's result struct. When the parent id is null or not above zero,
 * each function hands the search to the unfiltered picker with an empty search text. Otherwise it
 * replaces the dialog's list query, runs the dialog under the region list menu, and returns false
 * if nothing was chosen. The result is reset before the dialog runs, so a cancelled pick leaves it
 * at its defaults.
 */
#include "masters/RegionPickers.h"

#include "masters/RegionService.h"
#include "forms/Picker.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

#include <memory>

namespace {

bool hasParent(const QVariant &id)
{
    // Null, zero, negative, and any text that does not read as a number (toLongLong gives 0) all
    // count as no parent.
    return !id.isNull() && id.toLongLong() > 0;
}

// Opens the list with only the parent's rows: the parent query followed by
// the quoted id, the search box empty.
TKxDataset *runFiltered(TfrmData *form, const QString &parentQuery, const QVariant &parentId, int menuIndex)
{
    // The query must end where the id belongs, e.g. "... = ". The id is read as a number before it
    // is quoted, so "0012" becomes '12'.
    form->qryDaftar->setSQL(parentQuery + QuoteStr(QString::number(parentId.toLongLong())));
    return RunPicker(form, QString(), menuIndex);
}

// The cities of a province followed by the cities that have none yet,
// shown under "(tanpa propinsi)", so that the lookup after choosing a
// province is never empty for want of the cities' provinces.
QString provinceOrUnassignedQuery(qint64 idPropinsi)
{
    // Cities whose idpropinsi is NULL or 0 both count as having no province. "p.nama is null"
    // sorts false first, so the chosen province's cities come first and the unassigned ones
    // follow, each group ordered by name.
    return QStringLiteral("select idkota, k.idpropinsi, k.nama as nama, coalesce(p.nama, '(tanpa propinsi)') as propinsi "
                          "from kota k left join propinsi p on k.idpropinsi = p.idpropinsi "
                          "where k.idpropinsi = %1 or k.idpropinsi is null or k.idpropinsi = 0 "
                          "order by p.nama is null, k.nama")
        .arg(idPropinsi);
}

QVariant pickerIdAsText(const TKxDataset &row, const QString &column)
{
    // The village ids are taken as text, and a NULL column stays a null QVariant rather than an
    // empty text.
    return row.isNull(column) ? QVariant() : QVariant(row.text(column));
}

} // namespace

bool CariKotaDiPropinsi(const QVariant &idPropinsi, TDataKota &result)
{
    // Without a province, this falls back to the ordinary city picker with an empty search.
    if (!hasParent(idPropinsi))
        return CariKota(QString(), result);
    result = TDataKota();
    auto form = std::make_unique<TfrmDataKota>();
    form->qryDaftar->setSQL(provinceOrUnassignedQuery(idPropinsi.toLongLong()));
    // RunPicker returns the chosen row, or null when the dialog was closed without a choice.
    TKxDataset *row = RunPicker(form.get(), QString(), RegionListMenu(rlKota));
    if (!row)
        return false;
    result.idKota = row->value(QStringLiteral("idkota"));
    result.namaKota = row->text(QStringLiteral("nama"));
    // A city without a province leaves the chosen province as it is.
    const bool assigned = hasParent(row->value(QStringLiteral("idpropinsi")));
    result.idPropinsi = assigned ? row->value(QStringLiteral("idpropinsi")) : QVariant();
    result.namaPropinsi = assigned ? row->text(QStringLiteral("propinsi")) : QString();
    return true;
}

bool CariKecamatanDiKota(const QVariant &idKota, TDataKecamatan &result)
{
    if (!hasParent(idKota))
        return CariKecamatan(QString(), result);
    result = TDataKecamatan();
    auto form = std::make_unique<TfrmDataKecamatan>();
    // The district query is filtered by the city id, and the dialog runs under the district list's
    // menu.
    TKxDataset *row = runFiltered(form.get(), TfrmDataKecamatan::CityQuery(), idKota, RegionListMenu(rlKecamatan));
    if (!row)
        return false;
    result.idKecamatan = row->value(QStringLiteral("idkecamatan"));
    result.idPropinsi = row->value(QStringLiteral("idpropinsi"));
    result.idKota = row->value(QStringLiteral("idkota"));
    result.namaKecamatan = row->text(QStringLiteral("nama"));
    result.namaPropinsi = row->text(QStringLiteral("propinsi"));
    result.namaKota = row->text(QStringLiteral("kota"));
    return true;
}

bool CariKelurahanDiKecamatan(const QVariant &idKecamatan, TDataKelurahan &result)
{
    if (!hasParent(idKecamatan))
        return CariKelurahan(QString(), result);
    result = TDataKelurahan();
    auto form = std::make_unique<TfrmDataKelurahan>();
    TKxDataset *row =
        runFiltered(form.get(), TfrmDataKelurahan::DistrictQuery(), idKecamatan, RegionListMenu(rlKelurahan));
    if (!row)
        return false;
    // Unlike the district picker, which copies the raw values, the village ids are taken as text,
    // with NULL kept null.
    result.idKelurahan = pickerIdAsText(*row, QStringLiteral("idkelurahan"));
    result.idPropinsi = pickerIdAsText(*row, QStringLiteral("idpropinsi"));
    result.idKota = pickerIdAsText(*row, QStringLiteral("idkota"));
    result.idKecamatan = pickerIdAsText(*row, QStringLiteral("idkecamatan"));
    result.namaKelurahan = row->text(QStringLiteral("nama"));
    result.namaPropinsi = row->text(QStringLiteral("propinsi"));
    result.namaKota = row->text(QStringLiteral("kota"));
    result.namaKecamatan = row->text(QStringLiteral("kecamatan"));
    return true;
}
