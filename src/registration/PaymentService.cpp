/*
 * Saves, loads and deletes a registration's payments (pendaftarbayar) with their per-currency
 * lines (pendaftarbayardtl), keeping the per-currency balances (pendaftarbiaya) and the lunas flag
 * in step. SavePembayaran normalizes and validates the input. Then, in one transaction, it locks
 * the registration with its balance rows and checks rights, cancellation, posting and the money
 * holder. It allocates the amount over the balances as they stand without the payment's old lines,
 * and writes payment, net balance change, lines and version in one batch. The loaders give the
 * form the same rows, and ReadPaymentSnapshot gives the view a save compares against.
 * DeleteLatestPembayaran undoes only the newest payment, then its journal.
 */
#include "registration/PaymentService.h"

#include "access/MenuIndex.h"
#include "accounting/JournalRemoval.h"
#include "registration/RegistrationBalance.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/MasterKeys.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

#include <map>

namespace {

const TDocumentNumberTarget &paymentNumberTarget()
{
    // Names where the payment number is stored, and the message and field used to report a
    // duplicate number. It is built once and shared by every save.
    static const TDocumentNumberTarget target{QStringLiteral("pendaftarbayar"), QStringLiteral("nomor"),
                                              QStringLiteral("Nomor pembayaran sudah ada"), QStringLiteral("idpendaftarbayar")};
    return target;
}

int menuOf(const QVariant &idAgen)
{
    // A registration with an agent belongs to a partner, so its payments are checked against the
    // partner payment menu's rights. All others are checked against the installment menu's rights.
    return idAgen.isNull() ? miAngsuran : miPembayaranMitra;
}

bool needsBank(const QString &jnsBayar)
{
    // Only called after normalized has turned "Cek/BG" into "Cek". These two kinds need a bank and
    // an account number in ValidatePembayaran.
    return jnsBayar == QLatin1String("Transfer") || jnsBayar == QLatin1String("Cek");
}

TPembayaranInput normalized(const TPembayaranInput &input)
{
    TPembayaranInput in = input;
    // Trimmed, so text made only of spaces counts as empty in the required checks that follow.
    for (QString *text : {&in.nomor, &in.nomorUsulan, &in.jnsBayar, &in.noAc})
        *text = text->trimmed();
    // "Cek/BG", as the user sees it, is stored as "Cek", the value JenisBayarList allows.
    if (in.jnsBayar == QLatin1String("Cek/BG"))
        in.jnsBayar = QStringLiteral("Cek");
    // Cash has no bank and no account.
    if (in.jnsBayar == QLatin1String("Tunai")) {
        // A cash payment therefore saves neither a bank nor an account, even when the form still
        // held them.
        in.idBank = QVariant();
        in.noAc.clear();
    }
    return in;
}

bool sameRows(const std::vector<TAllocationRow> &a, const std::vector<TAllocationRow> &b)
{
    // Rows are compared pair by pair, so the same currencies in another order count as a change.
    // Only what the balances held is compared, not bayarkan and titipkan.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kodeUang != b[i].kodeUang || a[i].kurs != b[i].kurs || a[i].biaya != b[i].biaya || a[i].bayar != b[i].bayar
            || a[i].titipan != b[i].titipan)
            return false;
    return true;
}

// The registration row, locked: every payment change of one registration
// waits for the one before it and then reads what that one wrote.
struct TPaymentRegistration
{
    // Null for a direct registration; menuOf picks the menu whose rights apply from this.
    QVariant idAgen;
    qint64 idPeserta = 0;
    bool batal = false;
    bool pembimbing = false;
    bool adaUangMuka = false;      // a payment with seq 0 exists
    int seqTerakhir = 0;           // the highest seq, 0 without payments
};

// Only the deletion uses this. The row stays locked until the transaction ends, and a missing
// registration is reported as not found on idpendaftaran.
TPaymentRegistration lockPaidRegistration(TKxConnection &tx, qint64 idPendaftaran)
{
    const auto row = tx.select(QStringLiteral("select p.idagen, p.idpeserta, p.batal, p.pembimbing, "
                                              "(select count(*) from pendaftarbayar y where y.idpendaftaran = p.idpendaftaran "
                                              "and y.seq = 0), "
                                              "(select ifnull(max(y.seq), 0) from pendaftarbayar y where y.idpendaftaran = p.idpendaftaran) "
                                              "from pendaftaran p where p.idpendaftaran = %1 for update")
                                   .arg(idPendaftaran));
    Check(!row->isEmpty(), NotFoundMessage(), QStringLiteral("idpendaftaran"));
    TPaymentRegistration reg;
    // Null when the column is null and a number otherwise, so isNull() tells a direct registration
    // apart.
    reg.idAgen = row->isNullAt(0, 0) ? QVariant() : QVariant(row->valueAt(0, 0).toLongLong());
    reg.idPeserta = row->valueAt(0, 1).toLongLong();
    reg.batal = row->valueAt(0, 2).toInt() != 0;
    reg.pembimbing = row->valueAt(0, 3).toInt() != 0;
    // Counts the payments with seq 0; more than none means the down payment is already taken.
    reg.adaUangMuka = row->valueAt(0, 4).toLongLong() > 0;
    reg.seqTerakhir = int(row->valueAt(0, 5).toLongLong());
    return reg;
}

