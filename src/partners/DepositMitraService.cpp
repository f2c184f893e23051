/*
 * Records a partner's deposits in and out and moves the partner's balance (`agen.nominaldeposit`)
 * by each deposit's effect, (masuk - keluar) x kurs. An edit takes the stored row's effect back
 * from the partner it had and then applies the new effect; a delete only takes it back. Each of
 * these runs in one transaction, with the affected partners locked in key order. A new deposit
 * draws its document number inside a numbered transaction, while an edit keeps its number unless a
 * different, free one is given. Every write checks rights first and is audited before and after.
 */
#include "partners/DepositMitraService.h"

#include "access/MenuIndex.h"
#include "masters/PenyimpanService.h"
#include "stock/DepositLayananService.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/DocumentVersion.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxSQL.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <set>

namespace {

// Where duplicate numbers are looked for: column nomor of agendeposit, with its message and the
// field it points at.
const TDocumentNumberTarget &depositNumberTarget()
{
    static const TDocumentNumberTarget target{QStringLiteral("agendeposit"), QStringLiteral("nomor"),
                                              QStringLiteral("Nomor deposit sudah ada"), QStringLiteral("iddeposit")};
    return target;
}

QString loadSql()
{
    // Ends in WHERE TRUE so that callers can append conditions that each start with AND.
    return QStringLiteral(" SELECT ad.*, a.`nama` namaagen, py.`nama` namapenyimpan, k.`nama` namakaryawan FROM `agendeposit` ad "
                          "LEFT JOIN `agen` a ON a.`idagen`=ad.`idagen` LEFT JOIN `penyimpan` py ON py.`idpenyimpan`=ad.`idpenyimpan` "
                          "LEFT JOIN `karyawan` k ON k.`idkaryawan`=ad.`idkaryawan` WHERE TRUE");
}

// What a stored deposit did to its partner's balance.
struct TStoredDeposit
{
    qint64 idAgen = 0;
    Decimal efek;                // (masuk - keluar) x kurs
    QString nomor;
};

TStoredDeposit storedDeposit(TKxConnection &tx, qint64 id)
{
    // Reads the stored effect under lock. A null masuk or keluar counts as 0, and a null or zero
    // kurs counts as 1. Example: masuk 100, keluar null, kurs 15000 gives 1500000. An unknown id
    // throws before anything changes.
    const auto row = tx.select(QStringLiteral("select idagen, (ifnull(masuk, 0) - ifnull(keluar, 0)) * ifnull(nullif(kurs, 0), 1) jumlah, "
                                              "ifnull(nomor, '') nomor from agendeposit where iddeposit = %1 for update")
                                   .arg(id));
    Check(!row->isEmpty(), QStringLiteral("Data tidak ditemukan"));
    const TKxRowReader in(*row);
    return {in.integer(0, "idagen"), in.decimal(0, "jumlah"), in.text(0, "nomor")};
}

// The partners whose balance changes, locked in key order so that two
// deposits never wait for each other the other way round.
void lockPartners(TKxConnection &tx, const std::set<qint64> &ids)
{
    // The set yields ids in ascending order without duplicates, so a deposit that stays with its
    // partner locks that partner once.
    for (qint64 id : ids) {
        const auto row = tx.select(QStringLiteral("select idagen from agen where idagen = %1 for update").arg(id));
        Check(!row->isEmpty(), QStringLiteral("Mitra tidak ditemukan"), QStringLiteral("idagen"));
    }
}

void moveBalance(TKxConnection &tx, qint64 idAgen, const Decimal &amount)
{
    // A zero amount skips the update entirely.
    if (amount.isZero())
        return;
    // A null balance counts as 0 before the amount, which may be negative, is added.
    tx.exec(QStringLiteral("update agen set nominaldeposit = ifnull(nominaldeposit, 0) + %1 where idagen = %2")
                .arg(FloatToSQL(amount))
                .arg(idAgen));
}

} // namespace

