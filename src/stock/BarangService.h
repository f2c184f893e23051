#pragma once

#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QString>
#include <QVariant>

class TKxConnection;

// A goods item (bags, clothing, books handed to the pilgrims) as the item
// list saves it. Its stock is never typed: it moves only through the
// stock documents, registrations and handovers (stock/StockMovement.h).
struct TBarangInput
{
    QVariant id;       // null for a new item
    QString nama;
};

// The columns of `barang`, for the list form, the statements and jelavactl.
const TFieldSet<TBarangInput> &BarangFields();

// The item list's statement: every item with its stock, 0 for an item that
// has no `stok` row yet.
QString BarangListSql();

// Saves the item and returns its id (the insert's for a new one). "Nama
// Barang harus diisi" for an empty (trimmed) name, "Nama Barang sudah ada"
// for a name another item has (the unique key settles a race between two
// workstations). Needs the insert or edit right of the goods menu.
qint64 SaveBarang(TKxConnection &connection, const TBarangInput &input);

// Deletes an item. One that has stock, documents or facilities is refused
// by the server (EDatabaseError 1451) and nothing is deleted. Needs the
// delete right of the goods menu.
void DeleteBarang(TKxConnection &connection, qint64 idBarang);

// "Nama Barang sudah ada"
QString BarangExistsMessage();
