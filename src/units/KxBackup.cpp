// Backup and restore of a database through the server's own dump and
// client tools.

#include "units/Archive.h"
#include "units/KxDB.h"
#include "units/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

TKxToolResult failed(const QString &text)
{
    TKxToolResult r;
    r.error = text;
    return r;
}

TKxToolResult succeeded()
{
    TKxToolResult r;
    r.ok = true;
    return r;
}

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

// The password never appears on a command line: it goes into an option
// file readable only by us, named with --defaults-file (which also keeps
// the machine's own option files out).
class OptionFile
{
public:
    bool create(const QString &folder, const QString &host, int port, const QString &user, const QString &password)
    {
        m_file.setFileTemplate(QDir(folder).filePath(QStringLiteral("jelava-XXXXXX.cnf")));
        if (!m_file.open())
            return false;
        m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QByteArray text = "[client]\n";
        text += "host=" + quoted(host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : host) + "\n";
        text += "port=" + QByteArray::number(port) + "\n";
        text += "user=" + quoted(user) + "\n";
        text += "password=" + quoted(password) + "\n";
        text += "protocol=TCP\n";
        text += "default-character-set=utf8mb4\n";
        m_file.write(text);
        m_file.flush();
        return true;
    }
    QString argument() const { return QStringLiteral("--defaults-file=") + m_file.fileName(); }

private:
    static QByteArray quoted(const QString &value)
    {
        QByteArray v = value.toUtf8();
        v.replace("\\", "\\\\");
        v.replace("\"", "\\\"");
        return '"' + v + '"';
    }
    QTemporaryFile m_file;
};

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

TKxToolResult runClient(const QString &client, const OptionFile &options, const QStringList &arguments,
                        const QString &inputFile = QString())
{
    RunOptions run;
    run.standardInputFile = inputFile;
    const ProgramRun result = RunProgram(client, QStringList{options.argument()} + arguments, run);
    if (!result.succeeded())
        return failed(toolError(client, result));
    return succeeded();
}

QString quoteIdent(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + n + QLatin1Char('`');
}

} // namespace

TKxToolResult TKxDB::Backup(const QString &fileName, const QString &host, const QString &user,
                            const QString &password, const QString &database, int port, bool compress)
{
    const QString tool = dumpTool(port);
    if (tool.isEmpty())
        return failed(QStringLiteral("Program mariadb-dump atau mysqldump tidak ditemukan"));
    QTemporaryDir work;
    if (!work.isValid())
        return failed(QStringLiteral("Folder sementara tidak bisa dibuat"));
    OptionFile options;
    if (!options.create(work.path(), host, port, user, password))
        return failed(QStringLiteral("File opsi sementara tidak bisa dibuat"));

    // The dump goes to a temporary file first: a failed backup leaves no
    // partial file under the name the user chose.
    const QString target = compress ? fileName + QStringLiteral(".vqb") : fileName;
    const QString dump = work.filePath(QStringLiteral("backupdatabase.sql"));
    // Without --databases: the dump names no database, so that a restore
    // can load it under another name.
    const QStringList arguments{options.argument(), QStringLiteral("--routines"), QStringLiteral("--quick"),
                                QStringLiteral("--single-transaction"), QStringLiteral("--skip-comments"),
                                QStringLiteral("--result-file=") + dump, database};
    const ProgramRun run = RunProgram(tool, arguments);
    if (!run.succeeded())
        return failed(toolError(tool, run));
    QString error;
    if (!looksLikeDump(dump, error))
        return failed(error);

    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (compress) {
        const ArchiveResult packed = PackFiles({dump}, partial);
        if (!packed) {
            QFile::remove(partial);
            return failed(packed.error);
        }
    } else if (!QFile::copy(dump, partial)) {
        QFile::remove(partial);
        return failed(QStringLiteral("File cadangan tidak bisa ditulis ke %1").arg(target));
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return failed(QStringLiteral("File cadangan tidak bisa disimpan sebagai %1").arg(target));
    }
    return succeeded();
}

TKxToolResult TKxDB::Restore(const QString &fileName, const QString &host, const QString &user,
                             const QString &password, const QString &database, int port)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix != QLatin1String("sql") && suffix != QLatin1String("vqb"))
        return failed(QStringLiteral("File cadangan harus berakhiran .sql atau .vqb"));
    if (!QFileInfo(fileName).isFile())
        return failed(QStringLiteral("File cadangan tidak ditemukan: %1").arg(fileName));
    const QString client = clientTool();
    if (client.isEmpty())
        return failed(QStringLiteral("Program mariadb atau mysql tidak ditemukan"));
    QTemporaryDir work;
    if (!work.isValid())
        return failed(QStringLiteral("Folder sementara tidak bisa dibuat"));

    // Everything is checked before the database is touched: a damaged
    // archive leaves the database as it was.
    QString dump = fileName;
    if (suffix == QLatin1String("vqb")) {
        dump = work.filePath(QStringLiteral("backupdatabase.sql"));
        const ArchiveResult unpacked = UnpackSingleMember(fileName, dump);
        if (!unpacked)
            return failed(unpacked.error);
    }
    QString error;
    if (!looksLikeDump(dump, error))
        return failed(error);

    OptionFile options;
    if (!options.create(work.path(), host, port, user, password))
        return failed(QStringLiteral("File opsi sementara tidak bisa dibuat"));
    // Reach the server before dropping anything.
    if (auto ping = runClient(client, options, {QStringLiteral("-e"), QStringLiteral("select 1")}); !ping)
        return ping;
    const QString db = quoteIdent(database);
    if (auto r = runClient(client, options, {QStringLiteral("-e"), QStringLiteral("drop database if exists ") + db}); !r)
        return r;
    if (auto r = runClient(client, options, {QStringLiteral("-e"), QStringLiteral("create database if not exists ") + db}); !r)
        return r;
    return runClient(client, options, {database}, dump);
}
