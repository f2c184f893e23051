#pragma once

// What the pilgrim and package tests share: the reference rows of the
// reference-data tests, plus package kinds, airlines, goods, a city and a
// district whose ids have three digits, and a way to act on any modal
// window that a call under test shows.

#include "CountRows.h"
#include "../masters/MasterFixture.h"

#include <QDialog>

inline void ResetPilgrimData(TestDatabase &db)
{
    ResetMasterData(db);
    db.exec("set foreign_key_checks = 0");
    for (const char *table : {"pendaftaran", "pakettravelmaskapai", "fasilitas", "pakettravel", "jnspaket",
                              "biayalain", "barang"})
        db.exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    db.exec("set foreign_key_checks = 1");
    db.exec("update peserta set jnskelamin = if(idpeserta = 1, 'Laki-laki', 'Perempuan')");
    db.exec("insert into kota (idkota, nama, idpropinsi) values (321, 'BANDUNG BARAT', 32)");
    db.exec("insert into kotakab (idkota, nama, idpropinsi) values (321, 'BANDUNG BARAT', 32)");
    db.exec("insert into kecamatan (idkecamatan, idkota, nama) values (150, 321, 'LEMBANG'), (151, 321, 'PARONGPONG')");
    db.exec("insert into kelurahan (idkelurahan, idkecamatan, nama) values (400, 150, 'JAYAGIRI'), (401, 151, 'CIGUGUR')");
    db.exec("insert into jnspaket (idjnspaket, nama, jenis) values (1, 'Umroh Reguler', 'umroh'), "
            "(2, 'Haji Plus', ' haji '), (3, 'Tour Turki', null)");
    db.exec("insert into maskapai (idmaskapai, namamaskapai) values (1, 'Garuda Indonesia'), (2, 'Saudia'), "
            "(3, 'Emirates')");
    db.exec("insert into barang (idbarang, nama) values (1, 'Koper'), (2, 'Kain Ihram'), (3, 'Mukena'), "
            "(4, 'Buku Doa'), (5, 'Tas Paspor'), (6, 'Syal'), (7, 'Payung')");
}

inline std::unique_ptr<TestDatabase> CreatePilgrimDatabase(const QString &name)
{
    return CreateMasterDatabase(name);
}

// One package row as the tests need it (bypassing the screen).
inline void InsertPaket(TestDatabase &db, int id, const QString &nama, int berangkat = 0, int nonaktif = 0)
{
    db.exec(QStringLiteral("insert into pakettravel (idpakettravel, nama, deskripsi, kodeuang, harga, idjnspaket, "
                           "quota, blnthnberangkat, jadwalpulang, berangkat, nonaktif, idtipekamar, bulanke, lamawaktu) "
                           "values (%1, '%2', 'Paket %2', 'USD', 2500, 1, 45, '2025-03-01', '2025-03-12', %3, %4, 2, 3, "
                           "'12 Hr')")
                .arg(id)
                .arg(nama)
                .arg(berangkat)
                .arg(nonaktif));
}

// A registration of a pilgrim on a package, enough for the server to call
// both "in use" (its employee and user are not needed for that).
inline void InsertPendaftaran(TestDatabase &db, int id, int idPeserta, int idPaket)
{
    db.exec("set foreign_key_checks = 0");
    db.exec(QStringLiteral("insert into pendaftaran (idpendaftaran, nomor, tanggal, idpeserta, idkaryawan, iduser, "
                           "idpakettravel, blnthnberangkat, kodeuangpaket) values (%1, 'D%1', now(), %2, 1, 1, %3, "
                           "'2025-03-01', 'USD')")
                .arg(id)
                .arg(idPeserta)
                .arg(idPaket));
    db.exec("set foreign_key_checks = 1");
}

