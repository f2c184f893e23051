#pragma once

// Registers the openers of the accounting screens under the names of the
// main window's actions (_JurnalPending, _JurnalSetting,
// _SettingDBAkuntansi, _BiayaLuar, _DataBayarBiayaLuar, _BayarBiayaLuar),
// and the refresh of the account settings among the work done after the
// settings are loaded at start-up. Called once by the main window.
void RegisterAccountingScreens();
