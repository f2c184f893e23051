/*
 * Validates, saves, loads and deletes rows of the `biayalain` table, which holds extra costs and
 * discounts. One field set, built once by BiayaLainFields, drives three things: the field checks,
 * the column values of a save and the reading of a loaded row. A column added there therefore
 * reaches all three. Save trims its copy of the input and upper-cases the currency code before
 * validating, then upserts by id inside one transaction. Save and delete first check the user's
 * right on the costs-and-discounts menu.
 */
#include "pilgrims/BiayaLainService.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"

const TFieldSet<TBiayaLainInput> &BiayaLainFields()
{
    // Built on the first call and shared by every caller afterwards. The key is idbiayalain, and
    // the currency code is required.
    static const TFieldSet<TBiayaLainInput> set{
        QStringLiteral("biayalain"),
        {
            {QStringLiteral("idbiayalain"), &TBiayaLainInput::id, QStringLiteral("Jenis biaya"), 0, ffKey},
            {QStringLiteral("nama"), &TBiayaLainInput::nama, QStringLiteral("Keterangan"), 60},
            {QStringLiteral("kodeuang"), &TBiayaLainInput::kodeUang, QStringLiteral("Kode Uang"), 3, ffRequired},
            {QStringLiteral("nominal"), &TBiayaLainInput::nominal, QStringLiteral("Nominal")},
            {QStringLiteral("jenis"), &TBiayaLainInput::jenis, QStringLiteral("Jenis")},
            {QStringLiteral("nonaktif"), &TBiayaLainInput::nonAktif, QStringLiteral("Non Aktif")},
        },
        {}};
    return set;
}

QString BiayaLainNamaCaption(int jenis)
{
    return jenis == jbPotongan ? QStringLiteral("Keterangan jenis potongan") : QStringLiteral("Keterangan jenis biaya");
}

void ValidateBiayaLain(const TBiayaLainInput &in)
{
    // The name is checked first, with a caption that names its kind, so a discount without a name
    // reports "Keterangan jenis potongan".
    Required(in.nama, BiayaLainNamaCaption(in.jenis), QStringLiteral("nama"));
    ValidateFields(in, BiayaLainFields());
    // Only 0 and 1 pass, so a loaded row of any other kind cannot be saved unchanged.
    Check(in.jenis == jbBiayaTambahan || in.jenis == jbPotongan,
          QStringLiteral("Jenis harus 0 (biaya tambahan) atau 1 (potongan)"), QStringLiteral("jenis"));
    NotNegative(in.nominal, QStringLiteral("Nominal"), QStringLiteral("nominal"));
    AtMost(in.nominal, DecimalColumnLimit(19, 4), QStringLiteral("Nominal"), QStringLiteral("nominal"));
}

int SaveBiayaLain(TKxConnection &connection, const TBiayaLainInput &input)
{
    // A null id means a new row and needs the insert right; any other id needs the edit right.
    // Both are checked before any validation.
    RequireRight(miBiayaPotongan, input.id.isNull() ? rmInsert : rmEdit);
    TBiayaLainInput in = input;
    in.nama = in.nama.trimmed();
    // Normalising before validation means a currency code typed as " idr " is checked, and stored,
    // as "IDR".
    in.kodeUang = in.kodeUang.trimmed().toUpper();
    ValidateBiayaLain(in);
    TKxSQL values;
    SetColumns(values, in, BiayaLainFields());
    return connection.inTransaction([&](TKxConnection &tx) {
        // The upsert result is narrowed to int; for a new row it is the id the insert produced.
        return int(TKxSQL::UpsertById(tx, QStringLiteral("biayalain"), QStringLiteral("idbiayalain"), in.id, values));
    });
}

TBiayaLainInput LoadBiayaLain(TKxConnection &connection, qint64 idBiayaLain)
{
    const auto row =
        connection.select(QStringLiteral("select * from biayalain where idbiayalain = %1").arg(idBiayaLain));
    // An id with no row raises EValidation with the gone message instead of returning a default
    // input.
    if (row->isEmpty())
        throw EValidation(GoneMessage());
    TBiayaLainInput in;
    // Only columns present in the result are read, each taken from row 0.
    ReadFields(in, BiayaLainFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->valueAt(0, row->requireField(c)); });
    return in;
}

void DeleteBiayaLain(TKxConnection &connection, qint64 idBiayaLain)
{
    RequireRight(miBiayaPotongan, rmDelete);
    connection.inTransaction([idBiayaLain](TKxConnection &tx) {
        tx.exec(QStringLiteral("delete from biayalain where idbiayalain = %1").arg(idBiayaLain));
    });
}
