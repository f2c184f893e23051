#include "units/KxConnection.h"

#include "units/KxDataset.h"
#include "units/ConflictCount.h"
#include "units/KxErrors.h"
#include "units/ServerList.h"
#include "units/StatementTrace.h"
#include "units/FailedStatement.h"
#include "units/ReadAhead.h"

#include <QHash>

#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <optional>

#include <QRegularExpression>
#include <QStringList>

#include <mysql.h>
#include <mysqld_error.h>
#include <errmsg.h>

namespace {

// Counted by every thread's connections (the benchmarks read them).
std::atomic<quint64> roundTrips = 0;
std::atomic<quint64> conflicts = 0;
std::function<void(const QByteArray &)> statementTrace;

void countRoundTrip(const QByteArray *statement)
{
    ++roundTrips;
    if (statement && statementTrace)
        statementTrace(*statement);
}

// A 1213 came inside the open transaction (see ConflictCount.h). Kept as a
// property: set only on a conflict, read before each statement.
const char *const DoomedProperty = "jelavaDoomed";
bool doomed(const QObject &connection) { return connection.property(DoomedProperty).toBool(); }
void setDoomed(QObject &connection, bool on)
{
    if (on || doomed(connection))
        connection.setProperty(DoomedProperty, on);
}

// After a conflict the unit of work runs again; the workstations that
// clashed (on a cluster: offices writing the same counter row) would clash
// again at once. A random pause, longer after each conflict in a row,
// spreads them out.
thread_local int conflictStreak = 0;
void pauseAfterConflict()
{
    conflictStreak = std::min(conflictStreak + 1, 8);
    QThread::msleep(QRandomGenerator::global()->bounded(5, 5 + 40 * conflictStreak));
}

// A unit of work that runs again after a conflict on a cluster node first
// waits until the node has applied what the cluster committed (the
// winner's write among it): otherwise it reads the same old rows and meets
// the same conflict again. Only then, and only on a server that knows the
// setting; the next unit reads as usual again.
const char *const CausalProperty = "jelavaCausal";
void readCausallyAfterConflict(TKxConnection &connection)
{
    const bool causal = connection.property(CausalProperty).toBool();
    const bool wanted = conflictStreak > 0;
    if (causal == wanted)
        return;
    try {
        // Back to the server's own setting afterwards: a cluster set up
        // for causal reads everywhere keeps them.
        connection.exec(wanted ? QByteArrayLiteral("SET SESSION wsrep_sync_wait = GREATEST(1, @@global.wsrep_sync_wait)")
                               : QByteArrayLiteral("SET SESSION wsrep_sync_wait = DEFAULT"));
        connection.setProperty(CausalProperty, wanted);
    } catch (const EDatabaseError &e) {
        if (e.isConnectionLost())
            throw;
    }
}

// Client error codes that mean the link to the server is gone.
bool isLostCode(unsigned code)
{
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == 1317 || code == 2055 || code == 1927;
}

// The statement this thread sent last and the one that failed last, so
// that the error's message can name the table (see FailedStatement.h).
// Per thread: workstations simulated by the tests and the soak, and work
// off the screen's thread, each send on a connection of their own, and one
// shared text written by two threads at once corrupted the heap.
thread_local QByteArray g_lastStatement;
thread_local QByteArray g_failedStatement;

// Guards made while their connection already runs a transaction join it
// (a detail form locks and compares its row, then the row's service saves
// in the same unit of work): how many are open, and whether one of them
// ended by an error, after which the joined work must not go on. A
// connection's guards live on the thread that uses the connection.
struct JoinedGuards
{
    int open = 0;
    bool failed = false;
};
thread_local QHash<const TKxConnection *, JoinedGuards> g_joined;
const char *const ServerProperty = "jelavaServer";

// A transaction's opening is not sent on its own: it travels with the
// unit's first statement, a round trip fewer. The session runs its units
// with autocommit off, so that no statement of a unit ever runs alone: a
// statement that follows a rolled-back one (a conflict) in the same
// sending opens a new transaction that the unit's rollback discards,
// never an autocommitted one. Autocommit comes back in front of the first
// statement sent outside a unit. Per session, on the thread of its
// connection.
struct SessionState
{
    bool beginPending = false;    // the unit's opening not yet sent
    bool autocommitOff = false;   // the session's autocommit is off
};
thread_local QHash<const TKxConnection *, SessionState> g_session;

// Answers sent ahead and not yet asked for (ReadAhead.h), per connection,
// in the order they were sent.
thread_local QHash<const TKxConnection *, QList<QPair<QByteArray, MYSQL_RES *>>> g_ahead;

void dropReadAhead(const TKxConnection *connection)
{
    const auto kept = g_ahead.find(connection);
    if (kept == g_ahead.end())
        return;
    for (const auto &[sql, result] : std::as_const(*kept))
        mysql_free_result(result);
    g_ahead.erase(kept);
}

// What one text of a sending answered.
struct PipelineAnswer
{
    quint64 insertId = 0;
    quint64 affectedRows = 0;
};

// Reads and drops the rest of one answer (its rows, further results).
PipelineAnswer drainAnswer(MYSQL *mysql)
{
    PipelineAnswer answer;
    for (;;) {
        if (MYSQL_RES *result = mysql_store_result(mysql)) {
            mysql_free_result(result);
        } else if (mysql_field_count(mysql) == 0) {
            answer.affectedRows = mysql_affected_rows(mysql);
            if (const quint64 id = mysql_insert_id(mysql))
                answer.insertId = id;
        }
        if (mysql_next_result(mysql) != 0)
            return answer;
    }
}

// Inside a unit the server must still hold its transaction after each
// answer: a cluster node that aborted it in the middle of a statement
// (another node's write won) may answer that statement without an error.
void checkStillInTransaction(TKxConnection &connection)
{
    if (!connection.inTransaction() || !connection.handle())
        return;
    unsigned status = SERVER_STATUS_IN_TRANS;
    mariadb_get_infov(connection.handle(), MARIADB_CONNECTION_SERVER_STATUS, &status);
    if (!(status & SERVER_STATUS_IN_TRANS) && !doomed(connection)) {
        setDoomed(connection, true);
        ++conflicts;
        pauseAfterConflict();
    }
}

// The texts that bring the session to the state its next statement needs:
// autocommit on again outside a unit; off, and the unit's opening, at a
// unit's first statement.
QList<QByteArray> pendingSessionTexts(const TKxConnection &connection)
{
    const SessionState session = g_session.value(&connection);
    QList<QByteArray> texts;
    if (connection.inTransaction() && session.beginPending) {
        if (!session.autocommitOff)
            texts << QByteArrayLiteral("SET autocommit = 0");
        texts << QByteArrayLiteral("START TRANSACTION");
    } else if (!connection.inTransaction() && session.autocommitOff) {
        texts << QByteArrayLiteral("SET autocommit = 1");
    }
    return texts;
}

// Sends the texts without waiting between them: one round trip. The
// session is then as the pending texts among them make it.
void sendTexts(TKxConnection &connection, const QList<QByteArray> &texts)
{
    countRoundTrip(nullptr);
    for (const QByteArray &text : texts) {
        if (statementTrace)
            statementTrace(text);
        if (mysql_send_query(connection.handle(), text.constData(), static_cast<unsigned long>(text.size())) != 0)
            connection.raiseError();
    }
    SessionState &session = g_session[&connection];
    if (connection.inTransaction()) {
        session.beginPending = false;
        session.autocommitOff = true;
    } else {
        session.autocommitOff = false;
    }
}

// A statement of a sending was refused: the first refusal is kept, to be
// raised once every answer is read (the link must be ready for the next
// statement); a lost link is raised at once.
void keepFirstRefusal(TKxConnection &connection, const QByteArray &statement, std::optional<EDatabaseError> &first)
{
    g_lastStatement = statement;   // the error names its own statement's table
    try {
        connection.raiseError();
    } catch (const EDatabaseError &e) {
        if (e.isConnectionLost())
            throw;
        if (!first)
            first = e;
    }
}

// Sends the texts, and `last` when given, one after the other without
// waiting between them, then reads their answers in order: one round trip,
// each text still one statement. The session's pending texts go first
// (autocommit on again outside a unit; off, and the unit's opening, at a
// unit's first statement). The answer of `last` is left to the caller as
// mysql_real_query leaves it. Every answer is read before the first error
// among them is raised, so that the link is ready for the next statement.
std::vector<PipelineAnswer> sendPipeline(TKxConnection &connection, const QList<QByteArray> &texts, const QByteArray *last,
                                         qsizetype keepFrom = -1, QList<MYSQL_RES *> *kept = nullptr)
{
    MYSQL *mysql = connection.handle();
    QList<QByteArray> all = pendingSessionTexts(connection);
    const qsizetype own = all.size();   // answers that are not the caller's
    if (keepFrom >= 0)
        keepFrom += own;
    all << texts;
    if (last)
        all << *last;
    sendTexts(connection, all);
    std::vector<PipelineAnswer> answers;
    std::optional<EDatabaseError> first;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const bool callers = last && i == all.size() - 1;
        if (mysql_read_query_result(mysql) != 0) {
            g_lastStatement = all[i];   // the error names its own statement's table
            try {
                connection.raiseError();
            } catch (const EDatabaseError &e) {
                if (e.isConnectionLost() || (callers && !first))
                    throw;
                if (!first)
                    first = e;
            }
            continue;
        }
        if (callers && !first)
            break;
        if (kept && keepFrom >= 0 && i >= keepFrom) {
            MYSQL_RES *result = mysql_store_result(mysql);
            if (!result && mysql_field_count(mysql) != 0)
                keepFirstRefusal(connection, all[i], first);
            if (result)
                kept->append(result);
            checkStillInTransaction(connection);
            continue;
        }
        const PipelineAnswer answer = drainAnswer(mysql);
        if (i >= own) {
            // (Before its opening's answer the unit holds no transaction.)
            checkStillInTransaction(connection);
            if (!callers)
                answers.push_back(answer);
        }
    }
    if (first)
        throw *first;
    return answers;
}

