#pragma once

// What the registration and payment tests share: the pilgrims' reference
// rows plus an employee, a USD package with facilities for everybody, for
// men and for women, cost and discount items, goods in stock, cash holders
// and bank accounts; and a valid registration input and payment input to
// start from; the small registration most payment and follow-up tests
// start from, and its first payment.

#include "CountRows.h"
#include "../pilgrims/PilgrimFixture.h"
#include "access/MenuIndex.h"
#include "payments/PaymentService.h"
#include "payments/LedgerBalance.h"
#include "registration/RegistrationService.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QStringList>

inline void ResetRegistrationData(TestDatabase &db)
{
    db.exec("set foreign_key_checks = 0");
    for (const char *table : {"pendaftarbayardtl", "pendaftarbayar", "pendaftarbiaya", "pendaftarbiayalain", "pendaftarwaris",
                              "pendaftarfasilitas", "pendaftardokumen", "pemberianfasilitasdtl", "pemberianfasilitas", "pembatalan",
                              "pendaftaranonline", "pesertaonline", "stok", "karyawan", "agen", "jnsagen", "ak_jurnal_detail", "ak_jurnal"})
        db.exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    db.exec("update nota set nomor = 0");
    db.exec("set foreign_key_checks = 1");
    ResetPilgrimData(db);
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K01', 'Rina Marlina')");
    db.exec("update user set idkaryawan = 1 where iduser = 1");
    db.exec("insert into pakettravel (idpakettravel, nama, deskripsi, kodeuang, harga, idjnspaket, quota, blnthnberangkat, "
            "jadwalpulang, idtipekamar, bulanke, lamawaktu) values "
            "(1, 'UMROH MARET', 'Madinah dan Makkah', 'USD', 2000, 1, 45, '2027-03-01', '2027-03-12', 2, 3, '12 Hr'), "
            "(2, 'UMROH RUPIAH', 'Program hemat', 'IDR', 30000000, 1, 45, '2027-04-01', '2027-04-09', 3, 4, '9 Hr')");
    db.exec("insert into fasilitas (idpakettravel, idx, idbarang, qty, untuk) values (1, 1, 1, 1, 'semua'), "
            "(1, 2, 2, 2, 'laki-laki'), (1, 3, 3, 1, 'perempuan'), (1, 4, 4, 0, 'semua')");
    db.exec("insert into biayalain (idbiayalain, nama, kodeuang, nominal, jenis) values (1, 'Visa', 'USD', 150, 0), "
            "(2, 'Perlengkapan', 'IDR', 1500000, 0), (3, 'Diskon', 'USD', 100, 1), (4, 'Gratis Syal', 'IDR', 0, 2)");
    db.exec("insert into stok (idbarang, qty) values (1, 10), (2, 10), (3, 5)");
    db.exec("insert into penyimpan (idpenyimpan, jenis, kodeuang, idbank, nama) values (1, 1, 'IDR', null, 'Brankas IDR'), "
            "(2, 2, 'USD', 1, 'BCA USD'), (3, 1, 'USD', null, 'Brankas USD'), (4, 2, 'IDR', 1, 'BCA IDR')");
}

inline std::unique_ptr<TestDatabase> CreateRegistrationDatabase(const QString &name)
{
    auto db = CreatePilgrimDatabase(name);
    Schema::createAccountingObjects(db->connection());
    return db;
}

// Pilgrim 1 (a man) on package 1 (USD 2,000 at 15,000) for March 2027,
// with a visa (USD 150), equipment (IDR 1,500,000) and a discount (USD 100),
// the package facilities for men with one suitcase handed over, and an heir.
inline TPendaftaranInput ValidPendaftaran()
{
    TPendaftaranInput in;
    in.tanggal = QDateTime(QDate(2026, 12, 10), QTime(9, 30));
    in.idKaryawan = 1;
    in.idPeserta = 1;
    in.idPaketTravel = 1;
    in.idTipeKamar = 2;
    in.blnThnBerangkat = QDate(2027, 3, 1);
    in.kodeUangPaket = QStringLiteral("USD");
    in.biayaPaket = Decimal(2000);
    in.kursPaket = Decimal(15000);
    in.hubungan = QStringLiteral("SENDIRI");
    in.biayaLain = {{qint64(1), QString(), QStringLiteral("USD"), Decimal(150), Decimal(), Decimal(15000), 0},
                    {qint64(2), QString(), QStringLiteral("IDR"), Decimal(1500000), Decimal(), Decimal(1), 0},
                    {qint64(3), QString(), QStringLiteral("USD"), Decimal(), Decimal(100), Decimal(15000), 1}};
    in.fasilitas = {{qint64(1), QStringLiteral("Koper"), Decimal(1), Decimal(1), Decimal(1), Decimal(10), Decimal()},
                    {qint64(2), QStringLiteral("Kain Ihram"), Decimal(2), Decimal(2), Decimal(), Decimal(10), Decimal()}};
    in.waris = {{QStringLiteral("Hendra Gunawan"), QDate(1978, 3, 2), QStringLiteral("Anak"), QString()}};
    return in;
}

