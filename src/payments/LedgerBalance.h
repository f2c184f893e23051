#pragma once

#include "masters/CurrencyRates.h"
#include "units/Decimal.h"

#include <QString>
#include <vector>

class TKxConnection;
struct TLedger;

// What one registration or booking owes, has paid and holds as deposits,
// per currency (`pendaftarbiaya`, `bookingbiaya`), with today's selling
// rates: the one reading of a ledger's balance that the payment form and
// service, the installment detail, the receivables lists, the invoice and
// the cancellation share.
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

struct TLedgerBalance
{
    qint64 idInduk = 0;                // the registration or booking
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
    // One amount of every row times its rate, summed.
    Decimal inReference(Decimal TBalanceRow::*amount) const;
};

// Reads the balance of a registration or booking ordered by currency, at
// the given rates (or those of today). With lock, the rows are read FOR
// UPDATE inside the caller's transaction (a payment or a cancellation that
// writes them); the rates are read apart, so that no save ever locks a
// currency.
TLedgerBalance LoadLedgerBalance(TKxConnection &connection, const TLedger &ledger, qint64 idInduk, const TCurrencyRates &rates,
                                 bool lock = false);
TLedgerBalance LoadLedgerBalance(TKxConnection &connection, const TLedger &ledger, qint64 idInduk, bool lock = false);
// The read of the balance rows LoadLedgerBalance sends (ReadAhead.h).
QString LedgerBalanceSql(const TLedger &ledger, qint64 idInduk, bool lock);
// A registration's balance (`pendaftarbiaya`).
TLedgerBalance LoadRegistrationBalance(TKxConnection &connection, qint64 idPendaftaran, const TCurrencyRates &rates,
                                       bool lock = false);
TLedgerBalance LoadRegistrationBalance(TKxConnection &connection, qint64 idPendaftaran, bool lock = false);

// The balances of many owners at once (ascending owner, each as
// LoadLedgerBalance reads it), for lists that judge every row by its
// balance; owners without a balance row are left out.
std::vector<TLedgerBalance> LoadLedgerBalances(TKxConnection &connection, const TLedger &ledger, const std::vector<qint64> &idInduk,
                                               const TCurrencyRates &rates);

// Per currency (and per group, when a group expression is given) the sums
// over the owners a list shows of what is still owed (biaya - bayar) and
// of the deposits held: the totals of a receivables list. `ownersSql` is
// the list's "from ... where ..." naming the owner row under ownerAlias;
// the group expression is read over the same rows.
struct TReceivableTotal
{
    QString kodeUang;
    QString group;
    Decimal piutang;
    Decimal titipan;
};
std::vector<TReceivableTotal> LoadReceivableTotals(TKxConnection &connection, const TLedger &ledger, const QString &ownerAlias,
                                                   const QString &ownersSql, const QString &groupExpression = QString());

// "USD 1.250": an amount of a currency as the receivables texts write it
// (whole units, rounded half away from zero, dots between thousands).
QString CurrencyAmountText(const QString &kodeUang, const Decimal &amount);
// "IDR 1.500.000, USD 300": the non-zero totals of the owed (or, with
// deposits, the held) amounts, one per currency.
QString ReceivableTotalsText(const std::vector<TReceivableTotal> &totals, bool deposits = false);

// SQL of the receivables texts of a list row, over the balance table of the
// ledger for the owner's alias: "USD 1.250, IDR 500.000" of what is still
// owed (biaya - bayar not 0) and of the deposits held (titipan not 0).
QString ReceivableTextSql(const TLedger &ledger, const QString &ownerAlias);
QString DepositTextSql(const TLedger &ledger, const QString &ownerAlias);