// Sends the session's pending texts and then the caller's in one round
// trip, reads the pending texts' answers and leaves every answer of the
// caller's to the caller, unread, in order.
void sendLeavingAnswers(TKxConnection &connection, const QList<QByteArray> &texts)
{
    const QList<QByteArray> own = pendingSessionTexts(connection);
    sendTexts(connection, own + texts);
    MYSQL *mysql = connection.handle();
    std::optional<EDatabaseError> first;
    for (const QByteArray &text : own) {
        if (mysql_read_query_result(mysql) == 0)
            drainAnswer(mysql);
        else
            keepFirstRefusal(connection, text, first);
    }
    if (!first)
        return;
    // The session is not as the caller's statements need: none of their
    // answers is wanted.
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (mysql_read_query_result(mysql) == 0)
            drainAnswer(mysql);
    throw *first;
}

// A cluster node that is not in step with its cluster is no place for
// work; a server without wsrep (or another make) is.
void requireSyncedNode(TKxConnection &connection)
{
    std::unique_ptr<TKxDataset> row;
    try {
        row = connection.select(QStringLiteral(
            "SELECT @@wsrep_on, (SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
            "WHERE VARIABLE_NAME = 'WSREP_LOCAL_STATE_COMMENT')"));
    } catch (const EDatabaseError &e) {
        if (e.code() == 1047)
            throw;
        return;   // no wsrep variables: not a cluster node
    }
    if (row->isEmpty() || row->textAt(0, 0) != QLatin1String("1"))
        return;
    const QString state = row->textAt(0, 1);
    if (state != QLatin1String("Synced"))
        throw EDatabaseError(1047, QStringLiteral("Server belum sinkron dengan klaster (%1)").arg(state));
}

