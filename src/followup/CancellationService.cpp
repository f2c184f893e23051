/*
 * Cancels a registration, re-saves a stored cancellation, undoes one and loads what the
 * cancellation form shows. SavePembatalan checks the right, normalizes and validates the input,
 * then runs saveInTransaction inside one transaction. saveInTransaction locks the `pendaftaran`
 * row before the `pembatalan` row, and UndoPembatalan uses the same order, so concurrent saves and
 * undos of one registration queue behind each other. The figures come from CancellationFigures
 * over the registration's currency lines, at today's rates for a new cancellation and at the
 * frozen `kursbatal` rates for a stored one. The CancellationDetail functions need a caller's
 * transaction and write nothing on their own.
 */
#include "followup/CancellationService.h"

#include "access/MenuIndex.h"
#include "registration/PendaftaranInput.h"
#include "registration/RegistrationExtension.h"
#include "registration/PilgrimMonth.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"
#include "units/Validation.h"

#include <QHash>

namespace {

// The money columns of `pembatalan` are DECIMAL(17,2).
const Decimal MaxAmount = DecimalColumnLimit(17, 2);

// Built once on first use: the table and column that hold the number, the duplicate message and
// the key column, as TakeDocumentNumber and TLateDocumentNumber need them.
const TDocumentNumberTarget &cancellationNumberTarget()
{
    static const TDocumentNumberTarget target{QStringLiteral("pembatalan"), QStringLiteral("nomor"),
                                              QStringLiteral("Nomor pembatalan sudah ada"), QStringLiteral("idpendaftaran")};
    return target;
}

// Works on a copy. The fee is rounded to cents so validation, the figures and the stored value all
// see the same amount. A pilgrim's own cancellation drops any heir index.
TPembatalanInput normalized(const TPembatalanInput &input)
{
    TPembatalanInput in = input;
    for (QString *text : {&in.nomor, &in.nomorUsulan, &in.alasan})
        *text = text->trimmed();
    in.biayaPembatalan = in.biayaPembatalan.rounded(2);
    if (in.dibatalkan == 0)
        in.idxPendaftarWaris = QVariant();
    return in;
}

// Converts each line's chosen amount by its rate and rounds only the total. Example: lines of
// 100.004 and 200.004 at rate 1 sum to 300.008, which rounds to 300.01, where rounding each line
// first would give 300.00.
Decimal sumOf(const std::vector<TBalanceRow> &lines, Decimal TBalanceRow::*amount)
{
    Decimal sum;
    for (const TBalanceRow &line : lines)
        sum += line.*amount * line.kurs;
    return sum.rounded(2);
}

// The locked `pembatalan` row as the save and the undo check it; when `found` is false the other
// fields keep their defaults.
struct TStoredCancellation
{
    bool found = false;
    bool posted = false;
    QVariant idPendaftaranBaru;
};

// `for update` holds the row until the transaction ends, so a second re-save or undo waits. No row
// returns found = false, and a null `idpendaftaranbaru` stays a null QVariant, meaning the
// cancellation is not a package transfer's.
TStoredCancellation lockStored(TKxConnection &tx, qint64 id)
{
    const auto row = tx.select(QStringLiteral("select posted, idpendaftaranbaru from pembatalan where idpendaftaran = %1 for update")
                                   .arg(id));
    TStoredCancellation stored;
    if (row->isEmpty())
        return stored;
    stored.found = true;
    stored.posted = row->valueAt(0, 0).toInt() != 0;
    stored.idPendaftaranBaru = row->isNullAt(0, 1) ? QVariant() : QVariant(row->valueAt(0, 1).toLongLong());
    return stored;
}

// The heir who cancels, or the pilgrim; the cash holder of the reference
// currency.
QString checkWhoAndWhere(TKxConnection &tx, const CancellationDetail::TLockedRegistration &reg, const TPembatalanInput &in)
{
    // Starts from the pilgrim's name; for an heir, the lookup uses both the registration and the
    // index, so an index of another registration's heir finds no row and is refused.
    QString oleh = reg.namaPeserta;
    if (in.dibatalkan == 1) {
        const auto heir = tx.select(QStringLiteral("select nama from pendaftarwaris where idpendaftaran = %1 and idx = %2")
                                        .arg(reg.id)
                                        .arg(in.idxPendaftarWaris.toLongLong()));
        Check(!heir->isEmpty(), QStringLiteral("Ahli waris yang membatalkan bukan ahli waris pendaftaran ini"),
              QStringLiteral("idxpendaftarwaris"));
        oleh = heir->textAt(0, 0);
    }
    // The second column is the reference currency code. An unknown holder is refused before its
    // currency is compared, and the returned name is cut to 60 characters.
    const auto holder = tx.select(QStringLiteral("select s.kodeuang, %2 from penyimpan s where s.idpenyimpan = %1")
                                      .arg(in.idPenyimpan.toLongLong())
                                      .arg(ReferenceCurrencySql()));
    Check(!holder->isEmpty(), QStringLiteral("Rekening penyimpan tidak ditemukan"), QStringLiteral("idpenyimpan"));
    const QString acuan = holder->textAt(0, 1);
    Check(holder->textAt(0, 0) == acuan, QStringLiteral("Rekening penyimpan harus dalam mata uang %1").arg(acuan),
          QStringLiteral("idpenyimpan"));
    return oleh.left(60);
}

// The columns a new cancellation and a re-save write alike.
void setCommonColumns(TKxSQL &sql, const TPembatalanInput &in, const QString &nomor, const QString &oleh,
                      const TPembatalanFigures &f)
{
    sql.Set(QStringLiteral("nomor"), QuoteStr(nomor));
    // An invalid (unset) date lets the database stamp the current time.
    sql.Set(QStringLiteral("tanggal"), in.tanggal.isValid() ? QuoteDateTime(in.tanggal) : QStringLiteral("now()"));
    sql.Set(QStringLiteral("idkaryawan"), SqlLiteral(in.idKaryawan));
    // The user comes from the session, never from the input.
    sql.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
    sql.Set(QStringLiteral("idpenyimpan"), SqlLiteral(in.idPenyimpan));
    sql.Set(QStringLiteral("hargapaket"), FloatToSQL(f.totalBiaya));
    // Stored as paid plus held, the same sum the shown-figures check compares.
    sql.Set(QStringLiteral("sudahbayar"), FloatToSQL(f.sudahBayar()));
    sql.Set(QStringLiteral("biayapembatalan"), FloatToSQL(f.biayaPembatalan));
    sql.Set(QStringLiteral("bayarpembatalan"), FloatToSQL(f.bayarPembatalan));
    sql.Set(QStringLiteral("pengembalian"), FloatToSQL(f.pengembalian));
    sql.Set(QStringLiteral("alasan"), QuoteStr(in.alasan));
    sql.Set(QStringLiteral("dibatalkan"), QString::number(in.dibatalkan));
    sql.Set(QStringLiteral("dibatalkanoleh"), QuoteStr(oleh));
    // Written as null for the pilgrim's own cancellation, whatever index the input carries.
    sql.Set(QStringLiteral("idxpendaftarwaris"), in.dibatalkan == 1 ? SqlLiteral(in.idxPendaftarWaris) : QStringLiteral("null"));
}

// A registration whose receivable is its partner's booking (`idbooking`
// set) has its lines marked paid through the booking: that is the
// partner's money, and it stays with the booking as credit when the
// registration's amounts leave it. The pilgrim has paid only what the
// registration's own payments put on each currency, so only that is
// counted (and refunded). The journal of the cancellation reads the lines
// the same way.
void countOwnPaymentsOnly(TKxConnection &connection, qint64 id, std::vector<TBalanceRow> &lines, bool lock)
{
    // Sums what the registration's own payment details put on each currency. Inside a transaction
    // the share lock keeps those payments from changing until the cancellation is written.
    const auto paid = connection.select(QStringLiteral("select d.kodeuang, sum(d.bayarkan) from pendaftarbayardtl d "
                                                       "join pendaftarbayar y on y.idpendaftarbayar = d.idpendaftarbayar "
                                                       "where y.idpendaftaran = %1 group by d.kodeuang%2")
                                            .arg(id)
                                            .arg(lock ? QStringLiteral(" lock in share mode") : QString()));
    QHash<QString, Decimal> byCurrency;
    for (int r = 0; r < paid->recordCount(); ++r)
        byCurrency.insert(paid->textAt(r, 0), paid->decimalAt(r, 1));
    // A currency that none of the registration's own payments touched gets a default Decimal (the
    // same start value sumOf adds from), so nothing paid through the booking remains.
    for (TBalanceRow &line : lines)
        line.bayar = byCurrency.value(line.kodeUang);
}

// The registration's currency lines as a cancellation counts them.
TLedgerBalance cancellationBalance(TKxConnection &connection, qint64 id, const QVariant &idBooking, bool lock)
{
    // `lock` is passed through to both reads; without a booking the lines stay as
    // LoadRegistrationBalance gives them.
    TLedgerBalance balance = LoadRegistrationBalance(connection, id, lock);
    if (!idBooking.isNull())
        countOwnPaymentsOnly(connection, id, balance.rows, lock);
    return balance;
}

// Takes the lines by value and returns them with each line's rate replaced by its frozen
// cancellation rate.
std::vector<TBalanceRow> atFrozenRates(std::vector<TBalanceRow> lines)
{
    for (TBalanceRow &line : lines)
        line.kurs = line.kursBatal;
    return lines;
}

// Handles both kinds of save. A new one refuses an existing row, checks the registration and
// computes at today's rates. A re-save refuses a missing, posted or transfer cancellation and
// recomputes at the frozen rates. Both refuse figures that moved since the form showed them.
TSavedPembatalan saveInTransaction(TKxConnection &tx, const TPembatalanInput &in)
{
    using namespace CancellationDetail;
    const qint64 id = in.idPendaftaran.toLongLong();
    const TLockedRegistration reg = LockRegistration(tx, id);
    const TStoredCancellation stored = lockStored(tx, id);
    TSavedPembatalan saved;
    saved.idPendaftaran = id;
    if (!in.ubah) {
        // Refused on the stored row alone, even when the registration's `batal` flag is not set.
        Check(!stored.found, AlreadyCancelledMessage(), QStringLiteral("idpendaftaran"));
        // Also refuses a registration already marked cancelled or departed, and returns the name
        // that cancels.
        const QString oleh = CheckNewCancellation(tx, reg, in);
        const std::vector<TBalanceRow> lines = cancellationBalance(tx, id, reg.idBooking, true).rows;
        saved.figures = CancellationFigures(lines, in.biayaPembatalan);
        CheckShown(in, saved.figures);
        saved.nomor = InsertCancellation(tx, reg, in, oleh, lines, saved.figures, QVariant());
        // Recorded only after InsertCancellation has written the row, so the audit sees the new
        // cancellation.
        TAuditedRow(tx, QStringLiteral("pembatalan"), QStringLiteral("idpendaftaran")).record(aaBatal, id);
        return saved;
    }
    Check(stored.found, NotFoundMessage(), QStringLiteral("idpendaftaran"));
    Check(!stored.posted, QStringLiteral("Pembatalan sudah diposting ke akuntansi, tidak dapat diubah"));
    Check(stored.idPendaftaranBaru.isNull(), QStringLiteral("Pembatalan pindah paket tidak dapat diubah"));
    TAuditedRow audit(tx, QStringLiteral("pembatalan"), QStringLiteral("idpendaftaran"));
    audit.before(id);
    // Calls checkWhoAndWhere directly: CheckNewCancellation would refuse this registration, which
    // the stored cancellation already marked cancelled.
    const QString oleh = checkWhoAndWhere(tx, reg, in);
    // A stored cancellation keeps the rates it froze: its figures are those
    // of the day it was made, whatever the rates are now.
    const std::vector<TBalanceRow> lines = atFrozenRates(cancellationBalance(tx, id, reg.idBooking, true).rows);
    saved.figures = CancellationFigures(lines, in.biayaPembatalan);
    CheckShown(in, saved.figures);
    // The number is taken for this registration's id before the row is rewritten, so a number
    // another cancellation holds is refused first.
    saved.nomor = TakeDocumentNumber(tx, dkPembatalan, in.nomor, in.nomorUsulan, cancellationNumberTarget(), id);
    TKxSQL sql;
    sql.TableName = QStringLiteral("pembatalan");
    setCommonColumns(sql, in, saved.nomor, oleh, saved.figures);
    sql.Where(QStringLiteral("idpendaftaran"), QString::number(id));
    tx.exec(sql.UpdateText());
    // Pairs with audit.before above, which read the row before the update.
    audit.record(aaUbah, id);
    return saved;
}

} // namespace

