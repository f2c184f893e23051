#pragma once

// Registers the openers of the reference data screens under the names of
// the main window's actions (_Kota, _Hotel, _Kurs ...). Called once by
// the main window at start-up.
void RegisterMasterScreens();
