/*
 * Validates and inserts service deposit entries. The input is normalised and checked without
 * touching the database. Then one transaction locks the service row, resolves the rate, takes the
 * next key under lock, writes the entry with its amount split into masuk or keluar, moves the
 * service's deposit balance and records the audit. The currency helpers read matauang for the
 * payment forms and for that rate lookup.
 */
#include "stock/DepositLayananService.h"

#include "access/MenuIndex.h"
#include "masters/PenyimpanService.h"
#include "stock/StockDocuments.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxSQL.h"
#include "units/MasterKeys.h"
#include "units/SqlLiterals.h"

namespace {

// The largest magnitude accepted for the nominal, taken from DecimalColumnLimit for 19 digits with
// 4 decimals; it bounds deposits and withdrawals alike.
const Decimal MaxAmount = DecimalColumnLimit(19, 4);

} // namespace

const TFieldSet<TDepositLayananInput> &DepositLayananFields()
{
    static const TFieldSet<TDepositLayananInput> set{
        QStringLiteral("lananandeposit"),
        {
            {QStringLiteral("iddepositlayanan"), &TDepositLayananInput::id, QStringLiteral("Deposit layanan"), 0,
             ffKey},
            {QStringLiteral("tanggal"), &TDepositLayananInput::tanggal, QStringLiteral("Tanggal")},
            {QStringLiteral("idkaryawan"), &TDepositLayananInput::idKaryawan, QStringLiteral("Karyawan"), 0,
             ffRequired},
            {QStringLiteral("idlayanan"), &TDepositLayananInput::idLayanan, QStringLiteral("Layanan"), 0, ffRequired},
            {QStringLiteral("idpenyimpan"), &TDepositLayananInput::idPenyimpan, QStringLiteral("Dibayar ke"), 0,
             ffRequired},
            {QStringLiteral("nominal"), &TDepositLayananInput::nominal, QStringLiteral("Nominal"), 0, ffOption},
            {QStringLiteral("kodeuang"), &TDepositLayananInput::kodeUang, QStringLiteral("Kode Uang"), 3, ffRequired},
            {QStringLiteral("kurs"), &TDepositLayananInput::kurs, QStringLiteral("Kurs")},
            {QStringLiteral("keterangan"), &TDepositLayananInput::keterangan, QStringLiteral("Keterangan"), 200},
        },
        {}};
    return set;
}

std::vector<TMataUang> LoadMataUang(TKxConnection &connection)
{
    std::vector<TMataUang> list;
    // Rows with the higher acuan value come first, then the rest by currency code.
    const auto rows = connection.select(
        QStringLiteral("select kodeuang, namauang, kursjual from matauang order by acuan desc, kodeuang"));
    for (int r = 0; r < rows->recordCount(); ++r)
        list.push_back({rows->textAt(r, 0), rows->textAt(r, 1), rows->decimalAt(r, 2)});
    return list;
}

Decimal KursJual(TKxConnection &connection, const QString &kodeUang)
{
    const auto row = connection.select(
        QStringLiteral("select kursjual from matauang where kodeuang = %1").arg(QuoteStr(kodeUang)));
    // An unknown code raises on the kodeuang field rather than returning a default rate.
    Check(!row->isEmpty(), QStringLiteral("Kode Uang %1 tidak dikenal").arg(kodeUang), QStringLiteral("kodeuang"));
    return row->decimalAt(0, 0);
}


QString ZeroNominalMessage()
{
    return QStringLiteral("Nominal tidak boleh 0");
}

void ValidateDepositLayanan(const TDepositLayananInput &in)
{
    Required(in.idKaryawan, QStringLiteral("Karyawan"), QStringLiteral("idkaryawan"));
    Required(in.idLayanan, QStringLiteral("Layanan"), QStringLiteral("idlayanan"));
    Required(in.idPenyimpan, QStringLiteral("Dibayar ke"), QStringLiteral("idpenyimpan"));
    // Zero and size are checked before ValidateFields, so the nominal's own messages come first.
    // abs() bounds a withdrawal of -X exactly like a deposit of X.
    Check(!in.nominal.isZero(), ZeroNominalMessage(), QStringLiteral("nominal"));
    Check(in.nominal.abs() <= MaxAmount, QStringLiteral("Nominal terlalu besar"), QStringLiteral("nominal"));
    ValidateFields(in, DepositLayananFields());
    // A rate of 0 passes here because it later means the selling rate; only a negative rate is
    // refused.
    NotNegative(in.kurs, QStringLiteral("Kurs"), QStringLiteral("kurs"));
}

