/*
 * Report filter panels call these pickers. Each opens the matching search form with no preset
 * text. When a record is chosen, it copies the record's key and name into the out-parameters and
 * returns true. A cancelled search or a null key returns false and leaves `id` and `text` as they
 * were. For partners, a replacement set with `SetMitraPicker` is used instead of the search form
 * while it is set.
 */
#include "agencyreports/LapPickers.h"

#include "masters/FormDataKota.h"
#include "partners/FormDataAgen.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "pilgrims/FormDataPeserta.h"

namespace {

// Empty until `SetMitraPicker` sets it.
std::function<bool(QVariant &, QString &)> g_mitraPicker;

} // namespace

bool PickKota(QVariant &id, QString &text)
{
    TDataKota picked;
    if (!CariKota(QString(), picked) || picked.idKota.isNull())
        return false;
    id = picked.idKota;
    text = picked.namaKota;
    return true;
}

bool PickPaket(QVariant &id, QString &text)
{
    TDataPaketPerjalanan picked;
    if (!CariPaketPerjalanan(QString(), picked) || picked.id.isNull())
        return false;
    id = picked.id;
    text = picked.nama;
    return true;
}

bool PickPeserta(QVariant &id, QString &text)
{
    TDataPeserta picked;
    if (!CariPeserta(QString(), picked) || picked.id.isNull())
        return false;
    id = picked.id;
    text = picked.nama;
    return true;
}

bool PickMitra(QVariant &id, QString &text)
{
    // While a replacement is set, the partner search form is never opened.
    if (g_mitraPicker)
        return g_mitraPicker(id, text);
    const TDataAgen picked = CariAgen(QString(), QString());
    if (!picked.assigned())
        return false;
    id = picked.idagen;
    text = picked.nama;
    return true;
}

void SetMitraPicker(std::function<bool(QVariant &, QString &)> picker)
{
    g_mitraPicker = std::move(picker);
}
