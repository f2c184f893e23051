// Restore without risk to the database being replaced: the dump is loaded
// into a scratch database beside it and checked; a safety backup of the
// target is written; only then do the loaded tables take the target's
// place, in one RENAME, with its views and routines re-created. Whatever
// fails, the target keeps its tables and the scratch database goes.

#include "units/Archive.h"
#include "units/KxBackupDump.h"
#include "units/KxBackupTools.h"
#include "units/KxDB.h"
#include "units/SqlLiterals.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace KxBackupTools;

namespace {

// A view or routine as the server shows it, to be made again elsewhere.
struct Definition
{
    QString kind;      // VIEW, PROCEDURE or FUNCTION
    QString name;
    QString sqlMode;   // routines run in the mode they were made in
    QString text;
};

// Builds a side database name next to the target: "_", the word, "_" and six hex digits from a
// random value below 0x1000000, padded with zeros. The target is cut so that the whole name fits
// in 64 characters. For example, target "toko" with word "pulih" gives a suffix such as
// "_pulih_0a3f1c" (13 characters), and up to 51 characters of the target are kept.
QString sideName(const QString &target, const QString &word)
{
    const QString suffix = QStringLiteral("_%1_%2").arg(
        word, QString::number(QRandomGenerator::global()->bounded(0x1000000), 16).rightJustified(6, QLatin1Char('0')));
    return target.left(64 - suffix.size()) + suffix;
}

// Both parts are quoted on their own, so a name that holds a dot or a quote stays one identifier.
QString qualified(const QString &database, const QString &name)
{
    return QuoteIdent(database) + QLatin1Char('.') + QuoteIdent(name);
}

// Runs one restore on a connection of its own. run() drives the steps in order: connect, safety
// backup, load into the scratch database, swapIn. The temporary folder and the scratch database
// live only as long as this object.
class RestoreRun
{
public:
    RestoreRun(TKxDB &db, const TKxServerAccount &account, const QString &target, const TKxRestoreOptions &options)
        : m_db(db)
        , m_account(account)
        , m_target(target)
        , m_options(options)
    {
    }
    ~RestoreRun() { dropQuietly(m_scratch); }

    TKxToolResult run(const QString &fileName, const QString &suffix);
    // This stays readable after run() throws, so Restore can report the backup path even on
    // failure.
    QString safetyBackupFile() const { return m_safetyBackup; }

private:
    void connect();
    bool databaseExists(const QString &name);
    QStringList tablesOf(const QString &database, const QString &type);
    QList<Definition> viewsOf(const QString &database);
    QList<Definition> routinesOf(const QString &database);
    void createDefinitions(const QList<Definition> &definitions, const QString &from);
    void dropDefinitions(const QList<Definition> &definitions);
    void renameTables(const QString &fromA, const QStringList &tablesA, const QString &toA,
                      const QString &fromB, const QStringList &tablesB, const QString &toB);
    QString safetyBackup();
    void load(const QString &dump, const TKxDumpOutline &outline, TKxToolResult &result);
    void swapIn();
    void dropQuietly(QString &database);
    qint64 count(const QString &sql);
    QStringList schemasOnServer();

