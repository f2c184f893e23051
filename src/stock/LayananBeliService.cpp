/*
 * Validates, saves, deletes and loads service purchases (`layananbeli` rows). Saving runs in a
 * numbered transaction. For an existing row it first locks the row, refuses it if posted and
 * checks its version; it then checks the service, the payment holder and the exchange rate, takes
 * a document number, upserts the row and writes the audit record. Deleting repeats the posted
 * check and audits the row before removing it. LayananBeliFields drives validation, column writing
 * and loading alike.
 */
#include "stock/LayananBeliService.h"

#include "access/MenuIndex.h"
#include "masters/PenyimpanService.h"
#include "stock/DepositLayananService.h"
#include "stock/StockDocuments.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/DocumentVersion.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

namespace {

const Decimal MaxHarga = DecimalColumnLimit(19, 4);
constexpr int MaxJumlah = 2147483647;   // INT(11)

// Refuses a purchase the accounting link has posted; locks its row and
// returns its stored number.
QString refusePosted(TKxConnection &tx, qint64 id)
{
    // "for update" keeps the row locked for the rest of the transaction, so it cannot become
    // posted before the save or delete commits; a missing row fails with GoneMessage.
    const auto row = tx.select(
        QStringLiteral("select posted, nomor from layananbeli where idlayananbeli = %1 for update").arg(id));
    if (row->isEmpty())
        throw EValidation(GoneMessage());
    // Any nonzero `posted` refuses the change.
    Check(row->valueAt(0, 0).toInt() == 0, PostedMessage());
    return row->textAt(0, 1);
}

} // namespace

const TFieldSet<TLayananBeliInput> &LayananBeliFields()
{
    static const TFieldSet<TLayananBeliInput> set{
        QStringLiteral("layananbeli"),
        {
            {QStringLiteral("idlayananbeli"), &TLayananBeliInput::id, QStringLiteral("Pembelian layanan"), 0, ffKey},
            {QStringLiteral("nomor"), &TLayananBeliInput::nomor, QStringLiteral("Nomor"), 25, ffNoWrite},
            {QStringLiteral("tanggal"), &TLayananBeliInput::tanggal, QStringLiteral("Tanggal"), 0, ffNoWrite},
            {QStringLiteral("idlayanan"), &TLayananBeliInput::idLayanan, QStringLiteral("Layanan"), 0, ffRequired},
            {QStringLiteral("jumlah"), &TLayananBeliInput::jumlah, QStringLiteral("Jumlah")},
            {QStringLiteral("hargabeli"), &TLayananBeliInput::hargaBeli, QStringLiteral("Biaya Satuan"), 0,
             ffRequired},
            {QStringLiteral("kodeuang"), &TLayananBeliInput::kodeUang, QStringLiteral("Kode Uang"), 3, ffRequired},
            {QStringLiteral("idpenyimpan"), &TLayananBeliInput::idPenyimpan, QStringLiteral("Dibaya via"), 0,
             ffRequired},
            {QStringLiteral("versi"), &TLayananBeliInput::versi, QStringLiteral("Versi"), 0, ffNoWrite},
        },
        {}};
    return set;
}

TDocumentNumberTarget LayananBeliNumbers()
{
    return {QStringLiteral("layananbeli"), QStringLiteral("nomor"), QStringLiteral("Nomor bukti sudah ada"),
            QStringLiteral("idlayananbeli")};
}

QString LayananBeliListSql()
{
    return QStringLiteral("SELECT lb.*, l.`namalayanan` FROM `layananbeli` lb LEFT JOIN `layanan` l "
                          "ON l.`idlayanan` = lb.`idlayanan` WHERE TRUE");
}

QString PostedMessage()
{
    return QStringLiteral("Data sudah diposting ke akuntansi, tidak bisa diubah");
}

void ValidateLayananBeli(const TLayananBeliInput &in)
{
    Required(in.idLayanan, QStringLiteral("Layanan"), QStringLiteral("idlayanan"));
    // Both bounds are inclusive: 1 through MaxJumlah.
    Check(in.jumlah >= 1 && in.jumlah <= MaxJumlah, QStringLiteral("Jumlah harus bilangan bulat paling sedikit 1"),
          QStringLiteral("jumlah"));
    RequiredIf(!in.hargaBeli.isZero(), QStringLiteral("Biaya Satuan"), QStringLiteral("hargabeli"));
    // Negative prices are refused first, then values above MaxHarga.
    NotNegative(in.hargaBeli, QStringLiteral("Biaya Satuan"), QStringLiteral("hargabeli"));
    AtMost(in.hargaBeli, MaxHarga, QStringLiteral("Biaya Satuan"), QStringLiteral("hargabeli"));
    ValidateFields(in, LayananBeliFields());
}