// The servers of the list in order, each as the only one; the list stays
// the connection's setting.
void openFirstReady(TKxConnection &connection)
{
    const QString list = connection.HostName;
    const int listPort = connection.Port;
    QStringList passedBy;
    EDatabaseError last(2003, QString());
    const QList<TKxServer> servers = ServerList(list, listPort);
    for (const TKxServer &server : servers) {
        const QString name = QStringLiteral("%1:%2").arg(server.host).arg(server.port);
        connection.HostName = server.host;
        connection.Port = server.port;
        try {
            connection.open();
            if (servers.size() > 1)
                requireSyncedNode(connection);
            connection.HostName = list;
            connection.Port = listPort;
            connection.setProperty(ServerProperty, name);
            return;
        } catch (const EDatabaseError &e) {
            connection.close();
            passedBy << QStringLiteral("%1 (%2)").arg(name, e.message());
            last = e;
        }
    }
    connection.HostName = list;
    connection.Port = listPort;
    connection.setProperty(ServerProperty, QVariant());
    if (servers.size() == 1)
        throw last;
    throw EDatabaseError(last.code(), QStringLiteral("Tidak ada server database yang siap: %1")
                                          .arg(passedBy.join(QStringLiteral("; "))),
                         last.sqlState());
}

// A link unused for this long is pinged before the next statement.
constexpr qint64 IdlePingMilliseconds = 1000;

} // namespace

QList<TKxServer> ServerList(const QString &hostNames, int defaultPort)
{
    QList<TKxServer> servers;
    for (const QString &part : hostNames.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString item = part.trimmed();
        if (item.isEmpty())
            continue;
        const int colon = item.lastIndexOf(QLatin1Char(':'));
        bool numeric = false;
        const int port = colon > 0 ? item.mid(colon + 1).toInt(&numeric) : 0;
        if (colon > 0 && numeric && item.indexOf(QLatin1Char(':')) == colon)
            servers << TKxServer{item.left(colon), port};
        else
            servers << TKxServer{item, defaultPort};
    }
    if (servers.isEmpty())
        servers << TKxServer{QStringLiteral("127.0.0.1"), defaultPort};
    return servers;
}

