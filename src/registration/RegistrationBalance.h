#pragma once

#include "units/Decimal.h"

#include <QHash>
#include <QString>
#include <vector>

class TKxConnection;

// What one registration owes, has paid and holds as deposits, per currency
// (`pendaftarbiaya`), with today's selling rates: the one reading of a
// registration's balance that the payment form and service, the installment
// detail, the receivables list, the invoice and the cancellation share.
struct TBalanceRow
{
    QString kodeUang;
    Decimal biaya;       // owed
    Decimal bayar;       // paid off
    Decimal titipan;     // deposit held
    Decimal kursAwal;    // rate at registration
    Decimal kursBatal;   // rate frozen by a cancellation
    Decimal kurs;        // today's selling rate (1 for a currency without one)

    Decimal sisa() const { return biaya - bayar; }
};

struct TRegistrationBalance
{
    qint64 idPendaftaran = 0;
    QString kodeUangAcuan;             // the reference currency
    std::vector<TBalanceRow> rows;     // ascending currency code

    // In the reference currency at today's rates.
    Decimal totalBiaya() const;        // B
    Decimal sudahBayar() const;        // D
    Decimal totalTitipan() const;      // T
    Decimal saldoPiutang() const;      // K = B - (D + T)
    // Paid up: no deposit held in any currency and what is still owed,
    // summed at today's rates, is not above 0.
    bool lunas() const;
    const TBalanceRow *row(const QString &kodeUang) const;
};

// Today's selling rate of every currency (1 where it has none or 0) and the
// reference currency's code ("IDR" when no currency is marked).
struct TCurrencyRates
{
    QHash<QString, Decimal> rates;
    QString kodeUangAcuan = QStringLiteral("IDR");

    Decimal of(const QString &kodeUang) const { return rates.value(kodeUang, Decimal(1)); }
};
TCurrencyRates LoadCurrencyRates(TKxConnection &connection);

// Reads the balance of a registration ordered by currency, at the given
// rates (or those of today). With lock, the rows are read FOR UPDATE inside
// the caller's transaction (a payment or a cancellation that writes them);
// the rates are read apart, so that no save ever locks a currency.
TRegistrationBalance LoadRegistrationBalance(TKxConnection &connection, qint64 idPendaftaran, const TCurrencyRates &rates,
                                             bool lock = false);
TRegistrationBalance LoadRegistrationBalance(TKxConnection &connection, qint64 idPendaftaran, bool lock = false);

Decimal TodaysRate(TKxConnection &connection, const QString &kodeUang);
QString ReferenceCurrency(TKxConnection &connection);

// SQL of the receivables texts of a list row, over `pendaftarbiaya` of the
// registration alias: "USD 1.250, IDR 500.000" of what is still owed
// (biaya - bayar not 0) and of the deposits held (titipan not 0).
QString ReceivableTextSql(const QString &registrationAlias);
QString DepositTextSql(const QString &registrationAlias);
