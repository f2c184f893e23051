/*
 * Starts external programs and reads a few facts of the environment. RunProgram either starts the
 * program detached and returns at once, or runs it with the options' environment and files. In the
 * second case it polls until the program ends while the event loop keeps running, and gathers
 * standard error and how it ended into a ProgramRun.
 */
#include "units/RunProgram.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QProcess>
#include <QStandardPaths>

ProgramRun RunProgram(const QString &program, const QStringList &arguments, const RunOptions &options)
{
    ProgramRun run;
    if (!options.wait) {
        // When detached, none of the other options apply, no exit code is known and succeeded()
        // stays false.
        run.started = QProcess::startDetached(program, arguments);
        if (!run.started)
            run.error = QStringLiteral("Program %1 tidak bisa dijalankan").arg(program);
        return run;
    }
    QProcess process;
    process.setProcessEnvironment(options.environment);
    if (!options.standardInputFile.isEmpty())
        process.setStandardInputFile(options.standardInputFile);
    if (!options.standardOutputFile.isEmpty())
        process.setStandardOutputFile(options.standardOutputFile);
    process.start(program, arguments);
    // A program that has not started within ten seconds is reported as one that cannot run, with
    // Qt's reason.
    if (!process.waitForStarted(10000)) {
        run.error = QStringLiteral("Program %1 tidak bisa dijalankan: %2").arg(program, process.errorString());
        return run;
    }
    run.started = true;
    while (!process.waitForFinished(50)) {
        // waitForFinished also returns false when the process has already ended, so the state is
        // checked to leave the loop.
        if (process.state() == QProcess::NotRunning)
            break;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Standard error is read on each turn so the child's pipe does not fill up and stall it.
        run.standardError += process.readAllStandardError();
    }
    run.standardError += process.readAllStandardError();
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    // After a crash the error text is set; succeeded() is false either way.
    if (run.crashed)
        run.error = QStringLiteral("Program %1 berhenti tidak wajar").arg(program);
    return run;
}

QString FindProgram(const QStringList &names)
{
    for (const QString &name : names) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

QString GetEnvVar(const QString &name)
{
    return QString::fromLocal8Bit(qgetenv(name.toLocal8Bit().constData()));
}

QString GetComputerName()
{
    // The variable is tried first, as Windows sets it; otherwise the host name is used.
    const QString name = GetEnvVar(QStringLiteral("COMPUTERNAME"));
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}
