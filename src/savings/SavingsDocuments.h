#pragma once

#include <QString>

// The printed slip of a pilgrim's savings row (document kind 40, key the
// row): a deposit, a withdrawal or a balance used for a registration, with
// the amount in words and the balance the row left in its currency.

// Registers the kind with the document statements; the program and
// jelavactl call it at start-up.
void RegisterSavingsDocuments();

// The statement, for the tests.
QString TabunganDocumentSql(qint64 idTabungan);