// ---------------------------------------------------------------- figures

TPembatalanFigures CancellationFigures(const std::vector<TBalanceRow> &lines, const Decimal &fee)
{
    // Worked example: paid 1000 and held 200 make 1200. A fee of 300 leaves no shortfall and a
    // refund of 1200 + 0 - 300 = 900. A fee of 1500 leaves a shortfall of 300, paid at the
    // counter, and a refund of 1200 + 300 - 1500 = 0, so it never goes below zero.
    TPembatalanFigures f;
    f.totalBiaya = sumOf(lines, &TBalanceRow::biaya);
    f.totalBayar = sumOf(lines, &TBalanceRow::bayar);
    f.totalTitipan = sumOf(lines, &TBalanceRow::titipan);
    f.biayaPembatalan = fee.rounded(2);
    const Decimal paid = f.sudahBayar();
    // The fee is compared with sums already rounded to cents, so the shortfall is in cents too.
    f.kekurangan = f.biayaPembatalan > paid ? f.biayaPembatalan - paid : Decimal();
    f.bayarPembatalan = f.kekurangan;
    const Decimal refund = paid + f.bayarPembatalan - f.biayaPembatalan;
    f.pengembalian = refund > Decimal() ? refund : Decimal();
    return f;
}

// ---------------------------------------------------------------- input

