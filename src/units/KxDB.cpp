/*
 * Runs the program's database module: a main connection and an accounting connection, each given a
 * default target in the constructor, whose host, user, scrambled password, database, port and TLS
 * settings are read from and written to sections of an INI settings file. The statement helpers
 * (ExecSQL, OpenQuery, GetValue, ExecStoredProc, ExecScript, SaveRecord) each take an optional
 * connection, and connectionOr turns a null one into the main connection. A server clock is
 * sampled through the main connection's AfterConnect hook and then carried forward by a monotonic
 * timer. Database exceptions become fixed user messages, with a reconnect or a reload of the
 * dataset when the link was lost.
 */
#include "units/KxDB.h"

#include "units/DuplicateKeys.h"
#include "units/FailedStatement.h"

#include "units/IniFile.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"
#include "units/SqlLiterals.h"
#include "units/SqlScript.h"

#include <QRegularExpression>
#include <QDir>
#include <QFileInfo>

// Global pointer to the instance. The destructor clears it only while it still points at the
// object being destroyed.
TKxDB *KxDB = nullptr;

namespace {

// INI key names of a connection section. Saving and loading use the same constants, so a saved
// file reads back under the same keys.
const QByteArray KeyServer = "server";
const QByteArray KeyUser = "username";
const QByteArray KeyPassword = "password";
const QByteArray KeyDatabase = "databasename";
const QByteArray KeyPort = "port";
const QByteArray KeySsl = "ssl";
const QByteArray KeySslCa = "sslca";
// Port used when the settings give none, a non-number, or a value of zero or less. It is also the
// main connection's starting port.
constexpr int DefaultPort = 9393;

} // namespace

// Both connections are children of this object. Only the main connection gets the AfterConnect
// hook, so afterMainConnect never runs for the accounting connection.
TKxDB::TKxDB(QObject *parent)
    : QObject(parent)
    , FDBCon(new TKxConnection(this))
    , FAkCon(new TKxConnection(this))
{
    // Until the first connect the clock is the workstation's.
    m_serverTimeAtMark = QDateTime::currentDateTime();
    // ServerTime adds this timer's elapsed time to m_serverTimeAtMark, so the timer must already
    // be running before the first call.
    m_serverTimeMark.start();
    FDBCon->HostName = QStringLiteral("localhost");
    FDBCon->Port = DefaultPort;
    FDBCon->Database = QStringLiteral("vq_travel");
    FDBCon->User = QStringLiteral("root");
    FAkCon->HostName = QStringLiteral("localhost");
    FAkCon->Port = 9350;
    FAkCon->Database = QStringLiteral("vq_akuntansiss");
    FAkCon->User = QStringLiteral("root");
    FDBCon->AfterConnect = [this](TKxConnection &connection) { afterMainConnect(connection); };
}

// The global is cleared before the connections close, so later users of KxDB never reach an object
// that is being destroyed.
TKxDB::~TKxDB()
{
    if (KxDB == this)
        KxDB = nullptr;
    FDBCon->close();
    FAkCon->close();
}

QString TKxDB::settingsFile() const
{
    // An empty override falls back to DefaultSettingsFile().
    return m_settingsFile.isEmpty() ? DefaultSettingsFile() : m_settingsFile;
}

QString TKxDB::errorLogFile() const
{
    // The log file sits in the absolute folder of whichever settings file is in use, including a
    // replaced one.
    return QFileInfo(settingsFile()).absoluteDir().filePath(QStringLiteral("err.log"));
}

QString TKxDB::BackupFolder() const
{
    // The result of load is not checked here; only an empty directory value selects the fallback
    // folder.
    IniFile ini(settingsFile());
    ini.load();
    const QString folder = ini.text("backup", "directory");
    // Without a choice: beside the settings file, where the data of the
    // installation lives (the program folder may not be writable).
    return folder.isEmpty() ? QFileInfo(settingsFile()).absolutePath() : folder;
}

// Every routine with an optional connection goes through here, so nullptr always means the main
// connection FDBCon.
TKxConnection *TKxDB::connectionOr(TKxConnection *connection) const
{
    return connection ? connection : FDBCon;
}

// Called through FDBCon's AfterConnect hook set in the constructor. It receives the connection
// being set up, so both statements run on that session and not through connectionOr.
void TKxDB::afterMainConnect(TKxConnection &connection)
{
    // GROUP_CONCAT results of the reports are long: raise the session's
    // limit, never lower it below what the server already allows.
    connection.exec(QByteArrayLiteral(
        "SET SESSION group_concat_max_len = GREATEST(@@GLOBAL.group_concat_max_len, 1048576)"));
    // The running clock restarts from the server's at every connect.
    GetServerTime(&connection);
}

