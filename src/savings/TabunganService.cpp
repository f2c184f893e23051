/*
 * Keeps a pilgrim's savings ledger in `tabunganpeserta`: deposits, withdrawals and uses of a
 * balance to pay a registration, plus the queries behind balances and lists. Each writing routine
 * first checks the menu right. Then, inside one transaction, it writes the pilgrim's savings
 * version before anything else, reads the balance, takes a slip number and inserts through the
 * shared row writer. A use of the savings also saves a payment through the payment ledger and
 * links the two rows both ways. Deleting the latest row takes such a payment with it.
 */
#include "savings/TabunganService.h"

#include "access/MenuIndex.h"
#include "masters/CurrencyRates.h"
#include "payments/PaymentService.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/Formats.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

namespace {

const QString SlipNumberTaken = QStringLiteral("Nomor tabungan sudah ada");

QString tabunganTimeLiteral(const QDateTime &value)
{
    // An invalid time is written as the SQL now(), so the row gets the server's clock rather than
    // the workstation's.
    return value.isValid() ? QuoteDateTime(value) : QStringLiteral("now()");
}

QString tabunganIdLiteral(const QVariant &id)
{
    // Null, zero and negative keys all become SQL null: 0 gives "null", 17 gives "17".
    return id.isNull() || id.toLongLong() <= 0 ? QStringLiteral("null") : QString::number(id.toLongLong());
}

// Writes the pilgrim's savings version: the lock every change of his
// savings takes first. "Peserta tidak ditemukan" when he is gone.
void lockSavingsOf(TKxConnection &tx, qint64 idPeserta)
{
    // The increment always changes the value, so zero affected rows can only mean no such pilgrim;
    // the row lock it takes is held until the transaction ends.
    tx.exec(QStringLiteral("update peserta set versitabungan = versitabungan + 1 where idpeserta = %1").arg(idPeserta));
    Check(tx.affectedRows() > 0, QStringLiteral("Peserta tidak ditemukan"), QStringLiteral("idpeserta"));
}

// The cash holder must keep the savings' currency: the money is counted in
// that currency in that holder.
void checkHolderCurrency(TKxConnection &tx, const QVariant &idPenyimpan, const QString &kodeUang)
{
    const auto row = tx.select(QStringLiteral("select kodeuang from penyimpan where idpenyimpan = %1").arg(idPenyimpan.toLongLong()));
    Check(!row->isEmpty(), QStringLiteral("Penyimpan uang tidak ditemukan"), QStringLiteral("idpenyimpan"));
    // Only the stored code is trimmed here; callers pass a code already trimmed and upper-cased,
    // so the comparison is exact.
    Check(row->text(0).trimmed() == kodeUang, QStringLiteral("Penyimpan uang harus dalam mata uang %1").arg(kodeUang),
          QStringLiteral("idpenyimpan"));
}

// Writes one savings row (the number already taken) and returns its key.
qint64 insertRow(TKxConnection &tx, const TTabunganInput &in, const QString &nomor, const Decimal &kurs,
                 const QVariant &idPembayaran)
{
    TKxSQL sql;
    sql.TableName = QStringLiteral("tabunganpeserta");
    // Optional keys (employee, payment) go through tabunganIdLiteral and become null when missing;
    // the pilgrim and the holder, already required by the callers, are written as plain numbers.
    sql.Set(QStringLiteral("nomor"), QuoteStr(nomor));
    sql.Set(QStringLiteral("idpeserta"), QString::number(in.idPeserta.toLongLong()));
    sql.Set(QStringLiteral("tanggal"), tabunganTimeLiteral(in.tanggal));
    sql.Set(QStringLiteral("idkaryawan"), tabunganIdLiteral(in.idKaryawan));
    sql.Set(QStringLiteral("idpenyimpan"), QString::number(in.idPenyimpan.toLongLong()));
    sql.Set(QStringLiteral("kodeuang"), QuoteStr(in.kodeUang));
    sql.Set(QStringLiteral("kurs"), FloatToSQL(kurs));
    sql.Set(QStringLiteral("nominal"), FloatToSQL(in.nominal));
    sql.Set(QStringLiteral("keterangan"), QuoteStr(in.keterangan));
    // The row records the logged-in user, not the employee chosen on the form.
    sql.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
    sql.Set(QStringLiteral("idpendaftarbayar"), tabunganIdLiteral(idPembayaran));
    try {
        tx.exec(sql.InsertText());
    } catch (const EDatabaseError &e) {
        // A number another workstation stored a moment earlier.
        if (e.code() == 1062)
            throw EValidation(SlipNumberTaken, QStringLiteral("nomor"));
        // Any other database error passes up unchanged.
        throw;
    }
    // The key the insert produced, never a highest-plus-one guess.
    return qint64(tx.lastInsertId());
}

// Takes a copy, so the caller's input stays as typed; upper-casing the code makes "usd " match
// "USD" in both the holder check and the balance query.
TTabunganInput trimmedTabungan(TTabunganInput in)
{
    in.nomor = in.nomor.trimmed();
    in.kodeUang = in.kodeUang.trimmed().toUpper();
    in.keterangan = in.keterangan.trimmed();
    return in;
}

} // namespace