const QStringList &DibatalkanList()
{
    // The position of each caption equals the `dibatalkan` code that ValidatePembatalan accepts (0
    // or 1).
    static const QStringList list{QStringLiteral("Sendiri"), QStringLiteral("Ahli waris")};
    return list;
}

const TFieldSet<TPembatalanInput> &PembatalanFields()
{
    // The field set that ValidateFields checks. The lengths given here (25 for the number, 150 for
    // the reason) are per column.
    static const TFieldSet<TPembatalanInput> set{
        QStringLiteral("pembatalan"),
        {
            {QStringLiteral("nomor"), &TPembatalanInput::nomor, QStringLiteral("Nomor"), 25, ffNoWrite},
            {QStringLiteral("tanggal"), &TPembatalanInput::tanggal, QStringLiteral("Tanggal"), 0, ffNoWrite},
            {QStringLiteral("idkaryawan"), &TPembatalanInput::idKaryawan, QStringLiteral("Karyawan"), 0, ffRequired},
            {QStringLiteral("idpendaftaran"), &TPembatalanInput::idPendaftaran, QStringLiteral("Data pendaftaran"), 0,
             ffRequired | ffNoWrite},
            {QStringLiteral("dibatalkan"), &TPembatalanInput::dibatalkan, QStringLiteral("Dibatalkan oleh")},
            {QStringLiteral("idxpendaftarwaris"), &TPembatalanInput::idxPendaftarWaris, QStringLiteral("Yang membatalkan")},
            {QStringLiteral("idpenyimpan"), &TPembatalanInput::idPenyimpan, QStringLiteral("Rekening penyimpan")},
            {QStringLiteral("biayapembatalan"), &TPembatalanInput::biayaPembatalan, QStringLiteral("Biaya Pembatalan")},
            {QStringLiteral("alasan"), &TPembatalanInput::alasan, QStringLiteral("Keterangan/Alasan Pembatalan"), 150},
            {QStringLiteral("ubah"), &TPembatalanInput::ubah, QStringLiteral("Ubah"), 0, ffOption},
        },
        {}};
    return set;
}

