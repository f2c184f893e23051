#pragma once

#include <QString>

// The printed documents of the pilgrim register: the member card (kind 19,
// key "id|years"), the identity card (20, valid five years) and the
// personal data sheet (21), each one row of the pilgrim.

// Registers the three kinds with the document statements; the program and
// jelavactl call it at start-up.
void RegisterPilgrimDocuments();

// The statements, for the tests.
QString PesertaCardSql(qint64 participant, int years);
QString PesertaPersonalDataSql(qint64 participant);