const TFieldSet<TTabunganInput> &TabunganFields()
{
    using I = TTabunganInput;
    // Built once on first call; ValidateTabungan checks the input against these columns through
    // ValidateFields.
    static const TFieldSet<I> set{
        QStringLiteral("tabunganpeserta"),
        {
            {QStringLiteral("idtabunganpeserta"), &I::id, QStringLiteral("Tabungan"), 0, ffKey},
            {QStringLiteral("nomor"), &I::nomor, QStringLiteral("Nomor"), 25},
            {QStringLiteral("tanggal"), &I::tanggal, QStringLiteral("Tanggal")},
            {QStringLiteral("idkaryawan"), &I::idKaryawan, QStringLiteral("Karyawan")},
            {QStringLiteral("idpeserta"), &I::idPeserta, QStringLiteral("Peserta")},
            {QStringLiteral("kodeuang"), &I::kodeUang, QStringLiteral("Kode Uang"), 3},
            {QStringLiteral("kurs"), &I::kurs, QStringLiteral("Kurs")},
            {QStringLiteral("nominal"), &I::nominal, QStringLiteral("Nominal")},
            {QStringLiteral("keterangan"), &I::keterangan, QStringLiteral("Keterangan"), 150},
            {QStringLiteral("idpenyimpan"), &I::idPenyimpan, QStringLiteral("Penyimpan uang")},
        },
        {}};
    return set;
}

const TFieldSet<TPakaiTabunganInput> &PakaiTabunganFields()
{
    using I = TPakaiTabunganInput;
    // The same table as TabunganFields, but keyed for the use request; nomor_bayar is not a column
    // of this table, it becomes the payment's number.
    static const TFieldSet<I> set{
        QStringLiteral("tabunganpeserta"),
        {
            {QStringLiteral("idpeserta"), &I::idPeserta, QStringLiteral("Peserta")},
            {QStringLiteral("idpendaftaran"), &I::idPendaftaran, QStringLiteral("Nomor Pendaftaran")},
            {QStringLiteral("kodeuang"), &I::kodeUang, QStringLiteral("Kode Uang"), 3},
            {QStringLiteral("nominal"), &I::nominal, QStringLiteral("Nominal")},
            {QStringLiteral("tanggal"), &I::tanggal, QStringLiteral("Tanggal")},
            {QStringLiteral("idkaryawan"), &I::idKaryawan, QStringLiteral("Karyawan")},
            {QStringLiteral("idpenyimpan"), &I::idPenyimpan, QStringLiteral("Penyimpan uang")},
            {QStringLiteral("nomor"), &I::nomor, QStringLiteral("Nomor"), 25},
            {QStringLiteral("nomor_bayar"), &I::nomorBayar, QStringLiteral("Nomor Pembayaran"), 25, ffOption},
        },
        {}};
    return set;
}

TDocumentNumberTarget TabunganNumbers()
{
    // Carries the same refusal text that insertRow raises on a duplicate key, so a taken number
    // reads alike whichever path finds it.
    return {QStringLiteral("tabunganpeserta"), QStringLiteral("nomor"), SlipNumberTaken, QStringLiteral("idtabunganpeserta")};
}