// Runs before any transaction opens, so a refusal holds no locks. A new cancellation without a
// proposed number may leave `nomor` empty for the counter to fill.
void ValidatePembatalan(const TPembatalanInput &in)
{
    // A form always shows a number; only the command line leaves a new
    // cancellation's to the counter.
    if (!in.nomorUsulan.isEmpty() || in.ubah)
        Required(in.nomor, QStringLiteral("Nomor"), QStringLiteral("nomor"));
    // Checked even when the number is empty or not required.
    MaxLength(in.nomor, 25, QStringLiteral("Nomor"), QStringLiteral("nomor"));
    ValidateFields(in, PembatalanFields());
    Check(in.dibatalkan == 0 || in.dibatalkan == 1, QStringLiteral("Dibatalkan oleh harus Sendiri atau Ahli waris"),
          QStringLiteral("dibatalkan"));
    if (in.dibatalkan == 1)
        Required(in.idxPendaftarWaris, QStringLiteral("Yang membatalkan"), QStringLiteral("idxpendaftarwaris"));
    Required(in.idPenyimpan, QStringLiteral("Rekening penyimpan"), QStringLiteral("idpenyimpan"));
    // The fee must lie between 0 and what a DECIMAL(17,2) column holds, so the stored amount
    // cannot overflow its column.
    NotNegative(in.biayaPembatalan, QStringLiteral("Biaya Pembatalan"), QStringLiteral("biayapembatalan"));
    AtMost(in.biayaPembatalan, MaxAmount, QStringLiteral("Biaya Pembatalan"), QStringLiteral("biayapembatalan"));
}

