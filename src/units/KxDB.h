#pragma once

#include "units/KxConnection.h"
#include "units/KxDataset.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <memory>

// Value kinds of GetValue, numbered as the callers pass them.
enum TKxValueKind {
    vkText = 1,
    vkSmallInt = 2,
    vkInteger = 3,
    vkWord = 4,
    vkBoolean = 5,
    vkFloat = 6,
    vkCurrency = 7,
    vkDecimal = 8,     // exact money: a Decimal in the variant
    vkDate = 9,
    vkTime = 10,
    vkDateTime = 11,
    vkLargeInt = 25,
};

// Outcome of a backup or restore: what the tool said when it failed.
struct TKxToolResult
{
    bool ok = false;
    QString error;
    // Backup: the file written. Restore: the safety backup of the
    // database as it was before (empty when there was no database).
    QString file;
    QString safetyBackup;
    // Restore: tables and rows of the restored database.
    int tables = 0;
    qint64 rows = 0;
    explicit operator bool() const { return ok; }
};

// How the server is reached by the dump and client tools: the connection's
// five values and its encryption.
struct TKxServerAccount
{
    QString host;
    int port = 9393;
    QString user;
    QString password;
    TKxTls tls;
    static TKxServerAccount of(const TKxConnection &connection);
};

// What a restore checks before it replaces a database, and where it keeps
// the safety backup.
struct TKxRestoreOptions
{
    // Tables the loaded copy must have (the program's own database names
    // a few it always has); a dump without them is the wrong file.
    QStringList requiredTables;
    // Folder of the safety backup; empty: the backup folder of the
    // settings file.
    QString safetyFolder;
};

// The database module: the main and accounting connections, their
// settings in setting.ini, the statement routines every screen uses, the
// error translation, the server clock and backup and restore.
class TKxDB : public QObject
{
    Q_OBJECT
public:
    explicit TKxDB(QObject *parent = nullptr);
    ~TKxDB() override;

    TKxConnection *FDBCon;   // main database
    TKxConnection *FAkCon;   // accounting database

    // Settings file: ProgramDir + "setting.ini" unless replaced
    // (jelava --settings FILE).
    QString settingsFile() const;
    void setSettingsFile(const QString &path) { m_settingsFile = path; }
    // The upgrade's error log "err.log", in the folder of the settings file.
    QString errorLogFile() const;

    // ---- connection and settings
    bool LoadConnectionSettings(const QString &section, TKxConnection *connection = nullptr);
    // Writes the five keys, then "ssl" and "sslca"; the file is created
    // with mode 0600.
    void SaveConnectionSettings(const QString &fileName, const QString &section,
                                TKxConnection *connection = nullptr);
    bool Connect(TKxConnection *connection = nullptr, QString *error = nullptr);
    bool ConnectTo(const QString &host, int port, const QString &user, const QString &password,
                   const QString &database, TKxConnection *connection = nullptr, QString *error = nullptr);
    bool IsConnected() const;
    QDateTime GetServerTime(TKxConnection *connection = nullptr);
    // The server's clock now: read at connect, carried on by a monotonic
    // timer (never by counting timer ticks).
    QDateTime ServerTime() const;

    // ---- statements (all raise EDatabaseError to the caller)
    bool ExecSQL(const QString &sql, TKxConnection *connection = nullptr);
    std::unique_ptr<TKxDataset> OpenReadOnlyQuery(const QString &sql, TKxConnection *connection = nullptr);
    // Editable; with an empty text returned closed, for setSQL/setParam.
    std::unique_ptr<TKxDataset> OpenQuery(const QString &sql, TKxConnection *connection = nullptr);
    // First row of the statement converted by kind; several columns give
    // a QVariantList; no row gives the kind's starting value.
    QVariant GetValue(const QString &sql, int kind, TKxConnection *connection = nullptr);
    // CALL name(params...) and the first result set it returns (an empty,
    // closed dataset when it returns none).
    std::unique_ptr<TKxDataset> ExecStoredProc(const QString &name, const QVariantList &params,
                                               TKxConnection *connection = nullptr);
    // Runs a script of several statements; "DELIMITER x" lines change
    // the delimiter as in the command-line client.
    void ExecScript(const QString &script, const QString &delimiter = QStringLiteral(";"),
                    TKxConnection *connection = nullptr);
    // Refresh keeping the place: 0 the same row (bookmark or key),
    // 1 the row with the same first-column value, 2 the first row.
    void RefreshDataset(TKxDataset *dataset, int mode);
    void SortDataset(TKxDataset *dataset, const QString &column);
    void SaveRecord(const QString &table, const QStringList &fields, const QStringList &values,
                    bool quoteValues, TKxConnection *connection = nullptr);

    // ---- errors
    // Shows the fixed message for a database error; true when it was one.
    bool TranslateDataError(TKxDataset *dataset, const std::exception &error);
    // TranslateDataError, or ShowMsg with the error's text for others.
    void HandleDataError(QObject *sender, const std::exception &error);
    // The text TranslateDataError would show (empty for a reconnect).
    static QString DataErrorMessage(const EDatabaseError &error);
    // A save whose link broke before the server took it.
    static QString NotSavedMessage();
    // A save whose link broke during COMMIT: stored or not, the reloaded
    // document tells.
    static QString CommitUnknownMessage();

    // ---- backup and restore through the server's command-line tools
    // With compression the archive is fileName + ".vqb" unless the name
    // already ends so. The file is written under a temporary name, mode
    // 0600, and replaces an older file of that name only once complete.
    TKxToolResult Backup(const QString &fileName, const QString &host, const QString &user,
                         const QString &password, const QString &database, int port, bool compress);
    TKxToolResult Backup(const QString &fileName, const TKxServerAccount &account, const QString &database,
                         bool compress);
    // Loads the dump into a scratch database beside the target and checks
    // it (the tool's exit status, a dump that ends as a dump ends, every
    // table it creates present with the rows it inserts, the required
    // tables); only then takes a safety backup of the target and puts the
    // loaded tables, views and routines in its place. On any failure the
    // target stays as it was and the scratch database is dropped.
    TKxToolResult Restore(const QString &fileName, const QString &host, const QString &user,
                          const QString &password, const QString &database, int port);
    TKxToolResult Restore(const QString &fileName, const TKxServerAccount &account, const QString &database,
                          const TKxRestoreOptions &options = {});

    // The folder for backups: section "backup", key "directory" of the
    // settings file; beside the settings file when none is set.
    QString BackupFolder() const;

    // Values kept for printing (letter number and report period).
    QString PrintLetterNumber;
    QDateTime PrintPeriodFrom;
    QDateTime PrintPeriodTo;

signals:
    void connectionLost();

private:
    TKxConnection *connectionOr(TKxConnection *connection) const;
    void reloadAfterCommitUnknown(TKxDataset *dataset);
    void afterMainConnect(TKxConnection &connection);

    QString m_settingsFile;
    QDateTime m_serverTimeAtMark;
    QElapsedTimer m_serverTimeMark;
};

// The one instance, created at start-up after the main window.
extern TKxDB *KxDB;
