/*
 * Saves, loads and deletes payments of either ledger using the ledger description, the allocation
 * arithmetic and batched round trips. SavePembayaran normalizes and validates the input, then runs
 * saveInTransaction in a numbered transaction, retrying on a duplicate seq. That transaction locks
 * the owner, checks rights, allocates over the balance minus the payment's own old lines, and
 * sends payment row, net balance changes and new lines as one batch before settling.
 * DeleteLatestPembayaran deletes the owner's latest payment, reverses its lines and then removes
 * its journal from the accounting database. The load functions feed the payment form and the
 * lists.
 */
#include "payments/PaymentService.h"

#include "accounting/JournalRemoval.h"
#include "masters/CurrencyRates.h"
#include "payments/LedgerBalance.h"
#include "payments/PayableRegistration.h"
#include "units/AuditTrail.h"
#include "units/CommitOutcome.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/MasterKeys.h"
#include "units/ReadAhead.h"
#include "units/Messages.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <map>

namespace {

// The two targets differ only in table and key column. Any ledger but lkBooking uses the
// registration one.
const TDocumentNumberTarget &paymentNumberTarget(const TLedger &ledger)
{
    static const TDocumentNumberTarget registration{QStringLiteral("pendaftarbayar"), QStringLiteral("nomor"),
                                                    QStringLiteral("Nomor pembayaran sudah ada"), QStringLiteral("idpendaftarbayar")};
    static const TDocumentNumberTarget booking{QStringLiteral("bookingbayar"), QStringLiteral("nomor"),
                                               QStringLiteral("Nomor pembayaran sudah ada"), QStringLiteral("idbookingbayar")};
    return ledger.kind == lkBooking ? booking : registration;
}

TJenisBayar jenisOf(const TPembayaranInput &in)
{
    // Unknown text gives 0, which JenisBayarAt turns into cash, so unrecognized text is treated as
    // Tunai here.
    return JenisBayarAt(JenisBayarOf(in.jnsBayar));
}

// The input as it will be stored: texts trimmed, the kind by its caption,
// cash without a bank and an account.
TPembayaranInput normalized(const TPembayaranInput &input)
{
    TPembayaranInput in = input;
    // Trimming comes first so captions match and blank text counts as empty in the required
    // checks.
    for (QString *text : {&in.nomor, &in.nomorUsulan, &in.jnsBayar, &in.noAc})
        *text = text->trimmed();
    // A stored spelling such as "cek" becomes the caption "Cek/BG". Unknown text is left as typed.
    if (const int kind = JenisBayarOf(in.jnsBayar))
        in.jnsBayar = JenisBayarCaption(TJenisBayar(kind));
    // Cash carries no bank, so whatever bank and account the form held is cleared before storing.
    if (in.jnsBayar == JenisBayarCaption(jbTunai)) {
        in.idBank = QVariant();
        in.noAc.clear();
    }
    return in;
}

// Only the fields read from the database are compared, in order, and bayarkan and titipkan are
// ignored. Equal sizes are required first.
bool sameRows(const std::vector<TAllocationRow> &a, const std::vector<TAllocationRow> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kodeUang != b[i].kodeUang || a[i].kurs != b[i].kurs || a[i].biaya != b[i].biaya || a[i].bayar != b[i].bayar
            || a[i].titipan != b[i].titipan)
            return false;
    return true;
}

// The balance rows as the allocation takes them: without the given lines
// (the stored payment being changed), which are shown as its own.
std::vector<TAllocationRow> allocationRows(const TLedgerBalance &balance, const std::vector<TAllocationRow> &own)
{
    // Example: bayar 300 with an own line of bayarkan 100 gives bayar 200 and bayarkan 100.
    // Reallocating a stored payment therefore does not count its own money twice. An own line
    // whose currency has no balance row is not carried over.
    std::vector<TAllocationRow> rows;
    for (const TBalanceRow &b : balance.rows) {
        TAllocationRow row;
        row.kodeUang = b.kodeUang;
        row.kurs = b.kurs;
        row.biaya = b.biaya;
        row.bayar = b.bayar;
        row.titipan = b.titipan;
        for (const TAllocationRow &line : own)
            if (line.kodeUang == b.kodeUang) {
                row.bayar -= line.bayarkan;
                row.titipan -= line.titipkan;
                row.bayarkan = line.bayarkan;
                row.titipkan = line.titipkan;
            }
        rows.push_back(row);
    }
    return rows;
}

// The fields a stored payment's lock reads: its owner, its seq and whether it is posted.
struct TStoredPayment
{
    qint64 idInduk = 0;
    int seq = 0;
    bool posted = false;
};

// A stored payment that stays in its currency keeps the rate it was made
// at.
QString paymentCurrencySql(const TLedger &ledger, const QVariant &idPenyimpan, const QVariant &idPembayaran)
{
    // The three-string arg fills %1 to %3, leaving %4 for the holder and %5 for the payment.
    // kurssimpan is the stored payment's rate when its line is in the holder's currency, and null
    // otherwise. A new payment passes 0 for %5.
    return QStringLiteral("select s.kodeuang, %1 kurs, s.jenis, ifnull(s.nama, '') nama, "
                          "(select y.kurs from %2 y where y.%3 = %5 and y.kodeuang = s.kodeuang) kurssimpan "
                          "from penyimpan s left join matauang m on m.kodeuang = s.kodeuang "
                          "where s.idpenyimpan = %4")
        .arg(JoinedRateSql(QStringLiteral("m")), ledger.paymentTable, ledger.paymentKey)
        .arg(idPenyimpan.toLongLong())
        .arg(idPembayaran.isNull() ? 0 : idPembayaran.toLongLong());
}

