#pragma once

#include "payments/PaymentService.h"

#include <QString>
#include <vector>

class TKxConnection;

// "Data Piutang Agen/Sales": what each partner still owes per package,
// from the view `v_piutangagen`: per participant (registrations kept
// "Dirinci per jamaah", not settled) and per package (bookings not
// settled), each as a text per currency ("IDR 1.500.000, USD 300").

// The list's statement: one row per partner and package with the booking's
// key, `lunas`, currency and price, the partner's number of registrations
// for the package and the four texts `piutangrincian`, `titipanrincian`,
// `piutangnonrincian`, `titipannonrincian` (null when nothing).
QString PiutangAgenSql();

// The partners with bookings (the picker's extra text).
QString AgenWithBookingSql();

// The per-participant payments of the partner's registrations for the
// package (those kept per participant), by date.
std::vector<TRiwayatBayar> PembayaranPerPeserta(TKxConnection &connection, qint64 idAgen, qint64 idPaketTravel);
// The payments of the partner's booking for the package, by date.
std::vector<TRiwayatBayar> PembayaranPerPaket(TKxConnection &connection, qint64 idAgen, qint64 idPaketTravel);
