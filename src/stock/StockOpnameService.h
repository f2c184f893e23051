#pragma once

#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// One line of an opening balance or a stock take: the quantity recorded
// when the grid was filled ("Qty Stok") and the quantity counted ("Qty
// Real"); the difference is what the save adds to the stock.
struct TStockOpnLine
{
    qint64 idBarang = 0;
    QString nama;
    Decimal qtyStok;       // recorded; 0 for an opening balance
    Decimal qtyReal;
    QString keterangan;

    Decimal selisih() const { return qtyReal - qtyStok; }
};

// An opening balance ("Saldo Awal", saldoAwal true) or a stock take
// ("Penyesuaian"). Both are only created, never edited or deleted.
struct TStockOpnInput
{
    QVariant id;           // always null
    QDateTime tanggal;     // invalid: the server's clock
    QVariant idKaryawan;
    bool saldoAwal = false;
    std::vector<TStockOpnLine> lines;
};

// The header `stockopn` with the lines of jelavactl's "stock opening"
// (`idbarang`, `qty`: the opening quantity) and of "stock adjust"
// (`idbarang`, `qty_real`, `keterangan`, `qty_stok`: the recorded quantity
// seen).
const TFieldSet<TStockOpnInput> &StockOpeningFields();
const TFieldSet<TStockOpnInput> &StockAdjustFields();
const TFieldSet<TStockOpnLine> &StockOpeningLineFields();
const TFieldSet<TStockOpnLine> &StockAdjustLineFields();

// How many goods have no `stok` row, i.e. no opening balance yet.
int CountItemsWithoutOpening(TKxConnection &connection);
// The grid of an opening balance: every item without a `stok` row, by
// name, recorded and real quantity 0.
std::vector<TStockOpnLine> LoadSaldoAwalLines(TKxConnection &connection);
// The grid of a stock take: every item with a `stok` row, by name, real =
// recorded = its stock. Items without an opening balance are not offered.
std::vector<TStockOpnLine> LoadPenyesuaianLines(TKxConnection &connection);

// The refusals, in this order: "Karyawan harus diisi", a line without
// goods, "Qty Real tidak boleh kurang dari 0 (baris n)", in a stock take a
// changed line without its remark ("Keterangan harus diisi (baris n)"),
// remarks longer than 30, goods listed twice, and "Data masih kosong" when
// no line changes the stock.
void ValidateStockOpname(const TStockOpnInput &input);

// Saves the document in one transaction: the header (its key the
// insert's, `saldoawal` 1 or 0), one `stockopndtl` row per changed line
// with the difference and its remark, and the stock through the stock
// service. An opening balance creates the item's `stok` row and is refused
// for an item that has one meanwhile ("Saldo awal <item> sudah pernah
// dilakukan"); a stock take first compares each changed item's stock with
// the recorded quantity of its line and is refused when another save moved
// it since ("Stok <item> sudah berubah ..."), so that the stock becomes
// exactly the counted quantity. Returns the document's id. Needs the
// insert right of the stock-take menu.
qint64 SaveStockOpname(TKxConnection &connection, const TStockOpnInput &input);

// "Semua item sudah pernah dilakukan saldo awal"
QString AllOpenedMessage();
