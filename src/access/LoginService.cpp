#include "access/LoginService.h"

#include "access/LevelExtraRights.h"
#include "access/PasswordHash.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

#include <QElapsedTimer>

namespace {

const QString WrongLogin = QStringLiteral("Username atau password login salah");

QString throttleKey(const QString &userName)
{
    return userName.toLower();
}

} // namespace

qint64 LoginThrottle::now() const
{
    if (clock)
        return clock();
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

int LoginThrottle::secondsToWait(const QString &userName) const
{
    const auto it = m_states.constFind(throttleKey(userName));
    if (it == m_states.constEnd() || it->lockedUntil <= now())
        return 0;
    return int((it->lockedUntil - now() + 999) / 1000);
}

void LoginThrottle::recordFailure(const QString &userName)
{
    State &s = m_states[throttleKey(userName)];
    ++s.failures;
    if (s.failures >= MaxFailures)
        s.lockedUntil = now() + WaitSeconds * 1000;
}

void LoginThrottle::recordSuccess(const QString &userName)
{
    m_states.remove(throttleKey(userName));
}

LoginThrottle &DefaultLoginThrottle()
{
    static LoginThrottle throttle;
    return throttle;
}

TRights RightsFromSetTexts(const QString &hanyabaca, const QString &kewenangan)
{
    return RightsFromLevel(SetNumberFromText(hanyabaca), SetNumberFromText(kewenangan));
}

void StorePassword(TKxConnection &connection, int userId, const QString &password)
{
    // Only the hash reaches the statement.
    connection.exec(QStringLiteral("update `user` set pwd=%1 where iduser=%2").arg(QuoteStr(HashPassword(password))).arg(userId));
}

namespace {

QString userSelect()
{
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
    user.rights = RightsFromSetTexts(users.text(QStringLiteral("baca")), users.text(QStringLiteral("hak")));
    AddLevelExtraRights(user.rights, users.text(QStringLiteral("bacax")), users.text(QStringLiteral("hakx")));
    // The sets stop at index 63; the administrator level holds every right,
    // so it also gets the two indexes no set can store (package transfer and
    // fee marketing).
    if (user.levelId == AdministratorLevel)
        for (int index = 64; index < MenuIndexCount; ++index)
            user.rights[std::size_t(index)] = rmView | rmInsert | rmEdit | rmDelete | rmPrint;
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
    const QString condition = userName.isEmpty()
        ? QStringLiteral(" where u.iduserlevel = %1 order by (u.uname = 'admin') desc, u.iduser limit 1").arg(AdministratorLevel)
        : QStringLiteral(" where u.uname = %1").arg(QuoteStr(userName));
    auto users = connection.select(userSelect() + condition);
    if (users->isEmpty())
        return false;
    users->setRecNo(0);
    user = userFromRow(connection, *users);
    return true;
}

LoginOutcome Login(TKxConnection &connection, const QString &userName, const QString &password, LoginThrottle &throttle)
{
    LoginOutcome outcome;
    outcome.waitSeconds = throttle.secondsToWait(userName);
    if (outcome.waitSeconds > 0) {
        outcome.message = QStringLiteral("Terlalu banyak percobaan login yang salah. Silakan tunggu %1 detik.")
                              .arg(outcome.waitSeconds);
        return outcome;
    }
    // The name is compared by the server's collation (letter case does
    // not matter) and used as typed.
    auto users = connection.select(userSelect() + QStringLiteral(" where u.uname = %1").arg(QuoteStr(userName)));
    int row = -1;
    PasswordCheck check;
    for (int r = 0; r < users->recordCount() && row < 0; ++r) {
        check = VerifyPassword(users->textAt(r, users->requireField(QStringLiteral("pwd"))), password);
        if (check.ok)
            row = r;
    }
    if (row < 0) {
        throttle.recordFailure(userName);
        outcome.message = WrongLogin;
        return outcome;
    }
    throttle.recordSuccess(userName);
    users->setRecNo(row);

    outcome.user = userFromRow(connection, *users);
    outcome.user.password = password;
    if (check.needsRehash) {
        // Best effort: a column not yet widened keeps the old digest
        // until the schema upgrade has run.
        try {
            StorePassword(connection, outcome.user.userId, password);
        } catch (const std::exception &) {
        }
    }
    outcome.mustChangePassword = password.isEmpty();
    outcome.ok = true;
    return outcome;
}

void Logout()
{
    CurrentUser.clear();
}
