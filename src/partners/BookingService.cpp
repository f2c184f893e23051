/*
 * Saves, deletes and loads a partner's booking of a package, and keeps the booking's per-currency
 * totals in step with the registrations held per package. BookingQuestions runs first so the form
 * can gather the answers that SaveBooking reads from TBookingOptions. SaveBooking then checks the
 * pair again under lock inside one transaction, so answers given on stale data are tested against
 * the stored rows. Every change to a stored booking passes CheckBookingChange and is audited
 * before and after the write. Repricing takes each held registration's amounts out of its
 * booking's totals, reprices it, adds the amounts back and finally settles each booking it
 * touched.
 */
#include "partners/BookingService.h"

#include "access/MenuIndex.h"
#include "payments/PaymentLedger.h"
#include "registration/RegistrationService.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/DocumentVersion.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

#include <map>
#include <set>

namespace {

// An invalid date writes the literal now() instead of a quoted value, so the row takes the
// server's clock; this holds on an update too.
QString dateLiteral(const QDateTime &tanggal)
{
    return tanggal.isValid() ? QuoteDateTime(tanggal) : QStringLiteral("now()");
}

// The registrations of a pair that a price change may still touch.
QString changeableRegistrations(qint64 idAgen, qint64 idPaket)
{
    // Filters to the pair's registrations that are not posted, not cancelled and not departed,
    // which are the only ones a new price reaches. Example: partner 7 and package 3 give "idagen =
    // 7 and idpakettravel = 3" followed by the three zero flags, to be placed after a where.
    return QStringLiteral("idagen = %1 and idpakettravel = %2 and posted = 0 and batal = 0 and statusberangkat = 0")
        .arg(idAgen)
        .arg(idPaket);
}

QString bookingQuestion(const QString &namaAgen, const QString &namaPaket)
{
    return QStringLiteral("Agen %1 sudah pernah booking paket %2, diubah?").arg(namaAgen, namaPaket);
}

// Both names come back in one row from two scalar subqueries, read by position 0 and 1. A missing
// partner or package gives a null cell rather than no row.
QString pairNames(TKxConnection &connection, const TBookingInput &in)
{
    const auto names = connection.select(QStringLiteral("select (select nama from agen where idagen = %1), "
                                                        "(select nama from pakettravel where idpakettravel = %2)")
                                             .arg(in.idAgen.toLongLong())
                                             .arg(in.idPaketTravel.toLongLong()));
    return bookingQuestion(names->textAt(0, 0), names->textAt(0, 1));
}

} // namespace

// Built once on first call. tanggal and versi are ffNoWrite, so SaveBooking writes them itself.
// kodeuang holds at most 3 characters, and the id is the key that ReadFields and the writers use.
const TFieldSet<TBookingInput> &BookingFields()
{
    static const TFieldSet<TBookingInput> set{
        QStringLiteral("booking"),
        {
            {QStringLiteral("idbooking"), &TBookingInput::id, QStringLiteral("Booking"), 0, ffKey},
            {QStringLiteral("tanggal"), &TBookingInput::tanggal, QStringLiteral("Tanggal"), 0, ffNoWrite},
            {QStringLiteral("idkaryawan"), &TBookingInput::idKaryawan, QStringLiteral("Karyawan"), 0, ffRequired},
            {QStringLiteral("idagen"), &TBookingInput::idAgen, QStringLiteral("Mitra"), 0, ffRequired},
            {QStringLiteral("idpakettravel"), &TBookingInput::idPaketTravel, QStringLiteral("Paket perjalanan"), 0, ffRequired},
            {QStringLiteral("kodeuang"), &TBookingInput::kodeUang, QStringLiteral("Kode uang"), 3, ffRequired},
            {QStringLiteral("biayapaket"), &TBookingInput::biayaPaket, QStringLiteral("Biaya Paket"), 0, ffRequired},
            {QStringLiteral("versi"), &TBookingInput::versi, QStringLiteral("Versi"), 0, ffNoWrite},
        },
        {}};
    return set;
}

QString UbahPendaftaranQuestion()
{
    return QStringLiteral("Apakah anda akan merubah data pada pendaftaran?");
}

