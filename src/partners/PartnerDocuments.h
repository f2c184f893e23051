#pragma once

#include <QString>

// The printed documents of the partners, each with its key:
//   18 receipt of a booking payment ("Angsuran Mitra Per Paket"), key the
//      payment;
//   26 fee payout slip ("Bukti Pembayaran Fee"), one row per line of the
//      payout, key the payout (`feemarketing`.`id`);
//   28 partner deposit receipt ("Deposit Mitra"), key the deposit.

// Registers the kinds with the document statements; the program and
// jelavactl call it at start-up.
void RegisterPartnerDocuments();

// The statement, for the tests.
QString BookingInstallmentDocumentSql(qint64 payment);
QString FeePayoutDocumentSql(qint64 payout);
QString PartnerDepositDocumentSql(qint64 deposit);
