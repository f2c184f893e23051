#pragma once

#include <QByteArray>
#include <QStringList>

class TKxConnection;

// Round trips a unit of work saves by sending what it will send anyway
// before it needs the answers: an office far from its server waits for
// each round trip, not for each statement.
//
// SendAhead sends, in one round trip and each as a text of its own, the
// unit's writes and then reads it will ask for next. The writes' answers
// are checked at once (the first refusal is raised once every answer is
// read, as TKxConnection::execBatch does); the reads' rows are kept, and a
// select() of the same text answers from them instead of asking again. A
// kept answer serves only while nothing else was sent on the connection
// since: any other statement, the unit's end or a lost link drops them, so
// a read is never answered older than the statements before it. A read
// the unit does not ask for after all costs nothing but its sending.
// Outside a unit of work the writes run one by one and nothing is kept.
// Returns the first id an insert among the writes produced (0: none).
quint64 SendAhead(TKxConnection &transaction, const QStringList &writes, const QStringList &reads);

// The kept answer of the text (a MYSQL_RES the caller then owns), or
// null; for the dataset that reads it.
void *TakeReadAhead(TKxConnection *connection, const QByteArray &sql);