TStoredPayment lockPayment(TKxConnection &tx, const TLedger &ledger, qint64 id)
{
    // Locks the payment row for the rest of the transaction. A missing row raises the gone
    // message.
    const auto row = tx.select(QStringLiteral("select %1 idinduk, seq, ifnull(posted, 0) posted from %2 where %3 = %4 for update")
                                   .arg(ledger.ownerKey, ledger.paymentTable, ledger.paymentKey)
                                   .arg(id));
    Check(!row->isEmpty(), GoneMessage());
    const TKxRowReader in(*row);
    return {in.integer(0, "idinduk"), in.intValue(0, "seq"), in.intValue(0, "posted") != 0};
}

// The holder must fit the kind: cash into a safe, a transfer or a cheque
// into a bank account.
void checkHolder(const TPaymentCurrency &holder, TJenisBayar jenis)
{
    // The holder's jenis must equal HolderKindFor: 1 for cash, 2 for a transfer or cheque. The
    // refusal names idpenyimpan.
    Check(holder.jenis == HolderKindFor(jenis),
          QStringLiteral("Penyimpanan uang untuk pembayaran %1 harus %2")
              .arg(JenisBayarCaption(jenis), jenis == jbTunai ? QStringLiteral("brankas") : QStringLiteral("rekening bank")),
          QStringLiteral("idpenyimpan"));
}

// Net changes of `bayar` and `titipan` per currency: the new allocation
// minus the one it replaces, added on the server.
QString balanceChanges(const TLedger &ledger, qint64 idInduk, const std::vector<TAllocationRow> &newLines,
                       const std::vector<TAllocationRow> &oldLines)
{
    // Example: a stored payment paid 100 USD, and now it pays 80 and deposits 20. The net becomes
    // bayar -20 and titipan +20. A currency whose net is zero on both is left out.
    std::map<QString, TAllocationRow> net;
    for (const TAllocationRow &line : newLines) {
        TAllocationRow &n = net[line.kodeUang];
        n.kurs = line.kurs;
        n.bayarkan += line.bayarkan;
        n.titipkan += line.titipkan;
    }
    for (const TAllocationRow &line : oldLines) {
        TAllocationRow &n = net[line.kodeUang];
        // The new line's rate wins. An old line only supplies the rate for a currency the new
        // allocation no longer touches.
        if (n.kurs.isZero())
            n.kurs = line.kurs;
        n.bayarkan -= line.bayarkan;
        n.titipkan -= line.titipkan;
    }
    TKxSQL sql;
    sql.TableName = ledger.balanceTable;
    sql.Fields = {ledger.ownerKey, QStringLiteral("kodeuang"), QStringLiteral("kursawal"), QStringLiteral("bayar"),
                  QStringLiteral("titipan")};
    sql.NoUpdateFields = {ledger.ownerKey, QStringLiteral("kodeuang"), QStringLiteral("kursawal")};
    sql.InsertMode = 3;
    for (const auto &[kodeUang, n] : net)
        if (!n.bayarkan.isZero() || !n.titipkan.isZero())
            sql.AddRow({QString::number(idInduk), QuoteStr(kodeUang), FloatToSQL(n.kurs), FloatToSQL(n.bayarkan),
                        FloatToSQL(n.titipkan)});
    // Empty when nothing changes, so callers skip the statement.
    return sql.Rows().empty() ? QString() : sql.InsertText();
}

// The seq of a new payment: a registration's down payment is 0 until the
// registration's journal is written; from then on it is taken as the next
// installment, posted on its own, since a down payment is posted only with
// its registration.
int newSeq(const TLedger &ledger, const TLedgerOwner &owner, bool uangMuka)
{
    // Example: an unposted registration without a down payment gets seq 0. Once posted, the down
    // payment takes seqTerakhir + 1. A second down payment is refused in both cases, and bookings
    // ignore uangMuka.
    if (ledger.downPayment && uangMuka) {
        Check(!owner.adaUangMuka, QStringLiteral("Uang muka pendaftaran ini sudah dicatat"));
        if (!owner.posted)
            return 0;
    }
    return owner.seqTerakhir + 1;
}