// Today's rates of every currency and the cash holder's currency and rate
// (a stored payment staying in its currency keeps the rate it was made
// at), in one round trip.
struct TPaymentRates
{
    TCurrencyRates rates;
    std::optional<TPaymentCurrency> holder;
};

// Column 1 is today's selling rate, with 0 or null read as 1, and column 2 marks the reference
// currency. The holder is joined on its id and its currency, so its columns are filled only on the
// row of the holder's own currency. A null holder id is queried as 0.
TPaymentRates readPaymentRates(TKxConnection &connection, const QVariant &idPenyimpan, const QVariant &idPembayaran)
{
    // A stored payment's rate is found only when its currency equals the row's. A payment made in
    // USD at 15 500, whose holder still keeps USD, gets 15 500 again. A holder changed to one in
    // another currency gets that currency's rate of today.
    const QString storedRate = idPembayaran.isNull()
                                   ? QStringLiteral("null")
                                   : QStringLiteral("(select y.kurs from pendaftarbayar y where y.idpendaftarbayar = %1 "
                                                    "and y.kodeuang = m.kodeuang)")
                                         .arg(idPembayaran.toLongLong());
    const auto rows = connection.select(QStringLiteral("select m.kodeuang, ifnull(nullif(m.kursjual, 0), 1), m.acuan, s.idpenyimpan, "
                                                       "s.jenis, s.nama, %2 from matauang m left join penyimpan s "
                                                       "on s.idpenyimpan = %1 and s.kodeuang = m.kodeuang order by m.kodeuang")
                                            .arg(idPenyimpan.isNull() ? 0 : idPenyimpan.toLongLong())
                                            .arg(storedRate));
    TPaymentRates result;
    for (int r = 0; r < rows->recordCount(); ++r) {
        const QString kodeUang = rows->textAt(r, 0);
        result.rates.rates.insert(kodeUang, rows->decimalAt(r, 1));
        // Rows come in code order and each marked row overwrites the last, so with several marked
        // the last code wins.
        if (rows->valueAt(r, 2).toInt() == 1)
            result.rates.kodeUangAcuan = kodeUang;
        if (!rows->isNullAt(r, 3)) {
            TPaymentCurrency holder;
            holder.kodeUang = kodeUang;
            holder.kurs = rows->isNullAt(r, 6) ? rows->decimalAt(r, 1) : rows->decimalAt(r, 6);
            holder.jenis = rows->valueAt(r, 4).toInt();
            holder.nama = rows->textAt(r, 5);
            result.holder = holder;
        }
    }
    return result;
}

// What a payment is allocated from, read in one round trip: the
// registration row locked first, then its balance rows locked, each with
// today's rate, and the holder's currency and rate (a stored payment
// staying in its currency keeps the rate it was made at). The rates and
// the holder are read in subqueries, which lock nothing: no payment ever
// locks a currency or a holder.
struct TPaymentBasis
{
    TPaymentRegistration reg;
    TRegistrationBalance balance;
    std::optional<TPaymentCurrency> holder;
    QString kodeUangAcuan;
};

