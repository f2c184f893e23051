#pragma once

#include <QDate>
#include "documents/TravelDocumentKind.h"
#include <QString>

// The printed documents of the travel documents: the application receipts
// (kinds 6, 7 and 32: the down payment), the settlement receipts (22, 23
// and 34: the amount settled, with the handover's split into what was
// paid at the counter and what was given back), the handover receipts (8,
// 9 and 33: the document handed to the pilgrim and the money settled at
// the counter), the cancellation receipts (37, 38 and 39: the fee kept and
// the refund) and the period list of passport applications (27, key
// "yyyy-MM-dd|yyyy-MM-dd"). Every key but the list's is the application's.

// Registers the kinds with the document statements; the program and
// jelavactl call it at start-up.
void RegisterTravelDocuments();

// The statements, for the tests.
QString PermohonanNotaSql(int kind, qint64 idPermohonan);
QString SerahTerimaNotaSql(const TTravelDocumentKind &kind, qint64 idPermohonan);
QString PembatalanNotaSql(const TTravelDocumentKind &kind, qint64 idPermohonan);
QString ManifestPasporSql(const QDate &from, const QDate &to);
