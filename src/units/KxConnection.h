#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct st_mysql;
typedef struct st_mysql MYSQL;

class TKxDataset;

// Encryption of the link to the server (the "ssl" setting of a connection):
// off; required (the link must be encrypted, any certificate); or verify
// (encrypted, and the server's certificate must be signed by the CA file
// and name the server). A connection that asks for it never falls back to
// a plain link.
struct TKxTls
{
    enum Mode { Off, Required, Verify };
    Mode mode = Off;
    QString caFile;

    // "off", "required", "verify": the words of the settings file.
    static QString modeName(Mode mode);
    // An unknown word gives Required: a setting that asked for
    // something is never read as "off". An empty word is Off.
    static Mode modeFromName(const QString &name);
};

// The session's sql_mode made from the server's: strict (text too long for
// its column is refused, never cut) and without NO_BACKSLASH_ESCAPES (the
// program's literals escape with backslashes); every other flag of the
// server is kept.
QString StrictSqlMode(const QString &serverMode);

// One connection to a MariaDB or MySQL server (the main database or the
// accounting database) through MariaDB Connector/C.
//
// The client library's own reconnect is off: a connection lost inside a
// transaction fails the statement and the whole transaction, never
// continues in autocommit. Outside a transaction the next statement
// reconnects first ("between actions"), and a link idle for a while is
// pinged first; a unit's opening travels with its first statement, and a
// dead link found then is replaced, the unit having kept nothing there.
// A connection lost during COMMIT raises ECommitUnknown: it may be stored.
//
// Each session reads text as UTF-8, runs at read committed and in a
// strict sql_mode (StrictSqlMode). Only a connection that asks for it
// (MultipleStatements, the one that runs schema scripts) may send several
// statements in one text.
class TKxConnection : public QObject
{
    Q_OBJECT
public:
    explicit TKxConnection(QObject *parent = nullptr);
    ~TKxConnection() override;

    QString HostName;
    int Port = 9393;
    QString User;
    QString Password;
    QString Database;
    int ConnectTimeoutSeconds = 10;
    TKxTls Tls;
    bool MultipleStatements = false;

    // Runs after every successful connect (the main connection sets its
    // session options and reads the server clock here). An exception
    // thrown by it aborts the connect.
    std::function<void(TKxConnection &)> AfterConnect;

    // Opens the connection; raises EDatabaseError on failure.
    void open();
    // Opens the connection; false instead of an exception.
    bool tryOpen(QString *error = nullptr);
    void close();
    bool isOpen() const { return m_mysql != nullptr; }
    // Reconnects when the connection was lost or closed; only outside a
    // transaction. Raises on failure.
    void ensureOpen();
    bool lostConnection() const { return m_lost; }
    // The link is encrypted (TLS).
    bool isEncrypted() const;

    // Runs one statement and discards any result; raises EDatabaseError.
    void exec(const QString &sql);
    void exec(const QByteArray &sql);
    void exec(const char *sql) { exec(QByteArray(sql)); }
    // Runs a save's statements in order and returns the first id an insert
    // among them produced (0 when none did): a header row's key for the
    // lines that follow it. Each statement is a text of its own (a Galera
    // node that aborts a transaction inside a text of several runs the rest
    // of that text in autocommit); inside a unit of work they are sent in
    // one round trip, the answers read after, with the session's autocommit
    // off, so a statement after a refused or aborted one stays in a
    // transaction that the unit rolls back. The first refusal is raised
    // once every answer is read; outside a unit they run one at a time and
    // the statements after a refusal are not run.
    quint64 execBatch(const QStringList &statements);
    quint64 affectedRows() const { return m_affectedRows; }
    quint64 lastInsertId() const { return m_lastInsertId; }
    // Warnings of the last statement.
    unsigned warningCount() const;

    // Runs a statement and reads its first result set into a new dataset.
    std::unique_ptr<TKxDataset> select(const QString &sql);
    // Sends one statement and leaves its results to the caller (the
    // dataset reads them); reconnects first when outside a transaction.
    void sendQuery(const QByteArray &sql);
    // Sends the statements in one round trip and leaves every answer to
    // the caller, to be read in order (TKxRowStream reads them).
    void sendQueries(const QList<QByteArray> &statements);
    // Reads and drops the rest of the answer being read: its rows and the
    // further results of its statement (a CALL's status).
    void dropAnswer();

