#pragma once

// The parts of the concurrency soak (soak_cluster.cpp): the database it
// works on, one workstation's loop of saves, and the checks afterwards.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

// What a workstation did. "ok" saves were stored, "refused" ones were
// turned down by a business rule (nothing stored), "lost" ones failed with
// their server (nothing stored, the workstation moved on to another),
// "gave up" ones met a conflict on every try the connection makes (the
// user is told to save again; nothing stored), "failures" are everything
// else (a wrong result, an unexpected error).
struct TSoakCounts
{
    quint64 ok = 0;
    quint64 refused = 0;
    quint64 lost = 0;
    quint64 gaveUp = 0;
    quint64 failures = 0;
    quint64 conflicts = 0;      // 1213 answers the connection met (each re-ran its save)
    QStringList savedMarks;     // "table mark" of every save reported stored
    QStringList lostMarks;      // "table mark" of every save reported failed with its server
    QStringList gaveUpMarks;    // "table mark" of every save that gave up after its conflicts
    QStringList lostTexts;      // why the saves were lost
    QStringList failureTexts;
    QMap<QString, quint64> refusals;   // "operation: reason" and how often
    QMap<QString, quint64> conflictsOf; // operation and the 1213 answers its saves met

    void add(const TSoakCounts &other);
};

// The lines a worker prints, read back.
TSoakCounts ParseSoakCounts(const QByteArray &output);

struct TSoakSetup
{
    QStringList servers;        // "host:port"; the first one makes the databases
    QString database;           // the main database; the accounting one adds "_ak"
};

// Drops and makes the main and accounting databases with the reference
// rows the workstations need: employees, currencies, packages with goods,
// pilgrims, cash holders, a bank, every account setting.
void PrepareSoakDatabase(const TSoakSetup &setup);

struct TSoakWorker
{
    int number = 1;             // 1..8: its home server is number modulo the servers
    QStringList servers;
    QString database;
    int seconds = 60;
    int pauseMs = 20;           // the longest random pause after each save
};

// Runs the saves for the given time and prints its counts; 0 when it ran.
int RunSoakWorker(const TSoakWorker &worker);

struct TSoakCheckResult
{
    QStringList messages;       // one per finding
    int failures() const { return int(messages.size()); }
};

// The checks after a run: no document number twice, every registration's
// paid and held totals per currency equal its payment lines (plus what a
// transfer moved in), the stock equals its movements, every journal
// balances and every posted row has its journal, every save reported
// stored is there and none reported failed is, and `jelavactl journal
// check` (beside the soak's program) finds nothing.
TSoakCheckResult CheckSoakDatabase(const TSoakSetup &setup, const std::vector<TSoakCounts> &workers);