QString ConnectedServer(const TKxConnection &connection)
{
    const QVariant server = connection.property(ServerProperty);
    if (server.isValid() && connection.isOpen())
        return server.toString();
    const TKxServer first = ServerList(connection.HostName, connection.Port).value(0);
    return QStringLiteral("%1:%2").arg(first.host).arg(first.port);
}

QString TKxTls::modeName(Mode mode)
{
    switch (mode) {
    case Required:
        return QStringLiteral("required");
    case Verify:
        return QStringLiteral("verify");
    case Off:
        break;
    }
    return QStringLiteral("off");
}

TKxTls::Mode TKxTls::modeFromName(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n.isEmpty() || n == QLatin1String("off") || n == QLatin1String("0") || n == QLatin1String("tidak"))
        return Off;
    if (n == QLatin1String("verify") || n == QLatin1String("verify-ca") || n == QLatin1String("verify_ca"))
        return Verify;
    return Required;
}

QString StrictSqlMode(const QString &serverMode)
{
    QStringList flags;
    for (const QString &flag : serverMode.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString f = flag.trimmed().toUpper();
        static const QRegularExpression word(QStringLiteral("^[A-Z0-9_]+$"));
        if (!word.match(f).hasMatch() || f == QLatin1String("NO_BACKSLASH_ESCAPES") || flags.contains(f))
            continue;
        flags << f;
    }
    if (!flags.contains(QLatin1String("STRICT_TRANS_TABLES")) && !flags.contains(QLatin1String("STRICT_ALL_TABLES")))
        flags.prepend(QStringLiteral("STRICT_TRANS_TABLES"));
    return flags.join(QLatin1Char(','));
}

TKxConnection::TKxConnection(QObject *parent)
    : QObject(parent)
{
}

TKxConnection::~TKxConnection()
{
    close();
}

