#pragma once

// What the savings tests share: the registration fixture (pilgrims 1 and
// 2, employee 1, the USD package, cash holders 1 the IDR safe, 2 the USD
// bank account, 3 the USD safe, 4 the IDR bank account; USD at 15,000)
// with the savings emptied, and a deposit to start from.

#include "../registration/RegistrationFixture.h"
#include "savings/TabunganService.h"

inline void ResetSavingsData(TestDatabase &db)
{
    db.exec("set foreign_key_checks = 0");
    db.exec("delete from tabunganpeserta");
    db.exec("alter table tabunganpeserta auto_increment = 1");
    db.exec("set foreign_key_checks = 1");
    ResetRegistrationData(db);
}

// A deposit (negative: a withdrawal) of pilgrim p in USD into the USD safe.
inline TTabunganInput SavingsRow(const char *nominal, int idPeserta = 1, int idPenyimpan = 3)
{
    TTabunganInput in;
    in.tanggal = QDateTime(QDate(2026, 11, 2), QTime(9, 0));
    in.idKaryawan = 1;
    in.idPeserta = idPeserta;
    in.kodeUang = QStringLiteral("USD");
    in.nominal = Decimal::fromText(nominal);
    in.idPenyimpan = idPenyimpan;
    in.keterangan = QStringLiteral("Setoran umroh");
    return in;
}

inline TSavedTabungan Save(const TTabunganInput &in)
{
    return SaveTabungan(*KxDB->FDBCon, in);
}

// USD 600 of pilgrim 1's savings into registration r.
inline TPakaiTabunganInput UseFor(qint64 idPendaftaran, const char *nominal = "600", int idPeserta = 1)
{
    TPakaiTabunganInput in;
    in.idPeserta = idPeserta;
    in.idPendaftaran = idPendaftaran;
    in.kodeUang = QStringLiteral("USD");
    in.nominal = Decimal::fromText(nominal);
    in.tanggal = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
    in.idKaryawan = 1;
    return in;
}

inline Decimal SavingsOf(int idPeserta = 1, const QString &kodeUang = QStringLiteral("USD"))
{
    return SaldoTabungan(*KxDB->FDBCon, idPeserta, kodeUang);
}
