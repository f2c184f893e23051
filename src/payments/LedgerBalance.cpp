#include "payments/LedgerBalance.h"

#include "payments/PaymentLedger.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

namespace {

// "USD 1.250, IDR 500.000" of the non-zero amounts of a ledger.
QString amountsText(const TLedger &ledger, const QString &alias, const QString &amount)
{
    return QStringLiteral("(select group_concat(concat(b.kodeuang, ' ', format(%2, 0, 'id_ID')) order by b.kodeuang "
                          "separator ', ') from %3 b where b.%4 = %1.%4 and %2 <> 0)")
        .arg(alias, amount, ledger.balanceTable, ledger.ownerKey);
}

} // namespace

Decimal TLedgerBalance::totalBiaya() const
{
    return inReference(&TBalanceRow::biaya);
}

Decimal TLedgerBalance::sudahBayar() const
{
    return inReference(&TBalanceRow::bayar);
}

Decimal TLedgerBalance::totalTitipan() const
{
    return inReference(&TBalanceRow::titipan);
}

Decimal TLedgerBalance::inReference(Decimal TBalanceRow::*amount) const
{
    Decimal sum;
    for (const TBalanceRow &r : rows)
        sum += r.*amount * r.kurs;
    return sum;
}

Decimal TLedgerBalance::saldoPiutang() const
{
    return totalBiaya() - (sudahBayar() + totalTitipan());
}

bool TLedgerBalance::lunas() const
{
    Decimal owed;
    for (const TBalanceRow &r : rows) {
        if (!r.titipan.isZero())
            return false;
        owed += r.sisa() * r.kurs;
    }
    return owed <= Decimal();
}

const TBalanceRow *TLedgerBalance::row(const QString &kodeUang) const
{
    for (const TBalanceRow &r : rows)
        if (r.kodeUang == kodeUang)
            return &r;
    return nullptr;
}

QString LedgerBalanceSql(const TLedger &ledger, qint64 idInduk, bool lock)
{
    return QStringLiteral("select kodeuang, ifnull(biaya, 0), ifnull(bayar, 0), ifnull(titipan, 0), ifnull(kursawal, 1), "
                          "ifnull(kursbatal, 1) from %3 where %4 = %1 order by kodeuang%2")
        .arg(idInduk)
        .arg(lock ? QStringLiteral(" for update") : QString(), ledger.balanceTable, ledger.ownerKey);
}

TLedgerBalance LoadLedgerBalance(TKxConnection &connection, const TLedger &ledger, qint64 idInduk, const TCurrencyRates &rates,
                                 bool lock)
{
    TLedgerBalance balance;
    balance.idInduk = idInduk;
    balance.kodeUangAcuan = rates.kodeUangAcuan;
    const auto rows = connection.select(LedgerBalanceSql(ledger, idInduk, lock));
    for (int r = 0; r < rows->recordCount(); ++r) {
        TBalanceRow row;
        row.kodeUang = rows->textAt(r, 0);
        row.biaya = rows->decimalAt(r, 1);
        row.bayar = rows->decimalAt(r, 2);
        row.titipan = rows->decimalAt(r, 3);
        row.kursAwal = rows->decimalAt(r, 4);
        row.kursBatal = rows->decimalAt(r, 5);
        row.kurs = rates.of(row.kodeUang);
        balance.rows.push_back(row);
    }
    return balance;
}

TLedgerBalance LoadLedgerBalance(TKxConnection &connection, const TLedger &ledger, qint64 idInduk, bool lock)
{
    return LoadLedgerBalance(connection, ledger, idInduk, LoadCurrencyRates(connection), lock);
}

TLedgerBalance LoadRegistrationBalance(TKxConnection &connection, qint64 idPendaftaran, const TCurrencyRates &rates, bool lock)
{
    return LoadLedgerBalance(connection, Ledger(lkPendaftaran), idPendaftaran, rates, lock);
}

TLedgerBalance LoadRegistrationBalance(TKxConnection &connection, qint64 idPendaftaran, bool lock)
{
    return LoadLedgerBalance(connection, Ledger(lkPendaftaran), idPendaftaran, lock);
}

QString ReceivableTextSql(const TLedger &ledger, const QString &ownerAlias)
{
    return amountsText(ledger, ownerAlias, QStringLiteral("(ifnull(b.biaya, 0) - ifnull(b.bayar, 0))"));
}

QString DepositTextSql(const TLedger &ledger, const QString &ownerAlias)
{
    return amountsText(ledger, ownerAlias, QStringLiteral("ifnull(b.titipan, 0)"));
}
