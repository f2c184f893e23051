#pragma once

#include <QString>

class TKxDataset;

// How the lists show their numbers: quantities with
// the decimals they have (goods are counted in whole units mostly, but a
// stock of 2,5 must not read 3), amounts and rates with two decimals
// (purchases in other currencies have cents).
QString QuantityFormat();
QString MoneyFormat();

// Gives a column of an open list its display format (after the list's
// formats by type were set); a missing column is left alone.
void SetDisplayFormat(TKxDataset &dataset, const QString &column, const QString &format);
