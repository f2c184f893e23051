#pragma once

#include <functional>
#include <optional>

class TKxConnection;

// After the answer to a COMMIT was lost (ECommitUnknown): whether the
// transaction's work is stored, asked on the connection opened again.
//
// The question `stored` runs inside a transaction of its own that is rolled
// back; it should read the rows the lost transaction wrote FOR UPDATE, so
// that it waits for a transaction the server is still finishing, and the
// read is causal (wsrep_sync_wait), so that a cluster node first applies
// what the cluster committed before it answers. Null when the outcome
// cannot be read: the server does not answer again within a few seconds,
// or the question fails. A caller that gets null must neither undo nor
// redo what depends on the outcome; it tells the user what is uncertain.
std::optional<bool> ReadCommitOutcome(TKxConnection &connection, const std::function<bool(TKxConnection &)> &stored);
