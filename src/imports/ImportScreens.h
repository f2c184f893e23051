#pragma once

// Registers the opener of the import wizard under the main window's action
// "_ImporPeserta". Called once by the main window at start-up.
void RegisterImportScreens();
