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
//
// Two more kinds of entry serve the stock take:
//  - an opening balance creates the item's `stok` row with a plain insert:
//    an item opened meanwhile at another workstation is refused, so an
//    opening balance is given once;
//  - an expected quantity (what the stock-take grid showed as recorded) is
//    compared with the locked row before anything is added: a movement
//    saved since the grid was filled refuses the save, instead of being
//    counted twice by the difference added on top of it.
class TStockChanges
{
public:
    // Adds a change (positive: goods come in; negative: goods go out).
    void add(qint64 idBarang, const Decimal &change);
    // Goods handed out (qty taken from stock) and given back.
    void take(qint64 idBarang, const Decimal &qty) { add(idBarang, -qty); }
    void giveBack(qint64 idBarang, const Decimal &qty) { add(idBarang, qty); }
    // The opening balance of an item that has no `stok` row yet.
    void open(qint64 idBarang, const Decimal &qty);
    // The recorded quantity the caller's changes were computed from.
    void expect(qint64 idBarang, const Decimal &recorded);

    bool isEmpty() const;
    const std::map<qint64, Decimal> &changes() const { return m_changes; }
    const std::map<qint64, Decimal> &openings() const { return m_openings; }
    const std::map<qint64, Decimal> &expected() const { return m_expected; }

private:
    std::map<qint64, Decimal> m_changes;
    std::map<qint64, Decimal> m_openings;
    std::map<qint64, Decimal> m_expected;
};

// Applies the changes inside the caller's transaction (see above). Raises
// EValidation with the item's name when the floor, an opening balance or an
// expected quantity refuses the save.
void ApplyStockChanges(TKxConnection &transaction, const TStockChanges &changes);

// The same for plain changes only (no opening balance, no expected
// quantity), in two parts, for a save that sends its own statements in one
// batch: the additive statements (in idbarang order) go with them, and the
// floor is checked afterwards in the same transaction.
QStringList StockChangeStatements(const TStockChanges &changes);
void CheckStockFloor(TKxConnection &transaction, const TStockChanges &changes);
// The read CheckStockFloor sends (empty when nothing is lowered), for a
// save that sends it ahead with its statements (ReadAhead.h).
QString StockFloorSql(const TStockChanges &changes);

// The recorded stock of an item (0 when it has no `stok` row).
Decimal StockOf(TKxConnection &connection, qint64 idBarang);

// "Jumlah yang diberikan melebihi stok"
QString StockExceededMessage();
// "Saldo awal <item> sudah pernah dilakukan"
QString OpeningGivenMessage(const QString &item);
// "Stok <item> sudah berubah menjadi <qty> sejak daftar diisi; isi ulang
// daftar dengan tombol Penyesuaian"
QString StockChangedMessage(const QString &item, const Decimal &current);
// "<item> belum pernah dilakukan saldo awal"
QString NoOpeningMessage(const QString &item);