QString SaldoKurangMessage(const QString &kodeUang, const Decimal &saldo)
{
    // The remaining balance is formatted by FormatNumber with 2 as its first argument.
    return QStringLiteral("Saldo tabungan %1 tidak mencukupi, sisa %2").arg(kodeUang, FormatNumber(2, saldo));
}

void ValidateTabungan(const TTabunganInput &in)
{
    // The number is demanded only when the form proposed one; with no proposal an empty number
    // lets the next one of the kind be taken.
    if (!in.nomorUsulan.trimmed().isEmpty())
        Required(in.nomor, QStringLiteral("Nomor"), QStringLiteral("nomor"));
    Required(in.idKaryawan, QStringLiteral("Karyawan"), QStringLiteral("idkaryawan"));
    Required(in.idPeserta, QStringLiteral("Peserta"), QStringLiteral("idpeserta"));
    Required(in.kodeUang, QStringLiteral("Kode Uang"), QStringLiteral("kodeuang"));
    Required(in.idPenyimpan, QStringLiteral("Penyimpan uang"), QStringLiteral("idpenyimpan"));
    Check(!in.nominal.isZero(), QStringLiteral("Nominal tidak boleh 0"), QStringLiteral("nominal"));
    // The magnitude is checked, so a withdrawal of -X is held to the same 19,4 column limit as a
    // deposit of X.
    AtMost(in.nominal.abs(), DecimalColumnLimit(19, 4), QStringLiteral("Nominal"), QStringLiteral("nominal"));
    // Zero passes here and later means today's rate.
    NotNegative(in.kurs, QStringLiteral("Kurs"), QStringLiteral("kurs"));
    ValidateFields(in, TabunganFields());
}

Decimal SaldoTabungan(TKxConnection &connection, qint64 idPeserta, const QString &kodeUang)
{
    // Sums signed rows, so deposits of 200 and 100 and a withdrawal of -150 give 150; ifnull makes
    // a currency without rows give 0 rather than null. The writers here read it only after
    // lockSavingsOf.
    const auto row = connection.select(QStringLiteral("select ifnull(sum(nominal), 0) from tabunganpeserta "
                                                      "where idpeserta = %1 and kodeuang = %2")
                                           .arg(idPeserta)
                                           .arg(QuoteStr(kodeUang)));
    return Decimal::fromText(row->text(0));
}

TSavedTabungan SaveTabungan(TKxConnection &connection, const TTabunganInput &input)
{
    // The right and the validation come before the transaction, so a refusal costs no database
    // work.
    RequireRight(miTabungan, rmInsert);
    const TTabunganInput in = trimmedTabungan(input);
    ValidateTabungan(in);
    return InNumberedTransaction(connection, [&](TKxConnection &tx) {
        lockSavingsOf(tx, in.idPeserta.toLongLong());
        checkHolderCurrency(tx, in.idPenyimpan, in.kodeUang);
        // Read after the version write, so a concurrent change of the same pilgrim has either
        // finished or waits.
        const Decimal before = SaldoTabungan(tx, in.idPeserta.toLongLong(), in.kodeUang);
        if (in.nominal < Decimal(0))
            Check(before + in.nominal >= Decimal(0), SaldoKurangMessage(in.kodeUang, before), QStringLiteral("nominal"));
        // A rate of 0 on the form means the currency's rate of today as TodaysRate reads it.
        const Decimal kurs = in.kurs.isZero() ? TodaysRate(tx, in.kodeUang) : in.kurs;
        TSavedTabungan saved;
        // The number is taken after every check, inside the transaction, so a save refused by a
        // check takes none.
        saved.nomor = TakeDocumentNumber(tx, dkTabunganPeserta, in.nomor, in.nomorUsulan, TabunganNumbers());
        saved.id = insertRow(tx, in, saved.nomor, kurs, QVariant());
        TAuditedRow(tx, QStringLiteral("tabunganpeserta"), QStringLiteral("idtabunganpeserta")).record(aaTambah, saved.id);
        // Computed from the balance read under the lock instead of being read again.
        saved.saldo = before + in.nominal;
        return saved;
    });
}

