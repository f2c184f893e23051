#pragma once

#include <QDate>
#include <QString>

// The printed documents of registrations, payments and their follow-up,
// each with its key:
//   3  registration receipt: its "BiayaLain" and "Perlengkapan" datasets
//      (the main one is the stored procedure notaangsuran), key a payment;
//   5  cancellation, key the registration;
//   12 facility handover, key the handover;
//   15 goods handed out at registration, key the registration;
//   16 documents handed in, key the registration;
//   24 invoice, key a payment (it rebuilds the invoice work tables);
//   29 and 30 letter of the registration without and with a partner, key
//      the registration, the letter number set on the connection module;
//   31 SisKoPatuh list, key the condition, the period set on the module;
//   35 recommendation letter, key the letter;
//   36 installment receipt, key the payment.

// Registers the kinds with the document statements; the program and
// jelavactl call it at start-up.
void RegisterRegistrationDocuments();

// The statements, for the tests.
QString CancellationDocumentSql(qint64 registration);
QString FacilityHandoverDocumentSql(qint64 handover);
QString FacilityReceiptDocumentSql(qint64 registration);
QString HandedDocumentsSql(qint64 registration);
QString LetterDocumentSql(qint64 registration, bool partner, const QString &letterNumber);
// The condition is the callers' text (a period and a package), put after
// "where true" as they built it.
QString SiskopatuhDocumentSql(const QString &condition, const QDate &from, const QDate &to);
// The condition of kind 31 from typed values: registrations dated in the
// period, of one package and one partner when their ids are given (0: all).
// Nothing the user typed reaches the text unconverted.
QString SiskopatuhCondition(const QDate &from, const QDate &to, qint64 package = 0, qint64 partner = 0);
QString RecommendationDocumentSql(qint64 letter);
QString InstallmentDocumentSql(qint64 payment);
// The extra datasets of the registration receipt (kind 3).
QString ReceiptCostsSql(qint64 payment);
QString ReceiptFacilitiesSql(qint64 payment);