// ---------------------------------------------------------------- settings

bool TKxDB::LoadConnectionSettings(const QString &section, TKxConnection *connection)
{
    // The port is reset before the file is read, so a missing file still leaves a defined port.
    // The other fields keep whatever values they held before.
    TKxConnection *con = connectionOr(connection);
    con->Port = DefaultPort;
    IniFile ini(settingsFile());
    if (ini.load()) {
        const QByteArray s = section.toUtf8();
        con->HostName = ini.text(s, KeyServer);
        con->User = ini.text(s, KeyUser);
        // The stored bytes pass through ScrambleBytes before becoming text. On save the same
        // function is applied to the UTF-8 password.
        con->Password = QString::fromUtf8(ScrambleBytes(ini.value(s, KeyPassword)));
        con->Database = ini.text(s, KeyDatabase);
        bool ok = false;
        const int port = ini.text(s, KeyPort).trimmed().toInt(&ok);
        // Example: the text "  7000 " trims to 7000 and is used as is, while "abc", "0" or "-5"
        // all give DefaultPort.
        con->Port = ok && port > 0 ? port : DefaultPort;
        con->Tls.mode = TKxTls::modeFromName(ini.text(s, KeySsl));
        con->Tls.caFile = ini.text(s, KeySslCa);
    }
    // Success means only that a database name is set. If the file did not load, the connection's
    // earlier name (for FDBCon, the constructor's default) still counts as success.
    return !con->Database.isEmpty();
}

void TKxDB::SaveConnectionSettings(const QString &fileName, const QString &section, TKxConnection *connection)
{
    TKxConnection *con = connectionOr(connection);
    // An empty fileName writes to the current settings file. The file is loaded first, so its
    // other sections and keys are kept when it is saved.
    IniFile ini(fileName.isEmpty() ? settingsFile() : fileName);
    ini.load();
    const QByteArray s = section.toUtf8();
    ini.setText(s, KeyServer, con->HostName);
    ini.setText(s, KeyUser, con->User);
    ini.setValue(s, KeyPassword, ScrambleBytes(con->Password.toUtf8()));
    ini.setText(s, KeyDatabase, con->Database);
    ini.setText(s, KeyPort, QString::number(con->Port));
    ini.setText(s, KeySsl, TKxTls::modeName(con->Tls.mode));
    ini.setText(s, KeySslCa, con->Tls.caFile);
    QString error;
    // A failed write raises EProgramError with IniFile's error text. The loading routines, by
    // contrast, report through their return value.
    if (!ini.save(&error))
        throw EProgramError(QStringLiteral("File setting tidak bisa disimpan: %1").arg(error));
}

// ---------------------------------------------------------------- connecting

bool TKxDB::Connect(TKxConnection *connection, QString *error)
{
    TKxConnection *con = connectionOr(connection);
    return con->tryOpen(error);
}

bool TKxDB::ConnectTo(const QString &host, int port, const QString &user, const QString &password,
                      const QString &database, TKxConnection *connection, QString *error)
{
    // The connection is closed before its target changes, so tryOpen opens a new session with the
    // new values. TLS settings are left as they were.
    TKxConnection *con = connectionOr(connection);
    con->close();
    con->HostName = host;
    con->Port = port;
    con->User = user;
    con->Password = password;
    con->Database = database;
    return con->tryOpen(error);
}

bool TKxDB::IsConnected() const
{
    // Reports only the main connection; the accounting connection is not consulted.
    return FDBCon->isOpen();
}

QDateTime TKxDB::GetServerTime(TKxConnection *connection)
{
    // When no row comes back, GetValue gives the vkDateTime starting value 0. That converts to an
    // invalid QDateTime, so the previous mark and timer are kept.
    const QDateTime now = GetValue(QStringLiteral("select current_timestamp"), vkDateTime, connection).toDateTime();
    if (now.isValid()) {
        m_serverTimeAtMark = now;
        m_serverTimeMark.restart();
    }
    return now;
}

QDateTime TKxDB::ServerTime() const
{
    // Example: marked at 10:00:00 server time with 90000 ms elapsed gives 10:01:30, whatever the
    // workstation clock says.
    return m_serverTimeAtMark.addMSecs(m_serverTimeMark.elapsed());
}

