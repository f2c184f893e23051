#pragma once

// What the tests of the report forms share: a database with the whole
// schema and a small agency in March 2025 (period 1 to 31 March):
//
//  participants 1 Ahmad Fauzan, 2 Siti Aminah, 5 Rahmat Hidayat in BANDUNG
//  (2), 3 Hasan Basri in JAKARTA (1), 4 Dewi Lestari without a city;
//  packages 1 "Umroh Maret" (IDR 35,000,000, departs 15 March 08:00) and
//  2 "Turki April" (USD 2,500, month April, no schedule);
//  partners 30 "Al Hidayah" (kind 1), 31 "Barokah" (kind 2), 32 a
//  sub-partner of 30;
//  registrations 1 Ahmad on package 1 (2 March, no partner, owes IDR
//  20,000,000, other costs IDR 1,500,000 and USD 100 at 16,000, passport
//  in), 2 Siti on package 1 (5 March, through 30, owes IDR 30,000,000, visa
//  in), 3 Hasan on package 2 (10 March, through 31, USD at 16,000,
//  CANCELLED on 31 March 15:40 with USD 2,000 still on its cost line),
//  4 Rahmat on package 2 (20 February, through 32, settled);
//  payments: registration 1 IDR 10,000,000 (2 March, down payment) and
//  USD 312.5 at 16,000 (20 March, installment 1); registration 2 IDR
//  5,000,000 by transfer (31 March 15:00);
//  passport applications on 31 March 10:00 and 1 April 00:00, a visa
//  application on 31 March 23:59:59; partner 30's deposit: IDR 5,000,000
//  (February), USD 500 at 16,200 (4 March), IDR -3,000,000 (20 March),
//  IDR 1,000,000 (2 April); goods 1 "Kain ihram" (10 at the opening
//  balance of 1 February, 1 received on 10 March, 2 taken by registration
//  1, 1 lost at the stock take of 25 March: 8 left) and 2 "Koper" (5).

#include "TestDatabase.h"
#include "agencyreports/LapCatalogue.h"
#include "schema/SchemaSetup.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"

#include <QDate>
#include <QtTest>
#include <memory>

// The form kind in the tests' data tables.
Q_DECLARE_METATYPE(TLapForm)

inline const QDate LapFrom(2025, 3, 1);
inline const QDate LapTo(2025, 3, 31);