TPaymentBasis lockPaymentBasis(TKxConnection &tx, qint64 idPendaftaran, const QVariant &idPenyimpan, const QVariant &idPembayaran)
{
    // Today's selling rate of one currency, with 0 or missing read as 1. It is filled in with
    // b.kodeuang for every balance row below.
    const QString rate = QStringLiteral("(select ifnull(nullif(m.kursjual, 0), 1) from matauang m where m.kodeuang = %1)");
    const qint64 idHolder = idPenyimpan.isNull() ? 0 : idPenyimpan.toLongLong();
    // Each holder column is read by a subquery joined to its currency. All are null when the
    // holder or its currency does not exist, and below, a null rate column is what tells that.
    const auto holder = [idHolder](const QString &column) {
        return QStringLiteral("(select %1 from penyimpan s join matauang m on m.kodeuang = s.kodeuang where s.idpenyimpan = %2)")
            .arg(column)
            .arg(idHolder);
    };
    // The same stored-rate rule as in readPaymentRates, matched through the holder's currency. A
    // payment that stays in its currency keeps its rate; otherwise today's rate applies.
    const QString storedRate = idPembayaran.isNull()
                                   ? QStringLiteral("null")
                                   : QStringLiteral("(select y.kurs from pendaftarbayar y join penyimpan s on s.kodeuang = y.kodeuang "
                                                    "where y.idpendaftarbayar = %1 and s.idpenyimpan = %2)")
                                         .arg(idPembayaran.toLongLong())
                                         .arg(idHolder);
    // Columns 0 to 5 hold the registration with its down-payment count and highest seq, and 6 the
    // reference currency. Columns 7 to 11 hold the holder's code, kind, name, today's rate and
    // stored rate. Columns 12 to 18 hold one balance row and today's rate of its currency. The
    // left join repeats the registration's columns on every balance row. FOR UPDATE locks the
    // registration row and its balance rows, in currency order.
    const auto rows = tx.select(
        QStringLiteral("select p.idagen, p.idpeserta, p.batal, p.pembimbing, "
                       "(select count(*) from pendaftarbayar y where y.idpendaftaran = p.idpendaftaran and y.seq = 0), "
                       "(select ifnull(max(y.seq), 0) from pendaftarbayar y where y.idpendaftaran = p.idpendaftaran), "
                       "(select m.kodeuang from matauang m where m.acuan = 1 order by m.kodeuang limit 1), "
                       "%2, %3, %4, %5, %6, "
                       "b.kodeuang, ifnull(b.biaya, 0), ifnull(b.bayar, 0), ifnull(b.titipan, 0), ifnull(b.kursawal, 1), "
                       "ifnull(b.kursbatal, 1), ifnull(%7, 1) "
                       "from pendaftaran p left join pendaftarbiaya b on b.idpendaftaran = p.idpendaftaran "
                       "where p.idpendaftaran = %1 order by b.kodeuang for update")
            .arg(idPendaftaran)
            .arg(holder(QStringLiteral("s.kodeuang")), holder(QStringLiteral("s.jenis")), holder(QStringLiteral("s.nama")),
                 holder(QStringLiteral("ifnull(nullif(m.kursjual, 0), 1)")), storedRate, rate.arg(QStringLiteral("b.kodeuang"))));
    // There are no rows only when the registration itself is missing. Without balances, the left
    // join still returns one row of nulls.
    Check(!rows->isEmpty(), NotFoundMessage(), QStringLiteral("idpendaftaran"));
    TPaymentBasis basis;
    TPaymentRegistration &reg = basis.reg;
    reg.idAgen = rows->isNullAt(0, 0) ? QVariant() : QVariant(rows->valueAt(0, 0).toLongLong());
    reg.idPeserta = rows->valueAt(0, 1).toLongLong();
    reg.batal = rows->valueAt(0, 2).toInt() != 0;
    reg.pembimbing = rows->valueAt(0, 3).toInt() != 0;
    reg.adaUangMuka = rows->valueAt(0, 4).toLongLong() > 0;
    reg.seqTerakhir = int(rows->valueAt(0, 5).toLongLong());
    // When no currency is marked acuan, the default of TCurrencyRates is used.
    basis.kodeUangAcuan = rows->isNullAt(0, 6) ? TCurrencyRates().kodeUangAcuan : rows->textAt(0, 6);
    if (!rows->isNullAt(0, 10)) {
        TPaymentCurrency currency;
        currency.kodeUang = rows->textAt(0, 7);
        currency.jenis = rows->valueAt(0, 8).toInt();
        currency.nama = rows->textAt(0, 9);
        currency.kurs = rows->isNullAt(0, 11) ? rows->decimalAt(0, 10) : rows->decimalAt(0, 11);
        basis.holder = currency;
    }
    basis.balance.idPendaftaran = idPendaftaran;
    basis.balance.kodeUangAcuan = basis.kodeUangAcuan;
    for (int r = 0; r < rows->recordCount(); ++r) {
        if (rows->isNullAt(r, 12))
            continue;   // no balance rows yet
        TBalanceRow row;
        row.kodeUang = rows->textAt(r, 12);
        row.biaya = rows->decimalAt(r, 13);
        row.bayar = rows->decimalAt(r, 14);
        row.titipan = rows->decimalAt(r, 15);
        row.kursAwal = rows->decimalAt(r, 16);
        row.kursBatal = rows->decimalAt(r, 17);
        // kursAwal and kursBatal come from the stored row, 1 when null. kurs is today's rate of
        // the row's currency.
        row.kurs = rows->decimalAt(r, 18);
        basis.balance.rows.push_back(row);
    }
    return basis;
}

