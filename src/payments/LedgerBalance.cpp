/*
 * Reads a ledger owner's balance rows, one currency per row, into TLedgerBalance values and sums
 * them into reference-currency figures at today's rates. Every loader reads the same
 * BalanceColumns through balanceRow, so null amounts arrive as 0 and null rates as 1. The bulk
 * loader reads many owners in chunks. The rest builds SQL and texts for receivables lists: per-row
 * amount texts, totals grouped over a list's owners, and a formatter for those totals.
 */
#include "payments/LedgerBalance.h"

#include "payments/PaymentLedger.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <QMap>
#include <QStringList>
#include <algorithm>

namespace {

// "USD 1.250, IDR 500.000" of the non-zero amounts of a ledger.
QString amountsText(const TLedger &ledger, const QString &alias, const QString &amount)
{
    // The subquery is tied to the outer row through the owner key under the given alias (%1). It
    // writes each amount in whole units with MySQL's format and the id_ID locale, and yields null
    // when no amount of the owner is non-zero.
    return QStringLiteral("(select group_concat(concat(b.kodeuang, ' ', format(%2, 0, 'id_ID')) order by b.kodeuang "
                          "separator ', ') from %3 b where b.%4 = %1.%4 and %2 <> 0)")
        .arg(alias, amount, ledger.balanceTable, ledger.ownerKey);
}

// The columns of a balance row, read by balanceRow.
const char *const BalanceColumns = "kodeuang, ifnull(biaya, 0) biaya, ifnull(bayar, 0) bayar, ifnull(titipan, 0) titipan, "
                                   "ifnull(kursawal, 1) kursawal, ifnull(kursbatal, 1) kursbatal";

// The rate comes from the rates passed in, looked up by currency code, and not from the stored
// row.
TBalanceRow balanceRow(const TKxRowReader &rows, int r, const TCurrencyRates &rates)
{
    TBalanceRow row;
    row.kodeUang = rows.text(r, "kodeuang");
    row.biaya = rows.decimal(r, "biaya");
    row.bayar = rows.decimal(r, "bayar");
    row.titipan = rows.decimal(r, "titipan");
    row.kursAwal = rows.decimal(r, "kursawal");
    row.kursBatal = rows.decimal(r, "kursbatal");
    row.kurs = rates.of(row.kodeUang);
    return row;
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

// Each row's amount times its own rate, summed: USD biaya 100 at kurs 15000 plus IDR biaya 500000
// at kurs 1 gives 2000000.
Decimal TLedgerBalance::inReference(Decimal TBalanceRow::*amount) const
{
    Decimal sum;
    for (const TBalanceRow &r : rows)
        sum += r.*amount * r.kurs;
    return sum;
}

// With B 2000000, D 1200000 and T 300000, K is 500000. K goes negative when payments and deposits
// together exceed what is owed.
Decimal TLedgerBalance::saldoPiutang() const
{
    return totalBiaya() - (sudahBayar() + totalTitipan());
}

// Any non-zero deposit, positive or negative, makes this false at once. Otherwise an overpaid
// currency can offset one still owed, because the remainders are summed at today's rates. An owner
// with no rows counts as paid up.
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

// A linear search by code. The pointer points into rows and stays valid only while that vector is
// unchanged.
const TBalanceRow *TLedgerBalance::row(const QString &kodeUang) const
{
    for (const TBalanceRow &r : rows)
        if (r.kodeUang == kodeUang)
            return &r;
    return nullptr;
}

// The first arg fills %1 with the id, and the second fills the remaining markers in number order.
// So " for update" lands after "order by kodeuang", and the table, key and columns go to %3, %4
// and %5.
QString LedgerBalanceSql(const TLedger &ledger, qint64 idInduk, bool lock)
{
    return QStringLiteral("select %5 from %3 where %4 = %1 order by kodeuang%2")
        .arg(idInduk)
        .arg(lock ? QStringLiteral(" for update") : QString(), ledger.balanceTable, ledger.ownerKey,
             QLatin1String(BalanceColumns));
}

TLedgerBalance LoadLedgerBalance(TKxConnection &connection, const TLedger &ledger, qint64 idInduk, const TCurrencyRates &rates,
                                 bool lock)
{
    TLedgerBalance balance;
    balance.idInduk = idInduk;
    balance.kodeUangAcuan = rates.kodeUangAcuan;
    // The same text as LedgerBalanceSql: a save that sent it ahead is
    // answered from the rows already here.
    const auto rows = connection.select(LedgerBalanceSql(ledger, idInduk, lock));
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r)
        balance.rows.push_back(balanceRow(in, r, rates));
    return balance;
}

std::vector<TLedgerBalance> LoadLedgerBalances(TKxConnection &connection, const TLedger &ledger, const std::vector<qint64> &idInduk,
                                               const TCurrencyRates &rates)
{
    // Sorting and removing duplicates reads each owner once. With the query's order, it also
    // delivers one owner's rows together and in ascending owner order across chunks.
    std::vector<qint64> ids = idInduk;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<TLedgerBalance> balances;
    // A few thousand keys a statement keep each text well within the
    // server's packet.
    constexpr std::size_t chunk = 2000;
    for (std::size_t from = 0; from < ids.size(); from += chunk) {
        QStringList keys;
        for (std::size_t i = from; i < std::min(ids.size(), from + chunk); ++i)
            keys << QString::number(ids[i]);
        // The owner key is aliased idinduk so the grouping loop can read it the same way for every
        // ledger.
        const auto rows = connection.select(QStringLiteral("select %1 idinduk, %2 from %3 where %1 in (%4) order by %1, kodeuang")
                                                .arg(ledger.ownerKey, QLatin1String(BalanceColumns), ledger.balanceTable,
                                                     keys.join(QLatin1Char(','))));
        const TKxRowReader in(*rows);
        for (int r = 0; r < in.count(); ++r) {
            const qint64 owner = in.integer(r, "idinduk");
            // A new balance starts only when the owner changes. Because later chunks hold only
            // larger ids, checking back() is enough. Owners with no rows get no entry, so the
            // result is not aligned with the ids passed in.
            if (balances.empty() || balances.back().idInduk != owner) {
                TLedgerBalance balance;
                balance.idInduk = owner;
                balance.kodeUangAcuan = rates.kodeUangAcuan;
                balances.push_back(balance);
            }
            balances.back().rows.push_back(balanceRow(in, r, rates));
        }
    }
    return balances;
}

std::vector<TReceivableTotal> LoadReceivableTotals(TKxConnection &connection, const TLedger &ledger, const QString &ownerAlias,
                                                   const QString &ownersSql, const QString &groupExpression)
{
    // An empty expression becomes the constant '', so the totals are per currency only and each
    // has an empty group.
    const QString group = groupExpression.isEmpty() ? QStringLiteral("''") : groupExpression;
    // ownersSql is placed right after the owner select and must begin with "from". Owed amounts
    // are summed with their sign, so an overpaid owner lowers the total.
    const auto rows = connection.select(
        QStringLiteral("select b.kodeuang, o.grp, sum(ifnull(b.biaya, 0) - ifnull(b.bayar, 0)) piutang, sum(ifnull(b.titipan, 0)) titipan "
                       "from %1 b join (select %2.%3 idowner, %4 grp %5) o on o.idowner = b.%3 "
                       "group by b.kodeuang, o.grp order by b.kodeuang, o.grp")
            .arg(ledger.balanceTable, ownerAlias, ledger.ownerKey, group, ownersSql));
    std::vector<TReceivableTotal> totals;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r)
        totals.push_back({in.text(r, "kodeuang"), in.text(r, "grp"), in.decimal(r, "piutang"), in.decimal(r, "titipan")});
    return totals;
}

