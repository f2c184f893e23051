// Backup and restore of a database through the server's own dump and
// client tools.

#include "units/Archive.h"
#include "units/KxBackupDump.h"
#include "units/KxBackupTools.h"
#include "units/KxDB.h"
#include "units/RunProgram.h"
#include "units/ServerList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

using namespace KxBackupTools;

// QList::value(0) gives a default-constructed server when the list is empty. User, password and
// TLS come from the connection unchanged.
TKxServerAccount TKxServerAccount::of(const TKxConnection &connection)
{
    // A setting with several servers: the tools talk to one of them, the
    // one the connection works on (a branch whose first node is down
    // backs up from the node it uses).
    const TKxServer server = ServerList(ConnectedServer(connection), connection.Port).value(0);
    TKxServerAccount account;
    account.host = server.host;
    account.port = server.port;
    account.user = connection.User;
    account.password = connection.Password;
    account.tls = connection.Tls;
    return account;
}

namespace KxBackupTools {

TKxToolResult failed(const QString &text)
{
    TKxToolResult r;
    r.error = text;
    return r;
}

// Returns an empty string when no tool is found, which Backup reports as an error. On port 9350
// the other tools are tried only when mariadump is absent.
QString dumpTool(int port)
{
    // The accounting server of the agencies ships its own dump tool.
    if (port == 9350) {
        const QString own = FindProgram({QStringLiteral("mariadump")});
        if (!own.isEmpty())
            return own;
    }
    return FindProgram({QStringLiteral("mariadb-dump"), QStringLiteral("mysqldump")});
}

QString clientTool()
{
    return FindProgram({QStringLiteral("mariadb"), QStringLiteral("mysql")});
}

// Writes a [client] section into a temporary file in folder, so that host, user and password reach
// the tools through this file.
bool OptionFile::create(const QString &folder, const TKxServerAccount &account)
{
    m_file.setFileTemplate(QDir(folder).filePath(QStringLiteral("jelava-XXXXXX.cnf")));
    if (!m_file.open())
        return false;
    // Read and write for the owner only, because the file holds the password in plain text.
    m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The tools take one server: the first of a setting with several.
    const TKxServer server = ServerList(account.host, account.port).value(0);
    // The name localhost is replaced, and protocol=TCP is added below, so the client tools connect
    // over TCP to the given port.
    const QString host = server.host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : server.host;
    QByteArray text = "[client]\n";
    text += "host=" + quoted(host) + "\n";
    text += "port=" + QByteArray::number(server.port) + "\n";
    text += "user=" + quoted(account.user) + "\n";
    text += "password=" + quoted(account.password) + "\n";
    text += "protocol=TCP\n";
    text += "default-character-set=utf8mb4\n";
    // The tools encrypt exactly as the program's own connection does.
    if (account.tls.mode != TKxTls::Off)
        text += "ssl\n";
    if (account.tls.mode == TKxTls::Verify) {
        text += "ssl-ca=" + quoted(account.tls.caFile) + "\n";
        text += "ssl-verify-server-cert\n";
    }
    m_file.write(text);
    // The file stays open while the tools run, so it is flushed here for them to read the full
    // text by its name.
    m_file.flush();
    return true;
}

// Backslashes are doubled before quotes are escaped. Otherwise the backslash added before each
// quote would be doubled too. For example, a"b\c becomes "a\"b\\c".
QByteArray OptionFile::quoted(const QString &value)
{
    QByteArray v = value.toUtf8();
    v.replace("\\", "\\\\");
    v.replace("\"", "\\\"");
    return '"' + v + '"';
}

// Gives the run's own error when the program never started. Otherwise it gives the trimmed
// standard error, or the crash or exit code when that is empty, after the tool's file name, as in
// "mysqldump gagal: kode keluar 2".
QString toolError(const QString &tool, const ProgramRun &run)
{
    if (!run.started)
        return run.error;
    QString text = QString::fromLocal8Bit(run.standardError).trimmed();
    if (text.isEmpty())
        text = run.crashed ? QStringLiteral("program berhenti tidak wajar")
                           : QStringLiteral("kode keluar %1").arg(run.exitCode);
    return QStringLiteral("%1 gagal: %2").arg(QFileInfo(tool).fileName(), text);
}

// Only the first 64 KiB are checked for a NUL byte, so a file whose binary content starts later
// still passes.
bool looksLikeDump(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("File cadangan tidak bisa dibaca: %1").arg(file.errorString());
        return false;
    }
    if (file.size() == 0) {
        error = QStringLiteral("File cadangan kosong");
        return false;
    }
    const QByteArray head = file.read(64 * 1024);
    if (head.contains('\0')) {
        error = QStringLiteral("File cadangan bukan teks SQL");
        return false;
    }
    return true;
}

// The option file's argument goes before the caller's arguments. inputFile, when given, becomes
// the client's standard input.
TKxToolResult runClient(const QString &client, const OptionFile &options, const QStringList &arguments,
                        const QString &inputFile)
{
    RunOptions run;
    run.standardInputFile = inputFile;
    const ProgramRun result = RunProgram(client, QStringList{options.argument()} + arguments, run);
    if (!result.succeeded())
        return failed(toolError(client, result));
    TKxToolResult ok;
    ok.ok = true;
    return ok;
}