    TKxDB &m_db;
    TKxServerAccount m_account;
    QString m_target;
    TKxRestoreOptions m_options;
    // Opened by connect() from the account, not from m_db's own connection; every statement of the
    // restore goes through it.
    TKxConnection m_server;
    // Holds the unpacked dump and the option file; both go when the object is destroyed.
    QTemporaryDir m_work;
    OptionFile m_optionFile;
    // Set in run() before anything changes. It decides whether swapIn reads the old definitions
    // and tables, or creates the target instead.
    bool m_targetExists = false;
    // These defaults serve only when the target does not exist yet; otherwise run() replaces them
    // with the target's own character set and collation.
    QString m_charset = QStringLiteral("utf8mb4");
    QString m_collation = QStringLiteral("utf8mb4_general_ci");
    // Empty until load() creates the scratch database. While it is non-empty, the destructor drops
    // that database.
    QString m_scratch;
    QString m_safetyBackup;
};

void RestoreRun::connect()
{
    m_server.HostName = m_account.host;
    m_server.Port = m_account.port;
    m_server.User = m_account.user;
    m_server.Password = m_account.password;
    m_server.Tls = m_account.tls;
    m_server.open();
}

// Returns the first column of the first row as an integer, or 0 when the select returns no rows.
qint64 RestoreRun::count(const QString &sql)
{
    auto ds = m_server.select(sql);
    return ds->isEmpty() ? 0 : ds->value(0).toLongLong();
}

// Every database of the server, and the target: the dump is loaded into a
// scratch database of its own and may name none of them.
QStringList RestoreRun::schemasOnServer()
{
    // The target comes first, so it is listed even when the server has no such database yet. When
    // it does exist, it appears twice.
    QStringList names{m_target.toLower()};
    auto ds = m_server.select(QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA"));
    for (int r = 0; r < ds->recordCount(); ++r)
        names << ds->textAt(r, 0).toLower();
    return names;
}

bool RestoreRun::databaseExists(const QString &name)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = %1")
                     .arg(QuoteStr(name)))
        > 0;
}

QStringList RestoreRun::tablesOf(const QString &database, const QString &type)
{
    // Type is the information_schema value, "BASE TABLE" or "VIEW". The names come back sorted.
    auto ds = m_server.select(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = %1 "
                                             "AND TABLE_TYPE = %2 ORDER BY TABLE_NAME")
                                  .arg(QuoteStr(database), QuoteStr(type)));
    QStringList names;
    for (int r = 0; r < ds->recordCount(); ++r)
        names << ds->textAt(r, 0);
    return names;
}

QList<Definition> RestoreRun::viewsOf(const QString &database)
{
    QList<Definition> views;
    // A view whose definition is missing or null throws. swapIn calls this before it changes
    // anything, so such a view stops the restore with the target untouched.
    for (const QString &view : tablesOf(database, QStringLiteral("VIEW"))) {
        auto ds = m_server.select(QStringLiteral("SHOW CREATE VIEW %1").arg(qualified(database, view)));
        if (ds->isEmpty() || ds->isNull(1))
            throw EProgramError(QStringLiteral("Definisi view %1 tidak bisa dibaca").arg(view));
        views << Definition{QStringLiteral("VIEW"), view, QString(), ds->text(1)};
    }
    return views;
}

QList<Definition> RestoreRun::routinesOf(const QString &database)
{
    auto list = m_server.select(QStringLiteral("SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES "
                                               "WHERE ROUTINE_SCHEMA = %1 ORDER BY ROUTINE_NAME")
                                    .arg(QuoteStr(database)));
    QList<Definition> routines;
    for (int r = 0; r < list->recordCount(); ++r) {
        // The kind is upper-cased because it is put straight into SHOW CREATE and, later, into
        // DROP.
        const QString kind = list->textAt(r, 0).toUpper();
        const QString name = list->textAt(r, 1);
        auto ds = m_server.select(QStringLiteral("SHOW CREATE %1 %2").arg(kind, qualified(database, name)));
        // Columns: name, sql_mode, the statement (null when the account
        // may not see the body).
        if (ds->isEmpty() || ds->fieldCount() < 3 || ds->isNull(2))
            throw EProgramError(QStringLiteral("Definisi routine %1 tidak bisa dibaca oleh akun ini").arg(name));
        // Column 1 is the routine's sql_mode and column 2 its statement, matching the column check
        // above.
        routines << Definition{kind, name, ds->text(1), ds->text(2)};
    }
    return routines;
}

