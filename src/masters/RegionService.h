#pragma once

class TKxConnection;

// Brings `kotakab`, the copy of the cities that the district and village
// lists join, into step with `kota`: new cities are added, cities gone
// are removed, and renamed cities or cities moved to another province are
// corrected, all in one transaction. Run before a city is picked in the
// district and village forms.
void SyncKotaKab(TKxConnection &connection);