bool copyPrivately(const QString &source, const QString &target, QString &error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    // The old file is removed first because NewOnly makes open fail when the target exists.
    QFile::remove(target);
    QFile out(target);
    // Created readable by the owner only: a backup holds every customer's data.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        error = out.errorString();
        return false;
    }
    QByteArray buffer;
    while (!in.atEnd()) {
        buffer = in.read(1 << 20);
        // An empty read counts as a failure only when the device reports an error.
        if (buffer.isEmpty() && in.error() != QFileDevice::NoError) {
            error = in.errorString();
            return false;
        }
        if (out.write(buffer) != buffer.size()) {
            error = out.errorString();
            return false;
        }
    }
    if (!out.flush()) {
        error = out.errorString();
        return false;
    }
    return true;
}

// std::filesystem::rename replaces an existing target file. Errors come back through code instead
// of an exception.
bool replaceFile(const QString &source, const QString &target, QString &error)
{
    // One rename that replaces the old file: until it is done the old
    // backup is there, afterwards the new one.
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(source.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), code);
    if (code) {
        error = QString::fromLocal8Bit(code.message().c_str());
        return false;
    }
    return true;
}

// Each character outside A-Z, a-z, 0-9, ".", "_" and "-" becomes "_", so "kas besar/1" becomes
// "kas_besar_1".
QString safeFilePart(const QString &text)
{
    QString out = text;
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    out.replace(unsafe, QStringLiteral("_"));
    return out;
}

} // namespace KxBackupTools

// The account's TLS settings keep their defaults in this overload.
TKxToolResult TKxDB::Backup(const QString &fileName, const QString &host, const QString &user,
                            const QString &password, const QString &database, int port, bool compress)
{
    TKxServerAccount account;
    account.host = host;
    account.port = port;
    account.user = user;
    account.password = password;
    return Backup(fileName, account, database, compress);
}

TKxToolResult TKxDB::Backup(const QString &fileName, const TKxServerAccount &account, const QString &database,
                            bool compress)
{
    if (database.trimmed().isEmpty())
        return failed(QStringLiteral("Nama database belum ditentukan"));
    const QString tool = dumpTool(account.port);
    if (tool.isEmpty())
        return failed(QStringLiteral("Program mariadb-dump atau mysqldump tidak ditemukan"));
    // The temporary folder and everything in it, including the option file with the password and
    // the raw dump, are removed when work goes out of scope on every return path.
    QTemporaryDir work;
    if (!work.isValid())
        return failed(QStringLiteral("Folder sementara tidak bisa dibuat"));
    OptionFile options;
    if (!options.create(work.path(), account))
        return failed(QStringLiteral("File opsi sementara tidak bisa dibuat"));

    // The dump goes to a temporary file first: a failed backup leaves no
    // partial file under the name the user chose.
    const bool hasExtension = fileName.endsWith(QLatin1String(".vqb"), Qt::CaseInsensitive);
    // With compress, "kas" becomes "kas.vqb" and "kas.VQB" is kept as is. Without compress, the
    // name is kept even when it has no extension.
    const QString target = compress && !hasExtension ? fileName + QStringLiteral(".vqb") : fileName;
    const QString dump = work.filePath(QStringLiteral("backupdatabase.sql"));
    // Without --databases: the dump names no database, so that a restore
    // can load it under another name. The name comes after "--": one
    // starting with "-" is never read as an option.
    const QStringList arguments{options.argument(),
                                QStringLiteral("--routines"),
                                QStringLiteral("--quick"),
                                QStringLiteral("--single-transaction"),
                                QStringLiteral("--skip-comments"),
                                QStringLiteral("--result-file=") + dump,
                                QStringLiteral("--"),
                                database};
    const ProgramRun run = RunProgram(tool, arguments);
    if (!run.succeeded())
        return failed(toolError(tool, run));
    QString error;
    // The dump is checked for being non-empty and free of NUL bytes before it is packed or copied.
    if (!looksLikeDump(dump, error))
        return failed(error);

    QString finished = dump;
    if (compress) {
        finished = work.filePath(QStringLiteral("backupdatabase.vqb"));
        const ArchiveResult packed = PackFiles({dump}, finished);
        if (!packed)
            return failed(packed.error);
    }
    // The partial file sits next to the target, so the rename below stays within one file system.
    const QString partial = target + QStringLiteral(".part");
    if (!copyPrivately(finished, partial, error)) {
        QFile::remove(partial);
        return failed(QStringLiteral("File cadangan tidak bisa ditulis ke %1: %2").arg(target, error));
    }
    if (!replaceFile(partial, target, error)) {
        QFile::remove(partial);
        return failed(QStringLiteral("File cadangan tidak bisa disimpan sebagai %1: %2").arg(target, error));
    }
    // file reports the name actually written, which may have gained ".vqb".
    TKxToolResult result;
    result.ok = true;
    result.file = target;
    return result;
}

// As with Backup, the account built here keeps default TLS settings.
TKxToolResult TKxDB::Restore(const QString &fileName, const QString &host, const QString &user,
                             const QString &password, const QString &database, int port)
{
    TKxServerAccount account;
    account.host = host;
    account.port = port;
    account.user = user;
    account.password = password;
    return Restore(fileName, account, database);
}
