#pragma once

// Registers the openers of the pilgrim and package screens under the names
// of the main window's actions (_Peserta, _PaketPerjalanan, _TipeKamar,
// _BiayaLain, _Fasilitas), and the pilgrim picker of the passport and visa
// histories. Called once by the main window at start-up.
void RegisterPilgrimScreens();