TSavedPembayaran saveInTransaction(TKxConnection &tx, const TLedger &ledger, const TPembayaranInput &in)
{
    const qint64 idInduk = in.idInduk.toLongLong();
    // A non-null id means an existing payment is being changed.
    const bool stored = !in.id.isNull();
    // A new installment of a registration only where the search offers one.
    const bool payableChecked = !stored && ledger.kind == lkPendaftaran;
    // What a new payment reads before it writes, asked in one round trip.
    if (!stored && !in.idPenyimpan.isNull()) {
        // The list follows the reads below in order: owner lock, holder currency, rates, locked
        // balance and number prefix. The payable check is slotted in after the lock for
        // registrations. Without a holder nothing is queued, and PaymentCurrency's required check
        // fails first.
        QStringList reads{ledger.lockSql.arg(idInduk), paymentCurrencySql(ledger, in.idPenyimpan, in.id), CurrencyRatesSql(),
                          LedgerBalanceSql(ledger, idInduk, true), DocumentPrefixSql(ledger.numberKind)};
        if (payableChecked)
            reads.insert(1, PayableRegistrationSql(idInduk));
        SendAhead(tx, {}, reads);
    }
    // The owner lock is what makes a second counter paying the same owner wait.
    const TLedgerOwner owner = LockLedgerOwner(tx, ledger, idInduk);
    Check(owner.found, NotFoundMessage(), ledger.ownerKey);
    // A change asks for rmEdit and a new payment rmInsert, on the menu the ledger picks for this
    // owner.
    RequireRight(ledger.menu(owner, stored ? rmEdit : rmInsert), stored ? rmEdit : rmInsert);
    const QString refusal = ledger.refusal(owner);
    Check(refusal.isEmpty(), refusal);
    // A registration the search would not offer may still take its down payment, as long as none
    // exists and the registration is not posted.
    if (payableChecked) {
        const QString notPayable = PayableRegistrationRefusal(tx, idInduk);
        const bool downPayment = in.uangMuka && !owner.adaUangMuka && !owner.posted;
        Check(notPayable.isEmpty() || downPayment, notPayable, ledger.ownerKey);
    }
    int seq = 0;
    std::vector<TAllocationRow> oldLines;
    // before() is called right after the payment lock and before any write, so the trail holds the
    // old payment and its lines.
    TAuditedRow audit(tx, ledger.paymentTable, ledger.paymentKey, {ledger.detailTable});
    if (stored) {
        const TStoredPayment payment = lockPayment(tx, ledger, in.id.toLongLong());
        audit.before(in.id);
        // Posted payments cannot change, and a payment cannot be moved to another owner.
        Check(!payment.posted, QStringLiteral("Data pembayaran sudah diposting"));
        Check(payment.idInduk == idInduk, QStringLiteral("Pembayaran ini bukan milik %1 tersebut").arg(ledger.ownerTable),
              ledger.ownerKey);
        seq = payment.seq;
        // The stored lines are taken out of the balance below and reversed in the net changes.
        oldLines = StoredAllocationLines(tx, ledger.kind, in.id.toLongLong());
    } else {
        seq = newSeq(ledger, owner, in.uangMuka);
    }
    const TPaymentCurrency currency = PaymentCurrency(tx, ledger.kind, in.idPenyimpan, in.id);
    // Cash into a bank account, or a transfer or cheque into a safe, stops here.
    checkHolder(currency, jenisOf(in));
    const TCurrencyRates rates = LoadCurrencyRates(tx);

    TAllocationInput allocationInput;
    // The balance is read with its lock, minus this payment's old lines, so the allocation sees
    // the balance as if the payment were not there.
    allocationInput.rows = allocationRows(LoadLedgerBalance(tx, ledger, idInduk, rates, true), oldLines);
    allocationInput.kodeUang = currency.kodeUang;
    allocationInput.kurs = currency.kurs;
    allocationInput.nominal = in.nominal;
    allocationInput.dianggapTitipan = in.dianggapTitipan;
    // When the form sends what it showed, any change since then refuses the save with the
    // stale-data message. This covers the rows, the currency or the rate, and it keeps the clerk
    // from storing an allocation they did not see.
    if (in.shown)
        Check(sameRows(in.shown->rows, allocationInput.rows) && in.shown->kodeUang == currency.kodeUang
                  && in.shown->kurs == currency.kurs,
              StaleDataMessage());
    const TAllocation allocation = AllocatePayment(allocationInput);
    // The amount is checked against the allocation just computed from rows read under lock.
    CheckPaymentAmount(allocationInput, allocation);

    TSavedPembayaran saved;
    // The number is settled later by take, which gets the payment's id and the owner update to
    // send with it.
    TLateDocumentNumber number(tx, ledger.numberKind, in.nomor, in.nomorUsulan, paymentNumberTarget(ledger), in.id);
    saved.seq = seq;
    saved.selisihKurs = allocation.selisihKurs;
    saved.kodeUang = currency.kodeUang;
    saved.kurs = currency.kurs;
    saved.lines = allocation.rows;

    TKxSQL values;
    values.TableName = ledger.paymentTable;
    values.Set(ledger.ownerKey, QString::number(idInduk));
    values.Set(QStringLiteral("seq"), QString::number(seq));
    ledger.ownerColumns(values, owner);
    values.Set(QStringLiteral("nomor"), QuoteStr(number.toStore()));
    // An invalid date means none was given, and the server's now() is stored.
    values.Set(QStringLiteral("tanggal"), in.tanggal.isValid() ? QuoteDateTime(in.tanggal) : QStringLiteral("now()"));
    values.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
    values.Set(QStringLiteral("kodeuang"), QuoteStr(currency.kodeUang));
    values.Set(QStringLiteral("kurs"), FloatToSQL(currency.kurs));
    values.Set(QStringLiteral("selisihkurs"), FloatToSQL(allocation.selisihKurs));
    // selisihkurs is in the reference currency, so that currency is stored beside it.
    values.Set(QStringLiteral("kodeuangselisih"), QuoteStr(rates.kodeUangAcuan));
    // By its position: the same whatever the table calls the third kind.
    values.Set(QStringLiteral("jnsbayar"), QString::number(int(jenisOf(in))));
    SetColumns(values, in, PembayaranFields(ledger.kind));
    if (stored)
        values.Where(ledger.paymentKey, QString::number(in.id.toLongLong()));

    // The payment, the change of the balances, its lines under its key (a
    // new one's: the id its insert produced on this connection).
    QStringList batch{stored ? values.UpdateText() : values.InsertText()};
    const QString key = stored ? QString::number(in.id.toLongLong()) : QStringLiteral("last_insert_id()");
    const QString changes = balanceChanges(ledger, idInduk, allocation.rows, oldLines);
    if (!changes.isEmpty())
        batch << changes;
    // Old lines are deleted before the new ones are inserted, leaving only the new allocation
    // under the payment.
    if (stored)
        batch << QStringLiteral("delete from %1 where %2 = %3").arg(ledger.detailTable, ledger.paymentKey, key);
    TKxSQL lines;
    lines.TableName = ledger.detailTable;
    lines.Fields = {ledger.paymentKey, QStringLiteral("kodeuang"), QStringLiteral("kurs"), QStringLiteral("bayarkan"),
                    QStringLiteral("titipkan")};
    for (const TAllocationRow &row : allocation.rows)
        lines.AddRow({key, QuoteStr(row.kodeUang), FloatToSQL(row.kurs), FloatToSQL(row.bayarkan), FloatToSQL(row.titipkan)});
    // An allocation with no rows adds no insert.
    if (!lines.Rows().empty())
        batch << lines.InsertText();
    // The owner's balance is read again with the writes, for its paid-up
    // mark.
    const quint64 insertedId = SendAhead(tx, batch, {CurrencyRatesSql(), LedgerBalanceSql(ledger, idInduk, false)});
    // A change keeps its id, and a new payment takes the id its insert produced in the batch.
    saved.id = stored ? in.id.toLongLong() : qint64(insertedId);
    // Settlement comes after the writes so lunas reflects the new balance. Its owner update
    // travels with the number's statements.
    const TLedgerSettlement settlement = LedgerSettlement(tx, ledger, owner);
    saved.lunas = settlement.lunas;
    saved.nomor = number.take(saved.id, {settlement.ownerUpdate});
    // The audit entry is recorded last, once the id and number are final.
    audit.record(stored ? aaUbah : aaTambah, saved.id);
    return saved;
}

