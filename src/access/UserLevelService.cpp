#include "access/UserLevelService.h"

#include "access/LevelExtraRights.h"
#include "access/MenuCatalogue.h"
#include "access/MenuIndex.h"
#include "units/KxConnection.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

namespace {

constexpr quint8 FullBundle = rmView | rmInsert | rmEdit | rmDelete | rmPrint;
constexpr quint8 ViewBundle = rmView | rmPrint;

void validate(const UserLevelInput &in, const TUser &current)
{
    ValidateFields(in, UserLevelFields());
    Check(in.id.isNull() || !LevelLocked(in.id, current), QStringLiteral("Level akses ini tidak bisa diubah"));
}

} // namespace

const TFieldSet<UserLevelInput> &UserLevelFields()
{
    static const TFieldSet<UserLevelInput> set{
        QStringLiteral("userlevel"),
        {
            {QStringLiteral("iduserlevel"), &UserLevelInput::id, QStringLiteral("Level akses"), 0, ffKey},
            {QStringLiteral("nama"), &UserLevelInput::nama, QStringLiteral("Nama level akses"), 40, ffRequired},
        },
        {}};
    return set;
}

TRights LevelBundles(const TRights &rights)
{
    TRights bundled{};
    for (int i = 0; i < MenuIndexCount; ++i) {
        if (!MenuIndexStorable(i))
            continue;
        const quint8 bits = rights[std::size_t(i)];
        if (bits & (rmInsert | rmEdit | rmDelete))
            bundled[std::size_t(i)] = FullBundle;
        else if (bits & (rmView | rmPrint))
            bundled[std::size_t(i)] = ViewBundle;
    }
    return bundled;
}

LevelSetTexts LevelSets(const TRights &rights)
{
    const TRights bundled = LevelBundles(rights);
    return {RightsToSetText(bundled, 0), RightsToSetText(bundled, 1)};
}

bool LevelLocked(const QVariant &levelId, const TUser &current)
{
    if (levelId.isNull())
        return false;
    const int id = levelId.toInt();
    return id == AdministratorLevelId || (current.loggedIn() && id == current.levelId);
}

int SaveUserLevel(TKxConnection &connection, const UserLevelInput &input, const TUser &current)
{
    RequireRight(miUserLevel, input.id.isNull() ? rmInsert : rmEdit);
    UserLevelInput in = input;
    in.nama = in.nama.trimmed();
    validate(in, current);
    const LevelSetTexts sets = LevelSets(in.rights);
    TKxSQL values;
    SetColumns(values, in, UserLevelFields());
    values.Set(QStringLiteral("hanyabaca"), QuoteStr(sets.hanyabaca));
    values.Set(QStringLiteral("kewenangan"), QuoteStr(sets.kewenangan));
    return connection.inTransaction([&](TKxConnection &tx) {
        const int id = int(TKxSQL::UpsertById(tx, QStringLiteral("userlevel"), QStringLiteral("iduserlevel"), in.id, values));
        WriteLevelExtraRights(tx, id, LevelBundles(in.rights));
        return id;
    });
}

void DeleteUserLevel(TKxConnection &connection, int levelId, const TUser &current)
{
    RequireRight(miUserLevel, rmDelete);
    if (LevelLocked(levelId, current))
        throw EValidation(QStringLiteral("Level akses ini tidak bisa dihapus"));
    connection.inTransaction([&](TKxConnection &tx) {
        tx.exec(QStringLiteral("delete from userlevel where iduserlevel=%1").arg(levelId));
        if (tx.affectedRows() == 0)
            throw EValidation(GoneMessage());
    });
}
