#pragma once

// What the ledger tests share: the partner fixture (pilgrims, the USD
// package, cost items, cash holders: 1 the IDR safe, 2 the USD bank
// account, 3 the USD safe, 4 the IDR bank account; partners 30 and 31)
// and, for either kind of payment, an owner owing the same amounts: a
// registration or a booking owing USD 2,050 and IDR 1,500,000 (USD at
// 15,000 today), with the readings the tests compare.

#include "../partners/PartnerFixture.h"
#include "payments/LedgerBalance.h"
#include "payments/PaymentService.h"

#include <QTest>

// Every test of the ledger runs for both kinds: a `_data` table's first
// column.
inline void LedgerKinds()
{
    QTest::addColumn<int>("kind");
}

// A row of such a table, named after the kind and the case; the other
// columns follow.
inline QTestData &LedgerRow(const char *name, TLedgerKind kind)
{
    const QString kindName = kind == lkBooking ? QStringLiteral("booking") : QStringLiteral("pendaftaran");
    const QString tag = QString::fromLatin1(name).isEmpty() ? kindName : kindName + QLatin1Char(' ') + QLatin1String(name);
    return QTest::newRow(qPrintable(tag)) << int(kind);
}

// An owner owing USD 2,050 and IDR 1,500,000; usdOnly: USD 2,000 alone.
// The registration is pilgrim p's; the booking partner 30's for package 1
// (a second owner: pilgrim 2, partner 31).
inline qint64 NewOwner(TestDatabase &db, TLedgerKind kind, bool usdOnly = false, int second = 0)
{
    if (kind == lkPendaftaran) {
        TPendaftaranInput in = ValidPendaftaran();
        in.idPeserta = 1 + second;
        in.fasilitas.clear();
        if (usdOnly)
            in.biayaLain.clear();
        return SavePendaftaran(*KxDB->FDBCon, in).id;
    }
    const qint64 id = 1 + second;
    db.exec(QStringLiteral("insert into booking (idbooking, tanggal, idkaryawan, iduser, idagen, idpakettravel, kodeuang, biayapaket) "
                           "values (%1, '2026-12-01 09:00:00', 1, 1, %2, 1, 'USD', 2000)")
                .arg(id)
                .arg(30 + second));
    db.exec(QStringLiteral("insert into bookingbiaya (idbooking, kodeuang, biaya) values %1")
                .arg(usdOnly ? QStringLiteral("(%1, 'USD', 2000)").arg(id)
                             : QStringLiteral("(%1, 'USD', 2050), (%1, 'IDR', 1500000)").arg(id)));
    return id;
}

// A payment into a cash holder, with what the form would show now.
inline TPembayaranInput Payment(TLedgerKind kind, qint64 owner, int idPenyimpan, const char *nominal, bool titipan = false)
{
    return kind == lkPendaftaran ? PaymentInto(owner, idPenyimpan, nominal, titipan)
                                 : BookingPaymentInto(owner, idPenyimpan, nominal, titipan);
}

inline TSavedPembayaran Pay(TLedgerKind kind, const TPembayaranInput &in)
{
    return SavePembayaran(*KxDB->FDBCon, kind, in);
}

// "IDR 1500000 1500000 0; USD 2050 566 0": owed, paid and held.
inline QString BalanceOf(TLedgerKind kind, qint64 owner)
{
    return kind == lkPendaftaran ? BiayaOf(owner) : BookingBiayaOf(owner);
}

// The allocation lines of a payment: "IDR 1 1500000 0; USD 15000 566 0".
inline QString LinesOf(TLedgerKind kind, qint64 idPembayaran)
{
    const TLedger &ledger = Ledger(kind);
    return Rows(QStringLiteral("select kodeuang, kurs, bayarkan, titipkan from %1 where %2 = %3 order by kodeuang")
                    .arg(ledger.detailTable, ledger.paymentKey)
                    .arg(idPembayaran));
}

// Per owner and currency, bayar is the sum of bayarkan and titipan the sum
// of titipkan; empty when every one holds.
inline QString Mismatches(TLedgerKind kind)
{
    return kind == lkPendaftaran ? BalanceMismatches() : BookingMismatches();
}

inline int OwnerLunas(TLedgerKind kind, qint64 owner)
{
    const TLedger &ledger = Ledger(kind);
    return KxDB->GetValue(QStringLiteral("select lunas from %1 where %2 = %3").arg(ledger.ownerTable, ledger.ownerKey).arg(owner), vkInteger)
        .toInt();
}

inline int OwnerVersion(TLedgerKind kind, qint64 owner)
{
    const TLedger &ledger = Ledger(kind);
    return KxDB->GetValue(QStringLiteral("select versi from %1 where %2 = %3").arg(ledger.ownerTable, ledger.ownerKey).arg(owner), vkInteger)
        .toInt();
}

inline int Payments(TLedgerKind kind, const QString &condition = QStringLiteral("true"))
{
    return CountRows(Ledger(kind).paymentTable, condition);
}

// The n-th number of the kind's payments: A00000001 for a registration's,
// G00000001 for a booking's.
inline QString PaymentNumber(TLedgerKind kind, int n)
{
    return QStringLiteral("%1%2").arg(kind == lkPendaftaran ? QLatin1Char('A') : QLatin1Char('G')).arg(n, 8, 10, QLatin1Char('0'));
}

// The seq of the first payment: a registration's down payment is 0.
inline int FirstSeq(TLedgerKind kind)
{
    return kind == lkPendaftaran ? 0 : 1;
}

// The counter of the kind's payment numbers.
inline QString NumberCounter(TLedgerKind kind)
{
    return KxDB->GetValue(QStringLiteral("select nomor from nota where id = %1").arg(Ledger(kind).numberKind), vkText).toString();
}