    // Transactions. Prefer TKxTransaction or inTransaction().
    void startTransaction();
    // A lost connection raises ECommitUnknown; any other error rolls back.
    void commit();
    // A rollback the server does not confirm closes the session, so that
    // nothing of the transaction can be committed by a later one.
    void rollback() noexcept;
    bool inTransaction() const { return m_inTransaction; }

    // Runs fn(connection) inside a transaction that commits when fn
    // returns; a deadlock or cluster conflict (1213) re-runs the whole
    // function a few times, a lock wait timeout (1205, about 50 s each)
    // only once: then another workstation holds the data and the user is
    // told so. Any other error rolls back and is raised.
    template <class F>
    auto inTransaction(F &&fn) -> decltype(fn(*this));

    QString serverVersion() const;
    QString lastError() const { return m_lastError; }
    int lastErrorCode() const { return m_lastErrorCode; }

    // Raises EDatabaseError for the library's current error and marks a
    // lost connection. Used by the dataset while it reads.
    [[noreturn]] void raiseError(const char *during = nullptr);

    MYSQL *handle() const { return m_mysql; }

signals:
    void connected();
    void disconnected();

private:
    void forgetHandle();
    void setSessionOptions();
    // Pings a link idle for a while and reconnects a dead one (outside a
    // transaction only; nothing has been sent yet).
    void checkIdleLink();
    // Repairs a lost or idle link before a text is sent (outside a
    // transaction only).
    void readyLink();
    // Sends the first texts of a unit whose opening goes with them. A link
    // that turns out dead takes nothing of the unit with it (the server
    // rolls back what it had): the unit starts over on a new link.
    void sendOpeningUnit(const std::function<void()> &send);
    // Reads every result of the text just sent; raises the first error.
    void readResults();
    // Allows or refuses several statements in one text for this session.

    MYSQL *m_mysql = nullptr;
    bool m_lost = false;
    bool m_inTransaction = false;
    quint64 m_affectedRows = 0;
    quint64 m_lastInsertId = 0;
    QString m_lastError;
    int m_lastErrorCode = 0;
    QElapsedTimer m_lastUse;
};

// Guard for one transaction: rolls back when it leaves scope without
// commit(). No statement of a save runs outside it.
class TKxTransaction
{
public:
    explicit TKxTransaction(TKxConnection &connection);
    ~TKxTransaction();
    TKxTransaction(const TKxTransaction &) = delete;
    TKxTransaction &operator=(const TKxTransaction &) = delete;

    void commit();
    TKxConnection &connection() { return m_connection; }

private:
    TKxConnection &m_connection;
    bool m_done = false;
};

// A part of an open transaction that may fail on its own (one row of an
// import): it leaves scope without release() after a refusal, and what it
// wrote is rolled back to its savepoint while the rest of the transaction
// goes on. A conflict (1213) or a lost connection still ends the whole
// transaction, as the savepoint cannot undo that; so does a failed rollback.
// Nested guards (a service's own inTransaction joining this one) that
// failed inside it no longer mark the transaction failed once it has been
// rolled back to the savepoint. Savepoints follow one another; they do not
// nest (each replaces the one before).
class TKxSavepoint
{
public:
    // Requires an open transaction.
    explicit TKxSavepoint(TKxConnection &connection);
    ~TKxSavepoint();
    TKxSavepoint(const TKxSavepoint &) = delete;
    TKxSavepoint &operator=(const TKxSavepoint &) = delete;

    void release();

private:
    TKxConnection &m_connection;
    bool m_done = false;
    bool m_failedBefore = false;
};

#include "units/KxErrors.h"

template <class F>
auto TKxConnection::inTransaction(F &&fn) -> decltype(fn(*this))
{
    // On a cluster, offices writing the same row (a counter, an item's
    // stock, a registration two counters work on) meet more often than
    // workstations of one server: where one server makes a save wait, a
    // cluster aborts it. With the growing pause between tries, twelve
    // keep a busy save from giving up (eight still did, now and then,
    // under the soak's stress).
    constexpr int deadlockAttempts = 12;
    constexpr int lockWaitAttempts = 2;
    for (int attempt = 1;; ++attempt) {
        try {
            TKxTransaction tx(*this);
            if constexpr (std::is_void_v<decltype(fn(*this))>) {
                fn(*this);
                tx.commit();
                return;
            } else {
                auto result = fn(*this);
                tx.commit();
                return result;
            }
        } catch (const EDatabaseError &e) {
            if (!e.isRetryable() || attempt >= (e.isLockWaitTimeout() ? lockWaitAttempts : deadlockAttempts))
                throw;
        }
    }
}