std::vector<TAllocationRow> allocationRows(const TRegistrationBalance &balance, const std::vector<TAllocationRow> &own)
{
    // Gives the balance as it would be without the payment being edited. Its own lines are taken
    // out of bayar and titipan and become the starting bayarkan and titipkan. USD bayar 1 000 with
    // an own line of bayarkan 400 gives bayar 600 and bayarkan 400. A new payment has no own lines
    // and gets the balance unchanged. Own lines in a currency without a balance row are dropped.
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

struct TStoredPayment
{
    qint64 idPendaftaran = 0;
    int seq = 0;
    bool posted = false;
};

TStoredPayment lockPayment(TKxConnection &tx, qint64 id)
{
    // Locks the payment row as well. A payment deleted in the meantime is reported as gone.
    const auto row = tx.select(QStringLiteral("select idpendaftaran, seq, posted from pendaftarbayar "
                                              "where idpendaftarbayar = %1 for update")
                                   .arg(id));
    Check(!row->isEmpty(), GoneMessage());
    return {row->valueAt(0, 0).toLongLong(), row->valueAt(0, 1).toInt(), row->valueAt(0, 2).toInt() != 0};
}

// The holder must fit the kind: cash into a safe, a transfer or a cheque
// into a bank account.
void checkHolder(const TPaymentCurrency &holder, const QString &jnsBayar)
{
    // Cash needs a holder of jenis 1, and Transfer or Cek needs jenis 2. The message shows Cek as
    // "Cek/BG".
    const bool fits = jnsBayar == QLatin1String("Tunai") ? holder.jenis == 1 : holder.jenis == 2;
    Check(fits,
          QStringLiteral("Penyimpanan uang untuk pembayaran %1 harus %2")
              .arg(jnsBayar == QLatin1String("Cek") ? QStringLiteral("Cek/BG") : jnsBayar,
                   jnsBayar == QLatin1String("Tunai") ? QStringLiteral("brankas") : QStringLiteral("rekening bank")),
          QStringLiteral("idpenyimpan"));
}

// Net changes of `bayar` and `titipan` per currency: the new allocation
// minus the one it replaces, added on the server.
QString balanceChanges(qint64 idPendaftaran, const std::vector<TAllocationRow> &newLines,
                       const std::vector<TAllocationRow> &oldLines)
{
    // Suppose the old lines are USD bayarkan 400 and SAR titipkan 50, and the new line is USD
    // bayarkan 500. The net is then USD bayar +100 and SAR titipan −50. The rate comes from the
    // new line, or from the old one for a currency the new allocation lacks. The map keeps the
    // currencies sorted.
    std::map<QString, TAllocationRow> net;
    for (const TAllocationRow &line : newLines) {
        TAllocationRow &n = net[line.kodeUang];
        n.kurs = line.kurs;
        n.bayarkan += line.bayarkan;
        n.titipkan += line.titipkan;
    }
    for (const TAllocationRow &line : oldLines) {
        TAllocationRow &n = net[line.kodeUang];
        if (n.kurs.isZero())
            n.kurs = line.kurs;
        n.bayarkan -= line.bayarkan;
        n.titipkan -= line.titipkan;
    }
    TKxSQL sql;
    sql.TableName = QStringLiteral("pendaftarbiaya");
    sql.Fields = {QStringLiteral("idpendaftaran"), QStringLiteral("kodeuang"), QStringLiteral("kursawal"), QStringLiteral("bayar"),
                  QStringLiteral("titipan")};
    sql.NoUpdateFields = {QStringLiteral("idpendaftaran"), QStringLiteral("kodeuang"), QStringLiteral("kursawal")};
    sql.InsertMode = 3;
    // Currencies whose net is zero in both amounts are left out. With none left, the result is an
    // empty string, so callers add nothing to the batch.
    for (const auto &[kodeUang, n] : net)
        if (!n.bayarkan.isZero() || !n.titipkan.isZero())
            sql.AddRow({QString::number(idPendaftaran), QuoteStr(kodeUang), FloatToSQL(n.kurs), FloatToSQL(n.bayarkan),
                        FloatToSQL(n.titipkan)});
    return sql.Rows().empty() ? QString() : sql.InsertText();
}

std::vector<TAllocationRow> paymentLines(TKxConnection &tx, qint64 idPembayaran)
{
    // The lines of one stored payment, read through the shared reader with this detail table and
    // key.
    return StoredAllocationLines(tx, QStringLiteral("pendaftarbayardtl"), QStringLiteral("idpendaftarbayar"), idPembayaran);
}

TSavedPembayaran saveInTransaction(TKxConnection &tx, const TPembayaranInput &in)
{
    // The lock comes first. Everything after it is read under the registration's lock, and the
    // rights check needs the agent read there.
    const qint64 idPendaftaran = in.idPendaftaran.toLongLong();
    const bool stored = !in.id.isNull();
    const TPaymentBasis basis = lockPaymentBasis(tx, idPendaftaran, in.idPenyimpan, in.id);
    const TPaymentRegistration &reg = basis.reg;
    // A stored payment needs the edit right and a new one the insert right, on the menu its
    // registration belongs to.
    RequireRight(menuOf(reg.idAgen), stored ? rmEdit : rmInsert);
    Check(!reg.batal, QStringLiteral("Pendaftaran sudah dibatalkan"));
    int seq = 0;
    std::vector<TAllocationRow> oldLines;
    if (stored) {
        const TStoredPayment payment = lockPayment(tx, in.id.toLongLong());
        // A posted payment can no longer change. The id must belong to the registration given, so
        // a payment is never moved to another registration.
        Check(!payment.posted, QStringLiteral("Data pembayaran sudah diposting"));
        Check(payment.idPendaftaran == idPendaftaran, QStringLiteral("Pembayaran ini bukan milik pendaftaran tersebut"),
              QStringLiteral("idpendaftaran"));
        // A stored payment keeps its seq, and its old lines are subtracted from the balances
        // before it is allocated again.
        seq = payment.seq;
        oldLines = paymentLines(tx, in.id.toLongLong());
    } else {
        // A registration gets one down payment only; a second one is refused.
        Check(!(in.uangMuka && reg.adaUangMuka), QStringLiteral("Uang muka pendaftaran ini sudah dicatat"));
        // The down payment takes seq 0, and any other payment takes the next seq after the
        // highest. With seqs 0, 1 and 2 stored, a new installment takes 3. Without payments,
        // installments start at 1.
        seq = in.uangMuka ? 0 : reg.seqTerakhir + 1;
    }
    // Refused when the holder or its currency does not exist; the rate column was null in the
    // locked read.
    Check(basis.holder.has_value(), QStringLiteral("Penyimpanan uang tidak ditemukan"), QStringLiteral("idpenyimpan"));
    const TPaymentCurrency &currency = *basis.holder;
    checkHolder(currency, in.jnsBayar);

    TAllocationInput allocationInput;
    allocationInput.rows = allocationRows(basis.balance, oldLines);
    allocationInput.kodeUang = currency.kodeUang;
    allocationInput.kurs = currency.kurs;
    allocationInput.nominal = in.nominal;
    allocationInput.dianggapTitipan = in.dianggapTitipan;
    // When the form sent what it showed, the save is refused as stale if the balances, the
    // holder's currency or its rate changed since. Nothing is then allocated against figures the
    // user did not see.
    if (in.shown)
        Check(sameRows(in.shown->rows, allocationInput.rows) && in.shown->kodeUang == currency.kodeUang
                  && in.shown->kurs == currency.kurs,
              StaleDataMessage());
    // The amount is allocated over the rows as they stand without this payment, then checked
    // against the input before anything is written.
    const TAllocation allocation = AllocatePayment(allocationInput);
    CheckPaymentAmount(allocationInput, allocation);

    TSavedPembayaran saved;
    // The number is set up inside the transaction. toStore is written with the row, and take gives
    // the final number once the id is known.
    TLateDocumentNumber number(tx, dkPembayaranAngsuran, in.nomor, in.nomorUsulan, paymentNumberTarget(), in.id);
    saved.seq = seq;
    saved.selisihKurs = allocation.selisihKurs;
    saved.lunas = allocation.melunasi;
    saved.kodeUang = currency.kodeUang;
    saved.kurs = currency.kurs;
    saved.lines = allocation.rows;

    TKxSQL values;
    values.TableName = QStringLiteral("pendaftarbayar");
    values.Set(QStringLiteral("idpendaftaran"), QString::number(idPendaftaran));
    values.Set(QStringLiteral("seq"), QString::number(seq));
    values.Set(QStringLiteral("idpeserta"), QString::number(reg.idPeserta));
    values.Set(QStringLiteral("nomor"), QuoteStr(number.toStore()));
    // Without a valid date, the server's now() is stored.
    values.Set(QStringLiteral("tanggal"), in.tanggal.isValid() ? QuoteDateTime(in.tanggal) : QStringLiteral("now()"));
    values.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
    values.Set(QStringLiteral("kodeuang"), QuoteStr(currency.kodeUang));
    values.Set(QStringLiteral("kurs"), FloatToSQL(currency.kurs));
    values.Set(QStringLiteral("statuskas"), QStringLiteral("1"));
    values.Set(QStringLiteral("selisihkurs"), FloatToSQL(allocation.selisihKurs));
    // The exchange difference is recorded as being in the reference currency.
    values.Set(QStringLiteral("kodeuangselisih"), QuoteStr(basis.kodeUangAcuan));
    SetColumns(values, in, PembayaranFields());
    // A stored payment is updated by its id instead of being inserted.
    if (stored)
        values.Where(QStringLiteral("idpendaftarbayar"), QString::number(in.id.toLongLong()));

    // The payment, the change of the balances, its lines under
    // its key (a new one's: the id its insert produced on this connection)
    // and `lunas`.
    QStringList batch{stored ? values.UpdateText() : values.InsertText()};
    const QString key = stored ? QString::number(in.id.toLongLong()) : QStringLiteral("last_insert_id()");
    const QString changes = balanceChanges(idPendaftaran, allocation.rows, oldLines);
    if (!changes.isEmpty())
        batch << changes;
    // The stored payment's old lines are deleted before the new ones are inserted, in the same
    // batch.
    if (stored)
        batch << QStringLiteral("delete from pendaftarbayardtl where idpendaftarbayar = %1").arg(key);
    TKxSQL lines;
    lines.TableName = QStringLiteral("pendaftarbayardtl");
    lines.Fields = {QStringLiteral("idpendaftarbayar"), QStringLiteral("kodeuang"), QStringLiteral("kurs"), QStringLiteral("bayarkan"),
                    QStringLiteral("titipkan")};
    for (const TAllocationRow &row : allocation.rows)
        lines.AddRow({key, QuoteStr(row.kodeUang), FloatToSQL(row.kurs), FloatToSQL(row.bayarkan), FloatToSQL(row.titipkan)});
    if (!lines.Rows().empty())
        batch << lines.InsertText();
    // The registration's row changes with every payment (versi), paid off
    // or not: on a cluster, where the lock taken above is not seen at the
    // other offices, a cancellation or another payment of the same
    // registration saved there at the same moment then meets this one at
    // commit instead of both being stored.
    batch << QStringLiteral("update pendaftaran set lunas = %1, versi = versi + 1 where idpendaftaran = %2")
                 .arg(saved.lunas ? 1 : 0)
                 .arg(idPendaftaran);
    // Everything is sent as one batch. For a new payment, the id execBatch returns becomes
    // saved.id and keys the final number.
    const quint64 insertedId = tx.execBatch(batch);
    saved.id = stored ? in.id.toLongLong() : qint64(insertedId);
    saved.nomor = number.take(saved.id);
    return saved;
}

} // namespace

