#pragma once

// Registers the openers of the schedule, departure, rooming and manifest
// screens under the names of the main window's actions (_Penjadwalan,
// _Jadwal, _RoomingList, _Pemberangkatan, _DataRoomingList,
// _DataPemberangkatan, _DataManifest, _BuatManifest, _JenisManifest).
// Called once by the main window at start-up.
void RegisterDepartureScreens();
