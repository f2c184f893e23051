#pragma once

#include "TestDatabase.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// jelavactl run as a user runs it, against a database of the test server:
// its exit code (-1 when it crashed or did not end) and what it printed.
struct TJelavactlRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// What a run may add to its arguments: the text on standard input, changes
// to its environment (a null value takes the variable out), whether the
// password goes with it, and how long to wait for it.
struct TJelavactlOptions
{
    QByteArray input;
    std::vector<std::pair<QString, QString>> environment;
    bool withPassword = true;
    int timeoutMs = 120000;
};

// The options that name the test server and the database.
inline QStringList JelavactlServer(const QString &database)
{
    return {QStringLiteral("--host"), TestDatabase::host(), QStringLiteral("--port"), QString::number(TestDatabase::port()),
            QStringLiteral("--user"), TestDatabase::user(), QStringLiteral("--database"), database};
}

// Runs the built jelavactl with exactly these arguments (the password
// through the environment, as the README shows).
inline TJelavactlRun RunJelavactlArguments(const QStringList &arguments, const TJelavactlOptions &options = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (options.withPassword)
        env.insert(QStringLiteral("JELAVA_DB_PASSWORD"), TestDatabase::password());
    for (const auto &[name, value] : options.environment) {
        if (value.isNull())
            env.remove(name);
        else
            env.insert(name, value);
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(JELAVA_BIN_DIR "/jelavactl"), arguments);
    if (!p.waitForStarted(10000))
        return {};
    p.write(options.input);
    p.closeWriteChannel();
    if (!p.waitForFinished(options.timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Runs the built jelavactl with the arguments, connected to the database.
inline TJelavactlRun RunJelavactl(const QString &database, const QStringList &arguments,
                                  const TJelavactlOptions &options)
{
    return RunJelavactlArguments(arguments + JelavactlServer(database), options);
}

// The same, feeding it the input on standard input.
inline TJelavactlRun RunJelavactl(const QString &database, const QStringList &arguments,
                                  const QByteArray &input = QByteArray(), int timeoutMs = 120000)
{
    TJelavactlOptions options;
    options.input = input;
    options.timeoutMs = timeoutMs;
    return RunJelavactl(database, arguments, options);
}