void TKxConnection::open()
{
    // Several servers, or one written "host:port": see ServerList.h.
    if (HostName.contains(QLatin1Char(',')) || ServerList(HostName, Port).constFirst().host != HostName.trimmed())
        return openFirstReady(*this);
    close();
    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql)
        throw EDatabaseError(2008, QStringLiteral("Memori tidak cukup untuk koneksi database"));

    const unsigned protocol = MYSQL_PROTOCOL_TCP;
    const my_bool noReconnect = 0;
    const unsigned timeout = unsigned(ConnectTimeoutSeconds);
    mysql_optionsv(mysql, MYSQL_OPT_PROTOCOL, &protocol);
    mysql_optionsv(mysql, MYSQL_OPT_RECONNECT, &noReconnect);
    mysql_optionsv(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_optionsv(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // Never read option files of the machine: the settings file decides.
    mysql_optionsv(mysql, MYSQL_READ_DEFAULT_FILE, "/dev/null");
    const QByteArray caFile = Tls.caFile.toLocal8Bit();
    if (Tls.mode != TKxTls::Off) {
        if (Tls.mode == TKxTls::Verify && Tls.caFile.trimmed().isEmpty()) {
            mysql_close(mysql);
            throw EDatabaseError(2026, QStringLiteral("File CA untuk memeriksa sertifikat server belum ditentukan"));
        }
        const my_bool enforce = 1;
        const my_bool verify = Tls.mode == TKxTls::Verify ? 1 : 0;
        mysql_optionsv(mysql, MYSQL_OPT_SSL_ENFORCE, &enforce);
        mysql_optionsv(mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verify);
        if (Tls.mode == TKxTls::Verify)
            mysql_optionsv(mysql, MYSQL_OPT_SSL_CA, caFile.constData());
    }

    const QByteArray host = (HostName.isEmpty() ? QStringLiteral("127.0.0.1") : HostName).toUtf8();
    const QByteArray user = User.toUtf8();
    const QByteArray password = Password.toUtf8();
    const QByteArray database = Database.toUtf8();
    // Several results (a CALL) are always read; several statements in one
    // text only where scripts run.
    const unsigned long flags =
        CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS | (MultipleStatements ? CLIENT_MULTI_STATEMENTS : 0);
    // "localhost" would mean the Unix socket to the client library.
    const QByteArray tcpHost = host == "localhost" ? QByteArray("127.0.0.1") : host;
    if (!mysql_real_connect(mysql, tcpHost.constData(), user.constData(), password.constData(),
                            database.isEmpty() ? nullptr : database.constData(), unsigned(Port), nullptr,
                            flags)) {
        const int code = int(mysql_errno(mysql));
        const QString message = QString::fromUtf8(mysql_error(mysql));
        const QString state = QString::fromLatin1(mysql_sqlstate(mysql));
        mysql_close(mysql);
        m_lastError = message;
        m_lastErrorCode = code;
        throw EDatabaseError(code, message, state);
    }
    if (Tls.mode != TKxTls::Off && !mysql_get_ssl_cipher(mysql)) {
        // The library should have refused already; never go on in plain text.
        mysql_close(mysql);
        m_lastError = QStringLiteral("Koneksi ke server tidak terenkripsi padahal setting SSL mewajibkannya");
        m_lastErrorCode = 2026;
        throw EDatabaseError(2026, m_lastError);
    }
    m_mysql = mysql;
    m_lost = false;
    m_inTransaction = false;
    g_session.remove(this);
    m_lastUse.start();
    setProperty(CausalProperty, false); // a new session reads as usual
    try {
        setSessionOptions();
        if (AfterConnect)
            AfterConnect(*this);
    } catch (...) {
        close();
        throw;
    }
    emit connected();
}

void TKxConnection::setSessionOptions()
{
    // Read committed, as every workstation of the program works.
    exec(QByteArrayLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    // Strict, so that a value too long for its column (a password hash
    // among them) is refused instead of cut; and our literals escape with
    // backslashes, whatever the server's global mode.
    auto mode = select(QStringLiteral("SELECT @@SESSION.sql_mode"));
    const QString serverMode = mode->isEmpty() ? QString() : mode->text(0);
    const QString strict = StrictSqlMode(serverMode);
    if (strict != serverMode)
        exec(QStringLiteral("SET SESSION sql_mode = '%1'").arg(strict));
}

bool TKxConnection::isEncrypted() const
{
    return m_mysql && mysql_get_ssl_cipher(m_mysql) != nullptr;
}

bool TKxConnection::tryOpen(QString *error)
{
    try {
        open();
        return true;
    } catch (const EDatabaseError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

void TKxConnection::close()
{
    if (!m_mysql)
        return;
    dropReadAhead(this);   // answers kept ahead go before their handle
    mysql_close(m_mysql);
    m_mysql = nullptr;
    m_inTransaction = false;
    g_session.remove(this);
    emit disconnected();
}

void TKxConnection::forgetHandle()
{
    // The link is gone: free the handle without talking to the server.
    dropReadAhead(this);
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
    m_lost = true;
    g_session.remove(this);
}

void TKxConnection::ensureOpen()
{
    if (m_mysql && !m_lost)
        return;
    if (m_inTransaction)
        throw EDatabaseError(CR_SERVER_LOST, QStringLiteral("Koneksi ke database terputus di tengah transaksi"));
    open();
}

void TKxConnection::raiseError(const char *during)
{
    const unsigned code = m_mysql ? mysql_errno(m_mysql) : unsigned(CR_SERVER_GONE_ERROR);
    QString message = m_mysql ? QString::fromUtf8(mysql_error(m_mysql)) : QStringLiteral("MySQL server has gone away");
    const QString state = m_mysql ? QString::fromLatin1(mysql_sqlstate(m_mysql)) : QString();
    if (during && *during)
        message += QStringLiteral(" (%1)").arg(QString::fromUtf8(during));
    m_lastError = message;
    m_lastErrorCode = int(code);
    if (isLostCode(code))
        forgetHandle();
    g_failedStatement = g_lastStatement;
    if (code == ER_LOCK_DEADLOCK) {
        ++conflicts;
        pauseAfterConflict();
        // The server has rolled the transaction back (on a cluster node the
        // certification may fail at any statement or at COMMIT), and a
        // later COMMIT in it may answer OK although nothing is stored:
        // the rest of this unit of work must not run.
        if (m_inTransaction)
            setDoomed(*this, true);
    }
    throw EDatabaseError(int(code), message, state);
}

void TKxConnection::checkIdleLink()
{
    if (m_inTransaction || !m_mysql || m_lost || !m_lastUse.isValid() || m_lastUse.elapsed() < IdlePingMilliseconds)
        return;
    countRoundTrip(nullptr);
    if (mysql_ping(m_mysql) == 0) {
        m_lastUse.restart();
        return;
    }
    // The server dropped the idle link (wait_timeout, a network break):
    // nothing of the coming statement was sent, so a new link is safe.
    forgetHandle();
    open();
}

void TKxConnection::readyLink()
{
    // After a 1213 the server has rolled the transaction back and would run
    // the unit's remaining statements one by one in autocommit: none of
    // them is sent.
    if (m_inTransaction && doomed(*this))
        throw EDatabaseError(ER_LOCK_DEADLOCK, QStringLiteral("Deadlock found when trying to get lock; "
                                                              "try restarting transaction"), QStringLiteral("40001"));
    if (!m_mysql || m_lost) {
        if (m_inTransaction)
            throw EDatabaseError(CR_SERVER_LOST, QStringLiteral("Koneksi ke database terputus di tengah transaksi"));
        if (!m_mysql && !m_lost)
            throw EDatabaseError(CR_SERVER_GONE_ERROR, QStringLiteral("Database belum terkoneksi"));
        open();
    } else {
        checkIdleLink();
    }
}

void TKxConnection::sendQuery(const QByteArray &sql)
{
    g_lastStatement = sql;
    // Answers kept ahead serve only until anything else is sent.
    dropReadAhead(this);
    if (m_inTransaction && g_session.value(this).beginPending) {
        // The unit's opening goes with its first statement.
        sendOpeningUnit([&] { sendPipeline(*this, {}, &sql); });
        return;
    }
    readyLink();
    m_lastUse.restart();
    if (!m_inTransaction && g_session.value(this).autocommitOff) {
        sendPipeline(*this, {}, &sql);
        return;
    }
    countRoundTrip(&sql);
    if (mysql_real_query(m_mysql, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        raiseError();
}

void TKxConnection::sendQueries(const QList<QByteArray> &statements)
{
    if (statements.isEmpty())
        return;
    g_lastStatement = statements.constFirst();
    dropReadAhead(this);
    const auto send = [&] { sendLeavingAnswers(*this, statements); };
    if (m_inTransaction && g_session.value(this).beginPending) {
        sendOpeningUnit(send);
        return;
    }
    readyLink();
    m_lastUse.restart();
    send();
}

void TKxConnection::dropAnswer()
{
    if (m_mysql)
        drainAnswer(m_mysql);
}

void TKxConnection::sendOpeningUnit(const std::function<void()> &send)
{
    try {
        readyLink();
        m_lastUse.restart();
        send();
    } catch (const EDatabaseError &e) {
        if (!e.isConnectionLost() || m_mysql)
            throw;
        m_inTransaction = false;
        open();
        m_inTransaction = true;
        g_session[this].beginPending = true;
        m_lastUse.restart();
        send();
    }
}

void TKxConnection::exec(const QString &sql)
{
    exec(sql.toUtf8());
}

void TKxConnection::exec(const QByteArray &sql)
{
    sendQuery(sql);
    readResults();
}

void TKxConnection::readResults()
{
    // Several statements or a CALL give several results: read them all so
    // that the connection is ready for the next statement, and raise the
    // first error of any of them.
    m_affectedRows = 0;
    m_lastInsertId = 0;
    for (;;) {
        MYSQL_RES *result = mysql_store_result(m_mysql);
        if (result) {
            mysql_free_result(result);
        } else if (mysql_field_count(m_mysql) != 0) {
            raiseError();
        } else {
            m_affectedRows = mysql_affected_rows(m_mysql);
            const quint64 id = mysql_insert_id(m_mysql);
            if (id != 0)
                m_lastInsertId = id;
        }
        const int more = mysql_next_result(m_mysql);
        if (more == -1)
            break;
        if (more > 0)
            raiseError();
    }
}

quint64 TKxConnection::execBatch(const QStringList &statements)
{
    QList<QByteArray> texts;
    for (const QString &statement : statements)
        if (!statement.trimmed().isEmpty())
            texts << statement.toUtf8();
    quint64 firstId = 0;
    if (!m_inTransaction || texts.size() < 2) {
        for (const QByteArray &text : std::as_const(texts)) {
            exec(text);
            if (firstId == 0)
                firstId = m_lastInsertId;
        }
        return firstId;
    }
    // Inside a unit the statements go in one sending (see sendPipeline):
    // the session's autocommit is off, so a statement that follows a
    // refused one stays in the unit's transaction, which the refusal
    // rolls back.
    g_lastStatement = texts.constFirst();
    dropReadAhead(this);
    if (g_session.value(this).beginPending) {
        exec(texts.takeFirst());
        firstId = m_lastInsertId;
    }
    readyLink();
    m_lastUse.restart();
    const std::vector<PipelineAnswer> answers = sendPipeline(*this, texts, nullptr);
    m_affectedRows = answers.empty() ? 0 : answers.back().affectedRows;
    m_lastInsertId = 0;
    for (const PipelineAnswer &answer : answers) {
        if (answer.insertId != 0)
            m_lastInsertId = answer.insertId;
        if (firstId == 0)
            firstId = answer.insertId;
    }
    return firstId;
}

unsigned TKxConnection::warningCount() const
{
    return m_mysql ? mysql_warning_count(m_mysql) : 0;
}

std::unique_ptr<TKxDataset> TKxConnection::select(const QString &sql)
{
    auto dataset = std::make_unique<TKxDataset>(this);
    dataset->setReadOnly(true);
    dataset->setSQL(sql);
    dataset->open();
    return dataset;
}

void TKxConnection::startTransaction()
{
    if (m_inTransaction)
        throw EProgramError(QStringLiteral("Transaksi sudah berjalan"));
    // A link known lost is repaired before the transaction. Nothing is
    // sent yet: the opening travels with the unit's first statement
    // (sendQuery), and a link found dead then is replaced, as nothing of
    // the unit was kept; so an idle link costs no ping here either.
    if (m_lost || !m_mysql)
        ensureOpen();
    readCausallyAfterConflict(*this);
    m_inTransaction = true;
    g_session[this].beginPending = true;
    g_joined.remove(this);
    setDoomed(*this, false);
}

void TKxConnection::commit()
{
    if (!m_inTransaction)
        return;
    dropReadAhead(this);
    if (g_session.value(this).beginPending) {
        // The unit sent nothing: there is nothing to commit.
        g_session[this].beginPending = false;
        m_inTransaction = false;
        conflictStreak = 0;
        return;
    }
    if (!m_mysql || m_lost) {
        // Lost before COMMIT was sent: the server has rolled back.
        m_inTransaction = false;
        throw EDatabaseError(CR_SERVER_LOST, QStringLiteral("Koneksi ke database terputus di tengah transaksi"));
    }
    unsigned status = SERVER_STATUS_IN_TRANS;
    if (m_mysql && !m_lost)
        mariadb_get_infov(m_mysql, MARIADB_CONNECTION_SERVER_STATUS, &status);
    // The server no longer holds the transaction open although no COMMIT
    // was sent: a cluster node aborted it (a conflict with a write of
    // another node) in the middle of a statement that then answered with
    // another error or none. Its work is gone; a COMMIT now would answer
    // OK for nothing.
    if (!(status & SERVER_STATUS_IN_TRANS) && !doomed(*this)) {
        setDoomed(*this, true);
        ++conflicts;
        pauseAfterConflict();
    }
    if (doomed(*this)) {
        // A 1213 that the unit caught and passed by, or the abort above:
        // the unit's work is gone.
        rollback();
        throw EDatabaseError(ER_LOCK_DEADLOCK, QStringLiteral("Deadlock found when trying to get lock; "
                                                              "try restarting transaction"), QStringLiteral("40001"));
    }
    try {
        exec(QByteArrayLiteral("COMMIT"));
    } catch (const EDatabaseError &e) {
        if (e.isConnectionLost()) {
            // The server may have stored everything before the link broke.
            m_inTransaction = false;
            throw ECommitUnknown(e.code(), e.message());
        }
        rollback();
        throw;
    } catch (...) {
        rollback();
        throw;
    }
    m_inTransaction = false;
    conflictStreak = 0;
}

void TKxConnection::rollback() noexcept
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    dropReadAhead(this);
    if (g_session.contains(this) && g_session[this].beginPending) {
        g_session[this].beginPending = false;   // nothing was sent
        return;
    }
    if (m_mysql && !m_lost && (countRoundTrip(nullptr), mysql_rollback(m_mysql)) != 0) {
        // The server did not confirm: it may still hold the half-done
        // work. Closing the session discards it for sure.
        m_lastErrorCode = int(mysql_errno(m_mysql));
        m_lastError = QString::fromUtf8(mysql_error(m_mysql));
        forgetHandle();
    }
}

QString TKxConnection::serverVersion() const
{
    return m_mysql ? QString::fromLatin1(mysql_get_server_info(m_mysql)) : QString();
}

TKxTransaction::TKxTransaction(TKxConnection &connection)
    : m_connection(connection)
{
    if (m_connection.inTransaction()) {
        JoinedGuards &joined = g_joined[&m_connection];
        // An error already unwound part of this unit of work (a deadlock
        // rolled it back on the server): it may not go on piecemeal.
        if (joined.failed)
            throw EProgramError(QStringLiteral("Penyimpanan bertabrakan dengan pengguna lain dan dibatalkan; "
                                               "data belum tersimpan, silakan ulangi"));
        ++joined.open;
        return;
    }
    m_connection.startTransaction();
}

TKxTransaction::~TKxTransaction()
{
    if (m_done)
        return;
    // Joined guards end before the guard that opened the transaction.
    auto joined = g_joined.find(&m_connection);
    if (joined != g_joined.end() && joined->open > 0) {
        --joined->open;
        joined->failed = true;
        return;
    }
    g_joined.remove(&m_connection);
    m_connection.rollback();
}

void TKxTransaction::commit()
{
    m_done = true;
    auto joined = g_joined.find(&m_connection);
    if (joined != g_joined.end() && joined->open > 0) {
        --joined->open;
        return;
    }
    g_joined.remove(&m_connection);
    m_connection.commit();
}

TKxSavepoint::TKxSavepoint(TKxConnection &connection)
    : m_connection(connection)
{
    if (!m_connection.inTransaction())
        throw EProgramError(QStringLiteral("Savepoint di luar transaksi"));
    const auto joined = g_joined.find(&m_connection);
    m_failedBefore = joined != g_joined.end() && joined->failed;
    m_connection.exec(QByteArrayLiteral("SAVEPOINT jelava_part"));
}

TKxSavepoint::~TKxSavepoint()
{
    if (m_done || !m_connection.inTransaction() || m_connection.lostConnection() || doomed(m_connection))
        return;
    try {
        m_connection.exec(QByteArrayLiteral("ROLLBACK TO SAVEPOINT jelava_part"));
    } catch (...) {
        // The part's work may still be held: the transaction must not
        // commit. Marked as a conflict, it is rolled back and run again.
        setDoomed(m_connection, true);
        return;
    }
    const auto joined = g_joined.find(&m_connection);
    if (joined != g_joined.end())
        joined->failed = m_failedBefore;
}

void TKxSavepoint::release()
{
    // Nothing is sent: the next savepoint of the name replaces this one,
    // and the commit ends them all. A round trip fewer per part.
    m_done = true;
}

quint64 SendAhead(TKxConnection &tx, const QStringList &writes, const QStringList &reads)
{
    if (!tx.inTransaction())
        return tx.execBatch(writes);
    QList<QByteArray> texts;
    for (const QString &write : writes)
        if (!write.trimmed().isEmpty())
            texts << write.toUtf8();
    const qsizetype firstRead = texts.size();
    for (const QString &read : reads)
        if (!read.trimmed().isEmpty())
            texts << read.toUtf8();
    if (texts.isEmpty())
        return 0;
    g_lastStatement = texts.constFirst();
    dropReadAhead(&tx);
    if (doomed(tx))
        throw EDatabaseError(ER_LOCK_DEADLOCK, QStringLiteral("Deadlock found when trying to get lock; "
                                                              "try restarting transaction"), QStringLiteral("40001"));
    if (!tx.handle() || tx.lostConnection())
        throw EDatabaseError(CR_SERVER_LOST, QStringLiteral("Koneksi ke database terputus di tengah transaksi"));
    const bool opening = g_session.value(&tx).beginPending;
    QList<MYSQL_RES *> kept;
    std::vector<PipelineAnswer> answers;
    const auto send = [&] {
        try {
            answers = sendPipeline(tx, texts, nullptr, firstRead, &kept);
        } catch (...) {
            for (MYSQL_RES *result : std::as_const(kept))
                mysql_free_result(result);
            kept.clear();
            throw;
        }
    };
    try {
        send();
    } catch (const EDatabaseError &e) {
        // The unit's opening went with these: a dead link kept nothing of
        // the unit, which starts over on a new one (as sendQuery does).
        if (!opening || !e.isConnectionLost() || tx.handle())
            throw;
        const JoinedGuards joined = g_joined.value(&tx);   // guards that joined the unit stay joined
        tx.open();
        tx.startTransaction();
        if (joined.open > 0)
            g_joined[&tx] = joined;
        send();
    }
    quint64 firstId = 0;
    for (const PipelineAnswer &answer : answers)
        if (firstId == 0)
            firstId = answer.insertId;
    QList<QPair<QByteArray, MYSQL_RES *>> &ahead = g_ahead[&tx];
    for (qsizetype i = 0; i < kept.size(); ++i)
        ahead.append({texts[firstRead + i], kept[i]});
    return firstId;
}

void *TakeReadAhead(TKxConnection *connection, const QByteArray &sql)
{
    const auto kept = g_ahead.find(connection);
    if (kept == g_ahead.end())
        return nullptr;
    for (qsizetype i = 0; i < kept->size(); ++i) {
        if ((*kept)[i].first == sql) {
            MYSQL_RES *result = (*kept)[i].second;
            kept->removeAt(i);
            return result;
        }
    }
    return nullptr;
}

quint64 RoundTripsSent()
{
    return roundTrips.load();
}

quint64 ConflictsMet()
{
    return conflicts.load();
}

void SetStatementTrace(std::function<void(const QByteArray &)> trace)
{
    statementTrace = std::move(trace);
}

QString LastFailedStatement()
{
    return QString::fromUtf8(g_failedStatement.left(300));
}
