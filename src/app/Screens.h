#pragma once

#include <QIcon>

// Registers the screens of every subsystem with the main window.
void RegisterAllScreens();
// The program's own icon (drawn, so that it needs no file).
QIcon ProgramIcon();
