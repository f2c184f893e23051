#pragma once

#include "units/CurrentUser.h"

#include <QString>
#include <functional>

class TKxConnection;

// Slows down guessing: after five failed logins in a row of one user, the
// next try waits a few seconds. Kept in the database by the user's stored
// id (table logingagal, made by the schema upgrade), so every workstation
// counts the same failures and the server's clock decides; whatever name
// was typed for him. Without the table (an upgrade that could not run)
// logins are not held up.
class LoginThrottle
{
public:
    static constexpr int MaxFailures = 5;
    static constexpr int WaitSeconds = 5;

    // Seconds left before the user may try again (0: now).
    int secondsToWait(TKxConnection &connection, int userId) const;
    void recordFailure(TKxConnection &connection, int userId) const;
    void recordSuccess(TKxConnection &connection, int userId) const;
};

LoginThrottle &DefaultLoginThrottle();

// Why the database cannot take a login yet (the password column is still
// too narrow for a hash: the upgrade that widens it has not run); empty
// when it can.
QString LoginSchemaProblem(TKxConnection &connection);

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
// replaced by an Argon2id hash on the way. A name that matches no user
// costs the same time as a wrong password. A password column too narrow
// for a hash stops the login with LoginSchemaProblem's message. Does not
// touch CurrentUser.
LoginOutcome Login(TKxConnection &connection, const QString &userName, const QString &password,
                   const LoginThrottle &throttle = DefaultLoginThrottle());

// The user of that name with his level's rights and his employee, without
// any password check: the acting user of jelavactl (--as NAME). An empty
// name takes the administrator ("admin", else the first user of the
// administrator level). False when there is no such user.
bool LoadUser(TKxConnection &connection, const QString &userName, TUser &user);

// Stores a new password (as its hash) for the user; refused with
// LoginSchemaProblem's message while the column is too narrow.
void StorePassword(TKxConnection &connection, int userId, const QString &password);

// Rights of a level row whose set columns came as numbers (text of the
// server's value, a full set may read -1).
TRights RightsFromSetTexts(const QString &hanyabaca, const QString &kewenangan);
// The same for the level of that id: the administrator level also holds
// the two indexes no set can store.
TRights LevelRightsFromSetTexts(int levelId, const QString &hanyabaca, const QString &kewenangan);
// True when the rights grant anything the other rights lack: what a user
// may never hand out (a level, a user's level) nor take over (editing a
// user or level above him).
bool RightsExceed(const TRights &rights, const TRights &own);

// Empties CurrentUser (logout).
void Logout();
