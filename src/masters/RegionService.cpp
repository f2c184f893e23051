/*
 * Maps the four region levels to their field sets and menus, and saves, loads and deletes region
 * rows. Before a row is validated and written, SaveRegion fills the levels above its parent from
 * the stored parent row, so the level's full checks can pass when only the parent is given.
 * storedRegionRow reads one row together with the levels above it through left joins, and serves
 * both LoadRegion and that fill. SyncKotaKab separately brings the `kotakab` copy into step with
 * `kota`.
 */
#include "masters/RegionService.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/MasterKeys.h"
#include "units/Messages.h"
#include "units/Validation.h"

#include <optional>

namespace {

// The statement that reads one row of the level with the levels above it,
// under the columns of the level's field set; the id follows it.
QString regionRowQuery(TRegionLevel level)
{
    // Any level not matched here, rlKelurahan included, falls through to the village query below.
    switch (level) {
    case rlPropinsi:
        return QStringLiteral("select idpropinsi, nama from propinsi where idpropinsi = ");
    case rlKota:
        return QStringLiteral("select idkota, nama, idpropinsi from kota where idkota = ");
    case rlKecamatan:
        // The left join still returns a district whose city is gone, with its idpropinsi NULL.
        return QStringLiteral("select kc.idkecamatan, kc.nama, kc.idkota, k.idpropinsi from kecamatan kc "
                              "left join kota k on k.idkota = kc.idkota where kc.idkecamatan = ");
    case rlKelurahan:
        break;
    }
    return QStringLiteral("select kl.idkelurahan, kl.nama, kl.idkecamatan, kc.idkota, k.idpropinsi from kelurahan kl "
                          "left join kecamatan kc on kc.idkecamatan = kl.idkecamatan "
                          "left join kota k on k.idkota = kc.idkota where kl.idkelurahan = ");
}

std::optional<TRegionRow> storedRegionRow(TKxConnection &connection, TRegionLevel level, const QVariant &id)
{
    // The id is appended as a number. The selected columns are exactly the level's field set
    // columns, e.g. idkota, nama and idpropinsi for a city.
    const auto stored = connection.select(regionRowQuery(level) + QString::number(id.toLongLong()));
    if (stored->isEmpty())
        return std::nullopt;
    TRegionRow row;
    ReadFields(row, RegionFields(level), [&](const QString &c) { return stored->hasField(c); },
               [&](const QString &c) { return stored->valueAt(0, stored->requireField(c)); });
    return row;
}

// The parent of a level's rows: its level, the member that holds it and
// how the user knows it when it is gone.
struct TRegionParent
{
    // The level of the parent's own row, which is what storedRegionRow reads.
    TRegionLevel level;
    QVariant TRegionRow::*member;
    // The column the refusal names when the parent is gone.
    QString column;
    // The word placed in "Data %1 tidak ditemukan".
    QString name;
};

// A province has no parent, so it returns nullopt.
std::optional<TRegionParent> regionParentOf(TRegionLevel level)
{
    switch (level) {
    case rlPropinsi:
        break;
    case rlKota:
        return TRegionParent{rlPropinsi, &TRegionRow::idPropinsi, QStringLiteral("idpropinsi"), QStringLiteral("propinsi")};
    case rlKecamatan:
        return TRegionParent{rlKota, &TRegionRow::idKota, QStringLiteral("idkota"), QStringLiteral("kota")};
    case rlKelurahan:
        return TRegionParent{rlKecamatan, &TRegionRow::idKecamatan, QStringLiteral("idkecamatan"),
                             QStringLiteral("kecamatan")};
    }
    return std::nullopt;
}

// Fills the levels above the row's parent that the row leaves empty from
// the stored parent (a city picked without a province of its own keeps the
// province the user chose). False when the parent named is not stored.
bool completeRegionChain(TKxConnection &tx, TRegionLevel level, TRegionRow &row)
{
    const std::optional<TRegionParent> parent = regionParentOf(level);
    // With no parent level or an empty parent id there is nothing to fill. The full checks later
    // report the empty parent.
    if (!parent || FieldDetail::emptyId(row.*parent->member))
        return true;
    // The parent is read with its own upper levels, so a stored district brings its idkota and,
    // through its city, its idpropinsi.
    const std::optional<TRegionRow> stored = storedRegionRow(tx, parent->level, row.*parent->member);
    if (!stored)
        return false;
    // Only idKota and idPropinsi can be filled. The parent member itself is skipped, and only
    // empty members are replaced. For example, a village with district 7 and no city gets district
    // 7's city and province, while a city the user already chose is kept.
    for (QVariant TRegionRow::*above : {&TRegionRow::idKota, &TRegionRow::idPropinsi})
        if (above != parent->member && FieldDetail::emptyId(row.*above))
            row.*above = (*stored).*above;
    return true;
}

} // namespace

