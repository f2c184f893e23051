/*
 * Reads a registration's `pendaftarbiaya` rows and pairs each with today's selling rate from
 * `matauang`, then sums them into the reference currency; it also builds the SQL texts of the
 * list's receivable and deposit columns. Every loader reads the rates fresh unless the caller
 * hands them in.
 */
#include "registration/RegistrationBalance.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

namespace {

// "USD 1.250, IDR 500.000" of the non-zero amounts of a registration.
QString amountsText(const QString &alias, const QString &amount)
{
    // Only non-zero amounts, ordered by currency code, formatted with no decimals in the id_ID
    // locale; with none, group_concat yields NULL.
    return QStringLiteral("(select group_concat(concat(b.kodeuang, ' ', format(%2, 0, 'id_ID')) order by b.kodeuang "
                          "separator ', ') from pendaftarbiaya b where b.idpendaftaran = %1.idpendaftaran and %2 <> 0)")
        .arg(alias, amount);
}

} // namespace

Decimal TRegistrationBalance::totalBiaya() const
{
    // Example: USD 1000 at 15000 plus IDR 2000000 at 1 gives 17000000.
    Decimal sum;
    for (const TBalanceRow &r : rows)
        sum += r.biaya * r.kurs;
    return sum;
}

Decimal TRegistrationBalance::sudahBayar() const
{
    Decimal sum;
    for (const TBalanceRow &r : rows)
        sum += r.bayar * r.kurs;
    return sum;
}

Decimal TRegistrationBalance::totalTitipan() const
{
    Decimal sum;
    for (const TBalanceRow &r : rows)
        sum += r.titipan * r.kurs;
    return sum;
}

Decimal TRegistrationBalance::saldoPiutang() const
{
    return totalBiaya() - (sudahBayar() + totalTitipan());
}

bool TRegistrationBalance::lunas() const
{
    // Any deposit held makes it false at once. Otherwise what is owed is summed across currencies,
    // so an overpayment offsets a debt: USD 10 owed at 15000 (150000) and IDR 200000 overpaid give
    // -50000, which counts as paid up.
    Decimal owed;
    for (const TBalanceRow &r : rows) {
        if (!r.titipan.isZero())
            return false;
        owed += r.sisa() * r.kurs;
    }
    return owed <= Decimal();
}

const TBalanceRow *TRegistrationBalance::row(const QString &kodeUang) const
{
    // Linear search; nullptr when the currency has no row.
    for (const TBalanceRow &r : rows)
        if (r.kodeUang == kodeUang)
            return &r;
    return nullptr;
}

TCurrencyRates LoadCurrencyRates(TKxConnection &connection)
{
    const auto rows = connection.select(
        QStringLiteral("select kodeuang, ifnull(nullif(kursjual, 0), 1), acuan from matauang order by acuan desc, kodeuang"));
    TCurrencyRates rates;
    for (int r = 0; r < rows->recordCount(); ++r) {
        rates.rates.insert(rows->textAt(r, 0), rows->decimalAt(r, 1));
        if (r == 0 && rows->valueAt(r, 2).toInt() == 1)
            rates.kodeUangAcuan = rows->textAt(r, 0);
    }
    return rates;
}

TRegistrationBalance LoadRegistrationBalance(TKxConnection &connection, qint64 idPendaftaran, const TCurrencyRates &rates,
                                             bool lock)
{
    TRegistrationBalance balance;
    balance.idPendaftaran = idPendaftaran;
    balance.kodeUangAcuan = rates.kodeUangAcuan;
    const auto rows = connection.select(
        QStringLiteral("select kodeuang, ifnull(biaya, 0), ifnull(bayar, 0), ifnull(titipan, 0), ifnull(kursawal, 1), "
                       "ifnull(kursbatal, 1) from pendaftarbiaya where idpendaftaran = %1 order by kodeuang%2")
            .arg(idPendaftaran)
            .arg(lock ? QStringLiteral(" for update") : QString()));
    for (int r = 0; r < rows->recordCount(); ++r) {
        TBalanceRow row;
        row.kodeUang = rows->textAt(r, 0);
        row.biaya = rows->decimalAt(r, 1);
        row.bayar = rows->decimalAt(r, 2);
        row.titipan = rows->decimalAt(r, 3);
        row.kursAwal = rows->decimalAt(r, 4);
        row.kursBatal = rows->decimalAt(r, 5);
        // A currency absent from the rates gets 1.
        row.kurs = rates.of(row.kodeUang);
        balance.rows.push_back(row);
    }
    return balance;
}

TRegistrationBalance LoadRegistrationBalance(TKxConnection &connection, qint64 idPendaftaran, bool lock)
{
    // The rates are read first on the same connection and are not locked, even when the balance
    // rows are.
    return LoadRegistrationBalance(connection, idPendaftaran, LoadCurrencyRates(connection), lock);
}

Decimal TodaysRate(TKxConnection &connection, const QString &kodeUang)
{
    // Each call reads the whole currency table.
    return LoadCurrencyRates(connection).of(kodeUang);
}

QString ReferenceCurrency(TKxConnection &connection)
{
    return LoadCurrencyRates(connection).kodeUangAcuan;
}

QString ReceivableTextSql(const QString &registrationAlias)
{
    // The amount still owed per currency is biaya minus bayar, nulls read as 0.
    return amountsText(registrationAlias, QStringLiteral("(ifnull(b.biaya, 0) - ifnull(b.bayar, 0))"));
}

QString DepositTextSql(const QString &registrationAlias)
{
    return amountsText(registrationAlias, QStringLiteral("ifnull(b.titipan, 0)"));
}