QVariant PenyimpanTabungan(TKxConnection &connection, qint64 idPeserta, const QString &kodeUang)
{
    // Only deposits (nominal > 0) count; among rows with the same time the higher key wins.
    const auto row = connection.select(QStringLiteral("select idpenyimpan from tabunganpeserta where idpeserta = %1 and kodeuang = %2 "
                                                      "and nominal > 0 order by tanggal desc, idtabunganpeserta desc limit 1")
                                           .arg(idPeserta)
                                           .arg(QuoteStr(kodeUang)));
    return row->isEmpty() ? QVariant() : QVariant(row->valueAt(0, 0).toLongLong());
}

TSavedPakaiTabungan PakaiTabungan(TKxConnection &connection, const TPakaiTabunganInput &input)
{
    RequireRight(miTabungan, rmInsert);
    TPakaiTabunganInput in = input;
    in.kodeUang = in.kodeUang.trimmed().toUpper();
    in.nomor = in.nomor.trimmed();
    if (!in.nomorUsulan.trimmed().isEmpty())
        Required(in.nomor, QStringLiteral("Nomor"), QStringLiteral("nomor"));
    Required(in.idKaryawan, QStringLiteral("Karyawan"), QStringLiteral("idkaryawan"));
    Required(in.idPeserta, QStringLiteral("Peserta"), QStringLiteral("idpeserta"));
    Required(in.idPendaftaran, QStringLiteral("Nomor Pendaftaran"), QStringLiteral("idpendaftaran"));
    Required(in.kodeUang, QStringLiteral("Kode Uang"), QStringLiteral("kodeuang"));
    // Must be positive: the amount is given unsigned here and negated for the savings row.
    Positive(in.nominal, QStringLiteral("Nominal"), QStringLiteral("nominal"));
    ValidateFields(in, PakaiTabunganFields());
    const qint64 idPeserta = in.idPeserta.toLongLong();
    const qint64 idPendaftaran = in.idPendaftaran.toLongLong();
    return InNumberedTransaction(connection, [&](TKxConnection &tx) {
        // The savings first, as every change of them: a withdrawal at
        // another workstation waits here and then finds the balance less.
        lockSavingsOf(tx, idPeserta);
        const Decimal before = SaldoTabungan(tx, idPeserta, in.kodeUang);
        // Checked before the registration is looked at: with 500 in savings, a use of 600 is
        // refused whichever registration was chosen.
        Check(before >= in.nominal, SaldoKurangMessage(in.kodeUang, before), QStringLiteral("nominal"));
        // Also reads the registration's number, which goes into the savings row's remark.
        const auto owner = tx.select(QStringLiteral("select idpeserta, nomor from pendaftaran where idpendaftaran = %1").arg(idPendaftaran));
        Check(!owner->isEmpty(), GoneMessage(), QStringLiteral("idpendaftaran"));
        Check(owner->valueAt(0, 0).toLongLong() == idPeserta, QStringLiteral("Pendaftaran bukan milik peserta ini"),
              QStringLiteral("idpendaftaran"));
        QVariant holder = in.idPenyimpan;
        // A missing or non-positive holder falls back to the holder of the latest deposit; if
        // there was none, the next Required refuses.
        if (holder.isNull() || holder.toLongLong() <= 0)
            holder = PenyimpanTabungan(tx, idPeserta, in.kodeUang);
        Required(holder, QStringLiteral("Penyimpan uang"), QStringLiteral("idpenyimpan"));
        checkHolderCurrency(tx, holder, in.kodeUang);

        // The payment as the payment form saves it, in cash into that holder.
        TPembayaranInput payment;
        payment.idInduk = idPendaftaran;
        payment.tanggal = in.tanggal;
        payment.nomor = in.nomorBayar.trimmed();
        payment.idKaryawan = in.idKaryawan;
        payment.idPenyimpan = holder;
        payment.nominal = in.nominal;
        // True when the registration has no down payment yet, so this payment becomes it.
        payment.uangMuka = DownPaymentOf(tx, idPendaftaran).isNull();
        // Runs on the same transaction object, so the payment rules are applied before any savings
        // row is written.
        const TSavedPembayaran paid = SavePembayaran(tx, lkPendaftaran, payment);

        TTabunganInput row;
        row.idPeserta = idPeserta;
        row.tanggal = in.tanggal;
        row.idKaryawan = in.idKaryawan;
        row.kodeUang = in.kodeUang;
        // The savings row is a withdrawal of the amount paid: 300 used from 500 writes -300 and
        // leaves 200.
        row.nominal = -in.nominal;
        row.idPenyimpan = holder;
        row.keterangan = QStringLiteral("Untuk pendaftaran %1 (pembayaran %2)").arg(TKxRowReader(*owner).text(0, "nomor"), paid.nomor);
        TSavedPakaiTabungan saved;
        saved.nomor = TakeDocumentNumber(tx, dkTabunganPeserta, in.nomor, in.nomorUsulan, TabunganNumbers());
        // The row takes the payment's rate and key, so both rows agree on the rate and the savings
        // row names its payment.
        saved.idTabungan = insertRow(tx, row, saved.nomor, paid.kurs, paid.id);
        // The link from payment back to savings can be set only now, because the savings key
        // exists only after its insert.
        tx.exec(QStringLiteral("update pendaftarbayar set idtabunganpeserta = %1 where idpendaftarbayar = %2")
                    .arg(saved.idTabungan)
                    .arg(paid.id));
        TAuditedRow(tx, QStringLiteral("tabunganpeserta"), QStringLiteral("idtabunganpeserta")).record(aaTambah, saved.idTabungan);
        saved.idPembayaran = paid.id;
        saved.nomorBayar = paid.nomor;
        saved.seq = paid.seq;
        saved.saldo = before - in.nominal;
        return saved;
    });
}

