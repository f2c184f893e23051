#pragma once

#include "masters/FormDataKecamatan.h"
#include "masters/FormDataKelurahan.h"
#include "masters/FormDataKota.h"

#include <QVariant>

// The region pick dialogs of the pilgrim's address, limited to the rows of
// one parent. The reference pickers take a parent id only when it has one
// or two characters, which most city and district ids do not; these take
// the parent id of any length. A null or zero parent lists every row.
bool CariKotaDiPropinsi(const QVariant &idPropinsi, TDataKota &result);
bool CariKecamatanDiKota(const QVariant &idKota, TDataKecamatan &result);
bool CariKelurahanDiKecamatan(const QVariant &idKecamatan, TDataKelurahan &result);
