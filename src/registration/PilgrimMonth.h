#pragma once

#include <QDate>
#include <QString>

class TKxConnection;

// A pilgrim has one counting registration per departure month. The saves
// that make a registration count (a new or changed registration, the undo
// of a cancellation, a package transfer) lock the pilgrim's row, count his
// other counting registrations of the month and then write the row (its
// version). On a cluster another office does not see the lock, but two
// saves that both passed the check both wrote the row: the second one's
// commit meets the first (1213), runs again and meets the rule.

// "Peserta sudah mendaftar untuk keberangkatan bulan Maret 2027".
QString PilgrimMonthTakenMessage(const QDate &month);

// Locks the pilgrim, refuses (naming field) when another registration of
// his than ownId counts for the month, and writes his row.
void ClaimPilgrimMonth(TKxConnection &tx, qint64 idPeserta, const QDate &month, qint64 ownId, const QString &field);

// The write alone, for a save that counted under its own lock of the row.
void WritePilgrimRow(TKxConnection &tx, qint64 idPeserta);
// Its statement, for a save that sends it with its own.
QString PilgrimRowWriteSql(qint64 idPeserta);