qint64 SaveDepositLayanan(TKxConnection &connection, const TDepositLayananInput &input)
{
    RequireRight(miDepositLayanan, rmInsert);
    TDepositLayananInput in = input;
    // Any id from the caller is dropped, because an entry is always inserted, never updated.
    in.id = QVariant();
    // The code is trimmed and uppercased before validation and before the rate lookup, so " usd "
    // is looked up as "USD".
    in.kodeUang = in.kodeUang.trimmed().toUpper();
    in.keterangan = in.keterangan.trimmed();
    ValidateDepositLayanan(in);
    // On a cluster the lock below holds only on this server: an entry saved
    // on another server at the same moment may take the key first, and the
    // save then runs again with the next one.
    return InTransactionWithNewKey(connection, [&](TKxConnection &tx) {
        // Locking the service row makes two entries for the same service wait for each other until
        // commit.
        const auto layanan = tx.select(
            QStringLiteral("select deposit from layanan where idlayanan = %1 for update").arg(in.idLayanan.toLongLong()));
        Check(!layanan->isEmpty(), QStringLiteral("Layanan tidak ditemukan"), QStringLiteral("idlayanan"));
        Check(layanan->valueAt(0, 0).toInt() != 0, QStringLiteral("Layanan ini tidak memakai deposit"),
              QStringLiteral("idlayanan"));
        CheckPenyimpanAcuan(tx, in.idPenyimpan.toLongLong());
        // The rate the form shows beside the currency; an entry is never
        // stored with the rate 0.
        const Decimal kursJual = KursJual(tx, in.kodeUang);
        // Example: a rate of 0 with a selling rate of 15000 stores 15000, while a typed 14800 is
        // kept. If the selling rate is itself 0, Positive refuses the entry.
        const Decimal kurs = in.kurs.isZero() ? kursJual : in.kurs;
        Positive(kurs, QStringLiteral("Kurs"), QStringLiteral("kurs"));
        // The key is the highest plus one, read with a lock on the last key,
        // so a second entry saved at the same moment waits and then reads
        // the new highest.
        const auto last = tx.select(QStringLiteral(
            "select ifnull(max(iddepositlayanan), 0) + 1 from lananandeposit for update"));
        // An empty table yields 0 + 1, so the first entry gets key 1.
        const qint64 id = last->valueAt(0, 0).toLongLong();
        // Zero was refused above, so masuk here means a strictly positive nominal.
        const bool masuk = !in.nominal.isNegative();
        TKxSQL row;
        row.TableName = QStringLiteral("lananandeposit");
        row.Set(QStringLiteral("iddepositlayanan"), QString::number(id));
        row.Set(QStringLiteral("idlayanan"), QString::number(in.idLayanan.toLongLong()));
        row.Set(QStringLiteral("tanggal"), DocumentDateLiteral(in.tanggal));
        row.Set(QStringLiteral("masuk"), FloatToSQL(masuk ? in.nominal : Decimal()));
        // Example: a nominal of -250 stores masuk 0 and keluar -250; a nominal of 250 stores masuk
        // 250 and keluar 0.
        row.Set(QStringLiteral("keluar"), FloatToSQL(masuk ? Decimal() : in.nominal));
        row.Set(QStringLiteral("idkaryawan"), QString::number(in.idKaryawan.toLongLong()));
        row.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
        row.Set(QStringLiteral("keterangan"), QuoteStr(in.keterangan));
        row.Set(QStringLiteral("kodeuang"), QuoteStr(in.kodeUang));
        row.Set(QStringLiteral("kurs"), FloatToSQL(kurs));
        row.Set(QStringLiteral("idpenyimpan"), QString::number(in.idPenyimpan.toLongLong()));
        tx.exec(row.InsertText());
        // The signed amount is added, so a withdrawal of -250 lowers the balance by 250 in the
        // same transaction as the insert.
        tx.exec(QStringLiteral("update layanan set nominaldeposit = nominaldeposit + %1 where idlayanan = %2")
                    .arg(FloatToSQL(in.nominal))
                    .arg(in.idLayanan.toLongLong()));
        // Recorded through the same transaction, after the row exists, under the new id.
        TAuditedRow(tx, QStringLiteral("lananandeposit"), QStringLiteral("iddepositlayanan")).record(aaTambah, id);
        return id;
    });
}
