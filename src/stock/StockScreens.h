#pragma once

// Registers the openers of the goods and stock screens and of the travel
// services under the names of the main window's actions (_ItemBarang,
// _InputStok, _StockOpn, _Layanan, _Deposit, _Pembelian). Called once by
// the main window at start-up.
void RegisterStockScreens();
