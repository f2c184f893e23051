/*
 * Wraps the registration service's save and delete in hooks that keep a partner's package booking
 * in step with the registrations counting towards it. The save finds or creates the booking of the
 * partner and package under lock. It then takes the stored registration's amounts out of the
 * booking they counted towards, and afterSave adds the new amounts and refreshes each affected
 * booking's lunas. TBookingMove carries the old booking from beforeSave to afterSave. The delete
 * takes a registration's amounts out of its booking. The remaining functions are read-only lookups
 * and the list's statements.
 */
#include "partners/AgenDaftarService.h"

#include "partners/BookingService.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"
#include "units/Validation.h"

namespace {

// What the save's hooks learn about the stored registration.
struct TBookingMove
{
    // Null for a new registration or one held per participant.
    QVariant bookingLama;        // the booking the stored registration counted towards
};

// The partner's booking of the package, created on demand.
qint64 bookingOfPair(TKxConnection &tx, const TPendaftaranInput &in, bool buatBooking)
{
    // The lowest booking id of the pair, locked with for update, so a concurrent save of the same
    // pair waits for this transaction.
    const QString find = QStringLiteral("select idbooking from booking where idagen = %1 and idpakettravel = %2 "
                                        "order by idbooking limit 1 for update")
                             .arg(in.idAgen.toLongLong())
                             .arg(in.idPaketTravel.toLongLong());
    auto row = tx.select(find);
    if (!row->isEmpty())
        return row->valueAt(0, 0).toLongLong();
    // With no booking and no consent, the save stops with the question as its message on idagen;
    // the caller can ask and retry with buatBooking.
    Check(buatBooking, BookingBaruQuestion(), QStringLiteral("idagen"));
    TKxSQL booking;
    booking.TableName = QStringLiteral("booking");
    // The form's date when valid, else the server's now().
    booking.Set(QStringLiteral("tanggal"), in.tanggal.isValid() ? QuoteDateTime(in.tanggal) : QStringLiteral("now()"));
    booking.Set(QStringLiteral("idkaryawan"), QString::number(in.idKaryawan.toLongLong()));
    booking.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
    booking.Set(QStringLiteral("idagen"), QString::number(in.idAgen.toLongLong()));
    booking.Set(QStringLiteral("idpakettravel"), QString::number(in.idPaketTravel.toLongLong()));
    booking.Set(QStringLiteral("kodeuang"), QuoteStr(in.kodeUangPaket));
    booking.Set(QStringLiteral("biayapaket"), FloatToSQL(in.biayaPaket));
    try {
        tx.exec(booking.InsertText());
        return qint64(tx.lastInsertId());
    } catch (const EDatabaseError &e) {
        // Another workstation created the pair's booking meanwhile: that
        // one is the booking.
        if (e.code() != 1062)
            throw;
    }
    // After a duplicate the pair's row is read again; should it still be missing, the save is
    // refused with the same question.
    row = tx.select(find);
    Check(!row->isEmpty(), BookingBaruQuestion(), QStringLiteral("idagen"));
    return row->valueAt(0, 0).toLongLong();
}

} // namespace

QString BookingBaruQuestion()
{
    // The same text is the refusal raised in bookingOfPair.
    return QStringLiteral("Data booking tidak ditemukan, isikan data booking dengan data pada form ini?");
}

QVariant FindBooking(TKxConnection &connection, const QVariant &idAgen, const QVariant &idPaket)
{
    if (idAgen.isNull() || idPaket.isNull())
        return QVariant();
    // Same lowest-id choice as the save, but read without a lock.
    const auto row = connection.select(QStringLiteral("select idbooking from booking where idagen = %1 and idpakettravel = %2 "
                                                      "order by idbooking limit 1")
                                           .arg(idAgen.toLongLong())
                                           .arg(idPaket.toLongLong()));
    return row->isEmpty() ? QVariant() : QVariant(row->valueAt(0, 0).toLongLong());
}

TBookingPrice BookingPrice(TKxConnection &connection, const QVariant &idAgen, const QVariant &idPaket)
{
    TBookingPrice price;
    if (idAgen.isNull() || idPaket.isNull())
        return price;
    const auto row = connection.select(QStringLiteral("SELECT kodeuang, biayapaket FROM `booking` WHERE idpakettravel = %2 "
                                                      "AND idagen = %1 order by idbooking limit 1")
                                           .arg(idAgen.toLongLong())
                                           .arg(idPaket.toLongLong()));
    // A booking whose biayapaket is zero counts as having no price, so found stays false.
    if (row->isEmpty() || row->decimalAt(0, 1).isZero())
        return price;
    price.found = true;
    price.kodeUang = row->textAt(0, 0);
    price.biayaPaket = row->decimalAt(0, 1);
    return price;
}

