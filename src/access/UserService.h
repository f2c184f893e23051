#pragma once

#include "units/CurrentUser.h"
#include "units/FieldDescriptor.h"

#include <QString>
#include <QVariant>

class TKxConnection;

// The logins: saving and deleting a user with the rules that keep the
// logged-in user able to work. The user form and jelavactl call these;
// they raise EValidation (a message for the user) or EDatabaseError.

struct UserInput
{
    QVariant id;            // null: a new user
    QString uname;
    QString nama;
    QVariant levelId;       // iduserlevel
    QVariant employeeId;    // idkaryawan, null: no employee
    // A new user always gets the typed password (possibly empty); a
    // stored one only when asked, otherwise his password stays as it is.
    bool changePassword = false;
    QString password;
};

// The columns of a login (`user`) for the user form, the statements and
// jelavactl; the password and the wish to change it are options
// ("password", "ganti_password"): the column holds only the password's hash.
const TFieldSet<UserInput> &UserFields();

// Checks the input and the acting user (CurrentUser): the insert (new) or
// edit right of the user menu; the level given grants nothing he lacks
// himself, and a user whose level is above his is not his to change. Then
// writes the user in one transaction; the password is stored only as its
// hash. Nobody changes his own level. When the row
// is the logged-in user (current), current takes the new user name,
// display name and, when it was changed, the password, so that the
// password dialog expects the new one at once. Returns the user's id.
int SaveUser(TKxConnection &connection, const UserInput &input, TUser &current);

// Deletes a user; the logged-in user's own row, a user above the acting
// user and an acting user without the delete right are refused.
void DeleteUser(TKxConnection &connection, int userId, const TUser &current);

// The stored user, without his password (what jelavactl starts from).
UserInput LoadUserInput(TKxConnection &connection, qint64 userId);

// The messages of the two rules, for the form's own early checks.
QString OwnUserDeleteMessage();
QString OwnLevelChangeMessage();
