/*
 * Applies collected stock changes to `stok` inside the caller's transaction. Callers gather signed
 * per-item changes, opening balances and expected current quantities in TStockChanges;
 * ApplyStockChanges then takes each item in id order, checks its expected quantity under a row
 * lock, inserts an opening row, adds the change with an upsert, and at the end refuses the save if
 * a lowered item fell below zero. StockChangeStatements and StockFloorSql give the same statements
 * as text for callers that run them themselves, for plain changes only.
 */
#include "stock/StockMovement.h"

#include "units/Formats.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

#include <QStringList>
#include <set>

namespace {

// MySQL's duplicate-entry error number.
constexpr int DuplicateKey = 1062;

QString itemName(TKxConnection &tx, qint64 idBarang)
{
    const auto row = tx.select(QStringLiteral("select nama from barang where idbarang = %1").arg(idBarang));
    // Falls back to the id as text when the item row is missing, so the message still names
    // something.
    return row->isEmpty() ? QString::number(idBarang) : row->textAt(0, 0);
}

void checkExpected(TKxConnection &tx, qint64 idBarang, const Decimal &recorded)
{
    // Locks the row: nothing moves it between this check and the commit.
    const auto row = tx.select(QStringLiteral("select qty from stok where idbarang = %1 for update").arg(idBarang));
    if (row->isEmpty())
        throw EValidation(NoOpeningMessage(itemName(tx, idBarang)));
    const Decimal current = row->decimalAt(0, 0);
    // Exact comparison: the form loaded 10 and another save brought it to 8, so this refuses and
    // shows 8.
    if (current != recorded)
        throw EValidation(StockChangedMessage(itemName(tx, idBarang), current));
}

void insertOpening(TKxConnection &tx, qint64 idBarang, const Decimal &qty)
{
    const auto row = tx.select(QStringLiteral("select qty from stok where idbarang = %1 for update").arg(idBarang));
    // An existing row means the opening balance was already given; an opening is never
    // overwritten.
    if (!row->isEmpty())
        throw EValidation(OpeningGivenMessage(itemName(tx, idBarang)));
    try {
        tx.exec(QStringLiteral("insert into stok (idbarang, qty) values (%1, %2)").arg(idBarang).arg(FloatToSQL(qty)));
    } catch (const EDatabaseError &e) {
        // Another workstation inserted the row between the check and here.
        if (e.code() != DuplicateKey)
            throw;
        throw EValidation(OpeningGivenMessage(itemName(tx, idBarang)));
    }
}

QString additiveStatement(qint64 idBarang, const Decimal &change)
{
    // %2 appears twice: change 5 for item 7 inserts (7, 5) when there is no row, else adds 5; a
    // change of -3 on a missing row creates it at -3, which checkFloor then refuses.
    return QStringLiteral("insert into stok (idbarang, qty) values (%1, %2) on duplicate key update qty = qty + %2")
        .arg(idBarang)
        .arg(FloatToSQL(change));
}

// Refuses the save when one of the lowered items is below zero. The rows
// are locked by the additive statements: what this reads is what will be
// committed.
QString floorSql(const QStringList &lowered)
{
    // Ordered by idbarang with limit 1, so only the first item below zero is named.
    return QStringLiteral("select b.nama from stok s join barang b on b.idbarang = s.idbarang "
                          "where s.idbarang in (%1) and s.qty < 0 order by s.idbarang limit 1")
        .arg(lowered.join(QLatin1Char(',')));
}

void checkFloor(TKxConnection &tx, const QStringList &lowered)
{
    if (lowered.isEmpty())
        return;
    auto below = tx.select(floorSql(lowered));
    if (!below->isEmpty())
        throw EValidation(StockExceededMessage() + QStringLiteral(": ") + below->textAt(0, 0));
}

} // namespace

void TStockChanges::add(qint64 idBarang, const Decimal &change)
{
    // Ids of 0 or less and zero changes are ignored; repeated calls for one item sum, so +5 then
    // -2 leaves +3.
    if (idBarang <= 0 || change.isZero())
        return;
    m_changes[idBarang] += change;
}

void TStockChanges::open(qint64 idBarang, const Decimal &qty)
{
    // Unlike add, a second opening or expectation for the same item replaces the first.
    if (idBarang > 0)
        m_openings[idBarang] = qty;
}