// Works for any payment detail table with these four columns, keyed by the given column, with
// lines in currency order.
std::vector<TAllocationRow> StoredAllocationLines(TKxConnection &connection, const QString &detailTable,
                                                  const QString &paymentKey, qint64 idPayment)
{
    const auto rows = connection.select(QStringLiteral("select kodeuang, kurs, bayarkan, titipkan from %1 "
                                                       "where %2 = %3 order by kodeuang")
                                            .arg(detailTable, paymentKey)
                                            .arg(idPayment));
    std::vector<TAllocationRow> lines;
    for (int r = 0; r < rows->recordCount(); ++r) {
        TAllocationRow line;
        line.kodeUang = rows->textAt(r, 0);
        line.kurs = rows->decimalAt(r, 1);
        line.bayarkan = rows->decimalAt(r, 2);
        line.titipkan = rows->decimalAt(r, 3);
        lines.push_back(line);
    }
    return lines;
}

const QStringList &JenisBayarList()
{
    // "Cek/BG" is not in the list; normalized maps it to "Cek" before validation.
    static const QStringList list{QStringLiteral("Tunai"), QStringLiteral("Transfer"), QStringLiteral("Cek")};
    return list;
}

const TFieldSet<TPembayaranInput> &PembayaranFields()
{
    // idbank and noac are not required here. ValidatePembayaran requires them only for Transfer
    // and Cek.
    static const TFieldSet<TPembayaranInput> set{
        QStringLiteral("pendaftarbayar"),
        {
            {QStringLiteral("idpendaftarbayar"), &TPembayaranInput::id, QStringLiteral("Pembayaran"), 0, ffKey},
            {QStringLiteral("nomor"), &TPembayaranInput::nomor, QStringLiteral("Nomor Pembayaran"), 25, ffNoWrite},
            {QStringLiteral("tanggal"), &TPembayaranInput::tanggal, QStringLiteral("Tanggal"), 0, ffNoWrite},
            {QStringLiteral("idkaryawan"), &TPembayaranInput::idKaryawan, QStringLiteral("Karyawan"), 0, ffRequired},
            {QStringLiteral("idpendaftaran"), &TPembayaranInput::idPendaftaran, QStringLiteral("Nomor Pendaftaran"), 0,
             ffRequired | ffNoWrite},
            {QStringLiteral("jnsbayar"), &TPembayaranInput::jnsBayar, QStringLiteral("Jenis pembayaran"), 0, ffRequired,
             &JenisBayarList()},
            {QStringLiteral("idpenyimpan"), &TPembayaranInput::idPenyimpan, QStringLiteral("Penyimpanan uang"), 0, ffRequired},
            {QStringLiteral("idbank"), &TPembayaranInput::idBank, QStringLiteral("Nama Bank")},
            {QStringLiteral("noac"), &TPembayaranInput::noAc, QStringLiteral("A/C"), 15},
            {QStringLiteral("nominal"), &TPembayaranInput::nominal, QStringLiteral("Besar pembayaran")},
            {QStringLiteral("dianggap_titipan"), &TPembayaranInput::dianggapTitipan, QStringLiteral("Dianggap titipan"), 0,
             ffOption},
            {QStringLiteral("uang_muka"), &TPembayaranInput::uangMuka, QStringLiteral("Uang muka"), 0, ffOption},
        },
        {}};
    return set;
}

