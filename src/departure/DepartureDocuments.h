#pragma once

#include <QString>

// The printed documents of departures: the schedule (kind 11, key the
// package), the manifest (13, key the manifest) and the rooming list (14,
// key the package, with its rooms by stay as the "Kamar" dataset).
// Cancelled registrations appear in none of them.

// Registers the three kinds with the document statements; the program and
// jelavactl call it at start-up.
void RegisterDepartureDocuments();

// The statements, for the tests.
QString ScheduleDocumentSql(qint64 package);
QString ManifestDocumentSql(qint64 manifest);
QString RoomingListDocumentSql(qint64 package);
// One row per participant and run of nights in one hotel, with its first
// and last night and the number of nights.
QString RoomingStaysSql(qint64 package);
