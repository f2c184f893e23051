/*
 * Keeps the kinds of outside costs in `biayaluar`. One static field table drives the column checks
 * on save, the column values written and the reading back of a stored row, so all three use the
 * same columns. Save and delete first check the right on miBiayaPotongan and then write inside a
 * transaction. Load reads the row by key outside any transaction.
 */
#include "accounting/BiayaLuarService.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/Validation.h"

const TFieldSet<TBiayaLuarInput> &BiayaLuarFields()
{
    // Built once, on the first call. The numbers are the widths the field checks apply: 30 for the
    // description, 3 for the currency. The amount and the per-participant flag have no width or
    // flag.
    static const TFieldSet<TBiayaLuarInput> set{
        QStringLiteral("biayaluar"),
        {
            {QStringLiteral("idbiayaluar"), &TBiayaLuarInput::id, QStringLiteral("Biaya Luar"), 0, ffKey},
            {QStringLiteral("nama"), &TBiayaLuarInput::nama, QStringLiteral("Keterangan biaya luar"), 30},
            {QStringLiteral("kodeuang"), &TBiayaLuarInput::kodeUang, QStringLiteral("Kode Uang"), 3, ffRequired},
            {QStringLiteral("nominal"), &TBiayaLuarInput::nominal, QStringLiteral("Nominal")},
            {QStringLiteral("perjamaah"), &TBiayaLuarInput::perJamaah, QStringLiteral("Per Jamaah")},
        },
        {}};
    return set;
}

QVariant SaveBiayaLuar(TKxConnection &connection, const TBiayaLuarInput &input)
{
    // A null id counts as a new kind and needs the insert right; any other id needs edit. The
    // right is checked before the input is looked at.
    RequireRight(miBiayaPotongan, input.id.isNull() ? rmInsert : rmEdit);
    // The caller's input is copied so that trimming does not change it.
    TBiayaLuarInput in = input;
    in.nama = in.nama.trimmed();
    in.kodeUang = in.kodeUang.trimmed();
    // The caption of the description names the kind being kept.
    Required(in.nama,
             in.perJamaah ? QStringLiteral("Keterangan biaya luar per jamaah") : QStringLiteral("Keterangan biaya luar"),
             QStringLiteral("nama"));
    // The widths and the required currency are checked on the trimmed values, so spaces at either
    // end do not count toward the 30 characters.
    ValidateFields(in, BiayaLuarFields());
    TKxSQL values;
    SetColumns(values, in, BiayaLuarFields());
    return connection.inTransaction([&](TKxConnection &tx) {
        // The possibly null id is handed to UpsertById, and its result is returned as the kind's
        // id.
        return QVariant(TKxSQL::UpsertById(tx, QStringLiteral("biayaluar"), QStringLiteral("idbiayaluar"), in.id, values));
    });
}

void DeleteBiayaLuar(TKxConnection &connection, const QVariant &id)
{
    RequireRight(miBiayaPotongan, rmDelete);
    connection.inTransaction([&](TKxConnection &tx) {
        // The id is put into the statement as an integer.
        tx.exec(QStringLiteral("delete from biayaluar where idbiayaluar = %1").arg(id.toLongLong()));
    });
}

TBiayaLuarInput LoadBiayaLuarInput(TKxConnection &connection, const QVariant &id)
{
    const auto stored =
        connection.select(QStringLiteral("select * from biayaluar where idbiayaluar = %1").arg(id.toLongLong()));
    // Raises the not-found message when no row has the key.
    Check(!stored->isEmpty(), NotFoundMessage());
    TBiayaLuarInput row;
    // Only columns the row has are read. Each value is taken from the first row, since the key
    // selects at most one.
    ReadFields(row, BiayaLuarFields(), [&](const QString &c) { return stored->hasField(c); },
               [&](const QString &c) { return stored->valueAt(0, stored->requireField(c)); });
    return row;
}