// ---------------------------------------------------------------- reading

TPembatalanData LoadPembatalanData(TKxConnection &connection, qint64 id)
{
    // Reads outside any transaction and locks nothing. The left joins still return the
    // registration when its pilgrim or package row is missing, with those names read from the null
    // columns.
    TPembatalanData data;
    const auto reg = connection.select(
        QStringLiteral("select pd.nomor, pd.tanggal, pd.idpeserta, ps.nama namapeserta, ps.alamat, pt.nama namapaket, pd.idagen, pd.batal, "
                       "pd.statusberangkat, pd.idbooking from pendaftaran pd left join peserta ps on ps.idpeserta = pd.idpeserta "
                       "left join pakettravel pt on pt.idpakettravel = pd.idpakettravel where pd.idpendaftaran = %1")
            .arg(id));
    if (reg->isEmpty())
        throw EValidation(NotFoundMessage());
    data.input.idPendaftaran = id;
    const TKxRowReader regIn(*reg);
    data.nomorPendaftaran = regIn.text(0, "nomor");
    data.tanggalPendaftaran = regIn.dateTime(0, "tanggal");
    data.idPeserta = regIn.integer(0, "idpeserta");
    data.namaPeserta = regIn.text(0, "namapeserta");
    data.alamatPeserta = regIn.text(0, "alamat");
    data.namaPaket = regIn.text(0, "namapaket");
    data.idAgen = regIn.idOrNull(0, "idagen");
    data.batal = regIn.intValue(0, "batal") != 0;
    data.berangkat = regIn.intValue(0, "statusberangkat") != 0;

    const auto stored = connection.select(
        QStringLiteral("select b.nomor, b.tanggal, b.idkaryawan, k.nama namakaryawan, b.idpenyimpan, b.biayapembatalan, b.alasan, b.dibatalkan, "
                       "b.idxpendaftarwaris, b.posted, b.idpendaftaranbaru from pembatalan b "
                       "left join karyawan k on k.idkaryawan = b.idkaryawan where b.idpendaftaran = %1 limit 1")
            .arg(id));
    // A stored cancellation fills the input and sets `ubah`, so the form saves it again as a
    // re-save.
    if (!stored->isEmpty()) {
        TPembatalanInput &in = data.input;
        data.stored = true;
        in.ubah = true;
        const TKxRowReader storedIn(*stored);
        in.nomor = storedIn.text(0, "nomor");
        in.tanggal = storedIn.dateTime(0, "tanggal");
        in.idKaryawan = storedIn.idOrNull(0, "idkaryawan");
        data.namaKaryawan = storedIn.text(0, "namakaryawan");
        in.idPenyimpan = storedIn.idOrNull(0, "idpenyimpan");
        in.biayaPembatalan = storedIn.decimal(0, "biayapembatalan");
        in.alasan = storedIn.text(0, "alasan");
        in.dibatalkan = storedIn.intValue(0, "dibatalkan");
        in.idxPendaftarWaris =
            storedIn.isNull(0, "idxpendaftarwaris") ? QVariant() : QVariant(storedIn.intValue(0, "idxpendaftarwaris"));
        data.posted = storedIn.intValue(0, "posted") != 0;
        data.pindahPaket = !storedIn.isNull(0, "idpendaftaranbaru");
    }
    // Read from the registration row: a set booking makes the lines count only the registration's
    // own payments.
    const QVariant idBooking = regIn.idOrNull(0, "idbooking");
    const TLedgerBalance balance = cancellationBalance(connection, id, idBooking, false);
    data.kodeUangAcuan = balance.kodeUangAcuan;
    // A stored cancellation shows its frozen rates, the same rates its re-save computes with;
    // otherwise today's rates.
    data.biaya = data.stored ? atFrozenRates(balance.rows) : balance.rows;

    // Ordered by date, then by `seq` for payments on the same date.
    const auto payments = connection.select(
        QStringLiteral("select seq, kodeuang, tanggal, nominal from pendaftarbayar where idpendaftaran = %1 order by tanggal, seq")
            .arg(id));
    const TKxRowReader paid(*payments);
    for (int r = 0; r < paid.count(); ++r)
        data.riwayat.push_back({paid.intValue(r, "seq"), paid.text(r, "kodeuang"), paid.dateTime(r, "tanggal"),
                                paid.decimal(r, "nominal")});
    const auto heirs = connection.select(
        QStringLiteral("select idx, nama from pendaftarwaris where idpendaftaran = %1 order by nama, idx").arg(id));
    // Heirs come by name, then by index for equal names.
    for (int r = 0; r < heirs->recordCount(); ++r)
        data.waris.emplace_back(heirs->valueAt(r, 0).toInt(), heirs->textAt(r, 1));
    return data;
}