// nomor, tanggal, kurs and versi are ffNoWrite, so SaveDepositMitra writes them itself. masuk and
// keluar carry no length or flags.
const TFieldSet<TDepositMitraInput> &DepositMitraFields()
{
    static const TFieldSet<TDepositMitraInput> set{
        QStringLiteral("agendeposit"),
        {
            {QStringLiteral("iddeposit"), &TDepositMitraInput::id, QStringLiteral("Deposit"), 0, ffKey},
            {QStringLiteral("nomor"), &TDepositMitraInput::nomor, QStringLiteral("Nomor"), 20, ffNoWrite},
            {QStringLiteral("tanggal"), &TDepositMitraInput::tanggal, QStringLiteral("Tanggal"), 0, ffNoWrite},
            {QStringLiteral("idkaryawan"), &TDepositMitraInput::idKaryawan, QStringLiteral("Karyawan"), 0, ffRequired},
            {QStringLiteral("idagen"), &TDepositMitraInput::idAgen, QStringLiteral("Agen"), 0, ffRequired},
            {QStringLiteral("kodeuang"), &TDepositMitraInput::kodeUang, QStringLiteral("Kode Uang"), 3, ffRequired},
            {QStringLiteral("kurs"), &TDepositMitraInput::kurs, QStringLiteral("Kurs"), 0, ffNoWrite},
            {QStringLiteral("masuk"), &TDepositMitraInput::masuk, QStringLiteral("Masuk")},
            {QStringLiteral("keluar"), &TDepositMitraInput::keluar, QStringLiteral("Keluar")},
            {QStringLiteral("keterangan"), &TDepositMitraInput::keterangan, QStringLiteral("Keterangan"), 200},
            {QStringLiteral("idpenyimpan"), &TDepositMitraInput::idPenyimpan, QStringLiteral("Dibayar via"), 0, ffNullIfEmpty},
            {QStringLiteral("versi"), &TDepositMitraInput::versi, QStringLiteral("Versi"), 0, ffNoWrite},
        },
        {}};
    return set;
}

// The checks run in order: the two required keys; at least one nominal nonzero; neither negative;
// not both nonzero; their sum within the column limit; then the field set's rules and a kurs not
// below 0. Example: masuk 50 with keluar 20 fails "Deposit hanya masuk atau keluar". A kurs of 0
// passes here and is resolved at save.
void ValidateDepositMitra(const TDepositMitraInput &in)
{
    Required(in.idKaryawan, QStringLiteral("Karyawan"), QStringLiteral("idkaryawan"));
    Required(in.idAgen, QStringLiteral("Agen"), QStringLiteral("idagen"));
    Check(!in.masuk.isZero() || !in.keluar.isZero(), ZeroNominalMessage(), QStringLiteral("masuk"));
    NotNegative(in.masuk, QStringLiteral("Nominal"), QStringLiteral("masuk"));
    NotNegative(in.keluar, QStringLiteral("Nominal"), QStringLiteral("keluar"));
    Check(in.masuk.isZero() || in.keluar.isZero(), QStringLiteral("Deposit hanya masuk atau keluar"), QStringLiteral("masuk"));
    AtMost(in.masuk + in.keluar, DecimalColumnLimit(19, 4), QStringLiteral("Nominal"), QStringLiteral("masuk"));
    ValidateFields(in, DepositMitraFields());
    NotNegative(in.kurs, QStringLiteral("Kurs"), QStringLiteral("kurs"));
}

TSavedDepositMitra SaveDepositMitra(TKxConnection &connection, const TDepositMitraInput &input)
{
    // Rights are checked before any cleanup, validation or transaction.
    RequireRight(miDepositMitra, input.id.isNull() ? rmInsert : rmEdit);
    TDepositMitraInput in = input;
    in.kodeUang = in.kodeUang.trimmed().toUpper();
    // A quote in the remark is dropped, as the form drops it while typing.
    in.keterangan = in.keterangan.remove(QLatin1Char('\'')).trimmed();
    // Trimmed so that a blank number counts as empty and falls back to the stored one on an edit.
    in.nomor = in.nomor.trimmed();
    ValidateDepositMitra(in);
    return InNumberedTransaction(connection, [&](TKxConnection &tx) {
        TStoredDeposit stored;
        TAuditedRow audit(tx, QStringLiteral("agendeposit"), QStringLiteral("iddeposit"));
        if (!in.id.isNull()) {
            // Another workstation's change since the form loaded it: the
            // form reloads first.
            CheckDocumentVersion(tx, QStringLiteral("agendeposit"), QStringLiteral("iddeposit"), in.id.toLongLong(), in.versi);
            // Locks the stored row and reads its partner, effect and number before the update
            // overwrites them.
            stored = storedDeposit(tx, in.id.toLongLong());
            audit.before(in.id);
        }
        // Both the new partner and the stored partner are locked, so moving a deposit from one
        // partner to another adjusts both balances. The set keeps a single entry when they are the
        // same partner.
        std::set<qint64> partners{in.idAgen.toLongLong()};
        if (stored.idAgen > 0)
            partners.insert(stored.idAgen);
        lockPartners(tx, partners);
        if (!in.idPenyimpan.isNull())
            CheckPenyimpanAcuan(tx, in.idPenyimpan.toLongLong());
        // A kurs of 0 takes the selling rate of the currency at save time; any other kurs is kept.
        // Positive then refuses a rate that is still not above 0.
        const Decimal kurs = in.kurs.isZero() ? KursJual(tx, in.kodeUang) : in.kurs;
        Positive(kurs, QStringLiteral("Kurs"), QStringLiteral("kurs"));

        TSavedDepositMitra saved;
        // A new deposit takes its number from the document series, given the typed and suggested
        // ones. An edit keeps the stored number when the field is blank, and a changed number must
        // be free of other rows, this one excluded.
        saved.nomor = in.id.isNull() ? TakeDocumentNumber(tx, dkDepositMitra, in.nomor, in.nomorUsulan, depositNumberTarget())
                                     : (in.nomor.isEmpty() ? stored.nomor : in.nomor);
        if (!in.id.isNull() && saved.nomor != stored.nomor)
            CheckDocumentNumberFree(tx, saved.nomor, depositNumberTarget(), in.id);
        TKxSQL row;
        row.TableName = QStringLiteral("agendeposit");
        SetColumns(row, in, DepositMitraFields());
        row.Set(QStringLiteral("nomor"), QuoteStr(saved.nomor));
        // An invalid date writes now(), on an edit as well as on a new deposit.
        row.Set(QStringLiteral("tanggal"), in.tanggal.isValid() ? QuoteDateTime(in.tanggal) : QStringLiteral("now()"));
        row.Set(QStringLiteral("kurs"), FloatToSQL(kurs));
        if (in.id.isNull()) {
            tx.exec(row.InsertText());
            saved.id = qint64(tx.lastInsertId());
        } else {
            row.Set(QStringLiteral("versi"), NextVersionLiteral());
            row.Where(QStringLiteral("iddeposit"), QString::number(in.id.toLongLong()));
            tx.exec(row.UpdateText());
            saved.id = in.id.toLongLong();
            // The stored effect goes back to the partner the row had.
            moveBalance(tx, stored.idAgen, -stored.efek);
        }
        // The new effect is applied after the old one was taken back. Example: editing masuk 100
        // at kurs 1 to masuk 150 moves -100 and then +150, a net +50.
        moveBalance(tx, in.idAgen.toLongLong(), (in.masuk - in.keluar) * kurs);
        audit.record(in.id.isNull() ? aaTambah : aaUbah, saved.id);
        // Returns the partner's balance after the move, read inside the same transaction.
        saved.saldo = tx.select(QStringLiteral("select ifnull(nominaldeposit, 0) from agen where idagen = %1").arg(in.idAgen.toLongLong()))
                          ->decimalAt(0, 0);
        return saved;
    });
}

