#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class TKxConnection;
class ReportDataSource;

// The goods reports of "Laporan Barang" (alias "LapBarang"): per report its
// template in the report folder and its data. The report form chooses one
// by its index, asks for the period when the report has one, and hands the
// data to the report engine; the stock card is an in-memory table (see
// stock/StockCard.h), every other report one statement.
enum TLapBarang {
    lbInputStok = 0,        // "Input Stok": receipts with their lines, dated in the period
    lbSaldoAwal = 1,        // "Saldo Awal": opening balances with their lines (no period)
    lbPenyesuaianStok = 2,  // "Penyesuaian Stok": stock takes with their lines, dated in the period
    lbSaldoStok = 3,        // "Saldo Stok": every item with its stock (no period)
    lbBarangMasuk = 4,      // "Barang Masuk": goods that came in during the period
    lbBarangKeluar = 5,     // "Barang Keluar": goods that went out during the period
    lbKartuStok = 6,        // "Kartu Stok": the stock card of the period
};
constexpr int LapBarangCount = 7;

// The dataset alias the templates name: "LapBarang".
QString LapBarangAlias();
// The names of the reports in index order ("Input Stok", "Saldo Awal" ...).
QStringList LapBarangNames();
// The template's file name ("LapBarangInputStok.fr3").
QString LapBarangTemplate(int report);
// Whether the report is for a period (0, 2, 4, 5 and 6).
bool LapBarangHasPeriod(int report);

// The statement of a report for the period (whole days); empty for the
// stock card, which is not one statement. Its columns:
//  - Input Stok: idinputstok, tanggal, keterangan, idkaryawan, namakaryawan,
//    idx, idbarang, namabarang, qty; by date, receipt and line;
//  - Saldo Awal, Penyesuaian Stok: idstockopn, tanggal, saldoawal,
//    idkaryawan, namakaryawan, idbarang, namabarang, qty (the change),
//    keterangan; by date, document and item name;
//  - Saldo Stok: idbarang, namabarang, qty; by item name;
//  - Barang Masuk: tanggal, idbarang, namabarang, qty, transaksi ("Stock
//    Opname" or "Input Stok"), keterangan, namakaryawan; by date;
//  - Barang Keluar: tanggal, idbarang, namabarang, qty (positive),
//    transaksi ("Stock Opname", "Pendaftaran" or "Pemberian Fasilitas"),
//    nomor, namapeserta, keterangan; by date.
QString LapBarangSql(int report, const QDate &from, const QDate &to);

// The report's data read now: the statement's rows, or the stock card's
// in-memory table.
std::shared_ptr<const ReportDataSource> LapBarangData(TKxConnection &connection, int report, const QDate &from,
                                                      const QDate &to);
