/*
 * Keeps the service register: its two fixed choice lists, the column descriptors of `layanan`, and
 * validation, saving, deletion and loading built on them. SaveLayanan checks the menu right, trims
 * the texts on a copy, validates, turns the descriptors into column values and upserts them in one
 * transaction. LoadLayanan reads the row back through the same descriptors, so a column added to
 * LayananFields is both written and read.
 */
#include "stock/LayananService.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

const QStringList &PenyediaList()
{
    // Function-local static, built on first call and returned by reference, so LayananFields can
    // keep its address as the allowed values of `penyedia`.
    static const QStringList list{QStringLiteral("Rekanan"), QStringLiteral("Sendiri")};
    return list;
}

const QStringList &JenisLayananList()
{
    static const QStringList list{QStringLiteral("Tiketing"), QStringLiteral("Hotel"), QStringLiteral("LA"),
                                  QStringLiteral("Visa")};
    return list;
}

const TFieldSet<TLayananInput> &LayananFields()
{
    // Each entry pairs a column with a member, a caption, a width, flags and optionally an allowed
    // list; `stok` and `nominaldeposit` have no entry, so SetColumns never writes them.
    static const TFieldSet<TLayananInput> set{
        QStringLiteral("layanan"),
        {
            {QStringLiteral("idlayanan"), &TLayananInput::id, QStringLiteral("Layanan"), 0, ffKey},
            {QStringLiteral("namalayanan"), &TLayananInput::namaLayanan, QStringLiteral("Nama Layanan"), 100,
             ffRequired},
            {QStringLiteral("penyedia"), &TLayananInput::penyedia, QStringLiteral("Penyedia"), 20, ffRequired,
             &PenyediaList()},
            {QStringLiteral("jenislayanan"), &TLayananInput::jenisLayanan, QStringLiteral("Jenis Layanan"), 20,
             ffRequired, &JenisLayananList()},
            {QStringLiteral("idperushpenyedia"), &TLayananInput::idPerushPenyedia, QStringLiteral("Perusahaan")},
            {QStringLiteral("satuan"), &TLayananInput::satuan, QStringLiteral("Satuan"), 20},
            {QStringLiteral("deposit"), &TLayananInput::deposit, QStringLiteral("Deposit")},
        },
        {}};
    return set;
}

QString LayananListSql()
{
    return QStringLiteral("SELECT l.*, p.`namaprsh` FROM layanan l LEFT JOIN `perusahaan` p "
                          "ON p.`idprsh` = l.`idperushpenyedia` WHERE TRUE");
}

void ValidateLayanan(const TLayananInput &in)
{
    ValidateFields(in, LayananFields());
}

qint64 SaveLayanan(TKxConnection &connection, const TLayananInput &input)
{
    // A null id means a new row and needs the insert right, anything else the edit right; this is
    // checked before any work is done.
    RequireRight(miLayanan, input.id.isNull() ? rmInsert : rmEdit);
    TLayananInput in = input;
    // Trimming happens before validation, so a name of only spaces reaches the required check as
    // empty.
    for (QString *text : {&in.namaLayanan, &in.penyedia, &in.satuan, &in.jenisLayanan})
        *text = text->trimmed();
    ValidateLayanan(in);
    TKxSQL values;
    SetColumns(values, in, LayananFields());
    // Only a new row gets `stok` 0; an edit leaves the stored value as it is.
    if (in.id.isNull())
        values.Set(QStringLiteral("stok"), QStringLiteral("0"));
    // Whatever the lambda returns from UpsertById becomes SaveLayanan's id.
    return connection.inTransaction([&](TKxConnection &tx) {
        return TKxSQL::UpsertById(tx, QStringLiteral("layanan"), QStringLiteral("idlayanan"), in.id, values);
    });
}

void DeleteLayanan(TKxConnection &connection, qint64 idLayanan)
{
    RequireRight(miLayanan, rmDelete);
    connection.inTransaction([idLayanan](TKxConnection &tx) {
        tx.exec(QStringLiteral("delete from layanan where idlayanan = %1").arg(idLayanan));
    });
}

TLayananInput LoadLayanan(TKxConnection &connection, qint64 idLayanan)
{
    const auto row = connection.select(QStringLiteral("select * from layanan where idlayanan = %1").arg(idLayanan));
    // A missing row is a validation refusal with GoneMessage, not an empty input.
    if (row->isEmpty())
        throw EValidation(GoneMessage());
    TLayananInput in;
    // ReadFields gets two callbacks: whether the result has a column, and that column's value in
    // row 0.
    ReadFields(in, LayananFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->valueAt(0, row->requireField(c)); });
    return in;
}
