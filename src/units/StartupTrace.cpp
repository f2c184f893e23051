/*
 * Times start-up phases against a function-local static timer that begin() starts. mark() prints
 * only when the environment variable is non-empty and begin() has run. It flushes standard error
 * so each line appears at once. The variable is read again on every call.
 */
#include "units/StartupTrace.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QtGlobal>

#include <cstdio>

namespace {

QElapsedTimer &sinceMain()
{
    static QElapsedTimer timer;
    return timer;
}

QByteArray setting()
{
    return qgetenv("JELAVA_STARTUP_TRACE");
}

} // namespace

namespace StartupTrace {

void begin()
{
    sinceMain().start();
}

bool enabled()
{
    return !setting().isEmpty();
}

bool exitAtLogin()
{
    return setting() == "exit";
}

void mark(const char *phase)
{
    if (!enabled() || !sinceMain().isValid())
        return;
    std::fprintf(stderr, "start-up: %s %.1f ms\n", phase, sinceMain().nsecsElapsed() / 1e6);
    std::fflush(stderr);
}

} // namespace StartupTrace
