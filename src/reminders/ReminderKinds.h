#pragma once

#include <QString>
#include <QStringList>

// The kinds of reminders, in the order of the panel's pages and of the
// templates in the program settings. The command line names them by
// their English word ("installments" ...), the screens by their caption.
enum TReminderKind : int {
    rkCicilan = 0,    // installments due around the package's payment deadline
    rkPaspor = 1,     // passports missing or too short for the trip
    rkDokumen = 2,    // visa, insurance and medical check not ready before departure
    rkKuota = 3,      // packages filled to their quota
    rkBuku = 4,       // pending journals, partner receivables, goods short of the departures
};
constexpr int ReminderKindCount = 5;

QString ReminderKindName(int kind);
QString ReminderKindCaption(int kind);
// -1 for a word that names no kind.
int ReminderKindFromName(const QString &name);
QStringList ReminderKindNames();
