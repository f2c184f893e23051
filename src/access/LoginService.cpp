/*
 * Checks logins and builds a user's rights from the user and level tables. Login first refuses
 * when LoginSchemaProblem reports a narrow password column. It then asks LoginThrottle about every
 * user row matching the name and verifies the typed password against each stored hash in turn. It
 * records the failure or success, builds the user through userFromRow, and rehashes a legacy or
 * weaker hash through StorePassword. LoadUser uses the same select without a password check. The
 * throttle's state lives in the logingagal table, keyed by user id, so every connection to the
 * database sees the same counts.
 */
#include "access/LoginService.h"

#include "access/LevelExtraRights.h"
#include "access/PasswordHash.h"
#include "units/AuditTrail.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

#include <algorithm>

namespace {

// The same message is used for an unknown name and for a wrong password, so the reply does not
// tell which one it was.
const QString WrongLogin = QStringLiteral("Username atau password login salah");

// The hash of the widened column; a narrower one would cut it.
constexpr int PasswordColumnWidth = 255;

// The throttle methods treat server error code 1146 as the missing logingagal table. Every other
// database error is rethrown by them.
bool missingTable(const EDatabaseError &e)
{
    return e.code() == 1146;
}

// A hash to verify against when the name matches nobody, so that such a
// try takes as long as a wrong password.
const QString &decoyHash()
{
    // Built once on first use, so only the first unknown name also pays for the hashing; later
    // ones pay only for the verify.
    static const QString hash = HashPassword(QStringLiteral("jelava-tanpa-pengguna"));
    return hash;
}

} // namespace

int LoginThrottle::secondsToWait(TKxConnection &connection, int userId) const
{
    try {
        // The server's clock decides. An unexpired wait reports at least one second, so 0.4
        // seconds left, which TIMESTAMPDIFF truncates to 0, still reads as 1. A past or null
        // tunggusampai gives 0.
        auto ds = connection.select(QStringLiteral("SELECT IF(tunggusampai > NOW(), GREATEST(1, TIMESTAMPDIFF(SECOND, NOW(), "
                                                   "tunggusampai)), 0) FROM logingagal WHERE iduser = %1")
                                        .arg(userId));
        // No row means no failure has been recorded for the user yet, so there is no wait.
        return ds->isEmpty() ? 0 : int(ds->value(0).toLongLong());
    } catch (const EDatabaseError &e) {
        if (missingTable(e))
            return 0;
        throw;
    }
}

void LoginThrottle::recordFailure(TKxConnection &connection, int userId) const
{
    try {
        // One statement, so that two workstations failing at once both count.
        connection.exec(QStringLiteral("INSERT INTO logingagal (iduser, jumlah, terakhir) VALUES (%1, 1, NOW()) "
                                       "ON DUPLICATE KEY UPDATE jumlah = jumlah + 1, terakhir = NOW(), "
                                       "tunggusampai = IF(jumlah >= %2, NOW() + INTERVAL %3 SECOND, tunggusampai)")
                            .arg(QString::number(userId), QString::number(MaxFailures), QString::number(WaitSeconds)));
        // The IF in the statement above sees jumlah already raised, so with MaxFailures 5 the
        // fifth failure is the first to set tunggusampai. A freshly inserted row gets no wait from
        // that statement; this update supplies it when the limit is one or less.
        if (MaxFailures <= 1)
            connection.exec(QStringLiteral("UPDATE logingagal SET tunggusampai = NOW() + INTERVAL %1 SECOND WHERE iduser = %2")
                                .arg(QString::number(WaitSeconds), QString::number(userId)));
    } catch (const EDatabaseError &e) {
        if (!missingTable(e))
            throw;
    }
}

void LoginThrottle::recordSuccess(TKxConnection &connection, int userId) const
{
    try {
        // Success deletes the count and any wait, so the next failure starts again from one.
        connection.exec(QStringLiteral("DELETE FROM logingagal WHERE iduser = %1").arg(userId));
    } catch (const EDatabaseError &e) {
        if (!missingTable(e))
            throw;
    }
}

// One shared instance, built on first call. The class holds no data; its state is in the database.
LoginThrottle &DefaultLoginThrottle()
{
    static LoginThrottle throttle;
    return throttle;
}

