#pragma once

#include "units/KxConnection.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QString>
#include <QThread>

// Whether the transaction of the link with the given thread id waits for a
// row lock.
//
// Read from the engine's status, not from information_schema.innodb_trx:
// the server refreshes that table only when nobody has read it for 100 ms,
// so two tests polling it at once (the suite runs two at a time) both see
// a copy frozen before their transaction began to wait.
inline bool WaitsForRowLock(TKxConnection &watcher, qint64 threadId)
{
    const QString status = watcher.select(QStringLiteral("show engine innodb status"))->textAt(0, 2);
    static const QRegularExpression threadLine(QStringLiteral("MariaDB thread id (\\d+),"));
    // One block per transaction; a waiting one has a "LOCK WAIT" line
    // before the line naming its thread.
    for (const QString &transaction : status.split(QStringLiteral("---TRANSACTION "))) {
        if (!transaction.contains(QStringLiteral("\nLOCK WAIT ")))
            continue;
        const QRegularExpressionMatch thread = threadLine.match(transaction);
        if (thread.hasMatch() && thread.captured(1).toLongLong() == threadId)
            return true;
    }
    return false;
}

// Waits (up to `timeoutMs`) until that transaction waits for a row lock;
// false when it never did.
inline bool WaitForRowLock(TKxConnection &watcher, qint64 threadId, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!WaitsForRowLock(watcher, threadId)) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}