std::vector<TPendaftarFasilitas> LoadPaketFasilitasMitra(TKxConnection &connection, const QVariant &idPaket)
{
    std::vector<TPendaftarFasilitas> lines;
    if (idPaket.isNull())
        return lines;
    // Goods without a stock row read as stock 0, and lines with quantity 0 or less are left out.
    const auto rows = connection.select(QStringLiteral("select f.idbarang, b.nama, f.qty, ifnull(s.qty, 0) stok from fasilitas f "
                                                       "left join barang b on b.idbarang = f.idbarang "
                                                       "left join stok s on s.idbarang = f.idbarang "
                                                       "where f.idpakettravel = %1 and f.qty > 0 order by f.idx")
                                            .arg(idPaket.toLongLong()));
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r)
        lines.push_back({in.integer(r, "idbarang"), in.text(r, "nama"), in.decimal(r, "qty"), in.decimal(r, "qty"), Decimal(),
                         in.decimal(r, "stok"), Decimal()});
    return lines;
}

TSavedPendaftaran SaveAgenDaftar(TKxConnection &connection, const TPendaftaranInput &input, const TAgenDaftarOptions &options)
{
    // The number is required only when one was proposed or the registration is stored; a new one
    // without a proposal may leave it empty here.
    if (!input.nomorUsulan.isEmpty() || !input.id.isNull())
        Required(input.nomor.trimmed(), QStringLiteral("Nomor"), QStringLiteral("nomor"));
    Required(input.idAgen, QStringLiteral("Mitra"), QStringLiteral("idagen"));
    // Only 0 and 1 are accepted as receivable modes.
    Check(options.rincianPiutang == rpPerJamaah || options.rincianPiutang == rpPerPaket,
          QStringLiteral("Penghitungan piutang tidak dikenal"), QStringLiteral("rincian_piutang"));
    TBookingMove move;
    TPendaftaranHooks hooks;
    hooks.mitra = true;
    hooks.beforeSave = [&](TKxConnection &tx, TPendaftaranInput &in) {
        // Reset on each call, so no booking from an earlier call carries over into afterSave.
        move = TBookingMove();
        int payments = 0;
        if (!in.id.isNull()) {
            // The stored booking and the payment count are read in one query; a null booking means
            // per participant.
            const auto stored = tx.select(QStringLiteral("select idbooking, (select count(*) from pendaftarbayar y "
                                                         "where y.idpendaftaran = p.idpendaftaran) from pendaftaran p "
                                                         "where p.idpendaftaran = %1")
                                              .arg(in.id.toLongLong()));
            if (!stored->isEmpty()) {
                move.bookingLama = stored->isNullAt(0, 0) ? QVariant() : QVariant(stored->valueAt(0, 0).toLongLong());
                payments = stored->valueAt(0, 1).toInt();
            }
        }
        // The booking is resolved in both modes, so even a per-participant save needs one, or
        // buatBooking.
        const qint64 booking = bookingOfPair(tx, in, options.buatBooking);
        const bool perPaket = options.rincianPiutang == rpPerPaket;
        // With payments, the mode must match the stored one. For example, stored per participant
        // (no booking), 2 payments and a new per-package mode gives true == false, and the save is
        // refused. Without payments, any change passes.
        Check(payments == 0 || perPaket == !move.bookingLama.isNull(),
              QStringLiteral("Cara penghitungan piutang tidak dapat diubah karena sudah ada pembayaran"),
              QStringLiteral("rincian_piutang"));
        in.idBooking = perPaket ? QVariant(booking) : QVariant();
        if (!move.bookingLama.isNull()) {
            const qint64 lama = move.bookingLama.toLongLong();
            // A different old booking is locked here as well; the new one is already locked by the
            // lookup.
            if (lama != booking)
                LockBooking(tx, lama);
            // The stored amounts leave the booking; the save's own amounts
            // join it again below when it stays per package.
            AddRegistrationToBooking(tx, lama, in.id.toLongLong(), -1);
            // Switching to per participant returns every amount to unpaid, so the registration
            // owes its cost itself.
            if (!perPaket)
                tx.exec(QStringLiteral("update pendaftarbiaya set bayar = 0 where idpendaftaran = %1").arg(in.id.toLongLong()));
        }
    };
    hooks.afterSave = [&](TKxConnection &tx, const TPendaftaranInput &in, qint64 id) {
        // Adds the saved amounts to the new booking and recomputes its lunas.
        if (!in.idBooking.isNull()) {
            AddRegistrationToBooking(tx, in.idBooking.toLongLong(), id, 1);
            RefreshBookingLunas(tx, in.idBooking.toLongLong());
        }
        // The old booking is refreshed separately only when it differs, since an unchanged one was
        // refreshed just above.
        if (!move.bookingLama.isNull() && move.bookingLama != in.idBooking)
            RefreshBookingLunas(tx, move.bookingLama.toLongLong());
    };
    // The hooks capture move and options by reference; SavePendaftaran runs them during this call.
    return SavePendaftaran(connection, input, hooks);
}

