/*
 * Runs the registration pick list and copies the chosen row's columns into a TCariPendaftaran. The
 * second overload wraps the first for callers that only need the struct, whose null id tells that
 * nothing was picked.
 */
#include "registration/CariPendaftaran.h"

#include "access/MenuIndex.h"
#include "forms/Picker.h"
#include "registration/FormCariPendaftaran.h"
#include "units/KxDataset.h"

#include <memory>

namespace {

// A null column gives a null QVariant rather than 0, so a missing id stays distinguishable.
QVariant idOf(const TKxDataset &row, const QString &column)
{
    return row.isNull(column) ? QVariant() : QVariant(row.asInteger(column));
}

} // namespace

bool CariPendaftaran(const QString &extraCondition, const QString &searchText, TCariPendaftaran &result)
{
    // Cleared first, so a cancelled pick leaves nothing of an earlier call in result.
    result = TCariPendaftaran();
    auto form = std::make_unique<TfrmCariPendaftaran>(extraCondition);
    // The list is searched at once only when there is something to search.
    TKxDataset *row = RunPicker(form.get(), searchText == NewDataText ? QString() : searchText, miPendaftaran);
    // A null row means the picker closed without a pick; result stays cleared.
    if (!row)
        return false;
    result.id = idOf(*row, QStringLiteral("idpendaftaran"));
    result.nomor = row->text(QStringLiteral("nomor"));
    result.tanggal = row->asDateTime(QStringLiteral("tanggal"));
    result.idPeserta = idOf(*row, QStringLiteral("idpeserta"));
    result.namaPeserta = row->text(QStringLiteral("namapeserta"));
    result.alamatPeserta = row->text(QStringLiteral("alamatpeserta"));
    result.idKaryawan = idOf(*row, QStringLiteral("idkaryawan"));
    result.namaPaket = row->text(QStringLiteral("namapaket"));
    result.blnThnBerangkat = row->asDateTime(QStringLiteral("blnthnberangkat")).date();
    result.kodeUangPaket = row->text(QStringLiteral("kodeuangpaket"));
    result.biayaPaket = row->asDecimal(QStringLiteral("biayapaket"));
    result.kursPaket = row->asDecimal(QStringLiteral("kurspaket"));
    result.kursJual = row->asDecimal(QStringLiteral("kursjual"));
    result.idAgen = idOf(*row, QStringLiteral("idagen"));
    result.namaAgen = row->text(QStringLiteral("namaagen"));
    result.alamatAgen = row->text(QStringLiteral("alamatagen"));
    // False also when a row was picked but its idpendaftaran is null.
    return result.assigned();
}

TCariPendaftaran CariPendaftaran(const QString &extraCondition, const QString &searchText)
{
    TCariPendaftaran result;
    CariPendaftaran(extraCondition, searchText, result);
    return result;
}
