/*
 * Saves and loads the cancellation of a travel-document application. SavePembatalanDokumen checks
 * the right and the input. Then, in one numbered transaction, it locks the application row, checks
 * its state again, works out the refund, checks the refund's cash holder, takes a number, inserts
 * the cancellation row and marks the application batal. LoadPembatalanDokumen reads the
 * application joined with any cancellation it has. The field descriptions are built once per kind
 * and picked by the kind's type.
 */
#include "documents/TravelDocumentCancellation.h"

#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

namespace {

// The same text is used for a number TakeDocumentNumber finds taken and for a duplicate-key
// failure on insert, so the user sees one message either way.
const QString CancellationNumberTaken = QStringLiteral("Nomor pembatalan sudah ada");

// The key column is marked ffKey, and nomor, alasan and dibatalkanoleh have lengths 25, 150 and
// 60. pengembalian and iduser are not listed; only the save sets them.
TFieldSet<TPembatalanDokumenInput> cancellationFields(const TTravelDocumentKind &kind)
{
    using I = TPembatalanDokumenInput;
    return {kind.cancellationTable,
            {
                {kind.keyColumn, &I::idPermohonan, QStringLiteral("Nomor permohonan"), 0, ffKey},
                {QStringLiteral("tanggal"), &I::tanggal, QStringLiteral("Tanggal")},
                {QStringLiteral("nomor"), &I::nomor, QStringLiteral("Nomor"), 25},
                {QStringLiteral("idkaryawan"), &I::idKaryawan, QStringLiteral("Karyawan")},
                {QStringLiteral("alasan"), &I::alasan, QStringLiteral("Alasan pembatalan"), 150},
                {QStringLiteral("dibatalkanoleh"), &I::dibatalkanOleh, QStringLiteral("Dibatalkan oleh"), 60},
                {QStringLiteral("biayapembatalan"), &I::biayaPembatalan, QStringLiteral("Biaya pembatalan")},
                {QStringLiteral("idpenyimpan"), &I::idPenyimpan, QStringLiteral("Rekening penyimpan")},
            },
            {}};
}

// Builds the SQL literal for an optional id: null, zero or negative give null, so an empty pick
// stores no reference. For example, 15 gives "15" and -1 gives "null".
QString idOrNullLiteral(const QVariant &id)
{
    return id.isNull() || id.toLongLong() <= 0 ? QStringLiteral("null") : QString::number(id.toLongLong());
}

void validateCancellation(const TTravelDocumentKind &kind, const TPembatalanDokumenInput &in)
{
    // A form's number must stay; jelavactl leaves it out for the next one.
    if (!in.nomorUsulan.trimmed().isEmpty())
        Required(in.nomor, QStringLiteral("Nomor"), QStringLiteral("nomor"));
    Required(in.idKaryawan, QStringLiteral("Karyawan"), QStringLiteral("idkaryawan"));
    Required(in.idPermohonan, QStringLiteral("Nomor permohonan"), kind.keyColumn);
    Required(in.alasan, QStringLiteral("Alasan pembatalan"), QStringLiteral("alasan"));
    Required(in.dibatalkanOleh, QStringLiteral("Dibatalkan oleh"), QStringLiteral("dibatalkanoleh"));
    // The fee must not be negative and must not exceed what DecimalColumnLimit gives for precision
    // 19 and scale 4.
    NotNegative(in.biayaPembatalan, QStringLiteral("Biaya pembatalan"), QStringLiteral("biayapembatalan"));
    AtMost(in.biayaPembatalan, DecimalColumnLimit(19, 4), QStringLiteral("Biaya pembatalan"),
           QStringLiteral("biayapembatalan"));
    // After the named checks, the kind's field descriptions are checked, for example the text
    // lengths.
    ValidateFields(in, PembatalanDokumenFields(kind));
}

// The refund goes out of a cash holder of the reference currency, as all
// money of the travel documents.
void checkRefundHolder(TKxConnection &tx, const QVariant &idPenyimpan)
{
    // With the left join, a holder whose currency is not found has a null acuan, which reads as 0.
    // It then fails the reference-currency check rather than the not-found check.
    const auto row = tx.select(QStringLiteral("select m.acuan from penyimpan p left join matauang m on m.kodeuang = p.kodeuang "
                                              "where p.idpenyimpan = %1")
                                   .arg(idPenyimpan.toLongLong()));
    Check(!row->isEmpty(), QStringLiteral("Rekening penyimpan tidak ditemukan"), QStringLiteral("idpenyimpan"));
    Check(row->value(0).toLongLong() == 1, QStringLiteral("Rekening penyimpan harus dalam mata uang acuan"),
          QStringLiteral("idpenyimpan"));
}

} // namespace