inline void InsertLapData(TestDatabase &db)
{
    db.exec("set foreign_key_checks = 0");
    db.exec("insert into matauang (kodeuang, namauang, acuan, kursbeli, kursjual) values ('USD', 'US Dollar', 0, 15900, 16000)");
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K01', 'Rina Kasir')");
    db.exec("insert into kota (idkota, nama) values (1, 'JAKARTA'), (2, 'BANDUNG')");
    db.exec("insert into peserta (idpeserta, noktp, nama, alamat, telp, hp, jnskelamin, idkota) values "
            "(1, '3273010101800001', 'Ahmad Fauzan', 'Jl. Dago 12', '022-2501234', '0812', 'Laki-laki', 2), "
            "(2, '3273014502850002', 'Siti Aminah', 'Jl. Riau 5', '', '0813', 'Perempuan', 2), "
            "(3, '3171010303700003', 'Hasan Basri', 'Jl. Cikini 7', '021-390', '', 'Laki-laki', 1), "
            "(4, '3273016606900004', 'Dewi Lestari', 'Jl. Braga 3', '', '', 'Perempuan', null), "
            "(5, '3204010101750007', 'Rahmat Hidayat', 'Jl. Merdeka 1', '', '0815', 'Laki-laki', 2)");
    db.exec("insert into jnspaket (idjnspaket, nama) values (1, 'Umroh'), (2, 'Haji Plus')");
    db.exec("insert into pakettravel (idpakettravel, nama, kodeuang, harga, idjnspaket, blnthnberangkat, jadwalberangkat) values "
            "(1, 'Umroh Maret', 'IDR', 35000000, 1, '2025-03-01', '2025-03-15 08:00:00'), "
            "(2, 'Turki April', 'USD', 2500, 2, '2025-04-01', null)");
    db.exec("insert into jnsagen (idjnsagen, nama) values (1, 'Cabang'), (2, 'Agen Lepas')");
    db.exec("insert into agen (idagen, kode, nama, idjnsagen, idagendari) values (30, 'AG001', 'Al Hidayah', 1, null), "
            "(31, 'AG002', 'Barokah', 2, null), (32, 'AG003', 'Anak Al Hidayah', 1, 30)");
    db.exec("insert into settingfee (idjnspaket, idjnsagen, kodeuang, nominal) values (1, 1, 'IDR', 500000), "
            "(2, 1, 'IDR', 1500000), (1, 2, 'IDR', 300000)");
    db.exec("insert into pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, idpakettravel, blnthnberangkat, "
            "idagen, kodeuangpaket, kurspaket, biayapaket, lunas, batal, statuspaspor, idpaspor, statusvisa, idvisa) values "
            "(1, '2025-03-02 10:15:00', 'D0001', 1, 1, 1, 1, '2025-03-01', null, 'IDR', 1, 35000000, 0, 0, 1, 1, 0, null), "
            "(2, '2025-03-05 09:00:00', 'D0002', 2, 1, 1, 1, '2025-03-01', 30, 'IDR', 1, 35000000, 0, 0, 0, null, 1, 1), "
            "(3, '2025-03-10 11:00:00', 'D0003', 3, 1, 1, 2, '2025-04-01', 31, 'USD', 16000, 2500, 0, 1, 0, null, 0, null), "
            "(4, '2025-02-20 11:00:00', 'D0004', 5, 1, 1, 2, '2025-04-01', 32, 'USD', 16000, 2500, 1, 0, 0, null, 0, null)");
    db.exec("insert into pendaftarbiaya (idpendaftaran, kodeuang, biaya, bayar) values (1, 'IDR', 35000000, 15000000), "
            "(2, 'IDR', 35000000, 5000000), (3, 'USD', 2500, 500), (4, 'USD', 2500, 2500)");
    db.exec("insert into biayalain (idbiayalain, nama, kodeuang) values (1, 'Vaksin', 'IDR'), (2, 'Upgrade kamar', 'USD')");
    db.exec("insert into pendaftarbiayalain (idpendaftaran, idx, idbiayalain, kodeuang, biaya, kurs) values "
            "(1, 1, 1, 'IDR', 1500000, 1), (1, 2, 2, 'USD', 100, 16000)");
    db.exec("insert into pendaftarbayar (idpendaftarbayar, idpendaftaran, seq, idpeserta, nomor, tanggal, idkaryawan, iduser, "
            "kodeuang, kurs, nominal, jnsbayar) values "
            "(1, 1, 0, 1, 'A0001', '2025-03-02 10:20:00', 1, 1, 'IDR', 1, 10000000, 'Tunai'), "
            "(2, 1, 1, 1, 'A0002', '2025-03-20 09:00:00', 1, 1, 'USD', 16000, 312.5, 'Tunai'), "
            "(3, 2, 0, 2, 'A0003', '2025-03-31 15:00:00', 1, 1, 'IDR', 1, 5000000, 'Transfer')");
    db.exec("insert into pendaftarbayardtl (idpendaftarbayar, kodeuang, kurs, bayarkan) values (1, 'IDR', 1, 10000000), "
            "(2, 'IDR', 1, 5000000), (3, 'IDR', 1, 5000000)");
    db.exec("insert into pembatalan (idpendaftaran, tanggal, nomor, alasan, hargapaket, sudahbayar, iduser, idpenyimpan) values "
            "(3, '2025-03-31 15:40:00', 'T0001', 'Sakit', 40000000, 8000000, 1, 1)");
    db.exec("insert into barang (idbarang, nama) values (1, 'Kain ihram'), (2, 'Koper')");
    db.exec("insert into pendaftarfasilitas (idpendaftaran, idx, idbarang, qty, qtydiberikan, qtylangsung) values "
            "(1, 1, 1, 2, 2, 2), (1, 2, 2, 1, 0, 0)");
    // Goods: opening balances in February, a receipt and a stock take in
    // March, and the two cloths registration 1 took along.
    db.exec("insert into stockopn (idstockopn, tanggal, idkaryawan, iduser, saldoawal) values "
            "(1, '2025-02-01 08:00:00', 1, 1, 1), (2, '2025-03-25 16:00:00', 1, 1, 0)");
    db.exec("insert into stockopndtl (idstockopn, idbarang, qty, keterangan) values (1, 1, 10, 'Saldo awal'), "
            "(1, 2, 5, 'Saldo awal'), (2, 1, -1, 'Rusak')");
    db.exec("insert into inputstok (idinputstok, tanggal, idkaryawan, iduser, keterangan) values "
            "(1, '2025-03-10 09:00:00', 1, 1, 'Kiriman pemasok')");
    db.exec("insert into inputstokdtl (idinputstok, idx, idbarang, qty) values (1, 1, 1, 1)");
    db.exec("insert into stok (idbarang, qty) values (1, 8), (2, 5)");
    db.exec("insert into syarat (idsyarat, nama) values (1, 'Paspor'), (2, 'Foto 4x6')");
    db.exec("insert into pendaftardokumen (idpendaftaran, idx, idsyarat, diserahkan) values (1, 1, 1, 1), (1, 2, 2, 0), "
            "(2, 1, 1, 0)");
    db.exec("insert into paspor (idpaspor, idpeserta, tanggal, nomor, tglberlaku, nama, idkota) values "
            "(1, 1, '2023-05-10', 'C1234567', '2028-05-10', 'AHMAD FAUZAN', 2), "
            "(2, 1, '2013-05-10', 'A7654321', '2018-05-10', 'AHMAD FAUZAN', 2)");
    db.exec("insert into visa (idvisa, idpeserta, tanggal, nomor, tglberlaku, nama, idkota, provider) values "
            "(1, 2, '2025-02-01', 'V998877', '2025-05-01', 'SITI AMINAH', 2, 'Maktour')");
    db.exec("insert into permohonanpaspor (idpermohonanpaspor, tanggal, iduser, nomor, idpeserta, biaya) values "
            "(1, '2025-03-31 10:00:00', 1, 'P0001', 1, 600000), (2, '2025-04-01 00:00:00', 1, 'P0002', 2, 600000)");
    db.exec("insert into permohonanvisa (idpermohonanvisa, tanggal, iduser, nomor, idpeserta) values "
            "(1, '2025-03-31 23:59:59', 1, 'V0001', 2)");
    db.exec("insert into agendeposit (idagen, nomor, tanggal, kodeuang, kurs, masuk, keluar, keterangan) values "
            "(30, 'DM01', '2025-02-10 10:00:00', 'IDR', 1, 5000000, 0, 'Setoran awal'), "
            "(30, 'DM02', '2025-03-04 10:00:00', 'USD', 16200, 500, 0, 'Setoran dolar'), "
            "(30, 'DM03', '2025-03-20 14:30:00', 'IDR', 1, 0, 3000000, 'Dipakai pelunasan'), "
            "(30, 'DM04', '2025-04-02 09:00:00', 'IDR', 1, 1000000, 0, 'Setoran April')");
    db.exec("set foreign_key_checks = 1");
}

// A database with the schema and the March agency; the company settings
// in memory name the agency.
inline std::unique_ptr<TestDatabase> CreateLapDatabase(const QString &name)
{
    auto db = std::make_unique<TestDatabase>(name);
    Schema::createMainObjects(db->connection());
    Schema::emptyAndSeed(db->connection());
    InsertLapData(*db);
    CompanySetting[cpNama] = QStringLiteral("PT Jelava Wisata Madani");
    CompanySetting[cpAlamat] = QStringLiteral("Jl. Soekarno-Hatta 128, Bandung");
    CompanySetting[cpTelp] = QStringLiteral("022-7563210");
    CompanySetting[cpKota] = QStringLiteral("Bandung");
    CompanySetting[cpDirekturUtama] = QStringLiteral("H. Ahmad Syafii");
    CompanySetting[cpNoIjin] = QStringLiteral("U.123/2019");
    CurrentUser.displayName = QStringLiteral("Rina Kasir");
    return db;
}

// A database test fails without its server rather than passing.
#define REQUIRE_LAP_SERVER() \
    QVERIFY2(TestDatabase::serverConfigured(), "No test server: run scripts/testserver.sh start and export its variables")
