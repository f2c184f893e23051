#pragma once

#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"

#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <functional>
#include <utility>

// Runs one save on a thread of its own, so that two workstations can meet
// at the same rows; the refusal's text is kept for the test to read after
// wait().
class SaveThread : public QThread
{
public:
    explicit SaveThread(std::function<void()> save)
        : m_save(std::move(save))
    {
    }
    QString error;

protected:
    void run() override
    {
        try {
            m_save();
        } catch (const std::exception &e) {
            error = ExceptionText(e);
        }
    }

private:
    std::function<void()> m_save;
};

// Two workstations saving on one document at the same moment: the
// blocker holds the document's row while both saves start, and lets go
// once both wait for it (their statement beginning with `waitingAt` shows
// in the server's process list), so that they run one right after the
// other. False when a save did not finish.
inline bool RaceAtRow(TKxConnection &blocker, const QString &table, const QString &keyColumn, qint64 id, const QString &waitingAt,
                      SaveThread &first, SaveThread &second)
{
    blocker.startTransaction();
    blocker.exec(QStringLiteral("select * from %1 where %2 = %3 for update").arg(table, keyColumn).arg(id));
    first.start();
    second.start();
    QElapsedTimer clock;
    clock.start();
    while (KxDB->GetValue(QStringLiteral("select count(*) from information_schema.processlist where info like '%1%'")
                              .arg(waitingAt),
                          vkInteger)
                   .toInt()
               < 2
           && clock.elapsed() < 10000)
        QThread::msleep(20);
    blocker.rollback();
    return first.wait(10000) && second.wait(10000);
}

// The same at a registration's row.
inline bool RaceAtRegistration(TKxConnection &blocker, qint64 idPendaftaran, const QString &waitingAt, SaveThread &first,
                               SaveThread &second)
{
    return RaceAtRow(blocker, QStringLiteral("pendaftaran"), QStringLiteral("idpendaftaran"), idPendaftaran, waitingAt, first, second);
}