// ---------------------------------------------------------------- saving

TSavedPembatalan SavePembatalan(TKxConnection &connection, const TPembatalanInput &input)
{
    // Inserting needs the insert right and re-saving needs the edit right.
    RequireRight(miPembatalan, input.ubah ? rmEdit : rmInsert);
    // Normalized before validation, so the trimmed texts and the rounded fee are what is checked
    // and saved.
    const TPembatalanInput in = normalized(input);
    ValidatePembatalan(in);
    return InNumberedTransaction(connection, [&](TKxConnection &tx) { return saveInTransaction(tx, in); });
}

void UndoPembatalan(TKxConnection &connection, qint64 id)
{
    RequireRight(miPembatalan, rmDelete);
    // Locks in the same order as the save: the registration first, then its cancellation.
    connection.inTransaction([id](TKxConnection &tx) {
        const CancellationDetail::TLockedRegistration reg = CancellationDetail::LockRegistration(tx, id);
        const TStoredCancellation stored = lockStored(tx, id);
        Check(stored.found, NotFoundMessage());
        Check(!stored.posted, PostedUndoMessage());
        Check(stored.idPendaftaranBaru.isNull(), TransferUndoMessage());
        // The registration counts again: the pilgrim may not hold another
        // one for the same month.
        ClaimPilgrimMonth(tx, reg.idPeserta, reg.blnThnBerangkat, id, QString());
        TAuditedRow cancellation(tx, QStringLiteral("pembatalan"), QStringLiteral("idpendaftaran"));
        TAuditedRow registration(tx, QStringLiteral("pendaftaran"), QStringLiteral("idpendaftaran"));
        cancellation.before(id);
        registration.before(id);
        // Changes the registration only while it is still marked cancelled; the frozen `kursbatal`
        // rates are left as they are.
        tx.exec(QStringLiteral("update pendaftaran set batal = 0 where idpendaftaran = %1 and batal = 1").arg(id));
        tx.exec(QStringLiteral("delete from pembatalan where idpendaftaran = %1").arg(id));
        // Runs after both writes, inside the same transaction, with the registration's booking.
        InstalledRegistrationExtension().afterUndoCancel(tx, id, reg.idBooking);
        cancellation.record(aaUrungkan, id);
        registration.record(aaUrungkan, id);
    });
}

QString AlreadyCancelledMessage()
{
    return QStringLiteral("Sudah ada pembatalan");
}

QString TransferUndoMessage()
{
    return QStringLiteral("Pembatalan pindah paket tidak dapat diurungkan");
}

QString PostedUndoMessage()
{
    return QStringLiteral("Pembatalan tidak dapat diurungkan karena sudah diposting ke akuntansi");
}

// ---------------------------------------------------------------- shared

