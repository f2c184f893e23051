#pragma once

#include <QtGlobal>

// The deadlock and cluster-conflict answers (1213) the connections of this
// process met, for the benchmarks (the soak's retries per operation). Each
// one ended its unit of work, which ran again from its start.
//
// A connection also treats as such a conflict a transaction that the
// server ended on its own: a Galera node that aborts a transaction in the
// middle of a statement may answer that statement with another error, or
// with none (the rest of a batch of statements then ran in autocommit).
// Whatever a unit of work does with the error, its transaction is marked:
// no further statement of it is sent and its COMMIT raises 1213 instead of
// answering OK for nothing.
quint64 ConflictsMet();
