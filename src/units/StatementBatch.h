#pragma once

#include <QStringList>

class TKxConnection;

// Runs the statements of a save one at a time, in order, on the
// connection (inside the save's transaction), and returns the first id an
// insert among them produced (0 when none did): a header row's key for
// the lines that follow it.
//
// Never as one text of several statements: a Galera node that aborts the
// transaction in the middle of such a text (a conflict with another
// node's write) runs the text's remaining statements in autocommit and
// stores them alone; sent one by one, the next statement answers 1213 and
// the whole unit of work runs again.
quint64 ExecEach(TKxConnection &connection, const QStringList &statements);
