#pragma once

// Registers the openers of the partner screens under the names of the main
// window's actions (_Mitra, _MitraDeposit, _SettingFeeMitra, _DataBooking,
// _MitraDaftar, _DataMitraDaftar, _PiutangMitra, _MitraBayarPerPaket,
// _MitraBayarPerPeserta, _FeeMarketing) and gives the report forms the
// partner picker. Called once by the main window at start-up.
void RegisterPartnerScreens();