void DeleteAgenDaftar(TKxConnection &connection, qint64 id)
{
    TPendaftaranHooks hooks;
    hooks.mitra = true;
    hooks.beforeDelete = [](TKxConnection &tx, qint64 idPendaftaran) {
        const auto stored = tx.select(QStringLiteral("select idbooking from pendaftaran where idpendaftaran = %1").arg(idPendaftaran));
        // A missing registration or one held per participant has nothing to take out of a booking.
        if (stored->isEmpty() || stored->isNullAt(0, 0))
            return;
        const qint64 booking = stored->valueAt(0, 0).toLongLong();
        // The amounts leave the booking under lock, and its lunas is recomputed.
        LockBooking(tx, booking);
        AddRegistrationToBooking(tx, booking, idPendaftaran, -1);
        RefreshBookingLunas(tx, booking);
    };
    DeletePendaftaran(connection, id, hooks);
}

QString AgenDaftarListCondition(const TAgenDaftarListFilter &f)
{
    QString where;
    if (f.filterTanggal)
        where += QStringLiteral(" and cast(p.tanggal as date) between %1 and %2").arg(QuoteDateSQL(f.dari), QuoteDateSQL(f.sampai));
    if (!f.idPaketTravel.isNull())
        where += QStringLiteral(" and (p.idpakettravel=%1)").arg(f.idPaketTravel.toLongLong());
    if (!f.idAgen.isNull())
        where += QStringLiteral(" and (p.idagen=%1)").arg(f.idAgen.toLongLong());
    where += StatusChoiceCondition(QStringLiteral("statuspaspor"), f.paspor);
    where += StatusChoiceCondition(QStringLiteral("statusjadwal"), f.penjadwalan);
    where += StatusChoiceCondition(QStringLiteral("statusberangkat"), f.keberangkatan);
    where += QStringLiteral(" and (p.batal=0)");
    return where;
}

QString AgenDaftarListSql(const QString &condition)
{
    // rinci is 1 when the registration has no booking, i.e. it is held per participant.
    // idpendaftarbayar is its latest payment.
    return QStringLiteral("select p.idpendaftaran, p.tanggal, p.nomor, p.blnthnberangkat, p.idpeserta, j.nama namapeserta, "
                          "p.idpakettravel, t.nama namapaket, p.lunas, p.batal, p.posted, p.statusberangkat, p.statusjadwal, "
                          "p.statuspaspor, p.statuscekmedis, p.statusfasilitas, p.idagen, a.nama namaagen, "
                          "if(p.idbooking is null, 1, 0) rinci, p.idbooking, "
                          "(SELECT MAX(idpendaftarbayar) FROM pendaftarbayar WHERE idpendaftaran = p.`idpendaftaran`) as idpendaftarbayar "
                          "from pendaftaran p left join peserta j on j.idpeserta = p.idpeserta "
                          "left join pakettravel t on t.idpakettravel = p.idpakettravel left join agen a on a.idagen = p.idagen "
                          "where true and (p.idagen is not null)")
           + condition;
}

QString AgenDaftarBiayaSql(const QString &condition)
{
    // Only cost lines above zero. The appended condition refers to the registration alias p.
    return QStringLiteral("select d.* from pendaftaran p left join pendaftarbiaya d on d.idpendaftaran=p.idpendaftaran "
                          "where true and (d.biaya > 0) and (p.idagen is not null)")
           + condition;
}