int RegionListMenu(TRegionLevel level)
{
    // Every level except the provinces maps to the cities' list menu.
    return level == rlPropinsi ? miPropinsi : miKota;
}

int RegionWriteMenu(TRegionLevel level)
{
    switch (level) {
    case rlPropinsi:
        return miPropinsi;
    case rlKota:
        return miKota;
    case rlKecamatan:
        return miKecamatan;
    case rlKelurahan:
        break;
    }
    return miKelurahan;
}

const TFieldSet<TRegionRow> &PropinsiFields()
{
    // Each entry gives the column, the row member, the caption, the text length (0 for ids) and
    // the flags. ffKey marks the key that save, load and delete use.
    static const TFieldSet<TRegionRow> set{
        QStringLiteral("propinsi"),
        {
            {QStringLiteral("idpropinsi"), &TRegionRow::id, QStringLiteral("Propinsi"), 0, ffKey},
            {QStringLiteral("nama"), &TRegionRow::nama, QStringLiteral("Nama Propinsi"), 200, ffRequired},
        },
        {}};
    return set;
}

const TFieldSet<TRegionRow> &KotaFields()
{
    static const TFieldSet<TRegionRow> set{
        QStringLiteral("kota"),
        {
            {QStringLiteral("idkota"), &TRegionRow::id, QStringLiteral("Kota"), 0, ffKey},
            {QStringLiteral("nama"), &TRegionRow::nama, QStringLiteral("Nama Kota tujuan perjalanan"), 60, ffRequired},
            {QStringLiteral("idpropinsi"), &TRegionRow::idPropinsi, QStringLiteral("Nama Propinsi tujuan perjalanan"), 0,
             ffRequired},
        },
        {}};
    return set;
}

const TFieldSet<TRegionRow> &KecamatanFields()
{
    static const TFieldSet<TRegionRow> set{
        QStringLiteral("kecamatan"),
        {
            {QStringLiteral("idkecamatan"), &TRegionRow::id, QStringLiteral("Kecamatan"), 0, ffKey},
            {QStringLiteral("nama"), &TRegionRow::nama, QStringLiteral("Nama Kecamatan"), 200, ffRequired},
            {QStringLiteral("idkota"), &TRegionRow::idKota, QStringLiteral("Nama Kota"), 0, ffRequired},
            {QStringLiteral("idpropinsi"), &TRegionRow::idPropinsi, QStringLiteral("Nama Propinsi"), 0,
             ffRequired | ffNoWrite},
        },
        {}};
    return set;
}

const TFieldSet<TRegionRow> &KelurahanFields()
{
    static const TFieldSet<TRegionRow> set{
        QStringLiteral("kelurahan"),
        {
            {QStringLiteral("idkelurahan"), &TRegionRow::id, QStringLiteral("Kelurahan"), 0, ffKey},
            {QStringLiteral("nama"), &TRegionRow::nama, QStringLiteral("Nama Kelurahan"), 200, ffRequired},
            {QStringLiteral("idkota"), &TRegionRow::idKota, QStringLiteral("Nama Kota"), 0, ffRequired | ffNoWrite},
            {QStringLiteral("idpropinsi"), &TRegionRow::idPropinsi, QStringLiteral("Nama Propinsi"), 0,
             ffRequired | ffNoWrite},
            {QStringLiteral("idkecamatan"), &TRegionRow::idKecamatan, QStringLiteral("Nama Kecamatan"), 0, ffRequired},
        },
        {}};
    return set;
}

