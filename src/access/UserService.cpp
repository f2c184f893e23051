/*
 * Saves, loads and deletes logins in the `user` table under the acting user's access rules.
 * SaveUser checks the menu right and validates against UserFields. It hashes the password before
 * any transaction, then, in one transaction, checks the employee and the stored and chosen levels,
 * upserts the row and writes an audit record. DeleteUser takes the same stored-level lock before
 * deleting. The acting user's rights come from CurrentUser, while `current` identifies the
 * logged-in user's own row and is updated after a save of that row.
 */
#include "access/UserService.h"

#include "access/LoginService.h"
#include "access/MenuIndex.h"
#include "access/PasswordHash.h"
#include "access/UserLevelService.h"
#include "units/AuditTrail.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

namespace {

void validate(const UserInput &in)
{
    ValidateFields(in, UserFields());
}

void requireEmployee(TKxConnection &tx, const QVariant &employeeId)
{
    // Having no employee is allowed; only an id that was given must still exist.
    if (employeeId.isNull())
        return;
    // The count runs on the caller's transaction, so an employee deleted since the form loaded is
    // caught before the user row points at it.
    auto found = tx.select(QStringLiteral("select count(*) n from karyawan where idkaryawan=%1").arg(employeeId.toInt()));
    if (found->asInteger(QStringLiteral("n")) == 0)
        throw EValidation(QStringLiteral("Karyawan yang dipilih tidak ditemukan lagi"), QStringLiteral("idkaryawan"));
}

// The stored level of an existing user, locked until the commit. A user
// whose level holds rights beyond the acting user's is not his to change
// (else a clerk could reset the administrator's password).
int storedLevel(TKxConnection &tx, int userId)
{
    auto row = tx.select(QStringLiteral("select iduserlevel from `user` where iduser=%1 for update").arg(userId));
    // A missing row means the user was deleted meanwhile, and both the save and the delete stop
    // here.
    if (row->isEmpty())
        throw EValidation(GoneMessage());
    const int level = int(row->asInteger(QStringLiteral("iduserlevel")));
    // For example, a clerk whose rights bundle to view and print (17) cannot touch a user whose
    // level bundles all five rights (31).
    if (RightsExceed(StoredLevelRights(tx, level), CurrentUser.rights))
        throw EValidation(QStringLiteral("Pengguna ini memiliki hak akses yang tidak Anda miliki, jadi tidak bisa Anda "
                                         "ubah atau hapus"));
    return level;
}

// The level given must exist and grant nothing the acting user lacks.
void requireGrantableLevel(TKxConnection &tx, int levelId)
{
    // found stays false only when the level does not exist, which tells a deleted level apart from
    // one granting nothing.
    bool found = false;
    const TRights granted = StoredLevelRights(tx, levelId, &found);
    if (!found)
        throw EValidation(QStringLiteral("Level akses yang dipilih tidak ditemukan lagi"), QStringLiteral("iduserlevel"));
    if (RightsExceed(granted, CurrentUser.rights))
        throw EValidation(GrantBeyondOwnRightsMessage(), QStringLiteral("iduserlevel"));
}

} // namespace

const TFieldSet<UserInput> &UserFields()
{
    // The set is built once and shared by validation, loading and writing. The ffOption entries
    // carry the password and the wish to change it; the hash goes to `pwd` separately in SaveUser.
    static const TFieldSet<UserInput> set{
        QStringLiteral("user"),
        {
            {QStringLiteral("iduser"), &UserInput::id, QStringLiteral("User"), 0, ffKey},
            {QStringLiteral("uname"), &UserInput::uname, QStringLiteral("Username"), 20, ffRequired},
            {QStringLiteral("nama"), &UserInput::nama, QStringLiteral("Nama"), 40},
            {QStringLiteral("iduserlevel"), &UserInput::levelId, QStringLiteral("Level Akses"), 0, ffRequired},
            {QStringLiteral("idkaryawan"), &UserInput::employeeId, QStringLiteral("Karyawan"), 0, ffNullIfEmpty},
            {QStringLiteral("ganti_password"), &UserInput::changePassword, QStringLiteral("Ganti Password"), 0,
             ffOption},
            {QStringLiteral("password"), &UserInput::password, QStringLiteral("Password"), 0, ffOption},
        },
        {}};
    return set;
}