std::vector<TRiwayatBayar> historyRows(TKxConnection &connection, const TLedger &ledger, const QString &condition)
{
    // Only registrations have a pilgrim. Bookings select an empty name so the same reader works
    // for both.
    const QString peserta = ledger.kind == lkPendaftaran
                                ? QStringLiteral("(select j.nama from peserta j where j.idpeserta = p.idpeserta)")
                                : QStringLiteral("''");
    // Ordered by date, seq, then id, the exact reverse of the order the latest-payment queries
    // use.
    const auto rows = connection.select(QStringLiteral("select y.%1 idpembayaran, y.%2 idinduk, y.seq, y.tanggal, y.kodeuang, y.nominal, "
                                                       "y.nomor, ifnull(y.posted, 0) posted, %3 namapeserta from %4 y join %5 p on p.%2 = y.%2 "
                                                       "where %6 order by y.tanggal, y.seq, y.%1")
                                            .arg(ledger.paymentKey, ledger.ownerKey, peserta, ledger.paymentTable, ledger.ownerTable,
                                                 condition));
    std::vector<TRiwayatBayar> list;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        TRiwayatBayar line;
        line.id = in.integer(r, "idpembayaran");
        line.idInduk = in.integer(r, "idinduk");
        line.seq = in.intValue(r, "seq");
        line.tanggal = in.dateTime(r, "tanggal");
        line.kodeUang = in.text(r, "kodeuang");
        line.nominal = in.decimal(r, "nominal");
        line.nomor = in.text(r, "nomor");
        line.posted = in.intValue(r, "posted") != 0;
        line.namaPeserta = in.text(r, "namapeserta");
        list.push_back(line);
    }
    return list;
}

// What is deleted by "Hapus Detail Angsuran Terakhir".
struct TDeletedPayment
{
    qint64 id = 0;
    QString nomor;
    QString nojurnal;
};

