#pragma once

#include <QString>

// The printed documents of the partners, each with its key:
//   18 receipt of a booking payment ("Angsuran Mitra Per Paket"), key the
//      payment.

// Registers the kinds with the document statements; the program and
// jelavactl call it at start-up.
void RegisterPartnerDocuments();

// The statement, for the tests.
QString BookingInstallmentDocumentSql(qint64 payment);