UserInput LoadUserInput(TKxConnection &connection, qint64 userId)
{
    const auto row = connection.select(
        QStringLiteral("select iduser, uname, nama, iduserlevel, idkaryawan from `user` where iduser=%1").arg(userId));
    if (row->isEmpty())
        throw EValidation(GoneMessage());
    UserInput in;
    ReadFields(in, UserFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->valueAt(0, row->requireField(c)); });
    return in;
}

QString OwnUserDeleteMessage()
{
    return QStringLiteral("User sedang aktif jadi tidak bisa dihapus");
}

QString OwnLevelChangeMessage()
{
    return QStringLiteral("Level akses sendiri tidak bisa diubah");
}

int SaveUser(TKxConnection &connection, const UserInput &input, TUser &current)
{
    RequireRight(miUser, input.id.isNull() ? rmInsert : rmEdit);
    UserInput in = input;
    // An empty employee id becomes null, so the column is written as null and requireEmployee
    // skips its lookup.
    in.employeeId = FieldDetail::emptyId(in.employeeId) ? QVariant() : in.employeeId;
    validate(in);
    const bool isNew = in.id.isNull();
    const bool writePassword = isNew || in.changePassword;
    // Hashing is slow on purpose: done before the transaction starts.
    const QString hash = writePassword ? HashPassword(in.password) : QString();

    TKxSQL values;
    // `pwd` is added only when a password is written, so an edit without changePassword leaves the
    // stored hash as it is.
    SetColumns(values, in, UserFields());
    if (writePassword)
        values.Set(QStringLiteral("pwd"), QuoteStr(hash));

    const int id = connection.inTransaction([&](TKxConnection &tx) {
        requireEmployee(tx, in.employeeId);
        TAuditedRow audit(tx, QStringLiteral("user"), QStringLiteral("iduser"));
        if (isNew) {
            requireGrantableLevel(tx, in.levelId.toInt());
        } else {
            const int level = storedLevel(tx, in.id.toInt());
            // Changing one's own level is refused, but a user can still save his own name or
            // password while keeping his level.
            if (in.id.toInt() == current.userId && level != in.levelId.toInt())
                throw EValidation(OwnLevelChangeMessage(), QStringLiteral("iduserlevel"));
            // The grant check runs only when the level changes: an unchanged level grants nothing
            // new, and one above the acting user was already refused by storedLevel.
            if (level != in.levelId.toInt())
                requireGrantableLevel(tx, in.levelId.toInt());
            audit.before(in.id);
        }
        const int saved = int(TKxSQL::UpsertById(tx, QStringLiteral("`user`"), QStringLiteral("iduser"), in.id, values));
        audit.record(isNew ? aaTambah : aaUbah, saved);
        return saved;
    });

    // This runs only after the transaction returned, so a failed save leaves the session's user
    // unchanged.
    if (id == current.userId) {
        current.userName = in.uname;
        current.displayName = in.nama;
        if (writePassword)
            current.password = in.password;
    }
    return id;
}

void DeleteUser(TKxConnection &connection, int userId, const TUser &current)
{
    RequireRight(miUser, rmDelete);
    if (userId == current.userId)
        throw EValidation(OwnUserDeleteMessage());
    connection.inTransaction([&](TKxConnection &tx) {
        // Called for its row lock and its refusal of a user above the acting one; the level it
        // returns is not needed here.
        storedLevel(tx, userId);
        TAuditedRow audit(tx, QStringLiteral("user"), QStringLiteral("iduser"));
        audit.before(userId);
        tx.exec(QStringLiteral("delete from `user` where iduser=%1").arg(userId));
        // Zero affected rows after the lock means the row vanished; the gone message is raised
        // before any audit record is written.
        if (tx.affectedRows() == 0)
            throw EValidation(GoneMessage());
        audit.record(aaHapus, userId);
    });
}