namespace CancellationDetail {

// The row lock lasts until the caller's transaction ends. The pilgrim's name comes from a
// subquery, so a missing pilgrim row leaves it empty rather than losing the registration. A
// registration that is gone is refused as not found.
TLockedRegistration LockRegistration(TKxConnection &tx, qint64 id)
{
    const auto row = tx.select(QStringLiteral("select p.batal, p.statusberangkat, p.idpeserta, "
                                              "(select ps.nama from peserta ps where ps.idpeserta = p.idpeserta) namapeserta, "
                                              "p.idagen, p.idbooking, p.pembimbing, p.blnthnberangkat "
                                              "from pendaftaran p where p.idpendaftaran = %1 for update")
                                   .arg(id));
    Check(!row->isEmpty(), NotFoundMessage(), QStringLiteral("idpendaftaran"));
    TLockedRegistration reg;
    reg.id = id;
    const TKxRowReader in(*row);
    reg.batal = in.intValue(0, "batal") != 0;
    reg.berangkat = in.intValue(0, "statusberangkat") != 0;
    reg.idPeserta = in.integer(0, "idpeserta");
    reg.namaPeserta = in.text(0, "namapeserta");
    reg.idAgen = in.idOrNull(0, "idagen");
    reg.idBooking = in.idOrNull(0, "idbooking");
    reg.pembimbing = in.intValue(0, "pembimbing") != 0;
    reg.blnThnBerangkat = in.date(0, "blnthnberangkat");
    return reg;
}

QString CheckNewCancellation(TKxConnection &tx, const TLockedRegistration &reg, const TPembatalanInput &in)
{
    // Cancelled is checked before departed, so a registration that is both gets the "already
    // cancelled" message.
    Check(!reg.batal, AlreadyCancelledMessage(), QStringLiteral("idpendaftaran"));
    Check(!reg.berangkat, QStringLiteral("Pendaftaran sudah diberangkatkan"), QStringLiteral("idpendaftaran"));
    return checkWhoAndWhere(tx, reg, in);
}

void CheckShown(const TPembatalanInput &in, const TPembatalanFigures &f)
{
    // Checked only when the form sent its figures; a save without them skips the check. The shown
    // amounts are rounded to cents before being compared with the computed figures.
    if (in.shown)
        Check(in.shown->hargaPaket.rounded(2) == f.totalBiaya && in.shown->sudahBayar.rounded(2) == f.sudahBayar(),
              StaleDataMessage());
}

QString InsertCancellation(TKxConnection &tx, const TLockedRegistration &reg, const TPembatalanInput &in, const QString &oleh,
                           const std::vector<TBalanceRow> &lines, const TPembatalanFigures &figures,
                           const QVariant &idPendaftaranBaru)
{
    // The number is reserved before any write. `toStore()` is what the row holds until `take`
    // below returns the number kept for the registration.
    TLateDocumentNumber number(tx, dkPembatalan, in.nomor, in.nomorUsulan, cancellationNumberTarget());
    // Audits the registration row, which the batch marks cancelled.
    TAuditedRow registration(tx, QStringLiteral("pendaftaran"), QStringLiteral("idpendaftaran"));
    registration.before(reg.id);
    TKxSQL sql;
    sql.TableName = QStringLiteral("pembatalan");
    sql.Set(QStringLiteral("idpendaftaran"), QString::number(reg.id));
    setCommonColumns(sql, in, number.toStore(), oleh, figures);
    // Null for a plain cancellation; a package transfer passes its new registration.
    sql.Set(QStringLiteral("idpendaftaranbaru"), SqlLiteral(idPendaftaranBaru));
    QStringList batch{sql.InsertText()};
    // Today's rates stay with the registration's currencies: the posting
    // clears its receivables and deposits at them.
    for (const TBalanceRow &line : lines)
        batch << QStringLiteral("update pendaftarbiaya set kursbatal = %1 where idpendaftaran = %2 and kodeuang = %3")
                     .arg(FloatToSQL(line.kurs))
                     .arg(reg.id)
                     .arg(QuoteStr(line.kodeUang));
    // versi: see the payment's save.
    batch << QStringLiteral("update pendaftaran set batal = 1, versi = versi + 1 where idpendaftaran = %1").arg(reg.id);
    // The insert, the rate updates and the cancelled flag go to the database as one batch.
    tx.execBatch(batch);
    // Runs once the cancellation row and the cancelled flag are written, and before the number is
    // taken.
    InstalledRegistrationExtension().afterCancel(tx, reg.id, reg.idBooking);
    const QString nomor = number.take(reg.id);
    registration.record(aaBatal, reg.id);
    return nomor;
}

} // namespace CancellationDetail
