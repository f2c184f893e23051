/*
 * Fills, on the given connection, the temporary tables the invoice reads for the registration that
 * a payment belongs to. build makes two cost-like lists through fillCosts (extra costs, then
 * discounts), a payments list and a single obligation row that sums them up. Each amount is
 * converted to the reference currency by the SQL from converted. buildPaymentTable instead runs
 * the steps AngsuranPerPeserta gives for that registration. Every table is dropped and created
 * again before it is filled, so each call starts empty, and each list's total is stored as
 * formatted text in the subtotal column of its row numbered 1.
 */
#include "registration/InvoiceTables.h"

#include "masters/CurrencyRates.h"
#include "payments/LedgerBalance.h"
#include "registration/AngsuranPerPeserta.h"
#include "reports/ReportFormat.h"
#include "units/KxDB.h"
#include "units/SqlLiterals.h"

namespace {

void exec(const QString &sql, TKxConnection *connection)
{
    KxDB->ExecSQL(sql, connection);
}

// Reads the first value of a query as a Decimal; the sums queried here wrap ifnull around it, so
// an empty table gives 0 rather than null.
Decimal decimalOf(const QString &sql, TKxConnection *connection)
{
    return KxDB->GetValue(sql, vkDecimal, connection).value<Decimal>();
}

// "Rp 1.750.000", with decimals only when there are some.
QString rupiah(const Decimal &value)
{
    // Decimals show only when the amount has a fraction at two places. 1750000.0000 rounds the
    // same at 0 and at 2 places and prints with no decimals. 1750000.25 gives 1750000 against
    // 1750000.25 and prints with 2. A value such as 1750000.004 rounds to 1750000.00 and so prints
    // without decimals.
    const Decimal whole = value.rounded(0);
    return QStringLiteral("Rp ") + ReportFormat::number(value, whole == value.rounded(2) ? 0 : 2);
}

void createCostTable(const QString &table, const QString &amountColumn, TKxConnection *connection)
{
    // Dropped first, so a second invoice printed on the same connection starts from an empty table
    // with the same columns.
    exec(QStringLiteral("drop temporary table if exists %1").arg(table), connection);
    exec(QStringLiteral("create temporary table %1 (nomor int(11) not null auto_increment, nama varchar(100), "
                        "%2 decimal(19,4), idpendaftarbayar varchar(100), kodebiayalain varchar(100), "
                        "subtotal varchar(100), primary key (nomor))")
             .arg(table, amountColumn),
         connection);
}

// Extra costs (or discounts) of the registration above zero, converted;
// a foreign amount keeps its original figure in the name.
Decimal fillCosts(const QString &table, const QString &amountColumn, const QString &sourceColumn, qint64 registration,
                  qint64 payment, const QString &reference, TKxConnection *connection)
{
    // The table is made anew. The insert below then takes each line of the registration whose
    // source column is above zero, in idx order. Its name comes from biayalain (empty when that
    // cost is gone), and a foreign line gets its own figure appended, such as " (USD 150,00)" from
    // format(..., 2, 'id_ID'). Each row also gets the converted amount and the printed payment's
    // id as text.
    createCostTable(table, amountColumn, connection);
    // Rows numbered here, not by the table's counter: a cluster node steps
    // its counters by the cluster's size, and row 1 carries the subtotal.
    exec(QStringLiteral("insert into %1 (nomor, nama, %2, idpendaftarbayar, kodebiayalain) "
                        "select row_number() over (order by l.idx), "
                        "concat(ifnull(bl.nama, ''), if(l.kodeuang = %6, '', concat(' (', l.kodeuang, ' ', "
                        "format(l.%3, 2, 'id_ID'), ')'))), %4, %5, l.kodeuang "
                        "from pendaftarbiayalain l left join biayalain bl on bl.idbiayalain = l.idbiayalain "
                        "where l.idpendaftaran = %7 and l.%3 > 0 order by l.idx")
             .arg(table, amountColumn, sourceColumn,
                  InvoiceTables::converted(QStringLiteral("l.") + sourceColumn, QStringLiteral("l.kodeuang"), QStringLiteral("l.kurs"), reference),
                  QuoteStr(QString::number(payment)), QuoteStr(reference), QString::number(registration)),
         connection);
    // The total of the converted amounts. When the registration has no such lines the sum is 0 and
    // no row 1 exists, so the update below changes nothing.
    const Decimal sum = decimalOf(QStringLiteral("select ifnull(sum(%1), 0) from %2").arg(amountColumn, table), connection);
    // The total goes onto row 1 only, as text in rupiah form, so the template shows it once beside
    // the list.
    exec(QStringLiteral("update %1 set subtotal = %2 where nomor = 1").arg(table, QuoteStr(rupiah(sum))), connection);
    return sum;
}

} // namespace

// Delegates, so the invoice and the per-pilgrim installment table convert amounts with the same
// SQL expression.
QString InvoiceTables::converted(const QString &amount, const QString &currency, const QString &rate, const QString &reference)
{
    return AngsuranPerPeserta::converted(amount, currency, rate, reference);
}

QString InvoiceTables::referenceCurrency(TKxConnection *connection)
{
    // A null connection means the main connection, KxDB->FDBCon.
    return ReferenceCurrency(connection ? *connection : *KxDB->FDBCon);
}