QString DeleteLatestTabungan(TKxConnection &connection, qint64 idPeserta)
{
    RequireRight(miTabungan, rmDelete);
    // A plain transaction: deleting takes no number.
    return connection.inTransaction([&](TKxConnection &tx) {
        lockSavingsOf(tx, idPeserta);
        // The same ordering as PenyimpanTabungan: latest date, then highest key on ties.
        const auto latest = tx.select(QStringLiteral("select idtabunganpeserta, nomor, posted, idpendaftarbayar from tabunganpeserta "
                                                     "where idpeserta = %1 order by tanggal desc, idtabunganpeserta desc limit 1")
                                          .arg(idPeserta));
        Check(!latest->isEmpty(), QStringLiteral("Peserta belum mempunyai tabungan"));
        const TKxRowReader stored(*latest);
        const qint64 id = stored.integer(0, "idtabunganpeserta");
        const QString nomor = stored.text(0, "nomor");
        Check(stored.intValue(0, "posted") == 0, QStringLiteral("Data tabungan sudah diposting"));
        // A row with a payment key is a use of the savings; a deposit or withdrawal has none.
        const bool paidRegistration = !stored.isNull(0, "idpendaftarbayar");
        qint64 idPendaftaran = 0;
        if (paidRegistration) {
            const qint64 idBayar = stored.integer(0, "idpendaftarbayar");
            // for update locks the payment row until the transaction ends, while it is checked and
            // then deleted.
            const auto payment = tx.select(QStringLiteral("select idpendaftaran, posted, nomor from pendaftarbayar "
                                                          "where idpendaftarbayar = %1 for update")
                                               .arg(idBayar));
            // When the payment row no longer exists, the savings row is deleted alone and
            // idPendaftaran stays 0.
            if (!payment->isEmpty()) {
                idPendaftaran = payment->valueAt(0, 0).toLongLong();
                const QString nomorBayar = payment->textAt(0, 2);
                Check(payment->valueAt(0, 1).toInt() == 0,
                      QStringLiteral("Pembayaran %1 dari tabungan ini sudah diposting, tidak dapat dihapus").arg(nomorBayar));
                const TLatestPembayaran last = LatestPembayaran(tx, lkPendaftaran, idPendaftaran);
                // Only a registration's latest payment can be deleted, so a later payment blocks
                // this savings row as well.
                Check(!last.id.isNull() && last.id.toLongLong() == idBayar,
                      QStringLiteral("Pembayaran %1 dari tabungan ini bukan pembayaran terakhir pendaftarannya; hapus dulu "
                                     "pembayaran sesudahnya")
                          .arg(nomorBayar));
            }
        }
        TAuditedRow audit(tx, QStringLiteral("tabunganpeserta"), QStringLiteral("idtabunganpeserta"));
        // The row is captured before the delete so the audit can record what was removed.
        audit.before(id);
        tx.exec(QStringLiteral("delete from tabunganpeserta where idtabunganpeserta = %1").arg(id));
        audit.record(aaHapus, id);
        // The payment the savings made goes with them: the registration owes
        // again what they paid.
        if (idPendaftaran > 0)
            DeleteLatestPembayaran(tx, nullptr, lkPendaftaran, idPendaftaran);
        return nomor;
    });
}