std::vector<TAllocationRow> PaymentRows(TKxConnection &connection, qint64 idPendaftaran, const QVariant &idPembayaran, bool lock)
{
    // A stored payment's own lines are subtracted, as in the save. lock is passed on to
    // LoadRegistrationBalance.
    const std::vector<TAllocationRow> own = idPembayaran.isNull() ? std::vector<TAllocationRow>()
                                                                  : paymentLines(connection, idPembayaran.toLongLong());
    return allocationRows(LoadRegistrationBalance(connection, idPendaftaran, lock), own);
}

TPaymentCurrency PaymentCurrency(TKxConnection &connection, const QVariant &idPenyimpan, const QVariant &idPembayaran)
{
    // With no holder chosen, an empty currency is returned rather than an error.
    if (idPenyimpan.isNull())
        return TPaymentCurrency();
    const TPaymentRates rates = readPaymentRates(connection, idPenyimpan, idPembayaran);
    Check(rates.holder.has_value(), QStringLiteral("Penyimpanan uang tidak ditemukan"), QStringLiteral("idpenyimpan"));
    return *rates.holder;
}

std::vector<TPenyimpanItem> LoadPenyimpanList(TKxConnection &connection)
{
    // Only active holders are listed, by kind and then name, with a null name as empty text.
    const auto rows = connection.select(QStringLiteral("select idpenyimpan, jenis, kodeuang, ifnull(nama, '') from penyimpan "
                                                       "where nonaktif = 0 order by jenis, nama, idpenyimpan"));
    std::vector<TPenyimpanItem> list;
    for (int r = 0; r < rows->recordCount(); ++r)
        list.push_back({rows->valueAt(r, 0).toLongLong(), rows->valueAt(r, 1).toInt(), rows->textAt(r, 2), rows->textAt(r, 3)});
    return list;
}

