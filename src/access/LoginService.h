#pragma once

#include "units/CurrentUser.h"

#include <QHash>
#include <QString>
#include <functional>

class TKxConnection;

// The seeded level that holds every right and cannot be edited.
constexpr int AdministratorLevel = 1;

// Slows down guessing: after five failed logins in a row for one user
// name, the next try waits a few seconds. Kept per workstation.
class LoginThrottle
{
public:
    static constexpr int MaxFailures = 5;
    static constexpr int WaitSeconds = 5;

    // Seconds left before the name may be tried again (0: now).
    int secondsToWait(const QString &userName) const;
    void recordFailure(const QString &userName);
    void recordSuccess(const QString &userName);
    // Milliseconds of a steady clock; replaceable in tests.
    std::function<qint64()> clock;

private:
    struct State
    {
        int failures = 0;
        qint64 lockedUntil = 0;
    };
    qint64 now() const;
    QHash<QString, State> m_states;
};

LoginThrottle &DefaultLoginThrottle();

struct LoginOutcome
{
    bool ok = false;
    TUser user;
    // The account has an empty password: the user is asked for a new one.
    bool mustChangePassword = false;
    int waitSeconds = 0;
    QString message;
};

// Checks a user name and password against the user table (the password
// never appears in SQL text: it is verified here), builds the rights of
// the user's level and reads the user's employee. A legacy MD5 digest is
// replaced by an Argon2id hash on the way. Does not touch CurrentUser.
LoginOutcome Login(TKxConnection &connection, const QString &userName, const QString &password,
                   LoginThrottle &throttle = DefaultLoginThrottle());

// The user of that name with his level's rights and his employee, without
// any password check: the acting user of jelavactl (--as NAME). An empty
// name takes the administrator ("admin", else the first user of the
// administrator level). False when there is no such user.
bool LoadUser(TKxConnection &connection, const QString &userName, TUser &user);

// Stores a new password (as its hash) for the user.
void StorePassword(TKxConnection &connection, int userId, const QString &password);

// Rights of a level row whose set columns came as numbers (text of the
// server's value, a full set may read -1).
TRights RightsFromSetTexts(const QString &hanyabaca, const QString &kewenangan);

// Empties CurrentUser (logout).
void Logout();