TDeletedPayment deleteInTransaction(TKxConnection &tx, const TLedger &ledger, qint64 idInduk)
{
    const TLedgerOwner owner = LockLedgerOwner(tx, ledger, idInduk);
    Check(owner.found, NotFoundMessage(), ledger.ownerKey);
    RequireRight(ledger.menu(owner, rmDelete), rmDelete);
    const QString refusal = ledger.refusal(owner);
    Check(refusal.isEmpty(), refusal);
    // The latest payment is chosen by the reverse of the list order and locked. Its journal number
    // is kept for removal after commit.
    const auto latest = tx.select(QStringLiteral("select %1 idpembayaran, nomor, ifnull(nojurnal, '') nojurnal from %2 where %3 = %4 "
                                                 "order by tanggal desc, seq desc, %1 desc limit 1 for update")
                                      .arg(ledger.paymentKey, ledger.paymentTable, ledger.ownerKey)
                                      .arg(idInduk));
    // An owner without payments is refused here, inside the transaction.
    Check(!latest->isEmpty(), QStringLiteral("Belum ada pembayaran"));
    const TKxRowReader latestIn(*latest);
    TDeletedPayment deleted{latestIn.integer(0, "idpembayaran"), latestIn.text(0, "nomor"), latestIn.text(0, "nojurnal").trimmed()};
    TAuditedRow audit(tx, ledger.paymentTable, ledger.paymentKey, {ledger.detailTable});
    audit.before(deleted.id);
    // The result is unused. The call is made for its locked read of the balance rows before they
    // are written.
    LoadLedgerBalance(tx, ledger, idInduk, LoadCurrencyRates(tx), true);   // the rows the reversal writes
    // Reversal means no new lines against the stored ones. Example: a line with bayarkan 100 and
    // titipkan 20 gives bayar -100 and titipan -20.
    const QString changes = balanceChanges(ledger, idInduk, {}, StoredAllocationLines(tx, ledger.kind, deleted.id));
    QStringList batch;
    if (!changes.isEmpty())
        batch << changes;
    // The detail lines go before the payment row they belong to.
    batch << QStringLiteral("delete from %1 where %2 = %3").arg(ledger.detailTable, ledger.paymentKey).arg(deleted.id);
    batch << QStringLiteral("delete from %1 where %2 = %3").arg(ledger.paymentTable, ledger.paymentKey).arg(deleted.id);
    tx.execBatch(batch);
    // Settled after the deletion so lunas and versi reflect the remaining payments.
    SettleLedgerOwner(tx, ledger, owner);
    audit.record(aaHapus, deleted.id);
    // The optional hook runs last inside the transaction.
    if (auto hook = PaymentLedgerHooks().beforeDeleteCommit)
        hook(tx);
    return deleted;
}

// The journal of a payment that is gone goes too; a failure names it.
void removeJournalOf(TKxConnection *accounting, const TDeletedPayment &deleted)
{
    // A payment without a journal number needs nothing in accounting.
    if (deleted.nojurnal.isEmpty())
        return;
    try {
        // A missing connection is thrown inside the try so it is reported with the same journal
        // message.
        if (!accounting)
            throw EProgramError(QStringLiteral("Koneksi database akuntansi tidak tersedia"));
        DeleteJournalByNumber(*accounting, deleted.nojurnal);
    } catch (const std::exception &e) {
        // Every failure becomes EProgramError naming the journal, which the list widget catches to
        // refresh before reporting.
        throw EProgramError(JournalRemovalFailedMessage(deleted.nojurnal, ExceptionText(e)));
    }
}

} // namespace

const TFieldSet<TPembayaranInput> &PembayaranFields(TLedgerKind kind)
{
    // Builds one field list per ledger. Only registrations get the uang_muka option, matching
    // TLedger::downPayment.
    const auto fields = [](const QString &table, const QString &key, const QString &owner, const QString &ownerCaption,
                           bool downPayment) {
        TFieldSet<TPembayaranInput> set{table, {}, {}};
        set.fields = {
            {key, &TPembayaranInput::id, QStringLiteral("Pembayaran"), 0, ffKey},
            {owner, &TPembayaranInput::idInduk, ownerCaption, 0, ffRequired | ffNoWrite},
            {QStringLiteral("nomor"), &TPembayaranInput::nomor, QStringLiteral("Nomor Pembayaran"), 25, ffNoWrite},
            {QStringLiteral("tanggal"), &TPembayaranInput::tanggal, QStringLiteral("Tanggal"), 0, ffNoWrite},
            {QStringLiteral("idkaryawan"), &TPembayaranInput::idKaryawan, QStringLiteral("Karyawan"), 0, ffRequired},
            {QStringLiteral("jnsbayar"), &TPembayaranInput::jnsBayar, QStringLiteral("Jenis pembayaran"), 0, ffRequired | ffNoWrite,
             &JenisBayarCaptions()},
            {QStringLiteral("idpenyimpan"), &TPembayaranInput::idPenyimpan, QStringLiteral("Penyimpanan uang"), 0, ffRequired},
            {QStringLiteral("idbank"), &TPembayaranInput::idBank, QStringLiteral("Nama Bank"), 0, ffNullIfEmpty},
            {QStringLiteral("noac"), &TPembayaranInput::noAc, QStringLiteral("A/C"), 15},
            {QStringLiteral("nominal"), &TPembayaranInput::nominal, QStringLiteral("Besar pembayaran")},
            {QStringLiteral("dianggap_titipan"), &TPembayaranInput::dianggapTitipan, QStringLiteral("Dianggap titipan"), 0, ffOption},
        };
        if (downPayment)
            set.fields.push_back({QStringLiteral("uang_muka"), &TPembayaranInput::uangMuka, QStringLiteral("Uang muka"), 0, ffOption});
        return set;
    };
    // Built once, on first call, with the owner captions taken from Ledger.
    static const TFieldSet<TPembayaranInput> registration = fields(
        QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftarbayar"), QStringLiteral("idpendaftaran"),
        Ledger(lkPendaftaran).ownerCaption, true);
    static const TFieldSet<TPembayaranInput> booking = fields(QStringLiteral("bookingbayar"), QStringLiteral("idbookingbayar"),
                                                              QStringLiteral("idbooking"), Ledger(lkBooking).ownerCaption, false);
    return kind == lkBooking ? booking : registration;
}

