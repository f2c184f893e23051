/*
 * Keeps a participant's passport and visa records through one set of functions that take a kind:
 * each kind pairs the word used in messages and a menu index with a function returning its field
 * set. Save, delete and load take their table and key column from that field set, so the same code
 * serves both tables. Save checks rights, trims and validates before it opens a transaction. Load
 * maps the columns of the first selected row back into the input struct.
 */
#include "masters/RiwayatDokumenService.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/Validation.h"

namespace {

// Builds the descriptor for one table. The key column is "id" plus the table name, so "paspor"
// gives "idpaspor" and "visa" gives "idvisa". The document word is spliced into the labels, e.g.
// "Nama Paspor" or "No. Visa". Only nomor is optional (up to 20 characters), and nama is limited
// to 60.
TFieldSet<TRiwayatDokumenInput> riwayatDokumenFieldSet(const QString &table, const QString &documentName)
{
    return TFieldSet<TRiwayatDokumenInput>{
        table,
        {
            {QStringLiteral("id") + table, &TRiwayatDokumenInput::id, documentName, 0, ffKey},
            {QStringLiteral("idpeserta"), &TRiwayatDokumenInput::idPeserta, QStringLiteral("Peserta"), 0, ffRequired},
            {QStringLiteral("nama"), &TRiwayatDokumenInput::nama, QStringLiteral("Nama ") + documentName, 60, ffRequired},
            {QStringLiteral("idkota"), &TRiwayatDokumenInput::idKota, QStringLiteral("Nama Kota"), 0, ffRequired},
            {QStringLiteral("nomor"), &TRiwayatDokumenInput::nomor, QStringLiteral("No. ") + documentName, 20},
            {QStringLiteral("tanggal"), &TRiwayatDokumenInput::tanggal, QStringLiteral("Tanggal"), 0, ffRequired},
            {QStringLiteral("tglberlaku"), &TRiwayatDokumenInput::tglBerlaku, QStringLiteral("Berlaku s/d"), 0, ffRequired},
        },
        {}};
}

} // namespace

const TFieldSet<TRiwayatDokumenInput> &RiwayatPasporFields()
{
    // The function-local static is built on the first call and reused afterwards. Kinds hold a
    // pointer to this function rather than the set itself, so the set is only constructed when a
    // kind first asks for it.
    static const TFieldSet<TRiwayatDokumenInput> set = riwayatDokumenFieldSet(QStringLiteral("paspor"), QStringLiteral("Paspor"));
    return set;
}

const TRiwayatDokumenKind &RiwayatPasporKind()
{
    static const TRiwayatDokumenKind kind{QStringLiteral("Paspor"), miUpdatePaspor, &RiwayatPasporFields};
    return kind;
}

const TFieldSet<TRiwayatDokumenInput> &RiwayatVisaFields()
{
    static const TFieldSet<TRiwayatDokumenInput> set = riwayatDokumenFieldSet(QStringLiteral("visa"), QStringLiteral("Visa"));
    return set;
}

const TRiwayatDokumenKind &RiwayatVisaKind()
{
    static const TRiwayatDokumenKind kind{QStringLiteral("Visa"), miUpdateVisa, &RiwayatVisaFields};
    return kind;
}

QVariant SaveRiwayatDokumen(TKxConnection &connection, const TRiwayatDokumenKind &kind,
                            const TRiwayatDokumenInput &input)
{
    // A null id means a new record and is checked against rmInsert; any other id needs rmEdit. The
    // check runs before any validation or database work.
    RequireRight(kind.menuIndex, input.id.isNull() ? rmInsert : rmEdit);
    const TFieldSet<TRiwayatDokumenInput> &fields = kind.fields();
    // Works on a copy so the caller's input keeps its untrimmed texts.
    TRiwayatDokumenInput in = input;
    in.nama = in.nama.trimmed();
    in.nomor = in.nomor.trimmed();
    ValidateFields(in, fields);
    // The comparison is strict, so a validity date equal to the issue date is refused as well.
    Check(in.tglBerlaku > in.tanggal,
          QStringLiteral("Tanggal berlaku %1 harus sesudah tanggal terbitnya").arg(kind.documentName),
          QStringLiteral("tglberlaku"));
    TKxSQL values;
    SetColumns(values, in, fields);
    // UpsertById chooses insert or update from in.id, and its returned id becomes the
    // transaction's result.
    return connection.inTransaction([&](TKxConnection &tx) {
        return QVariant(TKxSQL::UpsertById(tx, fields.table, fields.key()->column, in.id, values));
    });
}

void DeleteRiwayatDokumen(TKxConnection &connection, const TRiwayatDokumenKind &kind, const QVariant &id)
{
    RequireRight(kind.menuIndex, rmDelete);
    const TFieldSet<TRiwayatDokumenInput> &fields = kind.fields();
    connection.inTransaction([&](TKxConnection &tx) {
        // The id is converted to an integer before it is spliced into the statement; a null
        // QVariant becomes 0.
        tx.exec(QStringLiteral("delete from %1 where %2 = %3").arg(fields.table, fields.key()->column).arg(id.toLongLong()));
    });
}

TRiwayatDokumenInput LoadRiwayatDokumen(TKxConnection &connection, const TRiwayatDokumenKind &kind, const QVariant &id)
{
    const TFieldSet<TRiwayatDokumenInput> &fields = kind.fields();
    // select * returns every column the field set may name; only row 0 is read.
    const auto stored = connection.select(
        QStringLiteral("select * from %1 where %2 = %3").arg(fields.table, fields.key()->column).arg(id.toLongLong()));
    Check(!stored->isEmpty(), NotFoundMessage());
    TRiwayatDokumenInput row;
    // ReadFields gets two callbacks: a presence test for a column, and a getter for row 0 that
    // resolves the column index through requireField.
    ReadFields(row, fields, [&](const QString &c) { return stored->hasField(c); },
               [&](const QString &c) { return stored->valueAt(0, stored->requireField(c)); });
    return row;
}
