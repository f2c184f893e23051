#pragma once

#include "payments/PaymentKind.h"

#include <QDate>
#include <QString>
#include <QVariant>

// What a report filter form gathers before it prepares a report: the
// period, the single date, the picked city, package, participant and
// partner with their "Semua" boxes, and the finance choices. jelavactl
// fills the same struct from its options.

// One filter panel: "Semua ..." ticked (every row), or unticked with the
// picked record's key (null while nothing was picked).
struct TLapFilter
{
    bool semua = true;
    QVariant id;
    QString text; // what the box shows

    static TLapFilter all() { return {}; }
    static TLapFilter of(const QVariant &id, const QString &text = QString()) { return {false, id, text}; }

    // Unticked without a picked record.
    bool empty() const;
    // The filter as a statement condition: "(1=1 or p.idkota=null)" when
    // "Semua" is ticked, "(0=1 or p.idkota=12)" for a picked city. An
    // unticked empty box reads "=null" and so matches nothing.
    QString sql(const QString &column) const;
};

// "Keagenan" of "Laporan Pendapatan": whose registrations' payments.
enum TLapKeagenan { kgAbaikan = 0, kgMitra = 1, kgCustomerService = 2 };
// "Jenis pembayaran" of "Laporan Pendapatan": every kind, or one payment
// kind (TJenisBayar).
enum TLapJenisBayar { jbAbaikan = 0 };

struct TLapInput
{
    QDate dari;    // "Dari" (dtp1)
    QDate sampai;  // "Sampai" (dtp2)
    QDate tanggal; // "Tanggal" of the single-date panel
    TLapFilter kota;
    TLapFilter paket;
    TLapFilter peserta;
    TLapFilter agen;
    int keagenan = kgAbaikan;
    int jenisBayar = jbAbaikan;
};

// A date-time column within the period, every hour of its last day
// included: "column >= 'from 00:00:00' and column < 'to+1 00:00:00'".
// The index on the column serves it (a DATE() of the column would not).
QString LapPeriodSql(const QString &column, const QDate &from, const QDate &to);
// The same for one day.
QString LapDaySql(const QString &column, const QDate &day);