std::vector<TAllocationRow> StoredAllocationLines(TKxConnection &connection, TLedgerKind kind, qint64 idPembayaran)
{
    const TLedger &ledger = Ledger(kind);
    // The lines come in ascending currency code, the order the allocation works in.
    const auto rows = connection.select(QStringLiteral("select kodeuang, kurs, bayarkan, titipkan from %1 where %2 = %3 order by kodeuang")
                                            .arg(ledger.detailTable, ledger.paymentKey)
                                            .arg(idPembayaran));
    std::vector<TAllocationRow> lines;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        TAllocationRow line;
        line.kodeUang = in.text(r, "kodeuang");
        line.kurs = in.decimal(r, "kurs");
        line.bayarkan = in.decimal(r, "bayarkan");
        line.titipkan = in.decimal(r, "titipkan");
        lines.push_back(line);
    }
    return lines;
}

std::vector<TAllocationRow> PaymentRows(TKxConnection &connection, TLedgerKind kind, qint64 idInduk, const QVariant &idPembayaran,
                                        bool lock)
{
    // For a stored payment, its own lines are taken out of the balance so they appear as its
    // allocation.
    const std::vector<TAllocationRow> own = idPembayaran.isNull() ? std::vector<TAllocationRow>()
                                                                  : StoredAllocationLines(connection, kind, idPembayaran.toLongLong());
    return allocationRows(LoadLedgerBalance(connection, Ledger(kind), idInduk, lock), own);
}

TPaymentCurrency PaymentCurrency(TKxConnection &connection, TLedgerKind kind, const QVariant &idPenyimpan, const QVariant &idPembayaran)
{
    Required(idPenyimpan, QStringLiteral("Penyimpanan uang"), QStringLiteral("idpenyimpan"));
    const auto row = connection.select(paymentCurrencySql(Ledger(kind), idPenyimpan, idPembayaran));
    Check(!row->isEmpty(), QStringLiteral("Penyimpanan uang tidak ditemukan"), QStringLiteral("idpenyimpan"));
    TPaymentCurrency currency;
    const TKxRowReader in(*row);
    currency.kodeUang = in.text(0, "kodeuang");
    // kurssimpan is null for a new payment or when the payment's lines do not include the holder's
    // currency, and then today's rate applies.
    currency.kurs = in.isNull(0, "kurssimpan") ? in.decimal(0, "kurs") : in.decimal(0, "kurssimpan");
    currency.jenis = in.intValue(0, "jenis");
    currency.nama = in.text(0, "nama");
    return currency;
}

std::vector<TPenyimpanItem> LoadPenyimpanList(TKxConnection &connection)
{
    // Only active holders, grouped by kind, then name, then id.
    const auto rows = connection.select(QStringLiteral("select idpenyimpan, jenis, kodeuang, ifnull(nama, '') nama from penyimpan "
                                                       "where nonaktif = 0 order by jenis, nama, idpenyimpan"));
    std::vector<TPenyimpanItem> list;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r)
        list.push_back({in.integer(r, "idpenyimpan"), in.intValue(r, "jenis"), in.text(r, "kodeuang"), in.text(r, "nama")});
    return list;
}

TPaymentSnapshot ReadPaymentSnapshot(TKxConnection &connection, TLedgerKind kind, const TPembayaranInput &in)
{
    TPaymentSnapshot shown;
    // Without an owner the snapshot is empty. Without a holder it has rows but no currency or
    // rate.
    if (in.idInduk.isNull())
        return shown;
    shown.rows = PaymentRows(connection, kind, in.idInduk.toLongLong(), in.id);
    if (!in.idPenyimpan.isNull()) {
        const TPaymentCurrency currency = PaymentCurrency(connection, kind, in.idPenyimpan, in.id);
        shown.kodeUang = currency.kodeUang;
        shown.kurs = currency.kurs;
    }
    return shown;
}

void ValidatePembayaran(TLedgerKind kind, const TPembayaranInput &input)
{
    const TPembayaranInput in = normalized(input);
    // A number is required when one was proposed or the payment already exists.
    if (!in.nomorUsulan.isEmpty() || !in.id.isNull())
        Required(in.nomor, QStringLiteral("Nomor Pembayaran"), QStringLiteral("nomor"));
    ValidateFields(in, PembayaranFields(kind));
    if (JenisBayarWithBank(jenisOf(in))) {
        Required(in.idBank, QStringLiteral("Nama Bank"), QStringLiteral("idbank"));
        Required(in.noAc, QStringLiteral("A/C"), QStringLiteral("noac"));
    }
    // Zero passes here, and CheckPaymentAmount decides later whether 0 settles with the deposits
    // held.
    NotNegative(in.nominal, QStringLiteral("Besar pembayaran"), QStringLiteral("nominal"));
    // The amount must fit a decimal(19,4) column.
    AtMost(in.nominal, DecimalColumnLimit(19, 4), QStringLiteral("Besar pembayaran"), QStringLiteral("nominal"));
}

