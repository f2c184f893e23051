#pragma once

#include "units/CurrentUser.h"
#include "units/FieldDescriptor.h"

#include <QString>
#include <QVariant>

class TKxConnection;

// The access levels: a name and two sets of menu numbers, hanyabaca (view
// and print) and kewenangan (insert, edit and delete). The level form and
// jelavactl call these; they raise EValidation or EDatabaseError.

// The administrator level (AdministratorLevel, CurrentUser.h) holds every
// right and is never changed.

// A level grants rights only as two bundles: any of insert, edit or
// delete gives all five rights (31), else view or print gives view and
// print (17), else nothing.
TRights LevelBundles(const TRights &rights);

struct LevelSetTexts
{
    QString hanyabaca;
    QString kewenangan;
};
// The two set texts of the bundled rights ("h01,h05", never past h64;
// the later indexes are stored in `userlevelhak`).
LevelSetTexts LevelSets(const TRights &rights);

// The administrator level and the logged-in user's own level cannot be
// edited or deleted.
bool LevelLocked(const QVariant &levelId, const TUser &current);

struct UserLevelInput
{
    QVariant id;        // null: a new level
    QString nama;
    TRights rights{};   // bundled by the save
};

// The columns of a level (`userlevel`) that its input names; the two sets
// are made from the rights by the save.
const TFieldSet<UserLevelInput> &UserLevelFields();

// The rights a stored level grants (the administrator level: every
// right); found is false for a level that does not exist.
TRights StoredLevelRights(TKxConnection &connection, int levelId, bool *found = nullptr);

// Checks the input and the acting user (CurrentUser): the insert (new) or
// edit right of the level menu, no right granted that he lacks himself, no
// level edited that holds rights beyond his. Then writes the level's name
// and sets in one transaction; returns its id. A changed level reaches its
// users at their next login.
int SaveUserLevel(TKxConnection &connection, const UserLevelInput &input, const TUser &current);

// Deletes a level; refused for a locked level, for a level with rights
// beyond the acting user's and without the delete right; failing with the
// server's reference error while users still belong to it.
void DeleteUserLevel(TKxConnection &connection, int levelId, const TUser &current);

// The messages of the rules on rights, shared with the user service.
QString GrantBeyondOwnRightsMessage();
QString LevelAboveOwnRightsMessage();
