#pragma once

#include <QIcon>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

// The main window's actions open the screens of the subsystems by name:
// each subsystem registers the opener of each of its screens under the
// name of the action ("_Karyawan", "_Hotel" ...), and the main window
// enables a button only when its screen is registered.
using ScreenOpener = std::function<void()>;

void RegisterScreen(const QString &actionName, const ScreenOpener &opener);
ScreenOpener FindScreen(const QString &actionName);
bool ScreenRegistered(const QString &actionName);

// Work to do after the settings are loaded at start-up (the accounting
// link refreshes its account settings here).
std::vector<std::function<void()>> &StartupSettingsHooks();

// Work to do when the main window switches between logged out and logged
// in (the reminder panel fills itself after a login), given the main
// window; run after the actions follow the new user's rights.
using LoginSwitchHook = std::function<void(QWidget *mainWindow, bool loggedIn)>;
std::vector<LoginSwitchHook> &LoginSwitchHooks();

// The icon of a main-window action (forms show it in their title panel).
// The main window registers them from its ribbon table.
void RegisterActionIcon(const QString &actionName, const QIcon &icon);
QIcon ActionIcon(const QString &actionName);
