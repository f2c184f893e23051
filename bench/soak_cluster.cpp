// The concurrency soak: eight workstations (processes of this program)
// spread over the servers given, for a while registering pilgrims, taking
// payments, cancelling, handing out goods and posting journals through the
// very services of the screens, with random pauses; then the checks that
// the money, the numbers, the stock and the journals add up.
//
//   soak_cluster --single HOST:PORT --cluster H1:P1,H2:P2,H3:P3 [--seconds 60]
//                [--workers 8] [--pause-ms 20] [--kill-node 2 --cluster-script scripts/cluster.sh]
//
// Runs the soak on the single server, then on the cluster (the ratio of
// their operations per second is the figure), then, with --kill-node, on
// the cluster again with that node killed (SIGKILL) at a third of the run
// and rejoined at two thirds. The account comes from JELAVA_TEST_USER and
// JELAVA_TEST_PASSWORD. Each workstation pauses at random up to --pause-ms
// after each save: 20 (the default) is a stress far beyond a counter's
// pace, where the workstations meet on the newest registrations all the
// time; a few hundred is still a busy counter. Prints "name: value unit"
// lines; exits 1 when a check failed.
//
// A save that fails is told apart from a refusal the business rules make
// ("Transaksi sudah diposting", "Sudah ada pembatalan": counted as refused),
// from a save lost with its server (counted as lost) and from a save that
// gave up after meeting a conflict on each of its tries: each save carries
// a mark of its worker and operation, and after the run every mark of a
// lost or given-up save must be absent from the database and every saved
// one present.

#include "BenchSupport.h"
#include "SoakWorkstation.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

QString option(const QStringList &args, const QString &name, const QString &fallback = QString())
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
}

struct TPhase
{
    QString name;          // figure prefix: soak_single, soak_cluster, soak_cluster_kill
    QStringList servers;   // the servers the workers spread over
    int killNode = 0;      // 1-based node of the cluster script; 0: none
};

struct TPhaseResult
{
    TSoakCounts counts;
    double seconds = 0;
    double cpuBusy = -1;   // share of the machine's processor time in use, 0..1; -1: unknown
    TSoakCheckResult checks;
};

// The machine's processor time so far (Linux /proc/stat): busy and total
// ticks over all cores. The share in use during a phase tells whether the
// workstations and the servers had the machine to themselves or were
// waiting for a core: the servers of a loopback cluster share the cores
// with each other and with the workstations.
struct TCpuTicks
{
    quint64 busy = 0;
    quint64 total = 0;
};

TCpuTicks cpuTicks()
{
    QFile file(QStringLiteral("/proc/stat"));
    TCpuTicks ticks;
    if (!file.open(QIODevice::ReadOnly))
        return ticks;
    const QList<QByteArray> fields = file.readLine().simplified().split(' ');
    // cpu user nice system idle iowait irq softirq steal ...
    for (int i = 1; i < fields.size(); ++i) {
        const quint64 value = fields.at(i).toULongLong();
        ticks.total += value;
        if (i != 4 && i != 5)
            ticks.busy += value;
    }
    return ticks;
}

// Starts the workers, kills and rejoins a node when asked, waits for them,
// adds up their counts and runs the checks.
TPhaseResult runPhase(const TPhase &phase, const QString &database, int workers, int seconds, int pauseMs,
                      const QString &clusterScript)
{
    TSoakSetup setup;
    setup.servers = phase.servers;
    setup.database = database;
    PrepareSoakDatabase(setup);

    const QString self = QCoreApplication::applicationFilePath();
    std::vector<std::unique_ptr<QProcess>> processes;
    QElapsedTimer clock;
    clock.start();
    const TCpuTicks cpuBefore = cpuTicks();
    for (int w = 0; w < workers; ++w) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(self, {QStringLiteral("--worker"), QString::number(w + 1), QStringLiteral("--servers"),
                        phase.servers.join(QLatin1Char(',')), QStringLiteral("--database"), database,
                        QStringLiteral("--seconds"), QString::number(seconds), QStringLiteral("--pause-ms"),
                        QString::number(pauseMs)});
        processes.push_back(std::move(p));
    }
    bool killed = false, rejoined = phase.killNode == 0;
    while (true) {
        bool running = false;
        for (auto &p : processes)
            running = running || p->state() != QProcess::NotRunning;
        if (!running)
            break;
        const qint64 ms = clock.elapsed();
        if (phase.killNode && !killed && ms >= seconds * 1000 / 3) {
            QProcess::execute(clusterScript, {QStringLiteral("kill"), QString::number(phase.killNode)});
            killed = true;
        }
        if (killed && !rejoined && ms >= seconds * 2000 / 3) {
            QProcess::execute(clusterScript, {QStringLiteral("rejoin"), QString::number(phase.killNode)});
            rejoined = true;
        }
        for (auto &p : processes)
            p->waitForFinished(50);
    }
    TPhaseResult result;
    result.seconds = clock.elapsed() / 1000.0;
    const TCpuTicks cpuAfter = cpuTicks();
    if (cpuAfter.total > cpuBefore.total)
        result.cpuBusy = double(cpuAfter.busy - cpuBefore.busy) / double(cpuAfter.total - cpuBefore.total);
    std::vector<TSoakCounts> all;
    for (auto &p : processes) {
        const QByteArray err = p->readAllStandardError();
        if (!err.isEmpty())
            std::fprintf(stderr, "%s", err.constData());
        TSoakCounts c = ParseSoakCounts(p->readAllStandardOutput());
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            ++c.failures;
        all.push_back(c);
        result.counts.add(c);
    }
    if (phase.killNode && !rejoined)
        QProcess::execute(clusterScript, {QStringLiteral("rejoin"), QString::number(phase.killNode)});
    result.checks = CheckSoakDatabase(setup, all);
    return result;
}

