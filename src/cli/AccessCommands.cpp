// jelavactl commands of the users: a login with its level and employee.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "access/UserService.h"
#include "units/CurrentUser.h"

std::vector<CliCommand> AccessCommands()
{
    return {
        // "password" is the new password; a stored user's changes only with
        // "ganti_password": true.
        JsonSaveCommand<UserInput>(
            QStringLiteral("user save"),
            QStringLiteral("user save --json FILE         simpan user (user; password, ganti_password)"),
            &UserFields,
            [](TKxConnection &connection, UserInput &in) {
                return SavedAnswer(QStringLiteral("iduser"), SaveUser(connection, in, CurrentUser));
            },
            [](TKxConnection &connection, const QVariant &id) { return LoadUserInput(connection, id.toLongLong()); }),
    };
}