const TFieldSet<TRegionRow> &RegionFields(TRegionLevel level)
{
    switch (level) {
    case rlPropinsi:
        return PropinsiFields();
    case rlKota:
        return KotaFields();
    case rlKecamatan:
        return KecamatanFields();
    case rlKelurahan:
        break;
    }
    return KelurahanFields();
}

QVariant SaveRegion(TKxConnection &connection, TRegionLevel level, const TRegionRow &row)
{
    // A null id asks for the insert right, and any other id for the edit right, under the level's
    // write menu.
    RequireRight(RegionWriteMenu(level), row.id.isNull() ? rmInsert : rmEdit);
    const TFieldSet<TRegionRow> &fields = RegionFields(level);
    const QString key = fields.key()->column;
    TRegionRow in = row;
    // Only the name is trimmed. The ids are taken as given.
    in.nama = in.nama.trimmed();
    return QVariant(InTransactionWithNewKey(connection, [&](TKxConnection &tx) {
        // The parent is read inside the saving transaction. For example, a district whose city 5
        // is gone has its name and city checked, then gets "Data kota tidak ditemukan" on idkota.
        if (!completeRegionChain(tx, level, in)) {
            // A parent that is gone says so (after the row's own columns),
            // rather than asking for the levels above it.
            TFieldSet<TRegionRow> own = fields;
            std::erase_if(own.fields, [](const TField<TRegionRow> &field) { return field.has(ffNoWrite); });
            ValidateFields(in, own);
            const std::optional<TRegionParent> parent = regionParentOf(level);
            // The parent is always present here, because completeRegionChain returns false only
            // after it has found one.
            throw EValidation(QStringLiteral("Data %1 tidak ditemukan").arg(parent->name), parent->column);
        }
        // The full checks run after the fill, so a required upper level left empty passes when the
        // parent has one stored.
        ValidateFields(in, fields);
        TKxSQL values;
        SetColumns(values, in, fields);
        // Only new provinces are numbered here. The other levels, and edited provinces, go through
        // UpsertById.
        if (level == rlPropinsi && in.id.isNull()) {
            // The provinces are numbered "the highest plus one" (their
            // seeded ids are the official codes), taken here.
            const qint64 id = NextKey(tx, fields.table, key);
            values.TableName = fields.table;
            values.Set(key, QString::number(id));
            tx.exec(values.InsertText());
            return id;
        }
        return TKxSQL::UpsertById(tx, fields.table, key, in.id, values);
    }));
}

void DeleteRegion(TKxConnection &connection, TRegionLevel level, const QVariant &id)
{
    RequireRight(RegionWriteMenu(level), rmDelete);
    const TFieldSet<TRegionRow> &fields = RegionFields(level);
    connection.inTransaction([&](TKxConnection &tx) {
        // The id enters the statement as a number, so an id that does not read as a number becomes
        // 0.
        tx.exec(QStringLiteral("delete from %1 where %2 = %3").arg(fields.table, fields.key()->column).arg(id.toLongLong()));
    });
}

TRegionRow LoadRegion(TKxConnection &connection, TRegionLevel level, const QVariant &id)
{
    const std::optional<TRegionRow> stored = storedRegionRow(connection, level, id);
    // A missing row is refused with the not-found message and never returned.
    Check(stored.has_value(), NotFoundMessage());
    return *stored;
}

void SyncKotaKab(TKxConnection &connection)
{
    connection.inTransaction([](TKxConnection &tx) {
        // New cities are added first. The update below then touches only cities present in both
        // tables.
        tx.exec("insert into kotakab (idkota, nama, idpropinsi) "
                "select idkota, nama, idpropinsi from kota where idkota not in (select idkota from kotakab)");
        // Removes copies whose city no longer exists in `kota`.
        tx.exec("delete from kotakab where idkota not in (select idkota from kota)");
        // Without this a renamed city keeps its old name in the lists.
        tx.exec("update kotakab kk join kota k on k.idkota = kk.idkota "
                "set kk.nama = k.nama, kk.idpropinsi = k.idpropinsi "
                "where not (kk.nama <=> k.nama) or not (kk.idpropinsi <=> k.idpropinsi)");
    });
}