// With partner or package missing, returns the default answers (a null booking, a count of 0), so
// the form asks nothing. Otherwise it reports the lowest idbooking of the pair with its question.
// The count uses the same filter that SaveBooking's repricing locks, so the number shown matches
// what ubahPendaftaran would change unless rows move in between.
TBookingQuestions BookingQuestions(TKxConnection &connection, const TBookingInput &in)
{
    TBookingQuestions q;
    if (in.idAgen.isNull() || in.idPaketTravel.isNull())
        return q;
    const auto row = connection.select(QStringLiteral("select idbooking from booking where idagen = %1 and idpakettravel = %2 "
                                                      "order by idbooking limit 1")
                                           .arg(in.idAgen.toLongLong())
                                           .arg(in.idPaketTravel.toLongLong()));
    if (!row->isEmpty()) {
        q.idBooking = row->valueAt(0, 0).toLongLong();
        q.bookingQuestion = pairNames(connection, in);
    }
    q.pendaftaran = connection.select(QStringLiteral("select count(*) from pendaftaran where %1")
                                          .arg(changeableRegistrations(in.idAgen.toLongLong(), in.idPaketTravel.toLongLong())))
                        ->valueAt(0, 0)
                        .toInt();
    return q;
}

// The field set's checks come first, then the price: a negative one is refused, and so is one
// above DecimalColumnLimit(19, 4).
void ValidateBooking(const TBookingInput &in)
{
    ValidateFields(in, BookingFields());
    NotNegative(in.biayaPaket, QStringLiteral("Biaya Paket"), QStringLiteral("biayapaket"));
    AtMost(in.biayaPaket, DecimalColumnLimit(19, 4), QStringLiteral("Biaya Paket"), QStringLiteral("biayapaket"));
}

// An unknown id throws a validation error tied to idbooking. Callers lock first so that counts and
// writes that follow see the booking held until commit.
void LockBooking(TKxConnection &tx, qint64 id)
{
    Check(!tx.select(QStringLiteral("select idbooking from booking where idbooking = %1 for update").arg(id))->isEmpty(),
          QStringLiteral("Data booking tidak ditemukan"), QStringLiteral("idbooking"));
}

// One statement copies every nonzero cost line of the registration into the booking's totals. A
// missing kursawal counts as 1. Any negative sign means -1, and any other sign, 0 included, means
// 1. A row that meets an existing one under the table's unique key only changes biaya, and its
// stored kursawal stays. Example: a booking row already holding 2500 meets a registration line of
// 1000 with sign -1 and is left at 1500.
void AddRegistrationToBooking(TKxConnection &tx, qint64 idBooking, qint64 idPendaftaran, int sign)
{
    tx.exec(QStringLiteral("insert into bookingbiaya (idbooking, kodeuang, biaya, kursawal) "
                           "select %1, kodeuang, %3 * biaya, ifnull(kursawal, 1) from pendaftarbiaya "
                           "where idpendaftaran = %2 and biaya <> 0 "
                           "on duplicate key update biaya = ifnull(bookingbiaya.biaya, 0) + values(biaya)")
                .arg(idBooking)
                .arg(idPendaftaran)
                .arg(sign < 0 ? -1 : 1));
}

// Delegates to the ledger's settling for the booking kind. Call it inside the same transaction
// after the totals change.
void RefreshBookingLunas(TKxConnection &tx, qint64 idBooking)
{
    SettleLedgerOwner(tx, Ledger(lkBooking), idBooking);
}

