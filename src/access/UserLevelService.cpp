#include "access/UserLevelService.h"

#include "access/LevelExtraRights.h"
#include "access/MenuCatalogue.h"
#include "units/KxConnection.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

namespace {

const QString GoneMessage = QStringLiteral("Data tidak ditemukan lagi: mungkin sudah dihapus oleh pengguna lain");

constexpr quint8 FullBundle = rmView | rmInsert | rmEdit | rmDelete | rmPrint;
constexpr quint8 ViewBundle = rmView | rmPrint;

void validate(const UserLevelInput &in, const TUser &current)
{
    if (in.nama.trimmed().isEmpty())
        throw EValidation(QStringLiteral("Nama level akses harus diisi"));
    if (in.nama.size() > 40)
        throw EValidation(QStringLiteral("Nama level akses terlalu panjang (maksimal 40 karakter)"));
    if (!in.id.isNull() && LevelLocked(in.id, current))
        throw EValidation(QStringLiteral("Level akses ini tidak bisa diubah"));
}

} // namespace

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

int SaveUserLevel(TKxConnection &connection, const UserLevelInput &in, const TUser &current)
{
    validate(in, current);
    const LevelSetTexts sets = LevelSets(in.rights);
    const QStringList fields{QStringLiteral("nama"), QStringLiteral("hanyabaca"), QStringLiteral("kewenangan")};
    const QStringList values{QuoteStr(in.nama), QuoteStr(sets.hanyabaca), QuoteStr(sets.kewenangan)};
    return connection.inTransaction([&](TKxConnection &tx) {
        if (in.id.isNull()) {
            TKxSQL sql;
            sql.TableName = QStringLiteral("userlevel");
            sql.Fields = fields;
            sql.AddRow(values);
            tx.exec(sql.InsertText());
            const int id = int(tx.lastInsertId());
            WriteLevelExtraRights(tx, id, LevelBundles(in.rights));
            return id;
        }
        const int id = in.id.toInt();
        tx.exec(TKxSQL::BuildUpdate(QStringLiteral("userlevel"), fields, values, {QStringLiteral("iduserlevel")},
                                    {QString::number(id)}, false));
        if (tx.affectedRows() == 0)
            throw EValidation(GoneMessage);
        WriteLevelExtraRights(tx, id, LevelBundles(in.rights));
        return id;
    });
}

void DeleteUserLevel(TKxConnection &connection, int levelId, const TUser &current)
{
    if (LevelLocked(levelId, current))
        throw EValidation(QStringLiteral("Level akses ini tidak bisa dihapus"));
    connection.inTransaction([&](TKxConnection &tx) {
        tx.exec(QStringLiteral("delete from userlevel where iduserlevel=%1").arg(levelId));
        if (tx.affectedRows() == 0)
            throw EValidation(GoneMessage);
    });
}
