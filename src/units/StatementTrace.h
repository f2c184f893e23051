#pragma once

#include <QByteArray>
#include <functional>

// What the connections send to their servers, for the benchmarks: the
// number of requests (statements and pings, each one round trip) and,
// when a trace is set, every statement's text before it goes. The program
// itself sets no trace; counting costs one increment.
quint64 RoundTripsSent();
void SetStatementTrace(std::function<void(const QByteArray &)> trace);
