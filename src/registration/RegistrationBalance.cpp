#include "registration/RegistrationBalance.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

namespace {

// A currency without a selling rate counts at 1, as the cost lines do.
QString rateSql(const QString &currencyColumn)
{
    return QStringLiteral("ifnull(nullif((select mu.kursjual from matauang mu where mu.kodeuang = %1), 0), 1)")
        .arg(currencyColumn);
}

// "USD 1.250, IDR 500.000" of the non-zero amounts of a registration.
QString amountsText(const QString &alias, const QString &amount)
{
    return QStringLiteral("(select group_concat(concat(b.kodeuang, ' ', format(%2, 0, 'id_ID')) order by b.kodeuang "
                          "separator ', ') from pendaftarbiaya b where b.idpendaftaran = %1.idpendaftaran and %2 <> 0)")
        .arg(alias, amount);
}

} // namespace

Decimal TRegistrationBalance::totalBiaya() const
{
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
    for (const TBalanceRow &r : rows)
        if (r.kodeUang == kodeUang)
            return &r;
    return nullptr;
}

TRegistrationBalance LoadRegistrationBalance(TKxConnection &connection, qint64 idPendaftaran, bool lock)
{
    TRegistrationBalance balance;
    balance.idPendaftaran = idPendaftaran;
    balance.kodeUangAcuan = ReferenceCurrency(connection);
    const auto rows = connection.select(
        QStringLiteral("select b.kodeuang, ifnull(b.biaya, 0), ifnull(b.bayar, 0), ifnull(b.titipan, 0), "
                       "ifnull(b.kursawal, 1), ifnull(b.kursbatal, 1), %2 from pendaftarbiaya b "
                       "where b.idpendaftaran = %1 order by b.kodeuang%3")
            .arg(idPendaftaran)
            .arg(rateSql(QStringLiteral("b.kodeuang")), lock ? QStringLiteral(" for update") : QString()));
    for (int r = 0; r < rows->recordCount(); ++r) {
        TBalanceRow row;
        row.kodeUang = rows->textAt(r, 0);
        row.biaya = rows->decimalAt(r, 1);
        row.bayar = rows->decimalAt(r, 2);
        row.titipan = rows->decimalAt(r, 3);
        row.kursAwal = rows->decimalAt(r, 4);
        row.kursBatal = rows->decimalAt(r, 5);
        row.kurs = rows->decimalAt(r, 6);
        balance.rows.push_back(row);
    }
    return balance;
}

Decimal TodaysRate(TKxConnection &connection, const QString &kodeUang)
{
    const auto row = connection.select(QStringLiteral("select %1").arg(rateSql(QuoteStr(kodeUang))));
    return row->decimalAt(0, 0);
}

QString ReferenceCurrency(TKxConnection &connection)
{
    const auto row = connection.select(QStringLiteral("select kodeuang from matauang where acuan = 1 order by kodeuang limit 1"));
    return row->isEmpty() ? QStringLiteral("IDR") : row->textAt(0, 0);
}

QString ReceivableTextSql(const QString &registrationAlias)
{
    return amountsText(registrationAlias, QStringLiteral("(ifnull(b.biaya, 0) - ifnull(b.bayar, 0))"));
}

QString DepositTextSql(const QString &registrationAlias)
{
    return amountsText(registrationAlias, QStringLiteral("ifnull(b.titipan, 0)"));
}