TSavedPembayaran SavePembayaran(TKxConnection &connection, TLedgerKind kind, const TPembayaranInput &input)
{
    // Normalized once, before the retries, so every run works on the same trimmed input.
    const TPembayaranInput in = normalized(input);
    ValidatePembayaran(kind, in);
    const TLedger &ledger = Ledger(kind);
    // Two counters paying one owner at the same moment may both read the
    // same last installment: the lock on the owner makes the second wait,
    // but its read of the installments can be older than the first one's
    // commit (and on a cluster the first one's row may reach its node only
    // later). The second then meets the first on (owner, seq); run again,
    // it reads the first payment and takes the next installment, or is
    // refused as a second down payment.
    return RunAgainOnDuplicate(
        [&] { return InNumberedTransaction(connection, [&](TKxConnection &tx) { return saveInTransaction(tx, ledger, in); }); },
        [&ledger](const EDatabaseError &e) { return DuplicateKeyName(e) == ledger.seqKeyName; });
}

TPembayaranInput LoadPembayaran(TKxConnection &connection, TLedgerKind kind, qint64 id)
{
    const TLedger &ledger = Ledger(kind);
    // jnsbayar + 0 reads the stored position whatever the column spells, as jnsbayarke.
    const auto row = connection.select(QStringLiteral("select *, jnsbayar + 0 jnsbayarke from %1 where %2 = %3")
                                           .arg(ledger.paymentTable, ledger.paymentKey)
                                           .arg(id));
    if (row->isEmpty())
        throw EValidation(NotFoundMessage());
    TPembayaranInput in;
    ReadFields(in, PembayaranFields(kind), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->value(c); });
    in.id = id;
    in.tanggal = row->asDateTime(QStringLiteral("tanggal"));
    in.nomor = row->text(QStringLiteral("nomor"));
    in.idInduk = row->asInteger(ledger.ownerKey);
    in.jnsBayar = JenisBayarCaption(JenisBayarAt(int(row->asInteger(QStringLiteral("jnsbayarke")))));
    // Only registrations have down payments, and seq 0 marks one.
    in.uangMuka = ledger.downPayment && row->asInteger(QStringLiteral("seq")) == 0;
    // A payment that put money aside as a deposit was made with "Dianggap titipan".
    in.dianggapTitipan = !connection.select(QStringLiteral("select 1 from %1 where %2 = %3 and titipkan > 0 limit 1")
                                                .arg(ledger.detailTable, ledger.paymentKey)
                                                .arg(id))
                              ->isEmpty();
    return in;
}

QVariant DownPaymentOf(TKxConnection &connection, qint64 idPendaftaran)
{
    const auto row = connection.select(
        QStringLiteral("select idpendaftarbayar from pendaftarbayar where idpendaftaran = %1 and seq = 0").arg(idPendaftaran));
    // Null when the registration has no payment with seq 0.
    return row->isEmpty() ? QVariant() : QVariant(row->valueAt(0, 0).toLongLong());
}

std::vector<TRiwayatBayar> LoadRiwayatBayar(TKxConnection &connection, TLedgerKind kind, qint64 idInduk, const QVariant &except)
{
    const TLedger &ledger = Ledger(kind);
    // The payment being edited is left out of its own history. A null except is compared as 0.
    return historyRows(connection, ledger,
                       QStringLiteral("y.%1 = %2 and y.%3 <> %4")
                           .arg(ledger.ownerKey)
                           .arg(idInduk)
                           .arg(ledger.paymentKey)
                           .arg(except.isNull() ? 0 : except.toLongLong()));
}

std::vector<TRiwayatBayar> LoadRiwayatBayarWhere(TKxConnection &connection, TLedgerKind kind, const QString &condition)
{
    return historyRows(connection, Ledger(kind), condition);
}

TPemilikData LoadPemilik(TKxConnection &connection, TLedgerKind kind, qint64 idInduk)
{
    // Both queries return the same column names so one reader fills TPemilikData, and a booking's
    // batal is always 0.
    const QString sql =
        kind == lkBooking
            // A booking has no document number: the clerk knows it by its
            // partner and package, as the booking search lists it.
            ? QStringLiteral("select concat_ws(' - ', a.nama, t.nama) nomor, b.tanggal, '' namapeserta, '' alamat, "
                             "t.nama namapaket, a.nama namaagen, a.alamat alamatagen, b.idagen, b.idkaryawan, "
                             "k.nama namakaryawan, 0 batal from booking b left join pakettravel t on t.idpakettravel = b.idpakettravel "
                             "left join agen a on a.idagen = b.idagen left join karyawan k on k.idkaryawan = b.idkaryawan "
                             "where b.idbooking = %1")
            : QStringLiteral("select p.nomor, p.tanggal, j.nama namapeserta, j.alamat, t.nama namapaket, a.nama namaagen, "
                             "a.alamat alamatagen, p.idagen, p.idkaryawan, k.nama namakaryawan, p.batal from pendaftaran p left join peserta j on j.idpeserta = p.idpeserta "
                             "left join pakettravel t on t.idpakettravel = p.idpakettravel left join agen a on a.idagen = p.idagen "
                             "left join karyawan k on k.idkaryawan = p.idkaryawan where p.idpendaftaran = %1");
    const auto row = connection.select(sql.arg(idInduk));
    Check(!row->isEmpty(), NotFoundMessage());
    TPemilikData owner;
    const TKxRowReader in(*row);
    owner.nomor = in.text(0, "nomor");
    owner.tanggal = in.dateTime(0, "tanggal");
    owner.namaPeserta = in.text(0, "namapeserta");
    owner.alamat = in.text(0, "alamat");
    owner.namaPaket = in.text(0, "namapaket");
    owner.namaAgen = in.text(0, "namaagen");
    owner.alamatAgen = in.text(0, "alamatagen");
    owner.idAgen = in.idOrNull(0, "idagen");
    owner.idKaryawan = in.idOrNull(0, "idkaryawan");
    owner.namaKaryawan = in.text(0, "namakaryawan");
    owner.batal = in.intValue(0, "batal") != 0;
    return owner;
}

