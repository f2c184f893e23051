#pragma once

// Registers the openers of the report forms under the main window's
// actions: _LapCS, _LapMitra, _LapManifest, _LapKeuangan and _LapBarang.
// Called once by the main window at start-up.
void RegisterReportScreens();
