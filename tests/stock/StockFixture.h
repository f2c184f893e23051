/*
 * Seeds and reads the stock test database. Each test program calls CreateStockDatabase once, and
 * each test then calls ResetStockData and ActAsClerk before adding its own rows. The Insert
 * helpers write movement headers and lines straight into their tables and never change `stok`, so
 * a test sets the balances it needs with SetStock. StockText and RowsText read results back
 * through KxDB's read-only queries, not through the TestDatabase handle.
 */
#pragma once

// What the stock and travel-service tests share: a database with the whole
// schema made once per test program, and the small set of goods, an
// employee, suppliers, services and cash holders each test starts from.

#include "CountRows.h"
#include "../masters/MasterFixture.h"
#include "MessageRecorder.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"

#include <QtTest>

// A database test without its server fails (skips only when asked to):
// the rule of every database test.
#define REQUIRE_STOCK_SERVER() REQUIRE_TEST_SERVER()

// Runs ResetMasterData first, then empties the stock tables with foreign key checks off, so the
// order of the list doesn't matter. Checks are turned back on before seeding, so the seed rows are
// checked. The seed uses fixed ids: employees 1 and 2, goods 1 to 5, companies 1 and 2, services 1
// to 3, and holders 1 to 3. Tests count on them, for example five rows in `barang`.
inline void ResetStockData(TestDatabase &db)
{
    ResetMasterData(db);
    db.exec("set foreign_key_checks = 0");
    for (const char *table : {"stok", "inputstok", "inputstokdtl", "stockopn", "stockopndtl", "barang", "karyawan",
                              "pendaftaran", "pendaftarfasilitas", "pemberianfasilitas", "pemberianfasilitasdtl",
                              "perusahaan", "layanan", "layananbeli", "lananandeposit", "pakettravel"})
        db.exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    // Sets every `nota` counter to 0, so document numbers handed out during a test start from the
    // same point each time.
    db.exec("update nota set nomor = 0");
    db.exec("set foreign_key_checks = 1");
    // Employee 1 is the one ActAsClerk acts as, with the same name. Employee 2 is the one
    // InsertStockTake records.
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K01', 'BUDI SANTOSO'), (2, 'K02', 'RINA')");
    db.exec("insert into barang (idbarang, nama) values (1, 'Koper'), (2, 'Kain Ihram'), (3, 'Mukena'), "
            "(4, 'Buku Doa'), (5, 'Tas Paspor')");
    db.exec("insert into perusahaan (idprsh, namaprsh) values (1, 'PT GARUDA TIKET'), (2, 'HOTEL ZAMZAM')");
    // Service 3 is the only one with no provider company (null idperushpenyedia) and the only one
    // with a non-zero nominaldeposit.
    db.exec("insert into layanan (idlayanan, namalayanan, penyedia, idperushpenyedia, satuan, jenislayanan, deposit, "
            "nominaldeposit) values (1, 'Tiket Jeddah', 'Rekanan', 1, 'pax', 'Tiketing', 1, 0), "
            "(2, 'Kamar Makkah', 'Rekanan', 2, 'malam', 'Hotel', 0, 0), "
            "(3, 'Visa Umroh', 'Sendiri', null, 'pax', 'Visa', 1, 250000)");
    db.exec("insert into penyimpan (idpenyimpan, jenis, kodeuang, nama) values (1, 1, 'IDR', 'Brankas Kantor'), "
            "(2, 2, 'IDR', 'Rekening Mandiri'), (3, 1, 'USD', 'Brankas Dolar')");
}

inline std::unique_ptr<TestDatabase> CreateStockDatabase(const QString &name)
{
    // The stock database is the master database. The name keeps each test program's database
    // apart.
    return CreateMasterDatabase(name);
}

// The acting user of the screens: every right, with an employee.
inline void ActAsClerk()
{
    GrantEverything();
    // Id 1 matches seeded employee 1, so any row a screen records with the acting employee points
    // at an existing `karyawan` row.
    CurrentUser.employeeId = 1;
    CurrentUser.employeeName = QStringLiteral("BUDI SANTOSO");
}

// Opening balances as an earlier save would have left them.
inline void SetStock(TestDatabase &db, int idBarang, const char *qty)
{
    // An upsert on the `stok` key, so setting the same item twice replaces its qty instead of
    // failing. The qty is spliced in as raw SQL text, so values such as "-2" or "1250.5" are
    // stored exactly as given.
    db.exec(QStringLiteral("insert into stok (idbarang, qty) values (%1, %2) on duplicate key update qty = %2")
                .arg(idBarang)
                .arg(QLatin1String(qty)));
}

inline QString StockText(int idBarang)
{
    const auto row = KxDB->OpenReadOnlyQuery(QStringLiteral("select qty from stok where idbarang = %1").arg(idBarang));
    // Returns "-" when the item has no `stok` row, so a missing row is told apart from a stored 0.
    return row->isEmpty() ? QStringLiteral("-") : row->decimalAt(0, 0).toString();
}

