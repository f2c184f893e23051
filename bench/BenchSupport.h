#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QFile>
#include <QString>
#include <QThread>
#include <cstdio>

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/ProgramEnv.h"

// A benchmark stands for the program, which names its time zone first thing.
inline const bool BenchZoneNamed = (SteadyLocalTimeZone(), true);

// Prints one figure as "name: value unit".
inline void Figure(const char *name, double value, const char *unit)
{
    std::printf("%s: %.*f %s\n", name, value < 10 ? 2 : (value < 100 ? 1 : 0), value, unit);
    std::fflush(stdout);
}

// Resident memory of this process in bytes.
inline qint64 ResidentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * 4096 : 0;
}

// Best of several runs, in milliseconds.
template <class F>
double BestMs(int runs, F &&fn)
{
    double best = 1e100;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// Runs the command-line client with a query, its output to /dev/null: the
// baseline of the fetching figures.
inline void RunClientQuery(const QString &host, int port, const QString &user, const QString &password,
                           const QString &database, const QString &sql)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MYSQL_PWD"), password);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QStringLiteral("/dev/null"));
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"), QStringLiteral("-h"), host,
             QStringLiteral("-P"), QString::number(port), QStringLiteral("-u"), user, QStringLiteral("--batch"),
             QStringLiteral("--quick"), database, QStringLiteral("-e"), sql});
    p.waitForFinished(-1);
}

// Lets the server finish what earlier work left it (the purge of old row
// versions, the writing of changed pages to disk) before a timed run of
// many writes: otherwise that work runs alongside the run, on the same two
// cores, and a long run takes more of it than a short one. Waits at most
// about 30 s.
inline void WaitForIdleServer(TKxConnection &connection)
{
    connection.exec(QStringLiteral("SET GLOBAL innodb_max_purge_lag_wait = 0"));
    const QString dirtyShare = connection.select(QStringLiteral("select @@global.innodb_max_dirty_pages_pct"))->textAt(0, 0);
    connection.exec(QStringLiteral("SET GLOBAL innodb_max_dirty_pages_pct = 0"));
    for (int wait = 0; wait < 300; ++wait) {
        const auto dirty = connection.select(QStringLiteral("show global status like 'Innodb_buffer_pool_pages_dirty'"));
        if (dirty->textAt(0, 1).toLongLong() < 50)
            break;
        QThread::msleep(100);
    }
    connection.exec(QStringLiteral("SET GLOBAL innodb_max_dirty_pages_pct = %1").arg(dirtyShare));
}

