#pragma once

#include "reminders/ReminderLine.h"

class QDockWidget;
class QWidget;
class TReminderPanelWidget;

// Registers the openers of "Pengingat" (_Pengingat: shows the reminder
// panel again and reads it anew) and "Ringkasan" (_Ringkasan), the
// reminder panel that fills itself after every login of a user with the
// reminders' right, and the page "Pengingat" of the program settings.
// Called once by the main window at start-up.
void RegisterReminderScreens();

// Opens the screen that settles a reminder line: the payment form of the
// registration, the passport data of the registration, the application
// list, the package list, the pending journals of the line's source, the
// partner receivables or the stock receipt. Its opener checks the right.
void OpenReminderLine(const TReminderLine &line);

// The panel docked in the main window (created when missing), and the
// dock that holds it; nullptr when there is no main window.
TReminderPanelWidget *ReminderPanel(QWidget *mainWindow, bool create = true);
QDockWidget *ReminderDock(QWidget *mainWindow);