// ---------------------------------------------------------------- statements

bool TKxDB::ExecSQL(const QString &sql, TKxConnection *connection)
{
    // Returns true once exec has returned. A failure can only reach the caller through exec
    // itself.
    TKxConnection *con = connectionOr(connection);
    con->exec(sql);
    return true;
}

std::unique_ptr<TKxDataset> TKxDB::OpenReadOnlyQuery(const QString &sql, TKxConnection *connection)
{
    auto dataset = std::make_unique<TKxDataset>(connectionOr(connection));
    dataset->setReadOnly(true);
    dataset->setSQL(sql);
    // A blank statement leaves the dataset closed, so a caller can set SQL and parameters later
    // and open it then.
    if (!sql.trimmed().isEmpty())
        dataset->open();
    return dataset;
}

std::unique_ptr<TKxDataset> TKxDB::OpenQuery(const QString &sql, TKxConnection *connection)
{
    auto dataset = std::make_unique<TKxDataset>(connectionOr(connection));
    dataset->setSQL(sql);
    if (!sql.trimmed().isEmpty())
        dataset->open();
    return dataset;
}

namespace {

// Result of GetValue when the query yields no open dataset or no row. Text gives an empty string;
// numeric and date/time kinds give int 0; vkDecimal gives a default Decimal; vkBoolean gives
// false; any other kind gives an invalid variant.
QVariant startingValue(int kind)
{
    switch (kind) {
    case vkText:
        return QString();
    case vkSmallInt:
    case vkInteger:
    case vkWord:
    case vkLargeInt:
    case vkFloat:
    case vkCurrency:
    case vkDate:
    case vkTime:
    case vkDateTime:
        return 0;
    case vkDecimal:
        return QVariant::fromValue(Decimal());
    case vkBoolean:
        return false;
    default:
        return QVariant();
    }
}

// Reads the column at the dataset's current row and converts it to the type the kind asks for.
// Values held as Decimal (from DECIMAL columns) are converted through Decimal's own methods.
QVariant convertByKind(const TKxDataset &ds, int column, int kind)
{
    const QVariant v = ds.valueAt(ds.recNo(), column);
    // NULL becomes an empty string for vkText and a default Decimal for vkDecimal. For every other
    // kind it stays an invalid variant.
    if (v.isNull())
        return kind == vkText ? QVariant(QString()) : (kind == vkDecimal ? QVariant::fromValue(Decimal()) : v);
    switch (kind) {
    case vkText:
        return ds.textAt(ds.recNo(), column);
    case vkSmallInt:
    case vkInteger:
    case vkWord:
        return v.userType() == qMetaTypeId<Decimal>() ? int(v.value<Decimal>().toInt64()) : v.toInt();
    case vkLargeInt:
        return v.userType() == qMetaTypeId<Decimal>() ? qint64(v.value<Decimal>().toInt64()) : v.toLongLong();
    case vkBoolean:
        // A Decimal is true when it is non-zero. A string is true only when it is exactly "1"; any
        // other type uses QVariant::toBool.
        return v.userType() == qMetaTypeId<Decimal>() ? !v.value<Decimal>().isZero()
                                                      : (v.typeId() == QMetaType::QString ? v.toString() == QLatin1String("1") : v.toBool());
    case vkFloat:
    case vkCurrency:
        return v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
    case vkDecimal:
        return QVariant::fromValue(ds.decimalAt(ds.recNo(), column));
    case vkDate:
    case vkTime:
    case vkDateTime:
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (v.typeId() == QMetaType::QString)
            return QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return v;
    default:
        return v;
    }
}

} // namespace

// Example: "select count(*), sum(x)" with kind vkInteger gives a QVariantList of two ints, both
// converted by the same kind. A single column gives a plain value.
QVariant TKxDB::GetValue(const QString &sql, int kind, TKxConnection *connection)
{
    auto ds = OpenReadOnlyQuery(sql, connection);
    if (!ds->isOpen() || ds->isEmpty())
        return startingValue(kind);
    if (ds->fieldCount() == 1)
        return convertByKind(*ds, 0, kind);
    QVariantList values;
    for (int c = 0; c < ds->fieldCount(); ++c)
        values << convertByKind(*ds, c, kind);
    return values;
}

