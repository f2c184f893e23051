#pragma once

#include <QString>

// The printed documents of the travel services, each with its key:
//   2  cash mutation slip of a deposit entry ("Bukti Mutasi Kas"): money
//      out of a cash holder into a service's deposit, or back; key the
//      entry (its number is "M" and the entry's key);
//   25 service purchase slip ("Nota Pembelian Layanan"), key the purchase.

// Registers the kinds with the document statements; the program and
// jelavactl call it at start-up.
void RegisterServiceDocuments();

// The statements, for the tests.
QString DepositLayananDocumentSql(qint64 idDeposit);
QString LayananBeliDocumentSql(qint64 idLayananBeli);