// The rows of a statement as "a:b:c" lines joined by spaces.
inline QString RowsText(const QString &sql)
{
    const auto rows = KxDB->OpenReadOnlyQuery(sql);
    QStringList lines;
    for (int r = 0; r < rows->recordCount(); ++r) {
        QStringList values;
        for (int c = 0; c < rows->fieldCount(); ++c)
            values << (rows->field(c).isNumeric() && !rows->isNullAt(r, c) ? rows->decimalAt(r, c).toString()
                                                                            : rows->textAt(r, c));
        lines << values.join(QLatin1Char(':'));
    }
    return lines.join(QLatin1Char(' '));
}

// Goods movements written as the other subsystems' saves leave them,
// without touching `stok` (the tests set the stock they want).
inline void InsertReceipt(TestDatabase &db, int id, const char *tanggal, const QList<QPair<int, QString>> &lines,
                          const char *keterangan = "Kiriman")
{
    // The header always records employee 1 and user 1. tanggal and keterangan are spliced between
    // quotes without escaping, so they must not contain a single quote.
    db.exec(QStringLiteral("insert into inputstok (idinputstok, tanggal, idkaryawan, iduser, keterangan) "
                           "values (%1, '%2', 1, 1, '%3')")
                .arg(id)
                .arg(QLatin1String(tanggal), QLatin1String(keterangan)));
    // Line numbers run from 1 in list order because the counter is pre-incremented.
    int idx = 0;
    for (const auto &[item, qty] : lines)
        db.exec(QStringLiteral("insert into inputstokdtl (idinputstok, idx, idbarang, qty) values (%1, %2, %3, %4)")
                    .arg(id)
                    .arg(++idx)
                    .arg(item)
                    .arg(qty));
}

inline void InsertStockTake(TestDatabase &db, int id, const char *tanggal, bool saldoAwal,
                            const QList<QPair<int, QString>> &lines)
{
    // Always records employee 2 and user 1. saldoAwal true marks the take as an opening balance.
    // Detail lines carry no idx, and every line gets the note 'hitung'.
    db.exec(QStringLiteral("insert into stockopn (idstockopn, tanggal, idkaryawan, iduser, saldoawal) "
                           "values (%1, '%2', 2, 1, %3)")
                .arg(id)
                .arg(QLatin1String(tanggal))
                .arg(saldoAwal ? 1 : 0));
    for (const auto &[item, qty] : lines)
        db.exec(QStringLiteral("insert into stockopndtl (idstockopn, idbarang, qty, keterangan) "
                               "values (%1, %2, %3, 'hitung')")
                    .arg(id)
                    .arg(item)
                    .arg(qty));
}

// A registration of pilgrim idPeserta that handed out goods directly.
inline void InsertRegistrationGoods(TestDatabase &db, int id, int idPeserta, const char *tanggal,
                                    const QList<QPair<int, QString>> &lines)
{
    // Foreign key checks stay off for all inserts, so the package, the pilgrim and the other rows
    // the registration points at need not exist. nomor becomes 'D' plus the id, for example id 1
    // gives 'D1'.
    db.exec("set foreign_key_checks = 0");
    db.exec(QStringLiteral("insert into pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, "
                           "idpakettravel, blnthnberangkat, kodeuangpaket) values (%1, '%2', 'D%1', %3, 1, 1, 1, "
                           "'2025-04-01', 'USD')")
                .arg(id)
                .arg(QLatin1String(tanggal))
                .arg(idPeserta));
    int idx = 0;
    for (const auto &[item, qty] : lines)
        db.exec(QStringLiteral("insert into pendaftarfasilitas (idpendaftaran, idx, idbarang, qty, qtyfasilitas, "
                               "qtydiberikan, qtylangsung) values (%1, %2, %3, %4, %4, %4, %4)")
                    .arg(id)
                    .arg(++idx)
                    .arg(item)
                    .arg(qty));
    db.exec("set foreign_key_checks = 1");
}

// A facility handover to the pilgrim of a registration.
inline void InsertHandover(TestDatabase &db, int id, int idPendaftaran, int idPeserta, const char *tanggal,
                           const QList<QPair<int, QString>> &lines)
{
    db.exec("set foreign_key_checks = 0");
    // nomor becomes 'F' plus the id. Each detail row repeats idpendaftaran as well as the header
    // id.
    db.exec(QStringLiteral("insert into pemberianfasilitas (idpemberianfasilitas, idpendaftaran, idpeserta, nomor, "
                           "tanggal, idkaryawan, iduser) values (%1, %2, %3, 'F%1', '%4', 1, 1)")
                .arg(id)
                .arg(idPendaftaran)
                .arg(idPeserta)
                .arg(QLatin1String(tanggal)));
    int idx = 0;
    for (const auto &[item, qty] : lines)
        db.exec(QStringLiteral("insert into pemberianfasilitasdtl (idpemberianfasilitas, idx, idbarang, qtydiberikan, "
                               "idpendaftaran) values (%1, %2, %3, %4, %5)")
                    .arg(id)
                    .arg(++idx)
                    .arg(item)
                    .arg(qty)
                    .arg(idPendaftaran));
    db.exec("set foreign_key_checks = 1");
}