// Makes routines first, each in its own sql_mode, then views in rounds. USE makes the target the
// default database, so unqualified names in the statements resolve there. `from` is the database
// the view texts were read from.
void RestoreRun::createDefinitions(const QList<Definition> &definitions, const QString &from)
{
    m_server.exec(QStringLiteral("USE %1").arg(QuoteIdent(m_target)));
    auto mode = m_server.select(QStringLiteral("SELECT @@SESSION.sql_mode"));
    const QString sessionMode = mode->text(0);
    // Puts the session's mode back on any exit, including a throw between routines. Errors are
    // swallowed so the guard itself never throws while an exception is already unwinding.
    auto restoreMode = qScopeGuard([&] {
        try {
            m_server.exec(QStringLiteral("SET SESSION sql_mode = %1").arg(QuoteStr(sessionMode)));
        } catch (...) {
        }
    });
    QList<Definition> pending;
    for (const Definition &d : definitions) {
        if (d.kind == QLatin1String("VIEW")) {
            pending << d;
            continue;
        }
        // Example: a procedure read with mode "STRICT_TRANS_TABLES" is created under that mode
        // even when the session's own mode differs.
        m_server.exec(QStringLiteral("SET SESSION sql_mode = %1").arg(QuoteStr(d.sqlMode)));
        m_server.exec(d.text);
    }
    // Views are made under the session's own mode, so the mode is restored before them rather than
    // only by the guard.
    m_server.exec(QStringLiteral("SET SESSION sql_mode = %1").arg(QuoteStr(sessionMode)));
    // A view over another view waits for it: each round makes what it can.
    const QString fromPrefix = QuoteIdent(from) + QLatin1Char('.');
    const QString toPrefix = QuoteIdent(m_target) + QLatin1Char('.');
    while (!pending.isEmpty()) {
        QList<Definition> later;
        QString lastError;
        for (const Definition &d : pending) {
            QString text = d.text;
            // Views read from the scratch database name its tables. Example:
            // `toko_pulih_0a3f1c`.`barang` becomes `toko`.`barang`. For old views re-created from
            // the target, from and target are the same, so the text is unchanged.
            text.replace(fromPrefix, toPrefix);
            try {
                m_server.exec(text);
            } catch (const EDatabaseError &e) {
                later << d;
                lastError = e.message();
            }
        }
        // A round that makes nothing throws with the last error. Otherwise the list shrinks each
        // round and the loop ends. Example: v2 is over v1 and listed first; round one fails v2 and
        // makes v1, round two makes v2.
        if (later.size() == pending.size())
            throw EProgramError(QStringLiteral("View %1 tidak bisa dibuat: %2").arg(later.first().name, lastError));
        pending = later;
    }
}

void RestoreRun::dropDefinitions(const QList<Definition> &definitions)
{
    // IF EXISTS lets the undo path drop definitions that were only partly made, or never made.
    for (const Definition &d : definitions)
        m_server.exec(QStringLiteral("DROP %1 IF EXISTS %2").arg(d.kind, qualified(m_target, d.name)));
}

// All pairs go into one RENAME TABLE, which the server runs left to right. The A group is listed
// first, so the target's old tables leave their names before the B tables take them.
void RestoreRun::renameTables(const QString &fromA, const QStringList &tablesA, const QString &toA,
                              const QString &fromB, const QStringList &tablesB, const QString &toB)
{
    QStringList pairs;
    for (const QString &t : tablesA)
        pairs << qualified(fromA, t) + QStringLiteral(" TO ") + qualified(toA, t);
    for (const QString &t : tablesB)
        pairs << qualified(fromB, t) + QStringLiteral(" TO ") + qualified(toB, t);
    // One statement: every table moves, or none does.
    if (!pairs.isEmpty())
        m_server.exec(QStringLiteral("RENAME TABLE ") + pairs.join(QStringLiteral(", ")));
}

// Errors are ignored so that this can run from the destructor and the scope guards. Clearing the
// name makes a second call do nothing.
void RestoreRun::dropQuietly(QString &database)
{
    if (database.isEmpty())
        return;
    try {
        m_server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteIdent(database)));
    } catch (...) {
    }
    database.clear();
}

