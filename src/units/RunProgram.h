#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ProgramRun
{
    bool started = false;
    int exitCode = -1;
    bool crashed = false;
    QByteArray standardError;
    QString error;               // why it could not start, in plain words
    bool succeeded() const { return started && !crashed && exitCode == 0; }
};

// Starts a program with its arguments (no shell: nothing is re-parsed).
// With wait the call returns when it ended, checking every 50 ms and
// keeping the windows responsive in between. Standard input can come
// from a file; standard output can go to one.
struct RunOptions
{
    bool wait = true;
    QString standardInputFile;
    QString standardOutputFile;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};
ProgramRun RunProgram(const QString &program, const QStringList &arguments, const RunOptions &options = {});

// The first of the names found on the search path, or empty.
QString FindProgram(const QStringList &names);

QString GetEnvVar(const QString &name);
QString GetComputerName();
