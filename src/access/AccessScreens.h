#pragma once

// Registers the screens of user administration under the main window's
// action names: "_User", "_UserLevel", "_Karyawan" and "_GantiPassword".
// The main window calls it once at start-up.
void RegisterAccessScreens();