void TStockChanges::expect(qint64 idBarang, const Decimal &recorded)
{
    if (idBarang > 0)
        m_expected[idBarang] = recorded;
}

bool TStockChanges::isEmpty() const
{
    // Changes can cancel out (+2 then -2 leaves 0 in the map), so each is tested for zero rather
    // than the map for emptiness.
    if (!m_openings.empty() || !m_expected.empty())
        return false;
    for (const auto &[id, change] : m_changes)
        if (!change.isZero())
            return false;
    return true;
}

QString StockExceededMessage()
{
    return QStringLiteral("Jumlah yang diberikan melebihi stok");
}

QString OpeningGivenMessage(const QString &item)
{
    return QStringLiteral("Saldo awal %1 sudah pernah dilakukan").arg(item);
}

QString StockChangedMessage(const QString &item, const Decimal &current)
{
    return QStringLiteral("Stok %1 sudah berubah menjadi %2 sejak daftar diisi; isi ulang daftar dengan tombol "
                          "Penyesuaian")
        .arg(item, FormatWithPattern(QStringLiteral(",0.####"), current));
}

QString NoOpeningMessage(const QString &item)
{
    return QStringLiteral("%1 belum pernah dilakukan saldo awal").arg(item);
}

void ApplyStockChanges(TKxConnection &tx, const TStockChanges &changes)
{
    // Every item this save touches, in idbarang order (std::set): every
    // save locks the rows in the same order, so two saves wait for each
    // other instead of deadlocking.
    std::set<qint64> items;
    // An item appears once even when it has a change, an opening and an expectation.
    for (const auto *map : {&changes.changes(), &changes.openings(), &changes.expected()})
        for (const auto &[idBarang, value] : *map)
            items.insert(idBarang);
    QStringList lowered;
    for (const qint64 idBarang : items) {
        // Within one item the expected check runs first, so its locking read precedes the opening
        // insert and the additive update.
        if (const auto seen = changes.expected().find(idBarang); seen != changes.expected().end())
            checkExpected(tx, idBarang, seen->second);
        if (const auto opening = changes.openings().find(idBarang); opening != changes.openings().end())
            insertOpening(tx, idBarang, opening->second);
        const auto change = changes.changes().find(idBarang);
        // An item with only an opening or an expectation has nothing to add.
        if (change == changes.changes().end() || change->second.isZero())
            continue;
        tx.exec(additiveStatement(idBarang, change->second));
        // Only items that went down can fall below zero, so only they are checked.
        if (change->second.isNegative())
            lowered << QString::number(idBarang);
    }
    checkFloor(tx, lowered);
}

QStringList StockChangeStatements(const TStockChanges &changes)
{
    // Openings and expectations need the locking checks of ApplyStockChanges, which plain
    // statements can't make, so they are refused rather than dropped.
    if (!changes.openings().empty() || !changes.expected().empty())
        throw EProgramError(QStringLiteral("StockChangeStatements: opening balances and stock takes go through "
                                           "ApplyStockChanges"));
    QStringList statements;
    // std::map keeps idbarang order: every save locks the rows in the same
    // order, so two saves wait for each other instead of deadlocking.
    for (const auto &[idBarang, change] : changes.changes())
        if (!change.isZero())
            statements << additiveStatement(idBarang, change);
    return statements;
}

namespace {

QStringList loweredItems(const TStockChanges &changes)
{
    QStringList lowered;
    for (const auto &[idBarang, change] : changes.changes())
        if (change.isNegative())
            lowered << QString::number(idBarang);
    return lowered;
}

} // namespace

void CheckStockFloor(TKxConnection &tx, const TStockChanges &changes)
{
    // Does nothing when no change is negative.
    checkFloor(tx, loweredItems(changes));
}

QString StockFloorSql(const TStockChanges &changes)
{
    const QStringList lowered = loweredItems(changes);
    // An empty string when nothing was lowered, so the caller can skip the query.
    return lowered.isEmpty() ? QString() : floorSql(lowered);
}

Decimal StockOf(TKxConnection &connection, qint64 idBarang)
{
    auto row = connection.select(QStringLiteral("select qty from stok where idbarang = %1").arg(idBarang));
    // An item without a `stok` row reads as a default Decimal instead of failing.
    return row->isEmpty() ? Decimal() : row->decimalAt(0, 0);
}