QString RestoreRun::safetyBackup()
{
    // An empty option falls back to the program's backup folder.
    const QString folder = m_options.safetyFolder.isEmpty() ? m_db.BackupFolder() : m_options.safetyFolder;
    if (!QDir().mkpath(folder))
        throw EProgramError(QStringLiteral("Folder cadangan %1 tidak bisa dibuat").arg(folder));
    // The name is made of host (or "localhost" when empty), port, target and a time stamp.
    // safeFilePart turns other characters of the host and target into "_".
    const QString name = QStringLiteral("%1_%2_%3_%4_sebelum_restore.sql")
                             .arg(safeFilePart(m_account.host.isEmpty() ? QStringLiteral("localhost") : m_account.host),
                                  QString::number(m_account.port), safeFilePart(m_target),
                                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    // A failure here throws before any table is touched, so the target stays as it was.
    const TKxToolResult backup = m_db.Backup(QDir(folder).filePath(name), m_account, m_target, true);
    if (!backup)
        throw EProgramError(QStringLiteral("Cadangan pengaman sebelum restore gagal, database tidak diubah: %1")
                                .arg(backup.error));
    return backup.file;
}

void RestoreRun::load(const QString &dump, const TKxDumpOutline &outline, TKxToolResult &result)
{
    // The scratch database takes the target's character set and collation, so tables in the dump
    // that name none get the same defaults as the target.
    m_scratch = sideName(m_target, QStringLiteral("pulih"));
    m_server.exec(QStringLiteral("CREATE DATABASE %1 CHARACTER SET %2 COLLATE %3")
                      .arg(QuoteIdent(m_scratch), QuoteIdent(m_charset), QuoteIdent(m_collation)));
    // The client reads the dump as data: no client command of it runs
    // (binary mode) and none that touches the file system could (sandbox).
    const TKxToolResult loaded = runClient(
        clientTool(), m_optionFile,
        {QStringLiteral("--binary-mode"), QStringLiteral("--sandbox"), QStringLiteral("--database=") + m_scratch}, dump);
    if (!loaded)
        throw EProgramError(QStringLiteral("File cadangan tidak bisa dimuat, database tidak diubah.\n%1").arg(loaded.error));

    // Loaded completely: every table the dump makes is there with the rows
    // it inserts, and the tables the program needs.
    QHash<QString, QString> present;
    // Keys are lower-cased so that names from the dump match regardless of letter case. Views are
    // recorded too, so a name made as a view counts as loaded.
    for (const QString &t : tablesOf(m_scratch, QStringLiteral("BASE TABLE")))
        present.insert(t.toLower(), QStringLiteral("BASE TABLE"));
    for (const QString &v : tablesOf(m_scratch, QStringLiteral("VIEW")))
        present.insert(v.toLower(), QStringLiteral("VIEW"));
    // This second list keeps the server's own spelling. It is used for the counts and for the
    // move.
    const QStringList tables = tablesOf(m_scratch, QStringLiteral("BASE TABLE"));
    if (tables.isEmpty())
        throw EProgramError(QStringLiteral("File cadangan tidak berisi tabel, database tidak diubah"));
    for (const QString &t : outline.tables)
        if (!present.contains(t.toLower()))
            throw EProgramError(QStringLiteral("Tabel %1 dari file cadangan tidak termuat, database tidak diubah").arg(t));
    QStringList missing;
    // A required table must be a real table; a view of that name counts as missing.
    for (const QString &t : m_options.requiredTables)
        if (present.value(t.toLower()) != QLatin1String("BASE TABLE"))
            missing << t;
    if (!missing.isEmpty())
        throw EProgramError(QStringLiteral("File cadangan bukan cadangan database ini (tidak ada tabel %1), database "
                                           "tidak diubah")
                                .arg(missing.join(QStringLiteral(", "))));
    for (const QString &t : tables) {
        const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(qualified(m_scratch, t)));
        // Counts are checked only for dumps from the dump tool. A table the outline has no count
        // for is compared against 0. Example: the outline says 120 rows and 118 are loaded, so it
        // throws with "118 dari 120".
        if (outline.fromDumpTool && rows != outline.rows.value(t.toLower()))
            throw EProgramError(QStringLiteral("Tabel %1 termuat %2 dari %3 baris, database tidak diubah")
                                    .arg(t, QString::number(rows), QString::number(outline.rows.value(t.toLower()))));
        result.rows += rows;
    }
    // Only base tables count; views are not included.
    result.tables = int(tables.size());
}

