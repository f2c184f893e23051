#pragma once

// Registers the openers of the screens that follow a registration
// (cancellation, facility handover, documents, passport and visa links,
// letters, the registration and elimination lists) under the names of the
// main window's actions, and gives the registration form the opener of
// the package transfer. Called once by the main window at start-up.
void RegisterFollowUpScreens();