qint64 InvoiceTables::registrationOf(qint64 payment, TKxConnection *connection)
{
    // The registration of a payment, read from the payment row itself.
    return KxDB->GetValue(QStringLiteral("select idpendaftaran from pendaftarbayar where idpendaftarbayar = %1").arg(payment),
                          vkLargeInt, connection)
        .toLongLong();
}

QString InvoiceTables::buildPaymentTable(qint64 payment, TKxConnection *connection)
{
    // The registration is looked up first, so the steps rebuild the table with every payment of
    // that registration and not just the printed one.
    const qint64 registration = registrationOf(payment, connection);
    const QString reference = referenceCurrency(connection);
    // The statements run in order on the same connection, so each later step sees the temporary
    // tables the earlier ones made.
    for (const QString &statement :
         AngsuranPerPeserta::steps(QStringLiteral("pb.idpendaftaran = %1").arg(registration), reference))
        exec(statement, connection);
    // The printed payment's own row (of the one registration all rows share).
    return QStringLiteral("select * from angsuran_per_peserta where idpendaftarbayar = %1").arg(payment);
}

void InvoiceTables::build(qint64 payment, TKxConnection *connection)
{
    const qint64 registration = registrationOf(payment, connection);
    const QString reference = referenceCurrency(connection);
    // Costs and discounts are filled first, because their sums go into the obligation row at the
    // end.
    const Decimal costs = fillCosts(QStringLiteral("biayainvoice"), QStringLiteral("biaya"), QStringLiteral("biaya"), registration,
                                    payment, reference, connection);
    const Decimal discounts = fillCosts(QStringLiteral("potonganinvoice"), QStringLiteral("potongan"), QStringLiteral("potongan"),
                                        registration, payment, reference, connection);
    // The package price in reference terms is the registration's package cost times its stored
    // package rate. For example, 2 000 at a rate of 15 500 gives 31 000 000. A null factor makes
    // the whole product null, and ifnull turns it into 0.
    const Decimal price = decimalOf(QStringLiteral("select ifnull(kurspaket * biayapaket, 0) from pendaftaran where idpendaftaran = %1")
                                        .arg(registration),
                                    connection);

    exec(QStringLiteral("drop temporary table if exists angsuraninvoice"), connection);
    exec(QStringLiteral("create temporary table angsuraninvoice (nomor int(11) not null auto_increment, tanggal datetime, "
                        "angsuran decimal(19,4), subtotal varchar(100), primary key (nomor))"), connection);
    // Every payment of the registration is listed, numbered from 1 by date and then seq. Each is
    // converted with its own rate.
    exec(QStringLiteral("insert into angsuraninvoice (nomor, tanggal, angsuran) "
                        "select row_number() over (order by y.tanggal, y.seq), y.tanggal, %1 from pendaftarbayar y "
                        "where y.idpendaftaran = %2 order by y.tanggal, y.seq")
             .arg(converted(QStringLiteral("y.nominal"), QStringLiteral("y.kodeuang"), QStringLiteral("y.kurs"), reference),
                  QString::number(registration)),
         connection);
    // The total paid goes onto row 1 as text, just as in the cost lists.
    const Decimal paid = decimalOf(QStringLiteral("select ifnull(sum(angsuran), 0) from angsuraninvoice"), connection);
    exec(QStringLiteral("update angsuraninvoice set subtotal = %1 where nomor = 1").arg(QuoteStr(rupiah(paid))), connection);

    exec(QStringLiteral("drop temporary table if exists kewajibaninvoice"), connection);
    // A single row with every amount defaulting to 0. obligationSql reads it together with the
    // words for the outstanding amount.
    exec(QStringLiteral("create temporary table kewajibaninvoice (hargapaket decimal(19,4) not null default 0, "
                        "biaya decimal(19,4) not null default 0, potongan decimal(19,4) not null default 0, "
                        "angsuran decimal(19,4) not null default 0, kekurangan decimal(19,4) not null default 0)"), connection);
    // The payments are filled in too, so that a template showing them
    // shows what was paid rather than zero. What is still owed is the
    // registration's balance: each currency's debt less what its payments
    // paid off and hold, at today's rates (what the payment form asks for).
    const Decimal outstanding = LoadRegistrationBalance(connection ? *connection : *KxDB->FDBCon, registration).saldoPiutang();
    // The price, costs, discounts and payments are all in the reference currency. The outstanding
    // amount is the balance's own figure, not price plus costs less discounts and payments.
    exec(QStringLiteral("insert into kewajibaninvoice (hargapaket, biaya, potongan, angsuran, kekurangan) values (%1, %2, %3, %4, %5)")
             .arg(QuoteFloat(price), QuoteFloat(costs), QuoteFloat(discounts), QuoteFloat(paid),
                  QuoteFloat(outstanding)),
         connection);
}

QString InvoiceTables::obligationSql()
{
    // terbilang is applied on the server to the outstanding amount. The penyimpan column holds the
    // name of the bank with the lowest idbank.
    return QStringLiteral("select k.*, terbilang(k.kekurangan) terbilang, "
                          "(select b.nama from bank b order by b.idbank limit 1) penyimpan from kewajibaninvoice k");
}
