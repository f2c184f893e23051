/*
 * Validates and stores rows of the perusahaan table and reads one row back. The field set from
 * PerusahaanFields is used both to check and write the columns on save and to fill a
 * TPerusahaanInput on load. Saving and deleting first check a right of miLayanan, then write
 * inside a transaction of the given connection.
 */
#include "admin/PerusahaanService.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/Validation.h"

#include <QRegularExpression>

const TFieldSet<TPerusahaanInput> &PerusahaanFields()
{
    // Built once, on the first call. The widths are the maximum lengths that ValidateFields checks
    // for each column.
    static const TFieldSet<TPerusahaanInput> set{
        QStringLiteral("perusahaan"),
        {
            {QStringLiteral("idprsh"), &TPerusahaanInput::id, QStringLiteral("Id"), 0, ffKey},
            {QStringLiteral("namaprsh"), &TPerusahaanInput::nama, QStringLiteral("Nama Perusahaan"), 100, ffRequired},
            {QStringLiteral("alamatprsh"), &TPerusahaanInput::alamat, QStringLiteral("Alamat"), 250},
            {QStringLiteral("telp"), &TPerusahaanInput::telp, QStringLiteral("Telp"), 30},
        },
        {}};
    return set;
}

QVariant SavePerusahaan(TKxConnection &connection, const TPerusahaanInput &input)
{
    // A null id means a new row, so the insert right is needed; any other id needs the edit right.
    RequireRight(miLayanan, input.id.isNull() ? rmInsert : rmEdit);
    TPerusahaanInput in = input;
    // Trimming happens before validation, so a name made only of spaces fails the required check.
    for (QString *text : {&in.nama, &in.alamat, &in.telp})
        *text = text->trimmed();
    ValidateFields(in, PerusahaanFields());
    // The pattern also accepts an empty phone. "0812 3456" passes; "+62 812" fails.
    static const QRegularExpression digitsAndSpaces(QStringLiteral("^[0-9 ]*$"));
    Check(digitsAndSpaces.match(in.telp).hasMatch(), QStringLiteral("Telp hanya boleh berisi angka dan spasi"),
          QStringLiteral("telp"));
    TKxSQL values;
    SetColumns(values, in, PerusahaanFields());
    // UpsertById inserts or updates by idprsh, and its result is returned as the organisation's
    // id.
    return connection.inTransaction([&](TKxConnection &tx) {
        return QVariant(TKxSQL::UpsertById(tx, QStringLiteral("perusahaan"), QStringLiteral("idprsh"), in.id, values));
    });
}

void DeletePerusahaan(TKxConnection &connection, const QVariant &id)
{
    RequireRight(miLayanan, rmDelete);
    connection.inTransaction([&](TKxConnection &tx) {
        // The id is formatted as an integer before it is placed in the SQL text.
        tx.exec(QStringLiteral("delete from perusahaan where idprsh = %1").arg(id.toLongLong()));
    });
}

TPerusahaanInput LoadPerusahaan(TKxConnection &connection, const QVariant &id)
{
    // No right is checked for reading. An empty result raises the not-found message through Check.
    const auto stored = connection.select(QStringLiteral("select * from perusahaan where idprsh = %1").arg(id.toLongLong()));
    Check(!stored->isEmpty(), NotFoundMessage());
    TPerusahaanInput row;
    ReadFields(row, PerusahaanFields(), [&](const QString &c) { return stored->hasField(c); },
               [&](const QString &c) { return stored->valueAt(0, stored->requireField(c)); });
    return row;
}