std::vector<TSaldoTabungan> LoadSaldoTabungan(TKxConnection &connection, qint64 idPeserta)
{
    // A currency whose rows sum to zero still appears, with a zero balance.
    const auto rows = connection.select(QStringLiteral("select kodeuang, ifnull(sum(nominal), 0) from tabunganpeserta "
                                                       "where idpeserta = %1 group by kodeuang order by kodeuang")
                                            .arg(idPeserta));
    std::vector<TSaldoTabungan> list;
    for (int r = 0; r < rows->recordCount(); ++r)
        list.push_back({rows->textAt(r, 0), Decimal::fromText(rows->textAt(r, 1))});
    return list;
}

QString TabunganListSql(const QDate &dari, const QDate &sampai, const QVariant &idPeserta, const QString &kodeUang)
{
    // Each row is classed by its payment link first, so a use of the savings shows as Pemakaian
    // even though its nominal is negative; setoran and penarikan split the signed amount into two
    // non-negative columns.
    QString sql = QStringLiteral(
                      "select t.*, ps.nama namapeserta, ps.noktp, k.nama namakaryawan, py.nama namapenyimpan, "
                      "pb.nomor nomorbayar, pd.nomor nopendaftaran, if(t.nominal > 0, t.nominal, 0) setoran, "
                      "if(t.nominal < 0, -t.nominal, 0) penarikan, "
                      "case when t.idpendaftarbayar is not null then 'Pemakaian' when t.nominal < 0 then 'Penarikan' "
                      "else 'Setoran' end jenis "
                      "from tabunganpeserta t left join peserta ps on ps.idpeserta = t.idpeserta "
                      "left join karyawan k on k.idkaryawan = t.idkaryawan left join penyimpan py on py.idpenyimpan = t.idpenyimpan "
                      "left join pendaftarbayar pb on pb.idpendaftarbayar = t.idpendaftarbayar "
                      "left join pendaftaran pd on pd.idpendaftaran = pb.idpendaftaran "
                      // The period as a range of the date, so that its index serves.
                      "where t.tanggal >= %1 and t.tanggal < %2")
                      .arg(QuoteDateTime(QDateTime(dari, QTime(0, 0))), QuoteDateTime(QDateTime(sampai.addDays(1), QTime(0, 0))));
    // A null or non-positive pilgrim and an empty currency each drop their filter; the upper date
    // bound is midnight after sampai, so rows at any time on the last day are included.
    if (!idPeserta.isNull() && idPeserta.toLongLong() > 0)
        sql += QStringLiteral(" and t.idpeserta = %1").arg(idPeserta.toLongLong());
    if (!kodeUang.trimmed().isEmpty())
        sql += QStringLiteral(" and t.kodeuang = %1").arg(QuoteStr(kodeUang.trimmed()));
    return sql;
}

std::vector<TPendaftaranPeserta> LoadPendaftaranPeserta(TKxConnection &connection, qint64 idPeserta)
{
    // The left join keeps a registration without a travel package, with an empty package name.
    const auto rows = connection.select(QStringLiteral("select p.idpendaftaran, p.nomor, t.nama from pendaftaran p "
                                                       "left join pakettravel t on t.idpakettravel = p.idpakettravel "
                                                       "where p.idpeserta = %1 and p.batal = 0 order by p.nomor")
                                            .arg(idPeserta));
    std::vector<TPendaftaranPeserta> list;
    for (int r = 0; r < rows->recordCount(); ++r)
        list.push_back({rows->valueAt(r, 0).toLongLong(), rows->textAt(r, 1), rows->textAt(r, 2)});
    return list;
}
