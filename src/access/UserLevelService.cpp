/*
 * Saves and deletes access levels while keeping a user from granting or touching rights beyond his
 * own. Saving trims and validates the input and refuses rights above CurrentUser's. Then, in one
 * transaction, it checks the stored level, upserts the userlevel row with its two set texts,
 * rewrites the userlevelhak rows and audits both tables. Each index is stored as a full or a
 * view-only bundle, so the finer TRights bits are rounded up before they are compared and stored.
 * Deleting checks the lock, the stored rights and the deleted row count the same way.
 */
#include "access/UserLevelService.h"

#include "access/LevelExtraRights.h"
#include "access/LoginService.h"
#include "access/MenuCatalogue.h"
#include "access/MenuIndex.h"
#include "units/AuditTrail.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

namespace {

// The only two values an index can hold once stored: the full bundle matches kewenangan and the
// view bundle matches hanyabaca.
constexpr quint8 FullBundle = rmView | rmInsert | rmEdit | rmDelete | rmPrint;
constexpr quint8 ViewBundle = rmView | rmPrint;

void validate(const UserLevelInput &in, const TUser &current)
{
    ValidateFields(in, UserLevelFields());
    // A new level, with a null id, is never locked. Otherwise the administrator level and the
    // current user's own level are refused.
    Check(in.id.isNull() || !LevelLocked(in.id, current), QStringLiteral("Level akses ini tidak bisa diubah"));
}

// A level may be changed or deleted only by a user who holds every right
// it grants; locked inside the transaction.
void requireLevelWithinOwn(TKxConnection &tx, int levelId)
{
    bool found = false;
    const TRights stored = StoredLevelRights(tx, levelId, &found);
    // A level that is gone since it was loaded gives GoneMessage.
    if (!found)
        throw EValidation(GoneMessage());
    // Compared against the stored rights, not the submitted ones, so editing a level above the
    // user fails even when the new rights are lower.
    if (RightsExceed(stored, CurrentUser.rights))
        throw EValidation(LevelAboveOwnRightsMessage());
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

QString GrantBeyondOwnRightsMessage()
{
    return QStringLiteral("Anda tidak bisa memberikan hak akses yang tidak Anda miliki sendiri");
}

QString LevelAboveOwnRightsMessage()
{
    return QStringLiteral("Level akses ini memiliki hak yang tidak Anda miliki, jadi tidak bisa Anda ubah atau hapus");
}

TRights StoredLevelRights(TKxConnection &connection, int levelId, bool *found)
{
    // The extra columns' subqueries point at userlevel.iduserlevel, the row being selected.
    auto row = connection.select(QStringLiteral("select (hanyabaca+0) baca, (kewenangan+0) hak%1 from userlevel "
                                                "where iduserlevel=%2")
                                     .arg(LevelExtraRightsColumns(QStringLiteral("userlevel.iduserlevel")))
                                     .arg(levelId));
    if (found)
        *found = !row->isEmpty();
    // A missing level gives all-zero rights, and found is false.
    if (row->isEmpty())
        return TRights{};
    TRights rights = LevelRightsFromSetTexts(levelId, row->text(QStringLiteral("baca")), row->text(QStringLiteral("hak")));
    AddLevelExtraRights(rights, row->text(QStringLiteral("bacax")), row->text(QStringLiteral("hakx")));
    return rights;
}

TRights LevelBundles(const TRights &rights)
{
    TRights bundled{};
    for (int i = 0; i < MenuIndexCount; ++i) {
        // Indexes that fail MenuIndexStorable stay 0.
        if (!MenuIndexStorable(i))
            continue;
        const quint8 bits = rights[std::size_t(i)];
        // Rounding up: edit alone becomes all five rights, and print alone becomes view and print.
        // An index with no bits stays 0.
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
    // Both texts come from the same rounded rights, so they match the bundles SaveUserLevel writes
    // to userlevelhak.
    return {RightsToSetText(bundled, 0), RightsToSetText(bundled, 1)};
}

bool LevelLocked(const QVariant &levelId, const TUser &current)
{
    if (levelId.isNull())
        return false;
    const int id = levelId.toInt();
    // With nobody logged in, only the administrator level is locked.
    return id == AdministratorLevel || (current.loggedIn() && id == current.levelId);
}

int SaveUserLevel(TKxConnection &connection, const UserLevelInput &input, const TUser &current)
{
    // A null id means a new level, which needs insert; an existing level needs edit.
    RequireRight(miUserLevel, input.id.isNull() ? rmInsert : rmEdit);
    UserLevelInput in = input;
    in.nama = in.nama.trimmed();
    validate(in, current);
    // Nobody hands out more than he holds: else a clerk allowed on this
    // form could make a level above his own and give it to a user.
    if (RightsExceed(LevelBundles(in.rights), CurrentUser.rights))
        throw EValidation(GrantBeyondOwnRightsMessage());
    const LevelSetTexts sets = LevelSets(in.rights);
    TKxSQL values;
    SetColumns(values, in, UserLevelFields());
    values.Set(QStringLiteral("hanyabaca"), QuoteStr(sets.hanyabaca));
    values.Set(QStringLiteral("kewenangan"), QuoteStr(sets.kewenangan));
    return connection.inTransaction([&](TKxConnection &tx) {
        TAuditedRow audit(tx, QStringLiteral("userlevel"), QStringLiteral("iduserlevel"), {QStringLiteral("userlevelhak")});
        if (!in.id.isNull()) {
            // Checked inside the transaction against the row as stored now, before the
            // before-image is taken.
            requireLevelWithinOwn(tx, in.id.toInt());
            audit.before(in.id);
        }
        // For an insert, UpsertById returns the new id, which the userlevelhak rows and the audit
        // record then use.
        const int id = int(TKxSQL::UpsertById(tx, QStringLiteral("userlevel"), QStringLiteral("iduserlevel"), in.id, values));
        // Written after the upsert, so a new level already has its id.
        WriteLevelExtraRights(tx, id, LevelBundles(in.rights));
        audit.record(in.id.isNull() ? aaTambah : aaUbah, id);
        return id;
    });
}

void DeleteUserLevel(TKxConnection &connection, int levelId, const TUser &current)
{
    RequireRight(miUserLevel, rmDelete);
    // The lock needs no query, so it is checked before the transaction opens. The rights check
    // reads the stored row and runs inside it.
    if (LevelLocked(levelId, current))
        throw EValidation(QStringLiteral("Level akses ini tidak bisa dihapus"));
    connection.inTransaction([&](TKxConnection &tx) {
        requireLevelWithinOwn(tx, levelId);
        TAuditedRow audit(tx, QStringLiteral("userlevel"), QStringLiteral("iduserlevel"), {QStringLiteral("userlevelhak")});
        audit.before(levelId);
        tx.exec(QStringLiteral("delete from userlevel where iduserlevel=%1").arg(levelId));
        // Zero deleted rows means the level vanished after the rights check, and the callback
        // throws GoneMessage.
        if (tx.affectedRows() == 0)
            throw EValidation(GoneMessage());
        audit.record(aaHapus, levelId);
    });
}
