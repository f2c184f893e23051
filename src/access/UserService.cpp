#include "access/UserService.h"

#include "access/LoginService.h"
#include "access/MenuIndex.h"
#include "access/PasswordHash.h"
#include "access/UserLevelService.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

namespace {

const QString GoneMessage = QStringLiteral("Data tidak ditemukan lagi: mungkin sudah dihapus oleh pengguna lain");

void validate(const UserInput &in)
{
    if (in.uname.trimmed().isEmpty())
        throw EValidation(QStringLiteral("Username harus diisi"));
    if (in.uname.size() > 20)
        throw EValidation(QStringLiteral("Username terlalu panjang (maksimal 20 karakter)"));
    if (in.nama.size() > 40)
        throw EValidation(QStringLiteral("Nama terlalu panjang (maksimal 40 karakter)"));
    if (in.levelId.isNull() || in.levelId.toInt() <= 0)
        throw EValidation(QStringLiteral("Level Akses harus diisi"));
}

QString keyLiteral(const QVariant &key)
{
    return key.isNull() ? QStringLiteral("null") : QString::number(key.toInt());
}

void requireEmployee(TKxConnection &tx, const QVariant &employeeId)
{
    if (employeeId.isNull())
        return;
    auto found = tx.select(QStringLiteral("select count(*) n from karyawan where idkaryawan=%1").arg(employeeId.toInt()));
    if (found->asInteger(QStringLiteral("n")) == 0)
        throw EValidation(QStringLiteral("Karyawan yang dipilih tidak ditemukan lagi"));
}

// The stored level of an existing user, locked until the commit. A user
// whose level holds rights beyond the acting user's is not his to change
// (else a clerk could reset the administrator's password).
int storedLevel(TKxConnection &tx, int userId)
{
    auto row = tx.select(QStringLiteral("select iduserlevel from `user` where iduser=%1 for update").arg(userId));
    if (row->isEmpty())
        throw EValidation(GoneMessage);
    const int level = int(row->asInteger(QStringLiteral("iduserlevel")));
    if (RightsExceed(StoredLevelRights(tx, level), CurrentUser.rights))
        throw EValidation(QStringLiteral("Pengguna ini memiliki hak akses yang tidak Anda miliki, jadi tidak bisa Anda "
                                         "ubah atau hapus"));
    return level;
}

// The level given must exist and grant nothing the acting user lacks.
void requireGrantableLevel(TKxConnection &tx, int levelId)
{
    bool found = false;
    const TRights granted = StoredLevelRights(tx, levelId, &found);
    if (!found)
        throw EValidation(QStringLiteral("Level akses yang dipilih tidak ditemukan lagi"), QStringLiteral("iduserlevel"));
    if (RightsExceed(granted, CurrentUser.rights))
        throw EValidation(GrantBeyondOwnRightsMessage(), QStringLiteral("iduserlevel"));
}

} // namespace

QString OwnUserDeleteMessage()
{
    return QStringLiteral("User sedang aktif jadi tidak bisa dihapus");
}

QString OwnLevelChangeMessage()
{
    return QStringLiteral("Level akses sendiri tidak bisa diubah");
}

int SaveUser(TKxConnection &connection, const UserInput &in, TUser &current)
{
    validate(in);
    const bool isNew = in.id.isNull();
    RequireRight(miUser, isNew ? rmInsert : rmEdit);
    const bool writePassword = isNew || in.changePassword;
    // Hashing is slow on purpose: done before the transaction starts.
    const QString hash = writePassword ? HashPassword(in.password) : QString();

    QStringList fields{QStringLiteral("uname"), QStringLiteral("nama"), QStringLiteral("iduserlevel"),
                       QStringLiteral("idkaryawan")};
    QStringList values{QuoteStr(in.uname), QuoteStr(in.nama), keyLiteral(in.levelId), keyLiteral(in.employeeId)};
    if (writePassword) {
        fields << QStringLiteral("pwd");
        values << QuoteStr(hash);
    }

    const int id = connection.inTransaction([&](TKxConnection &tx) {
        requireEmployee(tx, in.employeeId);
        if (isNew) {
            requireGrantableLevel(tx, in.levelId.toInt());
            TKxSQL sql;
            sql.TableName = QStringLiteral("`user`");
            sql.Fields = fields;
            sql.AddRow(values);
            tx.exec(sql.InsertText());
            return int(tx.lastInsertId());
        }
        const int userId = in.id.toInt();
        const int level = storedLevel(tx, userId);
        if (userId == current.userId && level != in.levelId.toInt())
            throw EValidation(OwnLevelChangeMessage());
        if (level != in.levelId.toInt())
            requireGrantableLevel(tx, in.levelId.toInt());
        tx.exec(TKxSQL::BuildUpdate(QStringLiteral("`user`"), fields, values, {QStringLiteral("iduser")},
                                    {QString::number(userId)}, false));
        return userId;
    });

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
    if (userId == current.userId)
        throw EValidation(OwnUserDeleteMessage());
    RequireRight(miUser, rmDelete);
    connection.inTransaction([&](TKxConnection &tx) {
        storedLevel(tx, userId);
        tx.exec(QStringLiteral("delete from `user` where iduser=%1").arg(userId));
        if (tx.affectedRows() == 0)
            throw EValidation(GoneMessage);
    });
}
