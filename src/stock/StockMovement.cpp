#include "stock/StockMovement.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

#include <QStringList>

void TStockChanges::add(qint64 idBarang, const Decimal &change)
{
    if (idBarang <= 0 || change.isZero())
        return;
    m_changes[idBarang] += change;
}

bool TStockChanges::isEmpty() const
{
    for (const auto &[id, change] : m_changes)
        if (!change.isZero())
            return false;
    return true;
}

QString StockExceededMessage()
{
    return QStringLiteral("Jumlah yang diberikan melebihi stok");
}

QStringList StockChangeStatements(const TStockChanges &changes)
{
    QStringList statements;
    // std::map keeps idbarang order: every save locks the rows in the same
    // order, so two saves wait for each other instead of deadlocking.
    for (const auto &[idBarang, change] : changes.changes())
        if (!change.isZero())
            statements << QStringLiteral("insert into stok (idbarang, qty) values (%1, %2) "
                                         "on duplicate key update qty = qty + %2")
                              .arg(idBarang)
                              .arg(FloatToSQL(change));
    return statements;
}

void CheckStockFloor(TKxConnection &tx, const TStockChanges &changes)
{
    QStringList lowered;
    for (const auto &[idBarang, change] : changes.changes())
        if (change.isNegative())
            lowered << QString::number(idBarang);
    if (lowered.isEmpty())
        return;
    // The rows are locked by the additive statements: what this reads is
    // what will be committed.
    auto below = tx.select(QStringLiteral("select b.nama from stok s join barang b on b.idbarang = s.idbarang "
                                          "where s.idbarang in (%1) and s.qty < 0 order by s.idbarang limit 1")
                               .arg(lowered.join(QLatin1Char(','))));
    if (!below->isEmpty())
        throw EValidation(StockExceededMessage() + QStringLiteral(": ") + below->textAt(0, 0));
}

void ApplyStockChanges(TKxConnection &tx, const TStockChanges &changes)
{
    const QStringList statements = StockChangeStatements(changes);
    if (statements.isEmpty())
        return;
    tx.exec(statements.join(QStringLiteral(";\n")));
    CheckStockFloor(tx, changes);
}

Decimal StockOf(TKxConnection &connection, qint64 idBarang)
{
    auto row = connection.select(QStringLiteral("select qty from stok where idbarang = %1").arg(idBarang));
    return row->isEmpty() ? Decimal() : row->decimalAt(0, 0);
}