QString LoginSchemaProblem(TKxConnection &connection)
{
    // Reads the declared width of user.pwd in the current database. No row, or a null length, is
    // taken as no problem.
    auto ds = connection.select(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE "
                                               "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'user' AND COLUMN_NAME = 'pwd'"));
    if (ds->isEmpty() || ds->isNull(0))
        return QString();
    const qint64 width = ds->value(0).toLongLong();
    // A width of 255 or more passes. A width of 32, for example, fails and is reported in the
    // message as 32.
    if (width >= PasswordColumnWidth)
        return QString();
    return QStringLiteral("Database belum diperbarui: kolom password tabel user hanya %1 karakter, terlalu pendek untuk "
                          "menyimpan password dengan aman.\nLogin dihentikan. Jalankan pembaruan database (buka program "
                          "dengan akun database yang boleh mengubah tabel, atau \"jelavactl db upgrade\"), lalu login lagi.")
        .arg(width);
}

TRights RightsFromSetTexts(const QString &hanyabaca, const QString &kewenangan)
{
    // Both texts become numbers, and RightsFromLevel turns their bits into rights.
    return RightsFromLevel(SetNumberFromText(hanyabaca), SetNumberFromText(kewenangan));
}

TRights LevelRightsFromSetTexts(int levelId, const QString &hanyabaca, const QString &kewenangan)
{
    // For the administrator level, the loop below fills every index from 64 to MenuIndexCount - 1
    // with all five rights, whatever userlevelhak holds.
    TRights rights = RightsFromSetTexts(hanyabaca, kewenangan);
    // The sets stop at index 63; the administrator level holds every right,
    // so it also gets the two indexes no set can store (package transfer and
    // fee marketing).
    if (levelId == AdministratorLevel)
        for (int index = 64; index < MenuIndexCount; ++index)
            rights[std::size_t(index)] = rmView | rmInsert | rmEdit | rmDelete | rmPrint;
    return rights;
}

bool RightsExceed(const TRights &rights, const TRights &own)
{
    // Any bit present in rights but absent from own at the same index counts. View plus edit
    // against view alone gives true; view against view plus edit gives false.
    for (std::size_t i = 0; i < rights.size(); ++i)
        if (rights[i] & ~own[i])
            return true;
    return false;
}

void StorePassword(TKxConnection &connection, int userId, const QString &password)
{
    // Checked before hashing, so a narrow column refuses the change rather than writing a hash it
    // cannot hold.
    const QString problem = LoginSchemaProblem(connection);
    if (!problem.isEmpty())
        throw EProgramError(problem);
    // Only the hash reaches the statement (hashed before the transaction:
    // it is slow on purpose); the trail records that it changed.
    const QString hash = HashPassword(password);
    // A login on a database whose upgrade has not run yet (the trail's
    // table missing) still stores the password; the upgrade comes first on
    // every other path.
    const bool audited = connection.select(QStringLiteral("select count(*) from information_schema.tables where "
                                                          "table_schema = database() and table_name = 'auditlog'"))
                             ->valueAt(0, 0)
                             .toLongLong()
                         > 0;
    // The snapshot, the update and the record all go through the same tx connection. When auditlog
    // is missing, only the update runs.
    connection.inTransaction([&](TKxConnection &tx) {
        TAuditedRow audit(tx, QStringLiteral("user"), QStringLiteral("iduser"));
        if (audited)
            audit.before(userId);
        tx.exec(QStringLiteral("update `user` set pwd=%1 where iduser=%2").arg(QuoteStr(hash), QString::number(userId)));
        if (audited)
            audit.record(aaUbah, userId);
    });
}

namespace {

QString userSelect()
{
    // Adding 0 to a SET column reads it as its number. The left join keeps users whose level row
    // is missing; their set columns then come back null.
    return QStringLiteral(" select u.*, (l.kewenangan+0)hak, (l.hanyabaca+0)baca%1  from user u "
                          " left join userlevel l on l.iduserlevel=u.iduserlevel ")
        .arg(LevelExtraRightsColumns(QStringLiteral("u.iduserlevel")));
}

// The user of the dataset's current row with the rights of his level and
// his employee (no password).
TUser userFromRow(TKxConnection &connection, TKxDataset &users)
{
    TUser user;
    user.userId = int(users.asInteger(QStringLiteral("iduser")));
    user.levelId = int(users.asInteger(QStringLiteral("iduserlevel")));
    user.userName = users.text(QStringLiteral("uname"));
    user.displayName = users.text(QStringLiteral("nama"));
    // Set rights come first, and the userlevelhak bits are ORed in after them. AddLevelExtraRights
    // only adds, so the administrator's filled indexes stay full.
    user.rights = LevelRightsFromSetTexts(user.levelId, users.text(QStringLiteral("baca")), users.text(QStringLiteral("hak")));
    AddLevelExtraRights(user.rights, users.text(QStringLiteral("bacax")), users.text(QStringLiteral("hakx")));
    // The employee comes from a second query on the user id. A user id of 0 skips it and leaves
    // those fields untouched.
    if (user.userId != 0) {
        auto employee = connection.select(QStringLiteral(" select u.idkaryawan, k.nama from user u "
                                                         " left join karyawan k on k.idkaryawan=u.idkaryawan "
                                                         " where u.iduser=%1")
                                              .arg(user.userId));
        if (!employee->isEmpty()) {
            user.employeeId = employee->value(0);
            user.employeeName = employee->text(1);
        }
    }
    return user;
}

} // namespace

