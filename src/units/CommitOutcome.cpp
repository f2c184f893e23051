#include "units/CommitOutcome.h"

#include "units/KxConnection.h"
#include "units/KxErrors.h"

#include <QThread>

namespace {

// A server that just dropped the link may take a moment to come back.
bool reopened(TKxConnection &connection)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (attempt > 0)
            QThread::msleep(300);
        if (connection.isOpen() && !connection.lostConnection())
            return true;
        QString ignored;
        if (connection.tryOpen(&ignored))
            return true;
    }
    return false;
}

// The session's causal reads on a cluster node; a server without wsrep
// refuses the setting, which then changes nothing.
void setCausal(TKxConnection &connection, bool causal)
{
    try {
        connection.exec(causal ? QByteArrayLiteral("SET SESSION wsrep_sync_wait = GREATEST(1, @@global.wsrep_sync_wait)")
                               : QByteArrayLiteral("SET SESSION wsrep_sync_wait = DEFAULT"));
    } catch (const EDatabaseError &e) {
        if (e.isConnectionLost())
            throw;
    }
}

} // namespace

std::optional<bool> ReadCommitOutcome(TKxConnection &connection, const std::function<bool(TKxConnection &)> &stored)
{
    if (!reopened(connection))
        return std::nullopt;
    try {
        setCausal(connection, true);
        bool answer = false;
        {
            TKxTransaction tx(connection);
            answer = stored(connection);
        }   // rolled back: the question changes nothing
        setCausal(connection, false);
        return answer;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}
