#pragma once

// What the partner tests share: the registration fixture (pilgrims,
// employee, the USD package 1 and the IDR package 2, cost items, goods in
// stock, cash holders) plus two partner kinds, two partners, a partner
// registration input and a booking payment input to start from.

#include "../registration/RegistrationFixture.h"
#include "partners/AgenDaftarService.h"
#include "partners/AgenService.h"
#include "partners/BookingService.h"
#include "partners/DepositMitraService.h"
#include "partners/FeeService.h"
#include "partners/PiutangAgen.h"

inline void ResetPartnerData(TestDatabase &db)
{
    db.exec("set foreign_key_checks = 0");
    for (const char *table : {"bookingbayardtl", "bookingbayar", "bookingbiaya", "booking", "agendeposit", "settingfee",
                              "feemarketingdtl", "feemarketing"})
        db.exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    db.exec("set foreign_key_checks = 1");
    for (const char *table : {"booking", "bookingbayar", "agendeposit", "feemarketing"})
        db.exec(QStringLiteral("alter table %1 auto_increment = 1").arg(QLatin1String(table)));
    ResetRegistrationData(db);
    db.exec("insert into peserta (idpeserta, noktp, nama) values (3, '3273010103', 'BUDI SANTOSO')");
    db.exec("insert into jnsagen (idjnsagen, nama) values (1, 'Cabang'), (2, 'Sub Agen')");
    db.exec("insert into agen (idagen, kode, nama, alamat, idjnsagen, nominaldeposit) values "
            "(30, 'M01', 'Al Hidayah', 'Bandung', 1, 0), (31, 'M02', 'Barokah', 'Garut', 2, 0)");
}

// Pilgrim p through partner 30 on package 1 (USD 2,000), no other costs
// and no goods, for March 2027.
inline TPendaftaranInput MitraPendaftaran(int idPeserta = 1, const char *biaya = "2000")
{
    TPendaftaranInput in = ValidPendaftaran();
    in.idPeserta = idPeserta;
    in.idAgen = 30;
    in.biayaLain.clear();
    in.fasilitas.clear();
    in.biayaPaket = Decimal::fromText(biaya);
    return in;
}

inline TAgenDaftarOptions PerPaket(bool buatBooking = true)
{
    TAgenDaftarOptions o;
    o.rincianPiutang = rpPerPaket;
    o.buatBooking = buatBooking;
    return o;
}

inline TAgenDaftarOptions PerJamaah(bool buatBooking = true)
{
    TAgenDaftarOptions o;
    o.rincianPiutang = rpPerJamaah;
    o.buatBooking = buatBooking;
    return o;
}

// Booking 1 of partner 30 for package 1 owing the given totals.
inline void BookingOwing(TestDatabase &db, const QString &biaya)
{
    db.exec("insert into booking (idbooking, tanggal, idkaryawan, iduser, idagen, idpakettravel, kodeuang, biayapaket) "
            "values (1, '2026-12-01 09:00:00', 1, 1, 30, 1, 'USD', 1000)");
    db.exec(QStringLiteral("insert into bookingbiaya (idbooking, kodeuang, biaya) values %1").arg(biaya));
}

inline TPembayaranInput BookingPaymentInto(qint64 idBooking, int idPenyimpan, const char *nominal, bool titipan = false)
{
    TPembayaranInput in;
    in.idInduk = idBooking;
    in.tanggal = QDateTime(QDate(2026, 12, 11), QTime(10, 0));
    in.idKaryawan = 1;
    in.idPenyimpan = idPenyimpan;
    in.jnsBayar = idPenyimpan == 2 || idPenyimpan == 4 ? QStringLiteral("Transfer") : QStringLiteral("Tunai");
    if (in.jnsBayar == QLatin1String("Transfer")) {
        in.idBank = 1;
        in.noAc = QStringLiteral("1234567");
    }
    in.nominal = Decimal::fromText(nominal);
    in.dianggapTitipan = titipan;
    in.shown = ReadPaymentSnapshot(*KxDB->FDBCon, lkBooking, in);
    return in;
}

// `bookingbiaya` of a booking: "USD 1000 666 0".
inline QString BookingBiayaOf(qint64 id)
{
    return Rows(QStringLiteral("select kodeuang, biaya, bayar, titipan from bookingbiaya where idbooking = %1 order by kodeuang").arg(id));
}

// Per booking and currency, bayar is the sum of bayarkan and titipan the
// sum of titipkan.
inline QString BookingMismatches()
{
    return Rows(QStringLiteral(
        "select b.idbooking, b.kodeuang, b.bayar, b.titipan from bookingbiaya b left join bookingbayar y on y.idbooking = b.idbooking "
        "left join bookingbayardtl d on d.idbookingbayar = y.idbookingbayar and d.kodeuang = b.kodeuang "
        "group by b.idbooking, b.kodeuang "
        "having b.bayar <> ifnull(sum(d.bayarkan), 0) or b.titipan <> ifnull(sum(d.titipkan), 0)"));
}