// A payment into a cash holder (1: the IDR safe) of a registration, with
// what the form would show now.
inline TPembayaranInput PaymentInto(qint64 idPendaftaran, int idPenyimpan, const char *nominal, bool titipan = false)
{
    TPembayaranInput in;
    in.idInduk = idPendaftaran;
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
    in.shown = ReadPaymentSnapshot(*KxDB->FDBCon, lkPendaftaran, in);
    return in;
}

// A registration owing USD 2,050 and IDR 1,500,000 (USD at 15,000 today),
// without facilities, with one heir ("Hendra Gunawan", idx 1).
inline qint64 NewRegistration(int idPeserta = 1)
{
    TPendaftaranInput in = ValidPendaftaran();
    in.idPeserta = idPeserta;
    in.fasilitas.clear();
    return SavePendaftaran(*KxDB->FDBCon, in).id;
}

// Pays IDR 10,000,000 into the IDR safe: IDR 1,500,000 and USD 566 paid off
// (IDR 9,990,000 at 15,000); held as a deposit with titipan.
inline void PayTenMillion(qint64 id, bool titipan = false)
{
    SavePembayaran(*KxDB->FDBCon, lkPendaftaran, PaymentInto(id, 1, "10000000", titipan));
}

inline QString Refusal(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EValidation &e) {
        return e.message();
    } catch (const EProgramError &e) {
        return e.message();
    }
    return QString();
}

// The version of a pilgrim's row, which every save that makes one of his
// registrations count moves.
inline int PilgrimVersion(int idPeserta)
{
    return KxDB->GetValue(QStringLiteral("select versi from peserta where idpeserta = %1").arg(idPeserta), vkInteger).toInt();
}

inline QString Rows(const QString &sql)
{
    const auto rows = KxDB->OpenReadOnlyQuery(sql);
    QStringList lines;
    for (int r = 0; r < rows->recordCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < rows->fieldCount(); ++c)
            fields << (rows->isNullAt(r, c) ? QStringLiteral("null") : rows->field(c).isNumeric()
                                                                           ? rows->decimalAt(r, c).toString()
                                                                           : rows->textAt(r, c));
        lines << fields.join(QLatin1Char(' '));
    }
    return lines.join(QStringLiteral("; "));
}

// `pendaftarbiaya` of a registration: "USD 2050 0 0; IDR 1500000 0 0".
inline QString BiayaOf(qint64 id)
{
    return Rows(QStringLiteral("select kodeuang, biaya, bayar, titipan from pendaftarbiaya where idpendaftaran = %1 order by kodeuang")
                    .arg(id));
}

inline QString StockOf(const QString &ids = QStringLiteral("1,2,3"))
{
    return Rows(QStringLiteral("select idbarang, qty from stok where idbarang in (%1) order by idbarang").arg(ids));
}

// The invariant every payment operation keeps: per registration and
// currency, bayar is the sum of bayarkan and titipan the sum of titipkan.
inline QString BalanceMismatches()
{
    return Rows(QStringLiteral(
        "select b.idpendaftaran, b.kodeuang, b.bayar, b.titipan, ifnull(sum(d.bayarkan), 0), ifnull(sum(d.titipkan), 0) "
        "from pendaftarbiaya b left join pendaftarbayar y on y.idpendaftaran = b.idpendaftaran "
        "left join pendaftarbayardtl d on d.idpendaftarbayar = y.idpendaftarbayar and d.kodeuang = b.kodeuang "
        "group by b.idpendaftaran, b.kodeuang "
        "having b.bayar <> ifnull(sum(d.bayarkan), 0) or b.titipan <> ifnull(sum(d.titipkan), 0)"));
}
