#pragma once

#include "units/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

class TKxConnection;
class ReportMemoryTable;

// One row of the stock card: the opening row of an item ("Saldo Awal") or
// one of its movements, with the balance before and after it.
struct TStockCardRow
{
    int id = 0;              // 1, 2, ... in card order
    QDateTime tanggal;
    qint64 idBarang = 0;
    QString namaBarang;
    Decimal saldoAwal;
    Decimal qtyMasuk;
    Decimal qtyKeluar;
    Decimal saldoAkhir;
    QString transaksi;       // "Saldo Awal", "Input Stok", "Stock Opname", "Pendaftaran <peserta>" ...
};

// The stock card from `from` to `to` (whole days), for every item or one
// (idBarang > 0), by item name and, within an item, by date:
//
//  - each item first gets an opening row dated `from` whose balance is the
//    stock at the start of `from`: its recorded stock less every movement
//    dated on or after `from`. An item without a `stok` row counts from 0:
//    its opening balance is the sum of its movements before `from`, and it
//    has a card when it moved at all up to `to`;
//  - then its movements in the range: receipt lines ("Input Stok") and
//    stock-take lines ("Stock Opname", a negative change as outgoing) as
//    incoming, registration hand-outs ("Pendaftaran <peserta>") and
//    facility handovers ("Pemberian Fasilitas <peserta>") as outgoing; the
//    opening row comes first when a movement has the same time;
//  - each movement row carries the balance before it (saldoAwal) and after
//    it (saldoAkhir); the opening row shows its balance in both, with no
//    incoming or outgoing quantity.
std::vector<TStockCardRow> BuildStockCard(TKxConnection &connection, const QDate &from, const QDate &to,
                                          qint64 idBarang = 0);

// The card as the in-memory table the report "Kartu Stok" prints
// ("LapBarangKartuStok.fr3"): id, tanggal, idbarang, namabarang, saldoawal,
// qtymasuk, qtykeluar, saldoakhir, transaksi.
std::shared_ptr<ReportMemoryTable> StockCardTable(const std::vector<TStockCardRow> &rows);
