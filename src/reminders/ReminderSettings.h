#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>

#include "reminders/ReminderKinds.h"

class TKxConnection;

// What the reminders look at, set in the program settings (page
// "Pengingat") and kept in the settings row "pengingat" with the layout of
// the other settings rows (one "Name", character 127, value line each). A
// value that is missing or not a number reads as its default, so that a
// database that never saved the page reminds as the agency expects.
struct TReminderSettings
{
    // Installments: listed from this many days before the package's
    // payment deadline until this many days after it.
    int cicilanSebelum = 10;
    int cicilanSesudah = 10;
    // Passports and goods: the packages departing within this many months.
    int bulanKeDepan = 4;
    // A passport must stay valid this many months after the return.
    int masaBerlakuBulan = 6;
    // Visa, insurance and medical check: this many days before departure.
    int dokumenHari = 7;
    bool cekMedis = true;
    // A package is listed once its registrations reach this share of its quota.
    int kuotaPersen = 90;
    // Journals waiting for posting longer than this many days.
    int jurnalHari = 30;
    // The message text of each kind (ReminderMessage.h); empty: the default.
    std::array<QString, ReminderKindCount> templates;

    // The kind's template, or its default when none was set.
    QString templateOf(int kind) const;
};

// The text proposed for each kind until the agency writes its own.
QString DefaultReminderTemplate(int kind);

// Name of the settings row.
QString ReminderSettingsRow();

// Reads the row (defaults for what is missing).
TReminderSettings LoadReminderSettings(TKxConnection &connection);
// Raises EValidation naming the first value out of its range.
void ValidateReminderSettings(const TReminderSettings &settings);
// The stored text of the row.
QString ReminderSettingsText(const TReminderSettings &settings);
// Parses a stored text (defaults for what is missing).
TReminderSettings ParseReminderSettings(const QString &text);
// The row's values by line name ("CicilanSebelum" ... "CekMedis",
// "TemplateCicilan" ...), as the row stores them: the command line reads
// and writes the settings by these names.
QStringList ReminderSettingNames();
QMap<QString, QString> ReminderSettingValues(const TReminderSettings &settings);
// Sets the values named; raises EValidation for a name the row does not
// have or a number that is no whole number (the ranges are checked by
// ValidateReminderSettings).
void SetReminderSettingValues(TReminderSettings &settings, const QMap<QString, QString> &values);
// Checks the settings right (edit of the program settings) and the
// values, and stores the row in a transaction of its own.
void SaveReminderSettings(TKxConnection &connection, const TReminderSettings &settings);