// Replaces the target's tables with the loaded ones in one RENAME. The old tables go to a hold
// database, which is dropped on leaving, so after success they survive only in the safety backup.
// A failure after the move sends the tables back and re-creates the old routines and views.
void RestoreRun::swapIn()
{
    // Everything that must be read is read before anything changes.
    const QList<Definition> oldViews = m_targetExists ? viewsOf(m_target) : QList<Definition>();
    // routinesOf throws when the account cannot read a body. Reading here, first, keeps the target
    // unchanged in that case.
    const QList<Definition> oldRoutines = m_targetExists ? routinesOf(m_target) : QList<Definition>();
    const QStringList oldTables = m_targetExists ? tablesOf(m_target, QStringLiteral("BASE TABLE")) : QStringList();
    // Routines come before views, so the new views can use the new routines.
    const QList<Definition> newDefinitions = routinesOf(m_scratch) + viewsOf(m_scratch);
    const QStringList newTables = tablesOf(m_scratch, QStringLiteral("BASE TABLE"));

    // Non-empty only when this call made the target, so a failure drops nothing that existed
    // before.
    QString created;
    if (!m_targetExists) {
        m_server.exec(QStringLiteral("CREATE DATABASE %1 CHARACTER SET %2 COLLATE %3")
                          .arg(QuoteIdent(m_target), QuoteIdent(m_charset), QuoteIdent(m_collation)));
        created = m_target;
    }
    // A database made here goes again when the move fails.
    auto dropCreated = qScopeGuard([&] { dropQuietly(created); });
    QString hold = sideName(m_target, QStringLiteral("lama"));
    m_server.exec(QStringLiteral("CREATE DATABASE %1").arg(QuoteIdent(hold)));
    // The hold database is dropped on every exit except one. On success it holds the old tables;
    // after a successful undo it is empty. Only when the undo fails is the guard dismissed.
    auto dropHold = qScopeGuard([&] { dropQuietly(hold); });

    // Views cannot move between databases: the old ones are dropped and,
    // should the move fail, made again.
    try {
        dropDefinitions(oldViews);
        // The old tables go from the target to hold, and the new ones from scratch to the target.
        renameTables(m_target, oldTables, hold, m_scratch, newTables, m_target);
    } catch (...) {
        try {
            createDefinitions(oldViews, m_target);
        } catch (...) {
        }
        // RENAME moves all tables or none, so after a failure here only the dropped views need
        // re-creating before the error goes on.
        throw;
    }
    try {
        dropDefinitions(oldRoutines);
        // `from` is the scratch database, so view texts that name scratch tables are pointed at
        // the target.
        createDefinitions(newDefinitions, m_scratch);
    } catch (const std::exception &e) {
        // Back to the old tables, routines and views.
        const QString reason = ExceptionText(e);
        try {
            dropDefinitions(newDefinitions);
            dropDefinitions(oldRoutines);
            // The reverse move: new tables back to the scratch database, which still exists, and
            // the old ones from hold to the target.
            renameTables(m_target, newTables, m_scratch, hold, oldTables, m_target);
            createDefinitions(oldRoutines + oldViews, m_target);
        } catch (const std::exception &undo) {
            // The old tables stay in hold, and the message names that database.
            dropHold.dismiss();
            throw EProgramError(QStringLiteral("Restore gagal (%1) dan database lama tidak bisa dikembalikan utuh (%2). "
                                               "Tabel lama tersimpan di database %3.")
                                    .arg(reason, ExceptionText(undo), hold));
        }
        throw EProgramError(QStringLiteral("Restore gagal, database tidak diubah: %1").arg(reason));
    }
    // Success: a target made by this call is kept.
    dropCreated.dismiss();
}