TPaymentSnapshot ReadPaymentSnapshot(TKxConnection &connection, const TPembayaranInput &in)
{
    TPaymentSnapshot shown;
    // Without a registration the snapshot stays empty. A holder not yet chosen leaves the currency
    // and rate empty.
    if (in.idPendaftaran.isNull())
        return shown;
    // Built with allocationRows, as the save builds its own rows, for the save's comparison
    // through sameRows.
    shown.rows = PaymentRows(connection, in.idPendaftaran.toLongLong(), in.id);
    if (!in.idPenyimpan.isNull()) {
        const TPaymentCurrency currency = PaymentCurrency(connection, in.idPenyimpan, in.id);
        shown.kodeUang = currency.kodeUang;
        shown.kurs = currency.kurs;
    }
    return shown;
}

void ValidatePembayaran(const TPembayaranInput &in)
{
    // A new payment may leave the number empty unless one was proposed. A stored payment always
    // needs one.
    if (!in.nomorUsulan.isEmpty() || !in.id.isNull())
        Required(in.nomor, QStringLiteral("Nomor Pembayaran"), QStringLiteral("nomor"));
    ValidateFields(in, PembayaranFields());
    if (needsBank(in.jnsBayar)) {
        Required(in.idBank, QStringLiteral("Nama Bank"), QStringLiteral("idbank"));
        Required(in.noAc, QStringLiteral("A/C"), QStringLiteral("noac"));
    }
    // Zero passes this check; only a negative amount is refused here.
    NotNegative(in.nominal, QStringLiteral("Besar pembayaran"), QStringLiteral("nominal"));
}

TSavedPembayaran SavePembayaran(TKxConnection &connection, const TPembayaranInput &input)
{
    // Normalized before validation, so the trimmed text and "Cek" are what is checked and stored.
    const TPembayaranInput in = normalized(input);
    ValidatePembayaran(in);
    // Two counters paying one registration at the same moment may both
    // read the same last installment: the lock on the registration makes
    // the second wait, but its read of the installments can be older than
    // the first one's commit (and on a cluster the first one's row may
    // reach its node only later). The second then meets the first on
    // (idpendaftaran, seq); run again, it reads the first payment and takes
    // the next installment, or is refused as a second down payment.
    return RunAgainOnDuplicate(
        [&] { return InNumberedTransaction(connection, [&](TKxConnection &tx) { return saveInTransaction(tx, in); }); },
        [](const EDatabaseError &e) { return DuplicateKeyName(e) == QLatin1String("idpendaftaran_seq"); });
}

TPembayaranInput LoadPembayaran(TKxConnection &connection, qint64 id)
{
    const auto row = connection.select(QStringLiteral("select * from pendaftarbayar where idpendaftarbayar = %1").arg(id));
    if (row->isEmpty())
        throw EValidation(NotFoundMessage());
    TPembayaranInput in;
    // ReadFields fills the listed fields present in the row. tanggal, nomor and idPendaftaran are
    // then set straight from the row.
    ReadFields(in, PembayaranFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->value(c); });
    in.tanggal = row->asDateTime(QStringLiteral("tanggal"));
    in.nomor = row->text(QStringLiteral("nomor"));
    in.idPendaftaran = row->asInteger(QStringLiteral("idpendaftaran"));
    // seq 0 marks the down payment.
    in.uangMuka = row->asInteger(QStringLiteral("seq")) == 0;
    // A payment that put money aside as a deposit was made with "Dianggap titipan".
    in.dianggapTitipan = !connection.select(QStringLiteral("select 1 from pendaftarbayardtl where idpendaftarbayar = %1 "
                                                           "and titipkan > 0 limit 1")
                                                .arg(id))
                              ->isEmpty();
    return in;
}

QVariant DownPaymentOf(TKxConnection &connection, qint64 idPendaftaran)
{
    // Null when the registration has no payment with seq 0.
    const auto row = connection.select(
        QStringLiteral("select idpendaftarbayar from pendaftarbayar where idpendaftaran = %1 and seq = 0").arg(idPendaftaran));
    return row->isEmpty() ? QVariant() : QVariant(row->valueAt(0, 0).toLongLong());
}

std::vector<TRiwayatBayar> LoadRiwayatBayar(TKxConnection &connection, qint64 idPendaftaran, const QVariant &except)
{
    // A null except is queried as 0. The payment being edited is left out, and the history runs by
    // date and then seq.
    const auto history = connection.select(
        QStringLiteral("select idpendaftarbayar, tanggal, kodeuang, nominal from pendaftarbayar where idpendaftaran = %1 "
                       "and idpendaftarbayar <> %2 order by tanggal, seq")
            .arg(idPendaftaran)
            .arg(except.isNull() ? 0 : except.toLongLong()));
    std::vector<TRiwayatBayar> list;
    for (int r = 0; r < history->recordCount(); ++r)
        list.push_back({history->valueAt(r, 0).toLongLong(), history->valueAt(r, 1).toDateTime(), history->textAt(r, 2),
                        history->decimalAt(r, 3)});
    return list;
}

