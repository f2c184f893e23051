#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TKxConnection;

// The two passes that bring a database made by an older release to the
// current schema. Both are idempotent: every step looks at the catalogue
// first, never narrows a column and replaces a routine only when its
// definition differs, so a current database is left untouched and the
// passes need no schema privileges on it.
namespace Schema {

struct UpgradeFailure
{
    QDate step;        // date of the step the failing change belongs to
    QString message;   // the server's or the program's text
};

struct StartupUpgradeResult
{
    QDate storedBefore;           // applog.aupdate found (null: none)
    QDate storedAfter;            // applog.aupdate left behind
    QList<QDate> stepsRun;        // the steps later than storedBefore
    QList<UpgradeFailure> failures;
    QStringList changes;          // statements that changed the schema

    bool ok() const { return failures.isEmpty(); }
    QList<QDate> failedSteps() const;
};

// The dated steps, oldest first; the newest is the current schema's date.
QList<QDate> startupUpgradeSteps();

// The dated pass, run at every program start after the connection is
// made, and by database creation. Keeps the version record `applog` (row
// aid 1, created when missing) and runs every step dated later than its
// `aupdate`. A failing change does not stop the pass: it is reported in
// the result and written to the log file errorLogPath (no log when empty).
// `aupdate` advances only past the steps that succeeded together with
// every step before them, so a failed step is tried again at the next
// start. Raises EDatabaseError when the version record cannot be read or
// written, EProgramError when the log cannot be written.
StartupUpgradeResult runStartupUpgrade(TKxConnection &db, const QString &errorLogPath);

// The table of failed logins by user (logingagal), which the login's
// throttle keeps; the dated pass makes it, this makes it on its own.
void ensureLoginThrottleTable(TKxConnection &db);

struct LoginUpgradeResult
{
    QStringList changes;          // statements that changed something
};

// The login pass, run after every successful login: adds the columns and
// tables that older databases lack, fills the reference lists provinces,
// manifest columns and kinds when they are empty, keeps `kotakab` in step
// with `kota`, brings the receipt procedure `notaangsuran` to its current
// form when it differs, and fills the departure date of packages that
// have none from their planned month. The first failure ends the pass
// with EDatabaseError or EProgramError; the next login runs it again.
LoginUpgradeResult runLoginUpgrade(TKxConnection &db);

} // namespace Schema
