/*
 * Reads a participant's passport or visa records and links one of them to a registration row. One
 * set of functions serves both kinds: a TLinkedDocumentKind supplies the table, id column, status
 * column and messages, and each kind is built once as a function-local static. documentSelect
 * builds the select shared by both kinds, and documentFrom reads its first row into a
 * TTravelDocument. LinkTravelDocument checks rights and required values first, then does its
 * lookups, ownership check and update in one transaction that begins by locking the registration
 * row.
 */
#include "followup/TravelDocumentLink.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"
#include "units/Validation.h"

namespace {

// Only row 0 is read. An empty result returns a document whose id is null, which assigned()
// reports as not assigned.
TTravelDocument documentFrom(const TKxDataset &row)
{
    TTravelDocument doc;
    if (row.isEmpty())
        return doc;
    const TKxRowReader in(row);
    doc.id = in.integer(0, "iddokumen");
    doc.nomor = in.text(0, "nomor");
    doc.nama = in.text(0, "nama");
    doc.tanggal = in.date(0, "tanggal");
    doc.tglBerlaku = in.date(0, "tglberlaku");
    doc.kota = in.text(0, "namakota");
    return doc;
}

// The id column is aliased to iddokumen so documentFrom reads both kinds by one name; for
// PasporKind this gives "d.idpaspor iddokumen … from paspor d". The left join keeps a document
// whose idkota matches no city. The text ends in a space so callers append their where clause
// directly.
QString documentSelect(const TLinkedDocumentKind &kind)
{
    return QStringLiteral("select d.%1 iddokumen, d.nomor, d.nama, d.tanggal, d.tglberlaku, k.nama namakota from %2 d "
                          "left join kota k on k.idkota = d.idkota ")
        .arg(kind.idColumn, kind.table);
}

} // namespace

const TLinkedDocumentKind &PasporKind()
{
    // Built on the first call only; the returned reference stays valid for the rest of the
    // program. searchCondition starts with " and" so it can be appended to an existing condition
    // on alias p.
    static const TLinkedDocumentKind kind{miUpdatePaspor,
                                          QStringLiteral("paspor"),
                                          QStringLiteral("idpaspor"),
                                          QStringLiteral("statuspaspor"),
                                          QStringLiteral("Data paspor"),
                                          QStringLiteral("Data paspor tidak ditemukan"),
                                          QStringLiteral("Data perubahan paspor tersimpan"),
                                          QStringLiteral("Paspor ini bukan milik peserta pendaftaran tersebut"),
                                          QStringLiteral(" and (p.statuspaspor=0)")};
    return kind;
}

const TLinkedDocumentKind &VisaKind()
{
    static const TLinkedDocumentKind kind{miUpdateVisa,
                                          QStringLiteral("visa"),
                                          QStringLiteral("idvisa"),
                                          QStringLiteral("statusvisa"),
                                          QStringLiteral("Data visa"),
                                          QStringLiteral("Data visa tidak ditemukan"),
                                          QStringLiteral("Data perubahan visa tersimpan"),
                                          QStringLiteral("Visa ini bukan milik peserta pendaftaran tersebut"),
                                          QStringLiteral(" and (p.statusvisa=0)")};
    return kind;
}

// A null id returns an empty document without a query; any other id goes into the SQL as a 64-bit
// integer.
TTravelDocument LoadTravelDocument(TKxConnection &connection, const TLinkedDocumentKind &kind, const QVariant &id)
{
    if (id.isNull())
        return {};
    return documentFrom(*connection.select(documentSelect(kind) + QStringLiteral("where d.%1 = %2").arg(kind.idColumn).arg(id.toLongLong())));
}

// Sorting by date and then by id, both descending, makes the document with the highest id win
// among several of the same date; limit 1 keeps that one.
TTravelDocument LatestTravelDocument(TKxConnection &connection, const TLinkedDocumentKind &kind, const QVariant &idPeserta)
{
    if (idPeserta.isNull())
        return {};
    return documentFrom(*connection.select(documentSelect(kind)
                                           + QStringLiteral("where d.idpeserta = %1 order by d.tanggal desc, d.%2 desc limit 1")
                                                 .arg(idPeserta.toLongLong())
                                                 .arg(kind.idColumn)));
}

void LinkTravelDocument(TKxConnection &connection, const TLinkedDocumentKind &kind, const QVariant &idPendaftaran,
                        const QVariant &idDocument)
{
    // The rights and required-value checks all run before the transaction is opened.
    RequireRight(kind.menuIndex, rmInsert);
    Required(idPendaftaran, QStringLiteral("Data pendaftaran"), QStringLiteral("idpendaftaran"));
    Required(idDocument, kind.requiredCaption, kind.idColumn);
    connection.inTransaction([&](TKxConnection &tx) {
        const qint64 id = idPendaftaran.toLongLong();
        // "for update" holds the registration row locked until the transaction ends, so two links
        // to the same registration run one after the other. ifnull turns a null status into 0,
        // which counts as not linked yet.
        const auto reg = tx.select(QStringLiteral("select idpeserta, ifnull(%1, 0) from pendaftaran where idpendaftaran = %2 for update")
                                       .arg(kind.statusColumn)
                                       .arg(id));
        Check(!reg->isEmpty(), QStringLiteral("Data tidak ditemukan"), QStringLiteral("idpendaftaran"));
        // A non-zero status marks a registration already linked to this kind, so replacing it also
        // needs the edit right. For example, statuspaspor 1 requires rmEdit on top of rmInsert.
        if (reg->valueAt(0, 1).toInt() != 0)
            RequireRight(kind.menuIndex, rmEdit);
        const auto doc = tx.select(QStringLiteral("select idpeserta from %1 where %2 = %3")
                                       .arg(kind.table, kind.idColumn)
                                       .arg(idDocument.toLongLong()));
        Check(!doc->isEmpty(), kind.notFound, kind.idColumn);
        // The document's idpeserta must equal the registration's idpeserta read above.
        Check(doc->valueAt(0, 0).toLongLong() == reg->valueAt(0, 0).toLongLong(), kind.notOwnMessage, kind.idColumn);
        // The link column and the status are set in one statement; the status 1 written here is
        // what the check above reads on the next link.
        tx.exec(QStringLiteral("update pendaftaran set %1 = %2, %3 = 1 where idpendaftaran = %4")
                    .arg(kind.idColumn)
                    .arg(idDocument.toLongLong())
                    .arg(kind.statusColumn)
                    .arg(id));
    });
}