std::unique_ptr<TKxDataset> TKxDB::ExecStoredProc(const QString &name, const QVariantList &params,
                                                  TKxConnection *connection)
{
    auto dataset = std::make_unique<TKxDataset>(connectionOr(connection));
    dataset->setReadOnly(true);
    // A blank name returns a read-only closed dataset without sending any CALL.
    if (name.trimmed().isEmpty())
        return dataset;
    QStringList args;
    // Each parameter is turned into SQL text by SqlLiteral and written into the CALL statement
    // itself.
    for (const QVariant &p : params)
        args << SqlLiteral(p);
    dataset->setSQL(QStringLiteral("CALL %1(%2)").arg(name, args.join(QStringLiteral(", "))));
    dataset->open();
    return dataset;
}

void TKxDB::ExecScript(const QString &script, const QString &delimiter, TKxConnection *connection)
{
    TKxConnection *con = connectionOr(connection);
    // Statements run in script order on one connection, and no transaction is opened around them.
    for (const QString &statement : SplitSqlScript(script, delimiter))
        con->exec(statement);
}

// Mode 1 saves the current row's first-column value before the reread and locates it afterwards.
// Mode 2 goes to the first row. Mode 0 relies on TKxDataset::refresh returning to the row by its
// key.
void TKxDB::RefreshDataset(TKxDataset *dataset, int mode)
{
    if (!dataset)
        return;
    try {
        QVariant firstValue;
        const bool wasOpen = dataset->isOpen();
        if (wasOpen && mode == 1 && dataset->recNo() >= 0 && dataset->fieldCount() > 0)
            firstValue = dataset->value(0);
        // A reconnect is attempted only when no transaction is open on the connection and the link
        // is lost or closed.
        if (dataset->connection() && !dataset->connection()->inTransaction()
            && (dataset->connection()->lostConnection() || !dataset->connection()->isOpen()))
            dataset->connection()->ensureOpen();
        if (wasOpen)
            dataset->refresh();   // keeps the row by its key (mode 0)
        else
            dataset->open();
        if (!dataset->isOpen())
            return;
        if (mode == 1 && firstValue.isValid())
            dataset->locate(dataset->field(0).name, firstValue);
        else if (mode == 2)
            dataset->first();
    } catch (const std::exception &e) {
        // Errors are reported through TranslateDataError here rather than passed back to the
        // caller.
        TranslateDataError(dataset, e);
    }
}

void TKxDB::SortDataset(TKxDataset *dataset, const QString &column)
{
    if (!dataset || !dataset->isOpen())
        return;
    const int c = dataset->fieldIndex(column);
    if (c < 0)
        return;
    // Sorting again by the column already sorted flips the direction; a new column keeps the
    // current direction.
    if (dataset->sortColumn() == c)
        dataset->sortBy(c, !dataset->sortAscending());
    else
        dataset->sortBy(c, dataset->sortAscending());
}

void TKxDB::SaveRecord(const QString &table, const QStringList &fields, const QStringList &values,
                       bool quoteValues, TKxConnection *connection)
{
    // Builds a one-row INSERT with TKxSQL. quoteValues tells TKxSQL whether to quote the given
    // values.
    TKxSQL sql;
    sql.TableName = table;
    sql.Fields = fields;
    sql.AddRow(values);
    sql.QuoteValues = quoteValues;
    ExecSQL(sql.InsertText(), connection);
}

// ---------------------------------------------------------------- errors

QString TKxDB::DataErrorMessage(const EDatabaseError &error)
{
    // Maps the server error code to a fixed message. Unknown codes show the server's own text
    // together with the code.
    const QString server = error.message();
    switch (error.code()) {
    case 18:
    case 2003:
    case 2005:
        return QStringLiteral("Tidak dapat terkonesi dengan database");
    case 1048:
        return QStringLiteral("Data masih kosong\nPesan : ") + server;
    case 1062:
        // The duplicate-key message also uses the text of the last failed statement.
        return DuplicateKeyMessage(server, LastFailedStatement());
    case 1406: {
        // A strict server refuses a text longer than its column.
        static const QRegularExpression column(QStringLiteral("column '([^']*)'"));
        // Example: server text "... for column 'nama' at row 1" gives nama. With no match the
        // message uses the word data.
        const QRegularExpressionMatch m = column.match(server);
        return QStringLiteral("Isian %1 terlalu panjang untuk kolomnya").arg(m.hasMatch() ? m.captured(1) : QStringLiteral("data"));
    }
    case 1451:
        return QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses");
    case 1205:
        return QStringLiteral("Data sedang dipakai oleh pengguna di komputer lain, data belum tersimpan.\n"
                              "Silakan tunggu sebentar lalu ulangi.");
    case 1213:
        // A save that met another workstation's (on a cluster: another
        // office's) save of the same rows every time it ran again.
        return QStringLiteral("Data yang sama sedang disimpan di komputer lain, data belum tersimpan.\n"
                              "Silakan tunggu sebentar lalu simpan lagi.");
    case 1317:
    case 1927:
    case 2006:
    case 2013:
    case 2055:
        // An ECommitUnknown carrying a link-loss code gets the commit-unknown message instead of
        // the reconnect one.
        if (dynamic_cast<const ECommitUnknown *>(&error))
            return CommitUnknownMessage();
        return QStringLiteral("Database terputus, sedang mencoba koneksi ulang");
    default:
        return QStringLiteral("Terjadi kesalahan \nPesan : %1\nKode : %2").arg(server, QString::number(error.code()));
    }
}