TLedgerBalance LoadLedgerBalance(TKxConnection &connection, const TLedger &ledger, qint64 idInduk, bool lock)
{
    // Today's rates are read in a separate statement before the rows, so that statement is never
    // part of the FOR UPDATE.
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

// For example, -1250000 gives "IDR -1.250.000". The absolute value gets the separators, and the
// sign goes in front of the digits.
QString CurrencyAmountText(const QString &kodeUang, const Decimal &amount)
{
    const qint64 whole = amount.rounded(0).toInt64();
    QString digits = QString::number(whole < 0 ? -whole : whole);
    // Dots are inserted from the right, so positions still to the left stay valid. For "1250000"
    // they go in at 4, then 1.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return QStringLiteral("%1 %2%3").arg(kodeUang, whole < 0 ? QStringLiteral("-") : QString(), digits);
}

// The QMap merges all groups of a currency and keeps currencies in ascending code. Currencies that
// sum to zero are left out, and the text is empty when all of them do.
QString ReceivableTotalsText(const std::vector<TReceivableTotal> &totals, bool deposits)
{
    QMap<QString, Decimal> sums;
    for (const TReceivableTotal &t : totals)
        sums[t.kodeUang] += deposits ? t.titipan : t.piutang;
    QStringList parts;
    for (auto it = sums.constBegin(); it != sums.constEnd(); ++it)
        if (!it.value().isZero())
            parts << CurrencyAmountText(it.key(), it.value());
    return parts.join(QStringLiteral(", "));
}
