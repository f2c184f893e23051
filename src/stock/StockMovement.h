#pragma once

#include "units/Decimal.h"

#include <QString>
#include <QStringList>
#include <map>

class TKxConnection;

// The one writer of `stok`: every save that moves goods (a receipt, an
// opening balance, a stock take, a registration's goods handed out or
// given back, a facility handover, a partner registration) collects its
// changes per item and applies them here, inside its own transaction.
//
// Changes are added item by item in `idbarang` order (so two saves never
// lock the same rows in opposite order), each with an additive statement
// that locks the row; an item without a `stok` row gets one. Then the rows
// that this save lowered are read again, locked, and when one is below
// zero the save is refused with "Jumlah yang diberikan melebihi stok:
// <item>" — the caller's transaction rolls back and nothing of the save
// stays. Stock already negative before the save does not block a save that
// does not lower it.
class TStockChanges
{
public:
    // Adds a change (positive: goods come in; negative: goods go out).
    void add(qint64 idBarang, const Decimal &change);
    // Goods handed out (qty taken from stock) and given back.
    void take(qint64 idBarang, const Decimal &qty) { add(idBarang, -qty); }
    void giveBack(qint64 idBarang, const Decimal &qty) { add(idBarang, qty); }

    bool isEmpty() const;
    const std::map<qint64, Decimal> &changes() const { return m_changes; }

private:
    std::map<qint64, Decimal> m_changes;
};

// Applies the changes inside the caller's transaction (see above).
void ApplyStockChanges(TKxConnection &transaction, const TStockChanges &changes);

// The same in two parts, for a save that sends its own statements in one
// batch: the additive statements (in idbarang order) go with them, and
// the floor is checked afterwards in the same transaction.
QStringList StockChangeStatements(const TStockChanges &changes);
void CheckStockFloor(TKxConnection &transaction, const TStockChanges &changes);

// The recorded stock of an item (0 when it has no `stok` row).
Decimal StockOf(TKxConnection &connection, qint64 idBarang);

// "Jumlah yang diberikan melebihi stok"
QString StockExceededMessage();