TSavedLayananBeli SaveLayananBeli(TKxConnection &connection, const TLayananBeliInput &input, const QString &proposed)
{
    // A new purchase needs the insert right and an existing one the edit right.
    RequireRight(miLayananBeli, input.id.isNull() ? rmInsert : rmEdit);
    TLayananBeliInput in = input;
    in.nomor = in.nomor.trimmed();
    // Normalised before validation and before the exchange-rate lookup, so " abc " is stored and
    // looked up as "ABC".
    in.kodeUang = in.kodeUang.trimmed().toUpper();
    ValidateLayananBeli(in);
    return InNumberedTransaction(connection, [&](TKxConnection &tx) {
        QString nomor = in.nomor;
        TAuditedRow audit(tx, QStringLiteral("layananbeli"), QStringLiteral("idlayananbeli"));
        if (!in.id.isNull()) {
            // A stored purchase saved without a number keeps its own.
            const QString stored = refusePosted(tx, in.id.toLongLong());
            // An edit saved with an empty number keeps the stored one instead of taking a new
            // number.
            if (nomor.isEmpty())
                nomor = stored;
            // Another workstation's change since the form loaded it.
            CheckDocumentVersion(tx, QStringLiteral("layananbeli"), QStringLiteral("idlayananbeli"), in.id.toLongLong(), in.versi);
            // Captures the row as it was before the change, for existing purchases only.
            audit.before(in.id);
        }
        // The service must still exist at save time, checked inside the transaction.
        const auto layanan = tx.select(
            QStringLiteral("select idlayanan from layanan where idlayanan = %1").arg(in.idLayanan.toLongLong()));
        Check(!layanan->isEmpty(), QStringLiteral("Layanan tidak ditemukan"), QStringLiteral("idlayanan"));
        CheckPenyimpanAcuan(tx, in.idPenyimpan.toLongLong());
        // The rate for the currency code is stored on the row in the `kurs` column.
        const Decimal kurs = KursJual(tx, in.kodeUang);
        TSavedLayananBeli saved;
        // Given the typed or stored number, the proposed one and the id; the number it returns is
        // the one written and returned.
        saved.nomor = TakeDocumentNumber(tx, dkLayananBeli, nomor, proposed, LayananBeliNumbers(), in.id);
        TKxSQL values;
        values.Set(QStringLiteral("nomor"), QuoteStr(saved.nomor));
        // An edit with no valid date keeps the stored date; a new row always gets a date, even
        // from an invalid value.
        if (in.tanggal.isValid() || in.id.isNull())
            values.Set(QStringLiteral("tanggal"), DocumentDateLiteral(in.tanggal));
        SetColumns(values, in, LayananBeliFields());
        values.Set(QStringLiteral("kurs"), FloatToSQL(kurs));
        // New rows start unposted; edits write the next version, since `versi` is ffNoWrite and is
        // never set by SetColumns.
        if (in.id.isNull())
            values.Set(QStringLiteral("posted"), QStringLiteral("0"));
        else
            values.Set(QStringLiteral("versi"), NextVersionLiteral());
        // A null id inserts and any other id updates; the row's id is returned either way.
        saved.id = TKxSQL::UpsertById(tx, QStringLiteral("layananbeli"), QStringLiteral("idlayananbeli"), in.id, values);
        audit.record(in.id.isNull() ? aaTambah : aaUbah, saved.id);
        return saved;
    });
}

void DeleteLayananBeli(TKxConnection &connection, qint64 idLayananBeli)
{
    RequireRight(miLayananBeli, rmView);
    RequireRight(miPermohonanPaspor, rmDelete);
    connection.inTransaction([idLayananBeli](TKxConnection &tx) {
        // Only the posted and existence checks matter here; the returned number is not used.
        refusePosted(tx, idLayananBeli);
        TAuditedRow audit(tx, QStringLiteral("layananbeli"), QStringLiteral("idlayananbeli"));
        // The row is captured before the delete so the audit can record what was removed.
        audit.before(idLayananBeli);
        tx.exec(QStringLiteral("delete from layananbeli where idlayananbeli = %1").arg(idLayananBeli));
        audit.record(aaHapus, idLayananBeli);
    });
}

TLayananBeliInput LoadLayananBeli(TKxConnection &connection, qint64 idLayananBeli)
{
    const auto row = connection.select(
        QStringLiteral("select * from layananbeli where idlayananbeli = %1").arg(idLayananBeli));
    if (row->isEmpty())
        throw EValidation(GoneMessage());
    TLayananBeliInput in;
    // Only columns present in the result are read, through hasField, and each is read from the
    // first row.
    ReadFields(in, LayananBeliFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->valueAt(0, row->requireField(c)); });
    return in;
}
