#pragma once

#include <QString>

class TKxConnection;

// The work tables of the invoice (document 24) and of the payments table
// it reads. All are temporary tables of the connection: two workstations
// printing invoices at the same moment each get their own, under the same
// names and with the same columns.
//
// Amounts are in the reference currency: each payment, cost and discount
// with its own rate (an amount already in the reference currency as it is).
class InvoiceTables
{
public:
    // Rebuilds angsuran_per_peserta with the payments of the payment's
    // registration; returns the SELECT of the printed payment's row.
    // The connection defaults to the main one (KxDB->FDBCon).
    static QString buildPaymentTable(qint64 payment, TKxConnection *connection = nullptr);
    // Rebuilds biayainvoice, potonganinvoice, angsuraninvoice and
    // kewajibaninvoice for the payment's registration.
    static void build(qint64 payment, TKxConnection *connection = nullptr);

    // SELECTs of the four datasets of the invoice.
    static QString costsSql() { return QStringLiteral("select * from biayainvoice order by nomor"); }
    static QString discountsSql() { return QStringLiteral("select * from potonganinvoice order by nomor"); }
    static QString paymentsSql() { return QStringLiteral("select * from angsuraninvoice order by nomor"); }
    static QString obligationSql();

    // An amount of a row in the reference currency, in SQL.
    static QString converted(const QString &amount, const QString &currency, const QString &rate, const QString &reference);
    static QString referenceCurrency(TKxConnection *connection = nullptr);
    static qint64 registrationOf(qint64 payment, TKxConnection *connection = nullptr);
};
