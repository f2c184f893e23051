#pragma once

#include "units/Decimal.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

class TKxConnection;

// "Ringkasan": the agency at a glance, as figures that the overview's
// charts draw and its tables list. Each figure is read by the function
// the list it summarises uses: the receivables by the receivables list's
// rows and totals (PiutangPeserta.h, LedgerBalance.h) and the partner
// receivables list's view, payments in the reference currency at their
// own rates as the income report and the invoice convert them, the
// payment deadline by the elimination rule.

// What each chart is asked for.
struct TOverviewQuery
{
    QDate tanggal;                 // today: ageing and the departures ahead
    int tahun = 0;                 // registrations per month: this year against the one before
    QDate dari;                    // payments per week: from
    QDate sampai;                  //   to (both days included)
    int hariKeberangkatan = 90;    // departures within this many days
    QDate kasPer;                  // cash as recorded up to this day
};

// Ageing buckets of a receivable by the days past its package's payment
// deadline: not due (no deadline, or not passed), 1 to 30, 31 to 90, over 90.
enum TAgeing : int { umBelumJatuhTempo = 0, umSampai30 = 1, umSampai90 = 2, umLebih90 = 3 };
constexpr int AgeingCount = 4;
QString AgeingCaption(int bucket);

struct TOverviewMonth
{
    int bulan = 0;                 // 1..12
    int tahunIni = 0;
    int tahunLalu = 0;
};

struct TOverviewReceivable
{
    QString kodeUang;
    Decimal peserta;               // the receivables list's total ("Data Piutang Peserta")
    Decimal mitra;                 // the partner receivables list's total
    Decimal titipan;               // deposits held (both lists)
    std::array<Decimal, AgeingCount> umur{};   // peserta + mitra by ageing bucket
    Decimal total() const { return peserta + mitra; }
};

struct TOverviewWeek
{
    QDate senin;                   // the week's Monday
    Decimal jumlahAcuan;           // in the reference currency at each payment's own rate
    int transaksi = 0;
};

struct TOverviewDeparture
{
    qint64 idPaketTravel = 0;
    QString nama;
    QDate berangkat;
    int terdaftar = 0;             // registrations not cancelled
    int quota = 0;
};

struct TOverviewCash
{
    qint64 idPenyimpan = 0;
    QString nama;
    QString jenis;                 // "Brankas", "Bank", "Kas Ditangan"
    QString kodeUang;
    Decimal saldo;
};

struct TOverview
{
    TOverviewQuery query;
    QString kodeUangAcuan;
    std::vector<TOverviewMonth> pendaftaran;       // twelve months
    std::vector<TOverviewReceivable> piutang;      // by currency code
    std::vector<TOverviewWeek> pembayaran;         // every week of the period, also those without payments
    std::vector<TOverviewDeparture> keberangkatan; // by departure date
    std::vector<TOverviewCash> kas;                // by holder name
};

// The query with its defaults for a day: this year, the last twelve
// weeks, the next 90 days, cash up to the day.
TOverviewQuery DefaultOverviewQuery(const QDate &today);

// Checks the view right of the overview (ENoRight) and reads every figure.
TOverview LoadOverview(TKxConnection &connection, const TOverviewQuery &query);

// The parts one by one (no right checked).
std::vector<TOverviewMonth> OverviewRegistrations(TKxConnection &connection, int tahun);
std::vector<TOverviewReceivable> OverviewReceivables(TKxConnection &connection, const QDate &tanggal, int batasPelunasan);
std::vector<TOverviewWeek> OverviewPayments(TKxConnection &connection, const QDate &dari, const QDate &sampai, const QString &acuan);
std::vector<TOverviewDeparture> OverviewDepartures(TKxConnection &connection, const QDate &tanggal, int hari);
std::vector<TOverviewCash> OverviewCash(TKxConnection &connection, const QDate &per);