void printPhase(const QString &name, const TPhaseResult &r)
{
    const auto n = [&](const char *what) { return (name + QLatin1Char('_') + QLatin1String(what)).toUtf8(); };
    const double ops = double(r.counts.ok);
    Figure(n("ops_per_s").constData(), ops / std::max(1.0, r.seconds), "ops/s");
    Figure(n("ops").constData(), ops, "ops");
    Figure(n("refused").constData(), double(r.counts.refused), "ops");
    Figure(n("lost_with_node").constData(), double(r.counts.lost), "ops");
    Figure(n("gave_up_after_conflicts").constData(), double(r.counts.gaveUp), "ops");
    Figure(n("conflicts_1213_per_op").constData(),
           double(r.counts.conflicts) /
               std::max(1.0, double(r.counts.ok + r.counts.refused + r.counts.lost + r.counts.gaveUp)),
           "retries/op");
    Figure(n("failures").constData(), double(r.counts.failures + r.checks.failures()), "failures");
    if (r.cpuBusy >= 0)
        Figure(n("cpu_busy").constData(), 100.0 * r.cpuBusy, "%");
    for (const QString &line : r.checks.messages)
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(line));
    // The business rules' refusals, most frequent first: what the
    // workstations were turned down for.
    QList<QPair<quint64, QString>> refusals;
    for (auto it = r.counts.refusals.cbegin(); it != r.counts.refusals.cend(); ++it)
        refusals << qMakePair(it.value(), it.key());
    std::sort(refusals.begin(), refusals.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &refusal : refusals.mid(0, 8))
        std::fprintf(stderr, "%s: ditolak %llu x %s\n", qPrintable(name), (unsigned long long)refusal.first,
                     qPrintable(refusal.second));
    // Which saves met the conflicts.
    for (auto it = r.counts.conflictsOf.cbegin(); it != r.counts.conflictsOf.cend(); ++it)
        std::fprintf(stderr, "%s: konflik %llu x %s\n", qPrintable(name), (unsigned long long)it.value(), qPrintable(it.key()));
    for (const QString &line : r.counts.lostTexts.mid(0, 10))
        std::fprintf(stderr, "%s: hilang %s\n", qPrintable(name), qPrintable(line));
    for (const QString &line : r.counts.failureTexts.mid(0, 20))
        std::fprintf(stderr, "%s: kegagalan %s\n", qPrintable(name), qPrintable(line));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--worker"))) {
        TSoakWorker worker;
        worker.number = option(args, QStringLiteral("--worker")).toInt();
        worker.servers = option(args, QStringLiteral("--servers")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        worker.database = option(args, QStringLiteral("--database"));
        worker.seconds = option(args, QStringLiteral("--seconds"), QStringLiteral("60")).toInt();
        worker.pauseMs = option(args, QStringLiteral("--pause-ms"), QStringLiteral("20")).toInt();
        return RunSoakWorker(worker);
    }

    const QString single = option(args, QStringLiteral("--single"));
    const QStringList cluster = option(args, QStringLiteral("--cluster")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const int seconds = option(args, QStringLiteral("--seconds"), QStringLiteral("60")).toInt();
    const int workers = option(args, QStringLiteral("--workers"), QStringLiteral("8")).toInt();
    const int killNode = option(args, QStringLiteral("--kill-node"), QStringLiteral("0")).toInt();
    const int pauseMs = option(args, QStringLiteral("--pause-ms"), QStringLiteral("20")).toInt();
    const QString script = option(args, QStringLiteral("--cluster-script"));
    if (single.isEmpty() || cluster.size() < 2) {
        std::fprintf(stderr, "Pemakaian: soak_cluster --single HOST:PORT --cluster H1:P1,H2:P2,H3:P3 [--seconds 60] "
                             "[--workers 8] [--pause-ms 20] [--kill-node N --cluster-script scripts/cluster.sh]\n");
        return 2;
    }
    ActAsAdministrator();   // the checks read through services that ask for rights
    const QString database = QStringLiteral("jelava_soak");
    int failures = 0;
    const TPhaseResult one = runPhase({QStringLiteral("soak_single"), {single}, 0}, database, workers, seconds, pauseMs, script);
    printPhase(QStringLiteral("soak_single"), one);
    failures += int(one.counts.failures) + one.checks.failures();
    const TPhaseResult many = runPhase({QStringLiteral("soak_cluster"), cluster, 0}, database, workers, seconds, pauseMs, script);
    printPhase(QStringLiteral("soak_cluster"), many);
    failures += int(many.counts.failures) + many.checks.failures();
    const double singleRate = double(one.counts.ok) / std::max(1.0, one.seconds);
    const double clusterRate = double(many.counts.ok) / std::max(1.0, many.seconds);
    Figure("soak_cluster_vs_single_ratio", clusterRate / std::max(0.001, singleRate), "x");
    if (killNode > 0 && !script.isEmpty()) {
        const TPhaseResult kill =
            runPhase({QStringLiteral("soak_cluster_kill"), cluster, killNode}, database, workers, seconds, pauseMs, script);
        printPhase(QStringLiteral("soak_cluster_kill"), kill);
        failures += int(kill.counts.failures) + kill.checks.failures();
    }
    return failures == 0 ? 0 : 1;
}
