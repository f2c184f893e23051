#pragma once

#include <QString>

// The printed receipt of a medical check (document kind 10, key the
// check): the pilgrim, his registration and package, where and when he was
// examined, the vaccination and the result, the cost and what was paid
// (in words).

// Registers the kind with the document statements; the program and
// jelavactl call it at start-up.
void RegisterMedicalDocuments();

// The statement, for the tests.
QString CekMedisDocumentSql(qint64 idCekMedis);
