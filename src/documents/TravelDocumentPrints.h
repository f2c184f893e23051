#pragma once

#include <QDate>
#include <QString>

// The printed documents of the travel documents: the application receipts
// (kinds 6, 7 and 32: the down payment), the settlement receipts of
// passports and visas (22 and 23: the amount settled, with the handover's
// split into what was paid at the counter and what was given back) and
// the period list of passport applications (27, key "yyyy-MM-dd|yyyy-MM-dd").
// The insurance's settlement receipt (34) has no statement.

// Registers the kinds with the document statements; the program and
// jelavactl call it at start-up.
void RegisterTravelDocuments();

// The statements, for the tests.
QString PermohonanNotaSql(int kind, qint64 idPermohonan);
QString ManifestPasporSql(const QDate &from, const QDate &to);
