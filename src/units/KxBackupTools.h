#pragma once

#include "units/KxDB.h"
#include "units/RunProgram.h"

#include <QTemporaryFile>

// The pieces backup and restore share: finding the server's tools,
// handing them the account without a command line, running them and
// writing files only the owner can read.
namespace KxBackupTools {

TKxToolResult failed(const QString &text);
QString dumpTool(int port);
QString clientTool();

// The password never appears on a command line: it goes into an option
// file readable only by us, named with --defaults-file (which also keeps
// the machine's own option files out). The encryption of the account
// goes with it.
class OptionFile
{
public:
    bool create(const QString &folder, const TKxServerAccount &account);
    QString argument() const { return QStringLiteral("--defaults-file=") + m_file.fileName(); }

private:
    static QByteArray quoted(const QString &value);
    QTemporaryFile m_file;
};

QString toolError(const QString &tool, const ProgramRun &run);
// Not empty and no NUL bytes at its start: text a client can read.
bool looksLikeDump(const QString &path, QString &error);
TKxToolResult runClient(const QString &client, const OptionFile &options, const QStringList &arguments,
                        const QString &inputFile = QString());
// Copies into a new file created with mode 0600.
bool copyPrivately(const QString &source, const QString &target, QString &error);
// Renames over the target in one step (the old file stays until then).
bool replaceFile(const QString &source, const QString &target, QString &error);
// Letters, digits, ".", "_" and "-" of a text, the rest as "_".
QString safeFilePart(const QString &text);

} // namespace KxBackupTools