// The level check throws before any query runs. Then any registration of the booking's partner and
// package with statusberangkat 1 blocks the change. The count joins through the booking row, so it
// sees only that booking's current pair.
void CheckBookingChange(TKxConnection &connection, qint64 idBooking)
{
    // A booking counts for every registration of its partner and package:
    // only the administrators' level changes one, and none whose pilgrims
    // have departed.
    Check(CurrentUser.isAdministrator(), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    const auto departed = connection.select(QStringLiteral("select count(*) from pendaftaran p join booking b on b.idagen = p.idagen "
                                                           "and b.idpakettravel = p.idpakettravel where b.idbooking = %1 "
                                                           "and p.statusberangkat = 1")
                                                .arg(idBooking));
    Check(departed->valueAt(0, 0).toInt() == 0, QStringLiteral("Data tidak dapat diubah karena sudah digunakan di pendaftaran"));
}

// Rights are checked before the transaction opens, so a refused user leaves nothing locked.
TSavedBooking SaveBooking(TKxConnection &connection, const TBookingInput &input, const TBookingOptions &options)
{
    RequireRight(miBooking, input.id.isNull() ? rmInsert : rmEdit);
    // Repricing the pair's registrations changes stored documents.
    if (options.ubahPendaftaran)
        RequireRight(miBooking, rmEdit);
    // The currency code is trimmed and upper-cased before validation, so " usd" is stored as "USD"
    // and its 3-character limit is measured after trimming.
    TBookingInput in = input;
    in.kodeUang = in.kodeUang.trimmed().toUpper();
    ValidateBooking(in);
    return connection.inTransaction([&](TKxConnection &tx) {
        const qint64 idAgen = in.idAgen.toLongLong();
        const qint64 idPaket = in.idPaketTravel.toLongLong();
        // Locks the pair's booking row, if there is one, until commit, so two workstations saving
        // the same pair take turns. When no row exists nothing is locked, and a concurrent insert
        // is caught by the unique key at the insert below.
        const auto pair = tx.select(QStringLiteral("select idbooking from booking where idagen = %1 and idpakettravel = %2 "
                                                   "order by idbooking limit 1 for update")
                                        .arg(idAgen)
                                        .arg(idPaket));
        QVariant id = in.id;
        if (!pair->isEmpty()) {
            const qint64 existing = pair->valueAt(0, 0).toLongLong();
            // Without the "yes" to the booking question, the save throws that question itself as
            // the error, tied to idagen.
            Check(options.ubahBooking, pairNames(tx, in), QStringLiteral("idagen"));
            // Moving a stored booking onto a pair that already has a different booking is refused.
            // A new entry, or the pair's own booking, passes.
            Check(id.isNull() || id.toLongLong() == existing, QStringLiteral("Mitra ini sudah punya booking lain untuk paket tersebut"),
                  QStringLiteral("idpakettravel"));
            // A new entry that meets the pair's booking changes that booking.
            RequireRight(miBooking, rmEdit);
            // From here on the pair's booking is the target, so a new entry updates it instead of
            // inserting a second row.
            id = existing;
        } else if (!id.isNull()) {
            // The booking moves to another pair: only while nothing counts on it.
            LockBooking(tx, id.toLongLong());
            // Adds three counts: registrations of the booking's current pair, registrations that
            // name it directly, and its payments. Any nonzero total blocks the move.
            const auto used = tx.select(QStringLiteral("select (select count(*) from pendaftaran p join booking b on b.idagen = p.idagen "
                                                       "and b.idpakettravel = p.idpakettravel where b.idbooking = %1) + "
                                                       "(select count(*) from pendaftaran where idbooking = %1) + "
                                                       "(select count(*) from bookingbayar where idbooking = %1)")
                                            .arg(id.toLongLong()));
            Check(used->valueAt(0, 0).toInt() == 0, QStringLiteral("Data tidak dapat diubah karena sudah digunakan di pendaftaran"));
        }
        TAuditedRow audit(tx, QStringLiteral("booking"), QStringLiteral("idbooking"));
        // Runs for every stored target, including a new entry redirected onto the pair's booking.
        // The version check runs only when the form loaded a booking, since in.versi belongs to
        // that booking.
        if (!id.isNull()) {
            CheckBookingChange(tx, id.toLongLong());
            audit.before(id);
            // Another workstation's change (or a payment) since the form
            // loaded the booking: the form reloads first.
            if (!in.id.isNull())
                CheckDocumentVersion(tx, QStringLiteral("booking"), QStringLiteral("idbooking"), id.toLongLong(), in.versi);
        }
        TKxSQL row;
        row.TableName = QStringLiteral("booking");
        // Writes only the columns the field set allows. tanggal and iduser are set separately, and
        // iduser is always the current user.
        SetColumns(row, in, BookingFields());
        row.Set(QStringLiteral("tanggal"), dateLiteral(in.tanggal));
        row.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
        TSavedBooking saved;
        if (id.isNull()) {
            try {
                tx.exec(row.InsertText());
            } catch (const EDatabaseError &e) {
                // Another workstation booked the pair meanwhile.
                if (e.code() == 1062)
                    throw EValidation(pairNames(tx, in), QStringLiteral("idagen"));
                throw;
            }
            saved.id = qint64(tx.lastInsertId());
        } else {
            // Only updates bump the version, so a form still holding the old version fails
            // CheckDocumentVersion on its next save.
            row.Set(QStringLiteral("versi"), NextVersionLiteral());
            row.Where(QStringLiteral("idbooking"), QString::number(id.toLongLong()));
            tx.exec(row.UpdateText());
            saved.id = id.toLongLong();
        }
        // The action follows id, not saved.id, so a new entry redirected to the pair's booking is
        // recorded as a change.
        audit.record(id.isNull() ? aaTambah : aaUbah, saved.id);
        if (options.ubahPendaftaran) {
            // Locked in key order; the per-package ones move the booking's
            // totals from their old amounts to their new ones.
            const auto regs = tx.select(QStringLiteral("select idpendaftaran, idbooking from pendaftaran where %1 "
                                                       "order by idpendaftaran for update")
                                            .arg(changeableRegistrations(idAgen, idPaket)));
            // Holds each touched booking once, so each is settled only once after the loop.
            std::set<qint64> bookings;
            for (int r = 0; r < regs->recordCount(); ++r) {
                const qint64 idPendaftaran = regs->valueAt(r, 0).toLongLong();
                // A null idbooking means the registration is not held per package and has no
                // totals to move. It is still repriced and counted.
                const bool perPaket = !regs->isNullAt(r, 1);
                const qint64 idBooking = perPaket ? regs->valueAt(r, 1).toLongLong() : 0;
                if (perPaket) {
                    // The amounts are taken back before repricing and added after it, so the
                    // totals move from the old amounts to the new ones. In the other order the new
                    // amounts would be subtracted.
                    AddRegistrationToBooking(tx, idBooking, idPendaftaran, -1);
                    bookings.insert(idBooking);
                }
                RepricePendaftaran(tx, idPendaftaran, in.kodeUang, in.biayaPaket);
                if (perPaket)
                    AddRegistrationToBooking(tx, idBooking, idPendaftaran, 1);
                ++saved.pendaftaranDiubah;
            }
            for (qint64 idBooking : bookings)
                RefreshBookingLunas(tx, idBooking);
        }
        return saved;
    });
}

// Rights and level are checked before the transaction. Inside it the booking is locked before
// counting, so nothing can attach between the check and the delete. The first count blocks with
// the registration message, the second with the payment message.
void DeleteBooking(TKxConnection &connection, qint64 id)
{
    RequireRight(miBooking, rmDelete);
    Check(CurrentUser.isAdministrator(), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    connection.inTransaction([id](TKxConnection &tx) {
        LockBooking(tx, id);
        const auto used = tx.select(QStringLiteral("select (select count(*) from pendaftaran p join booking b on b.idagen = p.idagen "
                                                   "and b.idpakettravel = p.idpakettravel where b.idbooking = %1) + "
                                                   "(select count(*) from pendaftaran where idbooking = %1), "
                                                   "(select count(*) from bookingbayar where idbooking = %1)")
                                        .arg(id));
        Check(used->valueAt(0, 0).toInt() == 0, QStringLiteral("Data tidak dapat dihapus karena sudah digunakan di pendaftaran"));
        Check(used->valueAt(0, 1).toInt() == 0, QStringLiteral("Data tidak dapat dihapus karena sudah ada pembayaran"));
        TAuditedRow audit(tx, QStringLiteral("booking"), QStringLiteral("idbooking"));
        audit.before(id);
        tx.exec(QStringLiteral("delete from booking where idbooking = %1").arg(id));
        audit.record(aaHapus, id);
    });
}

// An unknown id throws. The names come from left joins, so a missing employee, partner or package
// still returns the booking.
TBookingData LoadBooking(TKxConnection &connection, qint64 id)
{
    const auto row = connection.select(QStringLiteral("select b.*, k.nama namakaryawan, a.nama namaagen, a.alamat alamatagen, "
                                                      "t.nama namapaket from booking b left join karyawan k on k.idkaryawan = b.idkaryawan "
                                                      "left join agen a on a.idagen = b.idagen "
                                                      "left join pakettravel t on t.idpakettravel = b.idpakettravel "
                                                      "where b.idbooking = %1 limit 1")
                                           .arg(id));
    Check(!row->isEmpty(), QStringLiteral("Data tidak ditemukan"));
    TBookingData data;
    ReadFields(data.input, BookingFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->value(c); });
    // id and tanggal are set explicitly, from the argument and from the row.
    data.input.id = id;
    data.input.tanggal = row->asDateTime(QStringLiteral("tanggal"));
    data.tanggal = data.input.tanggal;
    data.namaKaryawan = row->text(QStringLiteral("namakaryawan"));
    data.namaAgen = row->text(QStringLiteral("namaagen"));
    data.alamatAgen = row->text(QStringLiteral("alamatagen"));
    data.namaPaket = row->text(QStringLiteral("namapaket"));
    // lunas and posted are not in the field set. They are read as integers, and any nonzero value
    // means true.
    data.lunas = row->asInteger(QStringLiteral("lunas")) != 0;
    data.posted = row->asInteger(QStringLiteral("posted")) != 0;
    return data;
}