TPembayaranData LoadPembayaranData(TKxConnection &connection, TLedgerKind kind, const QVariant &idInduk, const QVariant &idPembayaran)
{
    const TLedger &ledger = Ledger(kind);
    TPembayaranData data;
    if (!idPembayaran.isNull()) {
        data.input = LoadPembayaran(connection, kind, idPembayaran.toLongLong());
        const auto payment = connection.select(QStringLiteral("select seq, ifnull(posted, 0) from %1 where %2 = %3")
                                                   .arg(ledger.paymentTable, ledger.paymentKey)
                                                   .arg(idPembayaran.toLongLong()));
        // seq and posted are read by position: column 0 and column 1.
        data.seq = payment->valueAt(0, 0).toInt();
        data.posted = payment->valueAt(0, 1).toInt() != 0;
    } else {
        data.input.idInduk = idInduk;
    }
    // The reference currency is read even when no owner is known.
    data.kodeUangAcuan = ReferenceCurrency(connection);
    const QVariant id = data.input.idInduk;
    // A new payment without an owner returns only the reference currency.
    if (id.isNull())
        return data;
    data.pemilik = LoadPemilik(connection, kind, id.toLongLong());
    data.rows = PaymentRows(connection, kind, id.toLongLong(), idPembayaran);
    data.riwayat = LoadRiwayatBayar(connection, kind, id.toLongLong(), idPembayaran);
    return data;
}

TLatestPembayaran LatestPembayaran(TKxConnection &connection, TLedgerKind kind, qint64 idInduk)
{
    const TLedger &ledger = Ledger(kind);
    // This is read without a lock, for the question before deleting. deleteInTransaction selects
    // again under lock.
    const auto row = connection.select(QStringLiteral("select %1 idpembayaran, nomor, tanggal, ifnull(nojurnal, '') nojurnal from %2 where %3 = %4 "
                                                      "order by tanggal desc, seq desc, %1 desc limit 1")
                                           .arg(ledger.paymentKey, ledger.paymentTable, ledger.ownerKey)
                                           .arg(idInduk));
    TLatestPembayaran latest;
    if (row->isEmpty())
        return latest;
    const TKxRowReader in(*row);
    latest.id = in.integer(0, "idpembayaran");
    latest.nomor = in.text(0, "nomor");
    latest.tanggal = in.dateTime(0, "tanggal");
    latest.nojurnal = in.text(0, "nojurnal");
    return latest;
}

QString DeleteLatestPembayaran(TKxConnection &connection, TKxConnection *accounting, TLedgerKind kind, qint64 idInduk)
{
    const TLedger &ledger = Ledger(kind);
    TDeletedPayment deleted;
    try {
        // deleted is assigned when the lambda returns, so its id and number are already set if the
        // commit's answer is lost.
        connection.inTransaction([&](TKxConnection &tx) { deleted = deleteInTransaction(tx, ledger, idInduk); });
    } catch (const ECommitUnknown &) {
        // The answer to the COMMIT was lost: whether the payment is gone
        // decides what becomes of its journal.
        const QString payment = QStringLiteral("select 1 from %1 where %2 = %3 for update")
                                    .arg(ledger.paymentTable, ledger.paymentKey)
                                    .arg(deleted.id);
        // No value means the outcome could not be read, true means the payment row still exists,
        // and false means it is gone.
        const std::optional<bool> kept =
            ReadCommitOutcome(connection, [&payment](TKxConnection &tx) { return !tx.select(payment)->isEmpty(); });
        if (!kept)
            throw EProgramError(
                QStringLiteral("Koneksi ke database terputus saat menghapus pembayaran %1; tidak dapat dipastikan apakah "
                               "pembayaran itu terhapus.%2 Periksa lagi daftar pembayarannya.")
                    .arg(deleted.nomor,
                         deleted.nojurnal.isEmpty()
                             ? QString()
                             : QStringLiteral(" Bila sudah terhapus, hapus juga jurnal %1 dari aplikasi akuntansi.").arg(deleted.nojurnal)));
        // The payment is still there, so the journal stays and the clerk is asked to repeat. When
        // it is gone, control falls through to the journal removal.
        if (*kept)
            throw EProgramError(QStringLiteral("Koneksi ke database terputus; pembayaran %1 belum terhapus, silakan ulangi")
                                    .arg(deleted.nomor));
    }
    // The journal lives in another database: it goes once the payment is
    // gone for good, and a failure is told with its number.
    removeJournalOf(accounting, deleted);
    return deleted.nomor;
}

TPaymentLedgerHooks &PaymentLedgerHooks()
{
    // One hooks object shared by the whole process. deleteInTransaction calls beforeDeleteCommit
    // only when it is set.
    static TPaymentLedgerHooks hooks;
    return hooks;
}
