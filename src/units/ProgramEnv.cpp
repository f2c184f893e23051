/*
 * Finds the program's folders and settings file, and names the local time zone. Every path starts
 * from ProgramDir, which SetProgramDir can replace through g_programDir. dataFolder and
 * runsFromInstalledTree look for a folder beside the program first and only then in the shared
 * data folder one level above it, so a build tree and an installed tree are told apart by where
 * the report folder is.
 */
#include "units/ProgramEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

const QString ApplicationTitle = QStringLiteral("Jelava Profesional Plus - Tour and Travel");
const QString ProgramDescription =
    QStringLiteral("Aplikasi untuk pencatatan pendaftaran peserta tour dan travel dan manajemen keuangan");
const QString ProgramVersionText = QStringLiteral("Versi 3.2");

namespace {

// Empty until SetProgramDir is given a folder; then it holds an absolute path with a trailing
// separator.
QString g_programDir;

QString withSeparator(const QString &dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

QString installedFolder(const QString &name)
{
    // ProgramDir ends in a separator, so with "/usr/bin/" cleanPath folds the "../" and the result
    // lies under "/usr/share/".
    return QDir::cleanPath(ProgramDir() + QStringLiteral("../share/jelava/") + name);
}

// A data folder beside the program wins; otherwise the installed layout.
QString dataFolder(const QString &name)
{
    const QString beside = ProgramDir() + name + QLatin1Char('/');
    if (QFileInfo(beside).isDir())
        return beside;
    const QString installed = installedFolder(name);
    if (QFileInfo(installed).isDir())
        return withSeparator(installed);
    // When neither folder exists, the path beside the program is still returned, so callers name
    // the place a copied folder would be.
    return beside;
}

bool runsFromInstalledTree()
{
    return !QFileInfo(ProgramDir() + QStringLiteral("report")).isDir()
        && QFileInfo(installedFolder(QStringLiteral("report"))).isDir();
}

} // namespace

QString ProgramDir()
{
    if (!g_programDir.isEmpty())
        return g_programDir;
    // Before a QCoreApplication exists the executable's folder cannot be asked for, so the working
    // folder is used instead.
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return withSeparator(dir);
}

void SetProgramDir(const QString &dir)
{
    // A relative folder is made absolute against the working folder at the time of the call.
    g_programDir = dir.isEmpty() ? QString() : withSeparator(QDir(dir).absolutePath());
}

QString ReportDir()
{
    return dataFolder(QStringLiteral("report"));
}

QString ImageDir()
{
    return dataFolder(QStringLiteral("img"));
}

QString DefaultSettingsFile()
{
    if (!runsFromInstalledTree())
        return ProgramDir() + QStringLiteral("setting.ini");
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/jelava");
    // The folder is made here so that the first write of the settings does not meet a missing
    // folder.
    QDir().mkpath(folder);
    return folder + QStringLiteral("/setting.ini");
}

void SteadyLocalTimeZone()
{
    // A zone already named in the environment is kept as it is.
    if (!qEnvironmentVariableIsEmpty("TZ"))
        return;
    if (QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}