bool LoadUser(TKxConnection &connection, const QString &userName, TUser &user)
{
    // An empty name picks one user of AdministratorLevel. The comparison uname = 'admin' is 1 for
    // that user, so it sorts first; ties go to the lowest iduser.
    const QString condition = userName.isEmpty()
        ? QStringLiteral(" where u.iduserlevel = %1 order by (u.uname = 'admin') desc, u.iduser limit 1").arg(AdministratorLevel)
        : QStringLiteral(" where u.uname = %1").arg(QuoteStr(userName));
    auto users = connection.select(userSelect() + condition);
    if (users->isEmpty())
        return false;
    // userFromRow reads the current record, so the dataset is placed on its first row.
    users->setRecNo(0);
    user = userFromRow(connection, *users);
    return true;
}

LoginOutcome Login(TKxConnection &connection, const QString &userName, const QString &password,
                   const LoginThrottle &throttle)
{
    LoginOutcome outcome;
    // A narrow password column stops the login before any query on the user table, with ok still
    // false.
    outcome.message = LoginSchemaProblem(connection);
    if (!outcome.message.isEmpty())
        return outcome;
    // The name is compared by the server's collation (letter case does
    // not matter) and used as typed.
    auto users = connection.select(userSelect() + QStringLiteral(" where u.uname = %1").arg(QuoteStr(userName)));
    const int idColumn = users->requireField(QStringLiteral("iduser"));
    for (int r = 0; r < users->recordCount(); ++r) {
        // Several rows can carry the name, since the collation may ignore case. The longest wait
        // among them blocks the try: waits of 0 and 3 give 3.
        outcome.waitSeconds = std::max(outcome.waitSeconds, throttle.secondsToWait(connection, int(users->valueAt(r, idColumn).toLongLong())));
    }
    if (outcome.waitSeconds > 0) {
        outcome.message = QStringLiteral("Terlalu banyak percobaan login yang salah. Silakan tunggu %1 detik.")
                              .arg(outcome.waitSeconds);
        return outcome;
    }
    int row = -1;
    PasswordCheck check;
    // Rows are tried in order, and the first hash that verifies wins. check keeps that row's
    // result, so needsRehash below belongs to the matched row.
    for (int r = 0; r < users->recordCount() && row < 0; ++r) {
        check = VerifyPassword(users->textAt(r, users->requireField(QStringLiteral("pwd"))), password);
        if (check.ok)
            row = r;
    }
    // With no matching row the loop verified nothing, so the decoy hash is verified once to spend
    // the same time; its result is ignored.
    if (users->isEmpty())
        VerifyPassword(decoyHash(), password);
    if (row < 0) {
        // Every user carrying the name gets a failure recorded, since the password matched none of
        // them.
        for (int r = 0; r < users->recordCount(); ++r)
            throttle.recordFailure(connection, int(users->valueAt(r, idColumn).toLongLong()));
        outcome.message = WrongLogin;
        return outcome;
    }
    users->setRecNo(row);
    // Only the matched user's count is cleared; other users with the same name keep theirs.
    throttle.recordSuccess(connection, int(users->asInteger(QStringLiteral("iduser"))));

    outcome.user = userFromRow(connection, *users);
    // The typed password is kept in the returned user, while userFromRow leaves it out.
    outcome.user.password = password;
    if (check.needsRehash) {
        // Best effort: a failure keeps the old digest until the next login.
        try {
            // The login already counts as successful at this point. The rehash stores the password
            // that was just verified.
            StorePassword(connection, outcome.user.userId, password);
        } catch (const std::exception &) {
        }
    }
    // An empty password that verified still logs in, but it is flagged.
    outcome.mustChangePassword = password.isEmpty();
    outcome.ok = true;
    return outcome;
}

void Logout()
{
    // Logout only clears CurrentUser; the throttle rows are left as they are.
    CurrentUser.clear();
}