// The target's charset and safety backup come first. Then the dump is unpacked if needed, scanned
// and refused on any finding. The option file is written, then the load and the swap run.
TKxToolResult RestoreRun::run(const QString &fileName, const QString &suffix)
{
    TKxToolResult result;
    if (!m_work.isValid())
        return failed(QStringLiteral("Folder sementara tidak bisa dibuat"));
    connect();
    m_targetExists = databaseExists(m_target);
    if (m_targetExists) {
        auto ds = m_server.select(QStringLiteral("SELECT DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME FROM "
                                                 "information_schema.SCHEMATA WHERE SCHEMA_NAME = %1")
                                      .arg(QuoteStr(m_target)));
        // These replace the defaults, so the scratch database matches the existing target.
        m_charset = ds->text(0);
        m_collation = ds->text(1);
        // Before anything else: whatever happens next, the data as it was
        // is kept beside the other backups.
        m_safetyBackup = safetyBackup();
        result.safetyBackup = m_safetyBackup;
    }
    QString dump = fileName;
    if (suffix == QLatin1String("vqb")) {
        // A .vqb archive is unpacked into the temporary folder, and that file is loaded instead.
        dump = m_work.filePath(QStringLiteral("backupdatabase.sql"));
        const ArchiveResult unpacked = UnpackSingleMember(fileName, dump);
        if (!unpacked)
            throw EProgramError(unpacked.error);
    }
    QString error;
    if (!looksLikeDump(dump, error))
        throw EProgramError(error);
    // ScanDump is given every database name on the server plus the target. A dump that commands
    // another database is refused below.
    const TKxDumpOutline outline = ScanDump(dump, schemasOnServer());
    if (!outline.readable)
        throw EProgramError(outline.error);
    if (!outline.otherDatabase.isEmpty())
        throw EProgramError(QStringLiteral("File cadangan berisi perintah untuk database lain (%1); hanya cadangan "
                                           "satu database yang bisa dipulihkan")
                                .arg(outline.otherDatabase.first()));
    if (!outline.clientCommands.isEmpty())
        throw EProgramError(QStringLiteral("File cadangan berisi perintah program klien (%1); file itu bukan cadangan "
                                           "database dan tidak dipulihkan")
                                .arg(outline.clientCommands.first()));
    if (!outline.complete)
        throw EProgramError(QStringLiteral("File cadangan terpotong: tidak berakhir seperti cadangan yang lengkap"));
    // The option file is written only after every check has passed. It goes in the temporary
    // folder, which is removed with this object.
    if (!m_optionFile.create(m_work.path(), m_account))
        throw EProgramError(QStringLiteral("File opsi sementara tidak bisa dibuat"));
    load(dump, outline, result);
    swapIn();
    // The scratch database now holds no tables, only what RENAME cannot move. Dropping it here
    // also stops the destructor from trying again.
    dropQuietly(m_scratch);
    result.ok = true;
    return result;
}

} // namespace

// Checks the inputs before anything touches the server. Any exception becomes a failed result that
// still carries the safety backup path, if one was written. The scratch database is dropped when
// `run` goes out of scope.
TKxToolResult TKxDB::Restore(const QString &fileName, const TKxServerAccount &account, const QString &database,
                             const TKxRestoreOptions &options)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix != QLatin1String("sql") && suffix != QLatin1String("vqb"))
        return failed(QStringLiteral("File cadangan harus berakhiran .sql atau .vqb"));
    if (!QFileInfo(fileName).isFile())
        return failed(QStringLiteral("File cadangan tidak ditemukan: %1").arg(fileName));
    // 64 characters is the server's identifier limit. A blank name such as "   " or a 65-character
    // name is refused.
    if (database.trimmed().isEmpty() || database.size() > 64)
        return failed(QStringLiteral("Nama database tidak valid"));
    if (clientTool().isEmpty())
        return failed(QStringLiteral("Program mariadb atau mysql tidak ditemukan"));
    RestoreRun run(*this, account, database, options);
    try {
        return run.run(fileName, suffix);
    } catch (const std::exception &e) {
        TKxToolResult result = failed(ExceptionText(e));
        result.safetyBackup = run.safetyBackupFile();
        return result;
    }
}
