#pragma once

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
