#pragma once

// Registers the screens of the administration that the main window opens
// by action name: "_Audit" (the audit trail). The main window calls it
// once at start-up.
void RegisterAdminScreens();
