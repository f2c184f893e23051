#pragma once

#include "units/Decimal.h"

#include <QString>
#include <vector>

// How one payment is spread over the currencies a registration (or a
// partner's booking) owes. Pure arithmetic: no database, no widgets, so the
// payment form shows exactly what the payment service will store, and the
// booking payments of the partners use the very same rules.
//
// Amounts owed stay in their own currency; a payment in one currency pays
// off the debt in the same currency first, then the rest is either
// converted at today's selling rate into the other currencies owed
// ("convert") or held as a deposit in the payment's currency ("deposit",
// converted later by the payment that settles). All figures in the
// reference currency use today's selling rates.

// One currency owed, with what this payment does to it.
struct TAllocationRow
{
    QString kodeUang;
    Decimal kurs;          // today's selling rate of the currency
    Decimal biaya;         // owed
    Decimal bayar;         // paid off by the other payments
    Decimal titipan;       // deposit held from the other payments
    Decimal bayarkan;      // paid off by this payment
    Decimal titipkan;      // deposit added by this payment (negative: used up)

    // (bayarkan + titipkan) x kurs: what this payment brings to the row, in
    // the reference currency.
    Decimal utkBayar() const { return (bayarkan + titipkan) * kurs; }
};

struct TAllocationInput
{
    // The currencies owed; the allocation works on them in ascending
    // currency code whatever order they come in.
    std::vector<TAllocationRow> rows;
    QString kodeUang;          // payment currency C (the cash holder's)
    Decimal kurs;              // payment rate R
    Decimal nominal;           // amount P, in the payment currency
    bool dianggapTitipan = false;   // "Dianggap titipan" instead of converting
};

struct TAllocation
{
    Decimal totalBiaya;        // B = sum biaya x kurs
    Decimal sudahBayar;        // D = sum bayar x kurs
    Decimal totalTitipan;      // T = sum titipan x kurs
    Decimal saldoPiutang;      // K = B - (D + T)
    Decimal pembayaran;        // N = P x R
    Decimal sisaPiutang;       // S = B - (D + T + N)
    Decimal usulan;            // proposed amount: max(0, ceil(K / R)), whole units of C
    // The payment settles the registration (S <= 0): every currency is paid
    // off and every deposit used up.
    bool melunasi = false;
    // Whether the rows below were allocated (a payment currency and a rate
    // are known).
    bool dialokasikan = false;
    // The rows in ascending currency, with bayarkan and titipkan; a deposit
    // in a currency not owed adds its row (biaya 0, at the payment rate).
    std::vector<TAllocationRow> rows;
    Decimal totalUtkBayar;     // U = sum utkBayar
    Decimal selisihKurs;       // R x P - U: fractions dropped by the conversion
};

// The figures and the allocation of one payment.
TAllocation AllocatePayment(const TAllocationInput &input);

// The proposed amount in the payment currency for an outstanding K at rate
// R: K / R rounded up to whole units, never below 0 (0 without a rate).
Decimal ProposedPayment(const Decimal &saldoPiutang, const Decimal &kurs);

// The amount the payment form proposes: K / R in whole units rounded
// down, so that the proposal never exceeds what is owed (0 without a rate
// or when nothing is owed). Paying the rounded-up ProposedPayment settles
// the rest, and is typed by the clerk.
Decimal ProposedWithinBalance(const Decimal &saldoPiutang, const Decimal &kurs);

// The currency a new payment is proposed in: the first one still owed
// (biaya above bayar and titipan) in ascending code, as the payment form
// lists them; empty when nothing is owed.
QString FirstOwedCurrency(const std::vector<TAllocationRow> &rows);

// Refuses an amount the allocation cannot take, with the form's message
// (raises EValidation naming "nominal"):
//  - nothing outstanding and no deposit held: "Piutang sudah lunas";
//  - a negative amount: "Besar pembayaran tidak boleh kurang dari 0";
//  - an amount of 0 that does not settle with the deposits held:
//    "Besar pembayaran harus diisi";
//  - more than the proposed amount: "Pembayaran melebihi saldo piutang".
void CheckPaymentAmount(const TAllocationInput &input, const TAllocation &allocation);