QString TKxDB::NotSavedMessage()
{
    return QStringLiteral("Koneksi ke server terputus, data belum tersimpan.");
}

QString TKxDB::CommitUnknownMessage()
{
    return QStringLiteral("Koneksi ke server terputus saat menyimpan: status penyimpanan tidak diketahui.\n"
                          "Data dimuat ulang dari server; periksa apakah data sudah tersimpan sebelum menyimpan lagi.");
}

void TKxDB::reloadAfterCommitUnknown(TKxDataset *dataset)
{
    // Works on the dataset's connection, or on the main connection when there is no dataset. It
    // reconnects unless a transaction is open, then drops any edit and rereads the rows.
    TKxConnection *con = dataset && dataset->connection() ? dataset->connection() : FDBCon;
    if (!con->inTransaction() && (con->lostConnection() || !con->isOpen())) {
        QString ignored;
        con->tryOpen(&ignored);
    }
    // Without a dataset, or when the reconnect failed, only the reconnect attempt is made.
    if (!dataset || !con->isOpen())
        return;
    try {
        // What the server holds now shows whether the row was stored.
        if (dataset->isEditing())
            dataset->cancel();
        if (dataset->isOpen())
            dataset->refresh();
        else
            dataset->open();
    } catch (const std::exception &) {
        // The message already told the user to check.
    }
}

// Returns false only for exceptions that are not EDatabaseError, so the caller can report those
// another way. Commit-unknown is tested before connection loss because it needs its own message
// and reload.
bool TKxDB::TranslateDataError(TKxDataset *dataset, const std::exception &error)
{
    const auto *db = dynamic_cast<const EDatabaseError *>(&error);
    if (!db)
        return false;
    if (dynamic_cast<const ECommitUnknown *>(db)) {
        emit connectionLost();
        ShowMsg(CommitUnknownMessage());
        reloadAfterCommitUnknown(dataset);
        return true;
    }
    if (db->isConnectionLost()) {
        emit connectionLost();
        TKxConnection *con = dataset && dataset->connection() ? dataset->connection() : FDBCon;
        bool reconnected = false;
        if (con && !con->inTransaction()) {
            QString ignored;
            reconnected = con->tryOpen(&ignored);
        }
        // A save or a delete was under way: it did not reach the server.
        // The user's work stays as it is (the edit in its panel, the row in
        // the list) until he presses the button again.
        const bool writing = !dataset || dataset->isEditing() || dataset->lastWriteFailed();
        if (writing) {
            ShowMsg(NotSavedMessage() + QLatin1Char('\n')
                    + (reconnected ? QStringLiteral("Koneksi sudah tersambung kembali, silakan ulangi.")
                                   : QStringLiteral("Periksa jaringan lalu ulangi.")));
            return true;
        }
        if (reconnected) {
            // A list simply reads again; nothing was being written.
            try {
                // Closing first makes open run the statement again; if that throws, the generic
                // message is shown instead.
                dataset->close();
                dataset->open();
                return true;
            } catch (...) {
            }
        }
        ShowMsg(DataErrorMessage(*db));
        return true;
    }
    ShowMsg(DataErrorMessage(*db));
    return true;
}

void TKxDB::HandleDataError(QObject *sender, const std::exception &error)
{
    Q_UNUSED(sender);
    // EAbort is a silent cancel and shows nothing.
    if (dynamic_cast<const EAbort *>(&error))
        return;
    if (TranslateDataError(nullptr, error))
        return;
    ShowMsg(ExceptionText(error));
}
