#include "payments/PaymentAllocation.h"

#include "units/KxErrors.h"

#include <algorithm>

namespace {

using Raw = Decimal::Raw;

// The whole units of a x b / c, fractions dropped, computed on the scaled
// integers so that no intermediate rounding can lift 606.99999 to 607.
Decimal wholeOfProductQuotient(const Decimal &a, const Decimal &b, const Decimal &c)
{
    const Raw numerator = a.raw() * b.raw();                 // scale 10^8
    const Raw denominator = c.raw() * Raw(Decimal::One);     // scale 10^8
    return Decimal::fromRaw(numerator / denominator * Raw(Decimal::One));
}

// Whole units of a / b rounded up (a, b > 0).
Decimal ceilingOfQuotient(const Decimal &a, const Decimal &b)
{
    const Raw whole = (a.raw() + b.raw() - 1) / b.raw();
    return Decimal::fromRaw(whole * Raw(Decimal::One));
}

Decimal floorOfQuotient(const Decimal &a, const Decimal &b)
{
    return Decimal::fromRaw((a.raw() / b.raw()) * Raw(Decimal::One));
}

void computeFigures(const std::vector<TAllocationRow> &rows, TAllocation &out)
{
    for (const TAllocationRow &row : rows) {
        out.totalBiaya += row.biaya * row.kurs;
        out.sudahBayar += row.bayar * row.kurs;
        out.totalTitipan += row.titipan * row.kurs;
    }
    out.saldoPiutang = out.totalBiaya - (out.sudahBayar + out.totalTitipan);
}

// Rule A: the payment settles; every currency is paid off and every
// deposit is used up.
void settle(std::vector<TAllocationRow> &rows)
{
    for (TAllocationRow &row : rows) {
        row.bayarkan = row.biaya - row.bayar;
        row.titipkan = -row.titipan;
    }
}

// Pays off what is still owed in the row, at most p; returns the rest.
Decimal payOff(TAllocationRow &row, const Decimal &p)
{
    const Decimal owed = row.biaya - row.bayar;
    row.bayarkan = owed >= p ? p : owed;
    return p - row.bayarkan;
}

// Rule B: the payment does not settle.
void allocatePart(std::vector<TAllocationRow> &rows, const TAllocationInput &in)
{
    Decimal p = in.nominal;
    auto own = std::find_if(rows.begin(), rows.end(), [&](const TAllocationRow &r) { return r.kodeUang == in.kodeUang; });
    if (own != rows.end()) {
        p = payOff(*own, p);
        if (p > Decimal() && in.dianggapTitipan) {
            own->titipkan = p;
            p = Decimal();
        }
    } else if (in.dianggapTitipan) {
        // A deposit in a currency not owed is kept in that currency at the
        // payment rate, so that it is worth what was paid.
        TAllocationRow row;
        row.kodeUang = in.kodeUang;
        row.kurs = in.kurs;
        row.titipkan = p;
        p = Decimal();
        const auto at = std::lower_bound(rows.begin(), rows.end(), row.kodeUang,
                                         [](const TAllocationRow &r, const QString &code) { return r.kodeUang < code; });
        rows.insert(at, row);
    }
    // The rest goes, converted, to the other currencies in order; what the
    // first one does not need stays there as a deposit.
    const Decimal paymentRate = in.kurs;
    for (TAllocationRow &row : rows) {
        if (row.kodeUang == in.kodeUang)
            continue;
        if (row.kurs.isZero())
            row.kurs = Decimal(1);
        p = wholeOfProductQuotient(paymentRate, p, row.kurs);
        p = payOff(row, p);
        row.titipkan = p;
        p = Decimal();
    }
}

} // namespace

Decimal ProposedPayment(const Decimal &saldoPiutang, const Decimal &kurs)
{
    if (kurs <= Decimal() || saldoPiutang <= Decimal())
        return Decimal();
    return ceilingOfQuotient(saldoPiutang, kurs);
}

Decimal ProposedWithinBalance(const Decimal &saldoPiutang, const Decimal &kurs)
{
    if (kurs <= Decimal() || saldoPiutang <= Decimal())
        return Decimal();
    return floorOfQuotient(saldoPiutang, kurs);
}

QString FirstOwedCurrency(const std::vector<TAllocationRow> &rows)
{
    QString first;
    for (const TAllocationRow &row : rows)
        if (row.biaya - row.bayar - row.titipan > Decimal() && (first.isEmpty() || row.kodeUang < first))
            first = row.kodeUang;
    return first;
}

TAllocation AllocatePayment(const TAllocationInput &in)
{
    TAllocation out;
    out.rows = in.rows;
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [](const TAllocationRow &a, const TAllocationRow &b) { return a.kodeUang < b.kodeUang; });
    for (TAllocationRow &row : out.rows)
        row.bayarkan = row.titipkan = Decimal();
    computeFigures(out.rows, out);
    out.pembayaran = in.nominal * in.kurs;
    out.sisaPiutang = out.saldoPiutang - out.pembayaran;
    out.usulan = ProposedPayment(out.saldoPiutang, in.kurs);
    if (in.kodeUang.trimmed().isEmpty() || in.kurs <= Decimal())
        return out;
    out.dialokasikan = true;
    out.melunasi = out.sisaPiutang <= Decimal();
    if (out.melunasi)
        settle(out.rows);
    else
        allocatePart(out.rows, in);
    for (const TAllocationRow &row : out.rows)
        out.totalUtkBayar += row.utkBayar();
    out.selisihKurs = out.pembayaran - out.totalUtkBayar;
    return out;
}

void CheckPaymentAmount(const TAllocationInput &in, const TAllocation &a)
{
    const QString field = QStringLiteral("nominal");
    const bool nothingOwed = a.saldoPiutang <= Decimal();
    if (nothingOwed && a.totalTitipan.isZero())
        throw EValidation(QStringLiteral("Piutang sudah lunas"), field);
    if (in.nominal.isNegative())
        throw EValidation(QStringLiteral("Besar pembayaran tidak boleh kurang dari 0"), field);
    // An amount of 0 only applies the deposits held, which the settling
    // payment alone does.
    if (in.nominal.isZero() && !(nothingOwed && a.totalTitipan > Decimal()))
        throw EValidation(QStringLiteral("Besar pembayaran harus diisi"), field);
    if (in.nominal > a.usulan)
        throw EValidation(QStringLiteral("Pembayaran melebihi saldo piutang"), field);
}