const TFieldSet<TPembatalanDokumenInput> &PembatalanDokumenFields(const TTravelDocumentKind &kind)
{
    // The array is built once on the first call and indexed by the numeric value of kind.type, so
    // entry i must be the kind whose type is i.
    static const TFieldSet<TPembatalanDokumenInput> sets[] = {cancellationFields(*TravelDocumentKinds()[0]),
                                                              cancellationFields(*TravelDocumentKinds()[1]),
                                                              cancellationFields(*TravelDocumentKinds()[2])};
    return sets[std::size_t(kind.type)];
}

// Example: a dp of 500000 and a fee of 150000 give 350000. A dp of 100000 or of 150000 with that
// fee gives 0.
Decimal PengembalianPembatalan(const Decimal &dp, const Decimal &biayaPembatalan)
{
    return dp > biayaPembatalan ? dp - biayaPembatalan : Decimal(0);
}

QString CancellableCondition()
{
    // Starts with " and " so a picker can append it to its where clause on alias p.
    return QStringLiteral(" and p.batal=0 and p.statuspermohonan<4 and p.posted=0 ");
}

TSavedPembatalanDokumen SavePembatalanDokumen(TKxConnection &connection, const TTravelDocumentKind &kind,
                                              const TPembatalanDokumenInput &input)
{
    RequireRight(kind.entryMenu, rmInsert);
    // Works on a copy so trimming leaves the caller's input alone. Text made only of spaces
    // reaches the required checks as empty.
    TPembatalanDokumenInput in = input;
    for (QString *text : {&in.nomor, &in.alasan, &in.dibatalkanOleh})
        *text = text->trimmed();
    validateCancellation(kind, in);
    const qint64 id = in.idPermohonan.toLongLong();
    // Everything that depends on the stored application runs inside this transaction, and its
    // result is what the function returns.
    return InNumberedTransaction(connection, [&](TKxConnection &tx) {
        // The application is locked first, as every stage of it does: a
        // handover or a posting at another workstation waits, or is seen.
        const auto row = tx.select(QStringLiteral("select statuspermohonan+0 status, batal, posted, dp from %1 where %2 = %3 for update")
                                       .arg(kind.applicationTable, kind.keyColumn)
                                       .arg(id));
        Check(!row->isEmpty(), GoneMessage(), kind.keyColumn);
        const TKxRowReader stored(*row);
        // These checks are repeated under the lock because the application may have changed since
        // the form loaded it.
        Check(stored.integer(0, "batal") == 0, QStringLiteral("Permohonan sudah dibatalkan"), kind.keyColumn);
        Check(stored.integer(0, "status") < asSudahDiambil,
              QStringLiteral("%1 sudah diserahkan, permohonan tidak dapat dibatalkan").arg(kind.name), kind.keyColumn);
        Check(stored.integer(0, "posted") == 0,
              QStringLiteral("Permohonan sudah diposting ke akuntansi, tidak dapat dibatalkan"), kind.keyColumn);
        const Decimal dp = stored.decimal(0, "dp");
        TSavedPembatalanDokumen saved;
        saved.id = id;
        // The refund comes from the dp stored under the lock, not from any amount the form showed.
        saved.pengembalian = PengembalianPembatalan(dp, in.biayaPembatalan);
        // A fee that covers the whole dp leaves no refund, so no cash holder is needed.
        if (saved.pengembalian > Decimal(0))
            Required(in.idPenyimpan, QStringLiteral("Rekening penyimpan"), QStringLiteral("idpenyimpan"));
        // A given holder is checked even when there is no refund, so a stored holder is always one
        // of the reference currency.
        if (!in.idPenyimpan.isNull() && in.idPenyimpan.toLongLong() > 0)
            checkRefundHolder(tx, in.idPenyimpan);
        const TDocumentNumberTarget target{kind.cancellationTable, QStringLiteral("nomor"), CancellationNumberTaken,
                                           kind.keyColumn};
        saved.nomor = TakeDocumentNumber(tx, kind.cancellationNumberKind, in.nomor, in.nomorUsulan, target);
        TKxSQL sql;
        sql.TableName = kind.cancellationTable;
        sql.Set(kind.keyColumn, QString::number(id));
        sql.Set(QStringLiteral("tanggal"), in.tanggal.isValid() ? QuoteDateTime(in.tanggal) : QStringLiteral("now()"));
        sql.Set(QStringLiteral("idkaryawan"), idOrNullLiteral(in.idKaryawan));
        sql.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
        sql.Set(QStringLiteral("alasan"), QuoteStr(in.alasan));
        sql.Set(QStringLiteral("dibatalkanoleh"), QuoteStr(in.dibatalkanOleh));
        sql.Set(QStringLiteral("biayapembatalan"), FloatToSQL(in.biayaPembatalan));
        sql.Set(QStringLiteral("nomor"), QuoteStr(saved.nomor));
        sql.Set(QStringLiteral("pengembalian"), FloatToSQL(saved.pengembalian));
        sql.Set(QStringLiteral("idpenyimpan"), idOrNullLiteral(in.idPenyimpan));
        try {
            tx.exec(sql.InsertText());
        } catch (const EDatabaseError &e) {
            // The number another workstation stored a moment earlier.
            if (e.code() == 1062)
                throw EValidation(CancellationNumberTaken, QStringLiteral("nomor"));
            throw;
        }
        // Marks the application cancelled and copies the fee into it. This update is in the same
        // transaction as the insert above.
        tx.exec(QStringLiteral("update %1 set batal = 1, biayapembatalan = %2 where %3 = %4")
                    .arg(kind.applicationTable, FloatToSQL(in.biayaPembatalan), kind.keyColumn)
                    .arg(id));
        return saved;
    });
}