TPembayaranData LoadPembayaranData(TKxConnection &connection, const QVariant &idPendaftaran, const QVariant &idPembayaran)
{
    TPembayaranData data;
    // A stored payment brings its input, seq and posted flag. A new one only carries the
    // registration given.
    if (!idPembayaran.isNull()) {
        data.input = LoadPembayaran(connection, idPembayaran.toLongLong());
        const auto payment = connection.select(QStringLiteral("select seq, posted from pendaftarbayar where idpendaftarbayar = %1")
                                                   .arg(idPembayaran.toLongLong()));
        data.seq = payment->valueAt(0, 0).toInt();
        data.posted = payment->valueAt(0, 1).toInt() != 0;
    } else {
        data.input.idPendaftaran = idPendaftaran;
    }
    const QVariant id = data.input.idPendaftaran;
    // The reference currency is read even without a registration, before the early return.
    data.kodeUangAcuan = ReferenceCurrency(connection);
    if (id.isNull())
        return data;
    // Left joins, so a missing pilgrim, package or agent gives empty text instead of losing the
    // row. Only a missing registration is an error.
    const auto row = connection.select(
        QStringLiteral("select p.nomor, p.tanggal, j.nama, j.alamat, t.nama, a.nama, p.idagen, p.batal from pendaftaran p "
                       "left join peserta j on j.idpeserta = p.idpeserta left join pakettravel t on t.idpakettravel = p.idpakettravel "
                       "left join agen a on a.idagen = p.idagen where p.idpendaftaran = %1")
            .arg(id.toLongLong()));
    Check(!row->isEmpty(), NotFoundMessage());
    data.nomorPendaftaran = row->textAt(0, 0);
    data.tanggalPendaftaran = row->valueAt(0, 1).toDateTime();
    data.namaPeserta = row->textAt(0, 2);
    data.alamat = row->textAt(0, 3);
    data.namaPaket = row->textAt(0, 4);
    data.namaAgen = row->textAt(0, 5);
    data.idAgen = row->isNullAt(0, 6) ? QVariant() : QVariant(row->valueAt(0, 6).toLongLong());
    data.batal = row->valueAt(0, 7).toInt() != 0;
    // Both the balance rows and the history leave out the payment being shown.
    data.rows = PaymentRows(connection, id.toLongLong(), idPembayaran);
    data.riwayat = LoadRiwayatBayar(connection, id.toLongLong(), idPembayaran);
    return data;
}

QString DeleteLatestPembayaran(TKxConnection &connection, TKxConnection *accounting, qint64 idPendaftaran)
{
    struct Deleted
    {
        QString nomor;
        QString nojurnal;
    };
    // The registration is locked first, as a save does, so a deletion and the saves of one
    // registration run one after another.
    const Deleted deleted = connection.inTransaction([&](TKxConnection &tx) {
        const TPaymentRegistration reg = lockPaidRegistration(tx, idPendaftaran);
        RequireRight(menuOf(reg.idAgen), rmDelete);
        Check(!reg.batal, QStringLiteral("Pendaftaran sudah dibatalkan"));
        // Picks the newest payment by date, then seq, then id, and locks it.
        const auto latest = tx.select(QStringLiteral("select idpendaftarbayar, nomor, ifnull(nojurnal, '') from pendaftarbayar "
                                                     "where idpendaftaran = %1 order by tanggal desc, seq desc, idpendaftarbayar desc "
                                                     "limit 1 for update")
                                          .arg(idPendaftaran));
        Check(!latest->isEmpty(), QStringLiteral("Belum ada pembayaran"));
        const qint64 id = latest->valueAt(0, 0).toLongLong();
        // Passing no new lines and the payment's lines as the replaced ones lowers bayar and
        // titipan by what that payment put in.
        const QString changes = balanceChanges(idPendaftaran, {}, paymentLines(tx, id));
        QStringList batch;
        if (!changes.isEmpty())
            batch << changes;
        batch << QStringLiteral("delete from pendaftarbayar where idpendaftarbayar = %1").arg(id);
        tx.execBatch(batch);
        // lunas is read from the balances as they are after the delete. A guide (pembimbing)
        // always counts as paid off.
        const bool lunas = reg.pembimbing || LoadRegistrationBalance(tx, idPendaftaran).lunas();
        tx.exec(QStringLiteral("update pendaftaran set lunas = %1 where idpendaftaran = %2").arg(lunas ? 1 : 0).arg(idPendaftaran));
        return Deleted{latest->textAt(0, 1), latest->textAt(0, 2)};
    });
    // The journal lives in another database: it goes after the payment is
    // gone for good, and a failure is told with its number.
    if (!deleted.nojurnal.trimmed().isEmpty()) {
        // A missing accounting connection is thrown inside the try, so it too is reported with the
        // journal's number.
        try {
            if (!accounting)
                throw EProgramError(QStringLiteral("Koneksi database akuntansi tidak tersedia"));
            DeleteJournalByNumber(*accounting, deleted.nojurnal);
        } catch (const std::exception &e) {
            throw EProgramError(JournalRemovalFailedMessage(deleted.nojurnal, ExceptionText(e)));
        }
    }
    // Returns the deleted payment's number.
    return deleted.nomor;
}
