/*
 * SeedRegistrationBench inserts the reference rows that the input refers to, and
 * RegistrationBenchInput builds that input. The two must agree on ids, currencies and rates, so
 * the seed has to run on the database before the input is saved there.
 */
#pragma once

// The registration the save benchmarks store: a pilgrim on a package with
// three cost lines, two facilities and an heir, and the rows it needs.

#include "SchemaFixture.h"
#include "registration/PendaftaranInput.h"

// Employee 1, pilgrim 1, package 1, room type 1, items 1 and 2 and cost items 1 to 3 are exactly
// the ids the input below names; the USD rate of 15000 is the rate the input carries.
inline void SeedRegistrationBench(TestDatabase &db)
{
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K01', 'Rina Marlina')");
    db.exec("insert into matauang (kodeuang, namauang, acuan, kursbeli, kursjual) values ('USD', 'US Dollar', 0, 15000, 15000), "
            "('SAR', 'Saudi Riyal', 0, 4000, 4000)");
    db.exec("insert into kota (idkota, nama) values (1, 'BANDUNG')");
    db.exec("insert into peserta (idpeserta, noktp, nama, jnskelamin) values (1, '3273010101', 'AHMAD FAUZI', 'Laki-laki')");
    db.exec("insert into jnspaket (idjnspaket, nama, jenis) values (1, 'Umroh Reguler', 'umroh')");
    db.exec("insert into tipekamar (idtipekamar, nama, jmlbed) values (1, 'Quad', 4)");
    db.exec("insert into pakettravel (idpakettravel, nama, kodeuang, harga, idjnspaket, quota, blnthnberangkat, idtipekamar) "
            "values (1, 'UMROH MARET', 'USD', 2000, 1, 45, '2027-03-01', 1)");
    db.exec("insert into barang (idbarang, nama) values (1, 'Koper'), (2, 'Kain Ihram')");
    db.exec("insert into stok (idbarang, qty) values (1, 100), (2, 100)");
    db.exec("insert into biayalain (idbiayalain, nama, kodeuang, nominal, jenis) values (1, 'Visa', 'USD', 150, 0), "
            "(2, 'Perlengkapan', 'IDR', 1500000, 0), (3, 'Diskon', 'USD', 100, 1)");
    db.exec("insert into penyimpan (idpenyimpan, jenis, kodeuang, nama) values (1, 1, 'IDR', 'Brankas IDR')");
}

// Each call returns a fresh input with a fixed date and the fixed document number D00000001.
inline TPendaftaranInput RegistrationBenchInput()
{
    TPendaftaranInput in;
    in.tanggal = QDateTime(QDate(2026, 12, 10), QTime(9, 30));
    in.nomorUsulan = in.nomor = QStringLiteral("D00000001");
    in.idKaryawan = 1;
    in.idPeserta = 1;
    in.idPaketTravel = 1;
    in.idTipeKamar = 1;
    in.blnThnBerangkat = QDate(2027, 3, 1);
    in.kodeUangPaket = QStringLiteral("USD");
    in.biayaPaket = Decimal(2000);
    in.kursPaket = Decimal(15000);
    // The lines follow biayalain 1 to 3: visa at 150 USD and rate 15000, equipment at 1500000 IDR
    // and rate 1, then the discount line, whose 100 sits in the other Decimal field and whose last
    // value 1 matches the seeded jenis 1.
    in.biayaLain = {{qint64(1), QString(), QStringLiteral("USD"), Decimal(150), Decimal(), Decimal(15000), 0},
                    {qint64(2), QString(), QStringLiteral("IDR"), Decimal(1500000), Decimal(), Decimal(1), 0},
                    {qint64(3), QString(), QStringLiteral("USD"), Decimal(), Decimal(100), Decimal(15000), 1}};
    // Items 1 and 2 are the seeded goods, each with 100 in stock.
    in.fasilitas = {{qint64(1), QString(), Decimal(1), Decimal(1), Decimal(1), Decimal(), Decimal()},
                    {qint64(2), QString(), Decimal(2), Decimal(2), Decimal(2), Decimal(), Decimal()}};
    in.waris = {{QStringLiteral("Hendra Gunawan"), QDate(1978, 3, 2), QStringLiteral("Anak"), QString()}};
    return in;
}