TPembatalanDokumenView LoadPembatalanDokumen(TKxConnection &connection, const TTravelDocumentKind &kind, qint64 idPermohonan)
{
    TPembatalanDokumenView view;
    // The left joins keep the application row when there is no cancellation; idbatal is then null.
    const auto row = connection.select(
        QStringLiteral("select a.nomor nomorpermohonan, a.dp, a.statuspermohonan+0 istatus, a.posted, ps.nama namapeserta, "
                       "b.%2 idbatal, b.tanggal, b.nomor, b.idkaryawan, k.nama namakaryawan, b.alasan, b.dibatalkanoleh, "
                       "b.biayapembatalan, b.pengembalian, b.idpenyimpan "
                       "from %1 a left join peserta ps on ps.idpeserta = a.idpeserta "
                       "left join %3 b on b.%2 = a.%2 left join karyawan k on k.idkaryawan = b.idkaryawan "
                       "where a.%2 = %4")
            .arg(kind.applicationTable, kind.keyColumn, kind.cancellationTable)
            .arg(idPermohonan));
    // A missing application returns the default view with found false.
    if (row->isEmpty())
        return view;
    view.found = true;
    view.input.idPermohonan = idPermohonan;
    view.nomorPermohonan = row->text(QStringLiteral("nomorpermohonan"));
    view.namaPeserta = row->text(QStringLiteral("namapeserta"));
    view.dp = row->asDecimal(QStringLiteral("dp"));
    view.status = int(row->asInteger(QStringLiteral("istatus")));
    view.posted = row->asInteger(QStringLiteral("posted")) != 0;
    view.cancelled = !row->isNull(QStringLiteral("idbatal"));
    if (view.cancelled) {
        view.input.tanggal = row->asDateTime(QStringLiteral("tanggal"));
        view.input.nomor = row->text(QStringLiteral("nomor"));
        view.input.idKaryawan = row->isNull(QStringLiteral("idkaryawan")) ? QVariant() : QVariant(row->asInteger(QStringLiteral("idkaryawan")));
        view.namaKaryawan = row->text(QStringLiteral("namakaryawan"));
        view.input.alasan = row->text(QStringLiteral("alasan"));
        view.input.dibatalkanOleh = row->text(QStringLiteral("dibatalkanoleh"));
        view.input.biayaPembatalan = row->asDecimal(QStringLiteral("biayapembatalan"));
        view.input.idPenyimpan = row->isNull(QStringLiteral("idpenyimpan")) ? QVariant() : QVariant(row->asInteger(QStringLiteral("idpenyimpan")));
        view.pengembalian = row->asDecimal(QStringLiteral("pengembalian"));
    } else {
        // With no cancellation stored, the refund is shown as the whole dp, as if the fee were
        // zero.
        view.pengembalian = view.dp;
    }
    return view;
}
