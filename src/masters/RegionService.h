#pragma once

#include "units/FieldDescriptor.h"

#include <QString>
#include <QVariant>

class TKxConnection;

// The region lists, from the top.
enum TRegionLevel { rlPropinsi, rlKota, rlKecamatan, rlKelurahan };

// The menu index whose rights open a region list and its pick dialog
// (which shows the list's tool buttons to a user who may see it, and
// starts a new row for one who may add): the provinces' and the cities'
// own; the districts and villages are kept under the cities' menu and go
// by its rights too, wherever they are opened or picked from, and so do
// their rows read from the command line. (Their rows are written under
// their own index, 54 and 55, by the list.)
int RegionListMenu(TRegionLevel level);

// Brings `kotakab`, the copy of the cities that the district and village
// lists join, into step with `kota`: new cities are added, cities gone
// are removed, and renamed cities or cities moved to another province are
// corrected, all in one transaction. Run before a city is picked in the
// district and village forms.
void SyncKotaKab(TKxConnection &connection);

// The menu whose rights a level's rows are written under (added, changed,
// deleted): the provinces' (53), the cities' (12), the districts' (54) and
// the villages' (55) own, as their lists have always written them.
int RegionWriteMenu(TRegionLevel level);

// One row of a region list as its form holds it: its name, the parent of
// its level and the levels above, which the form shows and checks (a
// village's district, city and province). Only the row's own columns are
// written; the levels above its parent are read from the parent.
struct TRegionRow
{
    QVariant id;            // null for a new row
    QString nama;
    QVariant idPropinsi;
    QVariant idKota;
    QVariant idKecamatan;
};

// The columns of each level, in the order the lists check them:
// `propinsi`: "Nama Propinsi" required (200 characters).
const TFieldSet<TRegionRow> &PropinsiFields();
// `kota`: "Nama Kota tujuan perjalanan" required (60), then its province
// ("Nama Propinsi tujuan perjalanan").
const TFieldSet<TRegionRow> &KotaFields();
// `kecamatan`: "Nama Kecamatan" required (200), its city ("Nama Kota") and
// the city's province ("Nama Propinsi", shown, never written).
const TFieldSet<TRegionRow> &KecamatanFields();
// `kelurahan`: "Nama Kelurahan" required (200), the city ("Nama Kota") and
// province ("Nama Propinsi") of its district, then the district itself
// ("Nama Kecamatan"): a village is only found again through its district.
const TFieldSet<TRegionRow> &KelurahanFields();
const TFieldSet<TRegionRow> &RegionFields(TRegionLevel level);

// Saves a row of the level in one transaction and returns its id: the name
// trimmed; the levels above the parent that the row leaves empty taken
// from the stored parent (the command line names only the parent); then
// the level's checks in their order. A parent named but no longer stored
// is refused after the row's own columns ("Data kecamatan tidak
// ditemukan", naming its column). A new province takes the highest id plus
// one (the table has no auto-increment key), read inside the transaction
// and taken again when another workstation took it first. Needs the insert
// (new) or edit right of RegionWriteMenu(level).
QVariant SaveRegion(TKxConnection &connection, TRegionLevel level, const TRegionRow &row);

// Deletes a row of the level. Needs the delete right of RegionWriteMenu.
void DeleteRegion(TKxConnection &connection, TRegionLevel level, const QVariant &id);

// The stored row with the levels above it ("Data tidak ditemukan" when it
// is gone), what jelavactl starts from before it applies the keys it was
// given.
TRegionRow LoadRegion(TKxConnection &connection, TRegionLevel level, const QVariant &id);
