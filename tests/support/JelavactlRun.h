#pragma once

#include "TestDatabase.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// jelavactl run as a user runs it, against a database of the test server:
// its exit code and what it printed.
struct TJelavactlRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built jelavactl with the arguments, connected to the database
// (the password through the environment, as the README shows), feeding it
// the input on standard input.
inline TJelavactlRun RunJelavactl(const QString &database, const QStringList &arguments,
                                  const QByteArray &input = QByteArray(), int timeoutMs = 120000)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JELAVA_DB_PASSWORD"), TestDatabase::password());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(JELAVA_BIN_DIR "/jelavactl"),
            arguments + QStringList{QStringLiteral("--host"), TestDatabase::host(), QStringLiteral("--port"),
                                    QString::number(TestDatabase::port()), QStringLiteral("--user"), TestDatabase::user(),
                                    QStringLiteral("--database"), database});
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(timeoutMs);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