void DeleteDepositMitra(TKxConnection &connection, qint64 id)
{
    RequireRight(miDepositMitra, rmDelete);
    // Reverses the stored effect and removes the row in one transaction, with the row and its
    // partner locked first.
    connection.inTransaction([id](TKxConnection &tx) {
        const TStoredDeposit stored = storedDeposit(tx, id);
        lockPartners(tx, {stored.idAgen});
        moveBalance(tx, stored.idAgen, -stored.efek);
        TAuditedRow audit(tx, QStringLiteral("agendeposit"), QStringLiteral("iddeposit"));
        audit.before(id);
        tx.exec(QStringLiteral("delete from agendeposit where iddeposit = %1").arg(id));
        audit.record(aaHapus, id);
    });
}

TDepositMitraData LoadDepositMitra(TKxConnection &connection, qint64 id)
{
    // loadSql ends in WHERE TRUE, so the key condition joins with AND.
    const auto row = connection.select(loadSql() + QStringLiteral(" AND ad.iddeposit=%1").arg(id));
    Check(!row->isEmpty(), QStringLiteral("Data tidak ditemukan"));
    TDepositMitraData data;
    TDepositMitraInput &in = data.input;
    ReadFields(in, DepositMitraFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->value(c); });
    // id, tanggal, nomor and kurs are set explicitly, from the argument and from the row.
    in.id = id;
    in.tanggal = row->asDateTime(QStringLiteral("tanggal"));
    in.nomor = row->text(QStringLiteral("nomor"));
    in.kurs = row->asDecimal(QStringLiteral("kurs"));
    data.namaAgen = row->text(QStringLiteral("namaagen"));
    data.namaKaryawan = row->text(QStringLiteral("namakaryawan"));
    data.namaPenyimpan = row->text(QStringLiteral("namapenyimpan"));
    return data;
}

// Dates compare on their day part, with both ends included. A null partner makes 1=1 true, so
// every partner is listed; otherwise the condition reads 1=0 and ad.idagen must match. Example:
// partner 9 gives (1=0 OR ad.idagen=9).
QString DepositMitraListSql(const QDate &dari, const QDate &sampai, const QVariant &idAgen)
{
    return loadSql()
           + QStringLiteral(" AND DATE(ad.`tanggal`) BETWEEN %1 AND %2 AND (1=%3 OR ad.idagen=%4) ")
                 .arg(QuoteDateSQL(dari), QuoteDateSQL(sampai))
                 .arg(idAgen.isNull() ? 1 : 0)
                 .arg(idAgen.isNull() ? 0 : idAgen.toLongLong());
}
