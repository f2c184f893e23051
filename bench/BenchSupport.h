#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <cstdio>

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
