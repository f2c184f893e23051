#pragma once

#include "masters/CurrencyRates.h"
#include "reminders/ReminderLine.h"
#include "reminders/ReminderSettings.h"

#include <vector>

class TKxConnection;

// The reminders: what is due, what expires and what is missing, as of a
// day, for the user the query names. Every kind reads the data as the
// screen that settles it reads it: balances from the payment ledger
// (LedgerBalance.h) at today's rates (CurrencyRates.h), the payment
// deadline by the elimination rule (the package's departure less
// `apBatasPelunasan` days, 1 when that is not set), pending journals
// through datajurnalpending (PendingJournals.h).
//
// The user needs the view right of the reminders (menu 67, ENoRight).
// A line is given only to a user who holds the right of the screen it
// opens (ReminderLineAllowed); a kind none of whose screens the user may
// open is not even read. Lines come per kind in the order of the kinds,
// each kind in its own order (nearest deadline first).
std::vector<TReminderLine> LoadReminders(TKxConnection &connection, const TReminderQuery &query, const TReminderSettings &settings);

bool ReminderLineAllowed(const TReminderLine &line, const TRights &rights);
// The user may open at least one screen the kind's lines open.
bool ReminderKindAllowed(int kind, const TRights &rights);
// The user may open the screen of that `jenis` (ReminderJenis).
bool ReminderJenisAllowed(const QString &jenis, const TRights &rights);

// The kinds one by one (rights not applied), over what they need besides
// the connection: the payment deadline in days before departure and
// today's rates.
//
// Installments: registrations not cancelled (direct, or through a
// partner and kept per participant) whose package's payment deadline lies
// from settings.cicilanSebelum days ahead to settings.cicilanSesudah days
// past the day, and whose ledger balance still owes something in the
// reference currency at today's rates after deposits (saldoPiutang > 0):
// a registration paid up or overpaid in every currency never appears,
// whatever its `lunas` says. A package without departure date has no
// deadline and no line.
std::vector<TReminderLine> InstallmentReminders(TKxConnection &connection, const QDate &day, const TReminderSettings &settings,
                                                int batasPelunasan, const TCurrencyRates &rates);
// Passports: pilgrims (registrations not cancelled, not departed) of the
// packages not departed whose departure lies from the day to
// settings.bulanKeDepan months ahead, without a linked passport, or whose
// passport expires before the return (the package's return date, its
// departure when it has none) plus settings.masaBerlakuBulan months. A
// passport valid exactly until that day is enough.
std::vector<TReminderLine> PassportReminders(TKxConnection &connection, const QDate &day, const TReminderSettings &settings);
// Travel documents: the same pilgrims of packages departing from the day
// to settings.dokumenHari days ahead whose visa or insurance is not ready
// (no result linked to the registration and no application of theirs in
// "Sudah jadi" or later), and, with settings.cekMedis, those without a
// medical check (no `cekmedis` row and `statuscekmedis` 0).
std::vector<TReminderLine> DocumentReminders(TKxConnection &connection, const QDate &day, const TReminderSettings &settings);
// Quota: packages not departed nor inactive, departing on or after the day
// (or without a date), whose registrations not cancelled reach
// settings.kuotaPersen percent of the quota or exceed it.
std::vector<TReminderLine> QuotaReminders(TKxConnection &connection, const QDate &day, const TReminderSettings &settings);
// Books: per journal source, the rows waiting for posting dated more than
// settings.jurnalHari days before the day; per partner and package, the
// partner receivables (v_piutangagen) still owed after deposits once the
// package's payment deadline has passed; per item, the stock below what
// the registrations of packages departing within settings.bulanKeDepan
// months still have to receive (qty - qtydiberikan).
std::vector<TReminderLine> BookReminders(TKxConnection &connection, const QDate &day, const TReminderSettings &settings,
                                         int batasPelunasan, const TCurrencyRates &rates, const TRights &rights);

// The payment deadline of a package departing on the day given.
QDate PaymentDeadline(const QDate &departure, int batasPelunasan);
