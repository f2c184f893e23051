#include "partners/BookingService.h"

#include "access/MenuIndex.h"
#include "accounting/JournalRemoval.h"
#include "registration/RegistrationBalance.h"
#include "registration/RegistrationService.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

#include <map>
#include <set>

namespace {

const QString ReloadMessage = QStringLiteral("Data sudah diubah oleh pengguna lain, silakan muat ulang");

const TDocumentNumberTarget &paymentNumberTarget()
{
    static const TDocumentNumberTarget target{QStringLiteral("bookingbayar"), QStringLiteral("nomor"),
                                              QStringLiteral("Nomor pembayaran sudah ada"), QStringLiteral("idbookingbayar")};
    return target;
}

QString dateLiteral(const QDateTime &tanggal)
{
    return tanggal.isValid() ? QuoteDateTime(tanggal) : QStringLiteral("now()");
}

// The registrations of a pair that a price change may still touch.
QString changeableRegistrations(qint64 idAgen, qint64 idPaket)
{
    return QStringLiteral("idagen = %1 and idpakettravel = %2 and posted = 0 and batal = 0 and statusberangkat = 0")
        .arg(idAgen)
        .arg(idPaket);
}

QString bookingQuestion(const QString &namaAgen, const QString &namaPaket)
{
    return QStringLiteral("Agen %1 sudah pernah booking paket %2, diubah?").arg(namaAgen, namaPaket);
}

QString pairNames(TKxConnection &connection, const TBookingInput &in)
{
    const auto names = connection.select(QStringLiteral("select (select nama from agen where idagen = %1), "
                                                        "(select nama from pakettravel where idpakettravel = %2)")
                                             .arg(in.idAgen.toLongLong())
                                             .arg(in.idPaketTravel.toLongLong()));
    return bookingQuestion(names->textAt(0, 0), names->textAt(0, 1));
}

} // namespace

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
        },
        {}};
    return set;
}

QString UbahPendaftaranQuestion()
{
    return QStringLiteral("Apakah anda akan merubah data pada pendaftaran?");
}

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

void ValidateBooking(const TBookingInput &in)
{
    ValidateFields(in, BookingFields());
    NotNegative(in.biayaPaket, QStringLiteral("Biaya Paket"), QStringLiteral("biayapaket"));
    AtMost(in.biayaPaket, DecimalColumnLimit(19, 4), QStringLiteral("Biaya Paket"), QStringLiteral("biayapaket"));
}

void LockBooking(TKxConnection &tx, qint64 id)
{
    Check(!tx.select(QStringLiteral("select idbooking from booking where idbooking = %1 for update").arg(id))->isEmpty(),
          QStringLiteral("Data booking tidak ditemukan"), QStringLiteral("idbooking"));
}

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

void RefreshBookingLunas(TKxConnection &tx, qint64 idBooking)
{
    tx.exec(QStringLiteral("delete from bookingbiaya where idbooking = %1 and ifnull(biaya, 0) = 0 and ifnull(bayar, 0) = 0 "
                           "and ifnull(titipan, 0) = 0 and not exists (select 1 from bookingbayardtl d join bookingbayar y "
                           "on y.idbookingbayar = d.idbookingbayar where y.idbooking = %1 and d.kodeuang = bookingbiaya.kodeuang)")
                .arg(idBooking));
    const auto rows = tx.select(QStringLiteral("select b.biaya, b.bayar, b.titipan, ifnull(nullif(m.kursjual, 0), 1) "
                                               "from bookingbiaya b left join matauang m on m.kodeuang = b.kodeuang "
                                               "where b.idbooking = %1")
                                    .arg(idBooking));
    Decimal saldo;
    for (int r = 0; r < rows->recordCount(); ++r)
        saldo += (rows->decimalAt(r, 0) - rows->decimalAt(r, 1) - rows->decimalAt(r, 2)) * rows->decimalAt(r, 3);
    const bool lunas = rows->recordCount() > 0 && saldo <= Decimal();
    tx.exec(QStringLiteral("update booking set lunas = %1 where idbooking = %2").arg(lunas ? 1 : 0).arg(idBooking));
}

TSavedBooking SaveBooking(TKxConnection &connection, const TBookingInput &input, const TBookingOptions &options)
{
    RequireRight(miBooking, input.id.isNull() ? rmInsert : rmEdit);
    TBookingInput in = input;
    in.kodeUang = in.kodeUang.trimmed().toUpper();
    ValidateBooking(in);
    return connection.inTransaction([&](TKxConnection &tx) {
        const qint64 idAgen = in.idAgen.toLongLong();
        const qint64 idPaket = in.idPaketTravel.toLongLong();
        const auto pair = tx.select(QStringLiteral("select idbooking from booking where idagen = %1 and idpakettravel = %2 "
                                                   "order by idbooking limit 1 for update")
                                        .arg(idAgen)
                                        .arg(idPaket));
        QVariant id = in.id;
        if (!pair->isEmpty()) {
            const qint64 existing = pair->valueAt(0, 0).toLongLong();
            Check(options.ubahBooking, pairNames(tx, in), QStringLiteral("idagen"));
            Check(id.isNull() || id.toLongLong() == existing, QStringLiteral("Mitra ini sudah punya booking lain untuk paket tersebut"),
                  QStringLiteral("idpakettravel"));
            id = existing;
        } else if (!id.isNull()) {
            // The booking moves to another pair: only while nothing counts on it.
            LockBooking(tx, id.toLongLong());
            const auto used = tx.select(QStringLiteral("select (select count(*) from pendaftaran p join booking b on b.idagen = p.idagen "
                                                       "and b.idpakettravel = p.idpakettravel where b.idbooking = %1) + "
                                                       "(select count(*) from pendaftaran where idbooking = %1) + "
                                                       "(select count(*) from bookingbayar where idbooking = %1)")
                                            .arg(id.toLongLong()));
            Check(used->valueAt(0, 0).toInt() == 0, QStringLiteral("Data tidak dapat diubah karena sudah digunakan di pendaftaran"));
        }
        TKxSQL row;
        row.TableName = QStringLiteral("booking");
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
            row.Where(QStringLiteral("idbooking"), QString::number(id.toLongLong()));
            tx.exec(row.UpdateText());
            saved.id = id.toLongLong();
        }
        if (options.ubahPendaftaran) {
            // Locked in key order; the per-package ones move the booking's
            // totals from their old amounts to their new ones.
            const auto regs = tx.select(QStringLiteral("select idpendaftaran, idbooking from pendaftaran where %1 "
                                                       "order by idpendaftaran for update")
                                            .arg(changeableRegistrations(idAgen, idPaket)));
            std::set<qint64> bookings;
            for (int r = 0; r < regs->recordCount(); ++r) {
                const qint64 idPendaftaran = regs->valueAt(r, 0).toLongLong();
                const bool perPaket = !regs->isNullAt(r, 1);
                const qint64 idBooking = perPaket ? regs->valueAt(r, 1).toLongLong() : 0;
                if (perPaket) {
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

void DeleteBooking(TKxConnection &connection, qint64 id)
{
    RequireRight(miBooking, rmDelete);
    connection.inTransaction([id](TKxConnection &tx) {
        LockBooking(tx, id);
        const auto used = tx.select(QStringLiteral("select (select count(*) from pendaftaran p join booking b on b.idagen = p.idagen "
                                                   "and b.idpakettravel = p.idpakettravel where b.idbooking = %1) + "
                                                   "(select count(*) from pendaftaran where idbooking = %1), "
                                                   "(select count(*) from bookingbayar where idbooking = %1)")
                                        .arg(id));
        Check(used->valueAt(0, 0).toInt() == 0, QStringLiteral("Data tidak dapat dihapus karena sudah digunakan di pendaftaran"));
        Check(used->valueAt(0, 1).toInt() == 0, QStringLiteral("Data tidak dapat dihapus karena sudah ada pembayaran"));
        tx.exec(QStringLiteral("delete from booking where idbooking = %1").arg(id));
    });
}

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
    data.input.id = id;
    data.input.tanggal = row->asDateTime(QStringLiteral("tanggal"));
    data.tanggal = data.input.tanggal;
    data.namaKaryawan = row->text(QStringLiteral("namakaryawan"));
    data.namaAgen = row->text(QStringLiteral("namaagen"));
    data.alamatAgen = row->text(QStringLiteral("alamatagen"));
    data.namaPaket = row->text(QStringLiteral("namapaket"));
    data.lunas = row->asInteger(QStringLiteral("lunas")) != 0;
    data.posted = row->asInteger(QStringLiteral("posted")) != 0;
    return data;
}

// ---------------------------------------------------------------- payments

const QStringList &JenisBayarBookingList()
{
    static const QStringList list{QStringLiteral("Tunai"), QStringLiteral("Transfer"), QStringLiteral("Cek/BG")};
    return list;
}

const TFieldSet<TBookingBayarInput> &BookingBayarFields()
{
    static const TFieldSet<TBookingBayarInput> set{
        QStringLiteral("bookingbayar"),
        {
            {QStringLiteral("idbookingbayar"), &TBookingBayarInput::id, QStringLiteral("Pembayaran"), 0, ffKey},
            {QStringLiteral("idbooking"), &TBookingBayarInput::idBooking, QStringLiteral("Nomor Booking"), 0, ffRequired},
            {QStringLiteral("tanggal"), &TBookingBayarInput::tanggal, QStringLiteral("Tanggal"), 0, ffNoWrite},
            {QStringLiteral("nomor"), &TBookingBayarInput::nomor, QStringLiteral("Nomor Pembayaran"), 25, ffNoWrite},
            {QStringLiteral("idkaryawan"), &TBookingBayarInput::idKaryawan, QStringLiteral("Karyawan"), 0, ffRequired},
            {QStringLiteral("jnsbayar"), &TBookingBayarInput::jnsBayar, QStringLiteral("Jenis pembayaran"), 0, ffRequired},
            {QStringLiteral("idbank"), &TBookingBayarInput::idBank, QStringLiteral("Nama Bank"), 0, ffNullIfEmpty},
            {QStringLiteral("noac"), &TBookingBayarInput::noAc, QStringLiteral("A/C"), 15},
            {QStringLiteral("idpenyimpan"), &TBookingBayarInput::idPenyimpan, QStringLiteral("Penyimpanan uang"), 0, ffRequired},
            {QStringLiteral("nominal"), &TBookingBayarInput::nominal, QStringLiteral("Besar pembayaran")},
            {QStringLiteral("dianggap_titipan"), &TBookingBayarInput::dianggapTitipan, QStringLiteral("Dianggap titipan"), 0,
             ffOption},
        },
        {}};
    return set;
}

std::vector<TAllocationRow> BookingPaymentRows(TKxConnection &connection, qint64 idBooking, const QVariant &idBookingBayar,
                                               bool lock)
{
    const TCurrencyRates rates = LoadCurrencyRates(connection);
    const auto rows = connection.select(QStringLiteral("select b.kodeuang, ifnull(b.biaya, 0), ifnull(b.bayar, 0) - ifnull(d.bayarkan, 0), "
                                                       "ifnull(b.titipan, 0) - ifnull(d.titipkan, 0), ifnull(d.bayarkan, 0), "
                                                       "ifnull(d.titipkan, 0) from bookingbiaya b left join bookingbayardtl d "
                                                       "on d.kodeuang = b.kodeuang and d.idbookingbayar = %2 "
                                                       "where b.idbooking = %1 order by b.kodeuang%3")
                                            .arg(idBooking)
                                            .arg(idBookingBayar.isNull() ? 0 : idBookingBayar.toLongLong())
                                            .arg(lock ? QStringLiteral(" for update") : QString()));
    std::vector<TAllocationRow> list;
    for (int r = 0; r < rows->recordCount(); ++r) {
        TAllocationRow row;
        row.kodeUang = rows->textAt(r, 0);
        row.kurs = rates.of(row.kodeUang);
        row.biaya = rows->decimalAt(r, 1);
        row.bayar = rows->decimalAt(r, 2);
        row.titipan = rows->decimalAt(r, 3);
        row.bayarkan = rows->decimalAt(r, 4);
        row.titipkan = rows->decimalAt(r, 5);
        list.push_back(row);
    }
    return list;
}

TPaymentCurrency BookingPaymentCurrency(TKxConnection &connection, const QVariant &idPenyimpan, const QVariant &idBookingBayar)
{
    Required(idPenyimpan, QStringLiteral("Penyimpanan uang"), QStringLiteral("idpenyimpan"));
    const auto row = connection.select(QStringLiteral("select s.kodeuang, ifnull(nullif(m.kursjual, 0), 1), s.jenis, s.nama, "
                                                      "(select y.kurs from bookingbayar y where y.idbookingbayar = %2 "
                                                      "and y.kodeuang = s.kodeuang) from penyimpan s "
                                                      "left join matauang m on m.kodeuang = s.kodeuang where s.idpenyimpan = %1")
                                           .arg(idPenyimpan.toLongLong())
                                           .arg(idBookingBayar.isNull() ? 0 : idBookingBayar.toLongLong()));
    Check(!row->isEmpty(), QStringLiteral("Penyimpanan uang tidak ditemukan"), QStringLiteral("idpenyimpan"));
    TPaymentCurrency currency;
    currency.kodeUang = row->textAt(0, 0);
    currency.kurs = row->isNullAt(0, 4) ? row->decimalAt(0, 1) : row->decimalAt(0, 4);
    currency.jenis = row->valueAt(0, 2).toInt();
    currency.nama = row->textAt(0, 3);
    return currency;
}

TPaymentSnapshot ReadBookingPaymentSnapshot(TKxConnection &connection, const TBookingBayarInput &in)
{
    TPaymentSnapshot shown;
    shown.rows = BookingPaymentRows(connection, in.idBooking.toLongLong(), in.id);
    const TPaymentCurrency currency = BookingPaymentCurrency(connection, in.idPenyimpan, in.id);
    shown.kodeUang = currency.kodeUang;
    shown.kurs = currency.kurs;
    return shown;
}

void ValidateBookingBayar(const TBookingBayarInput &in)
{
    if (!in.nomorUsulan.isEmpty() || !in.id.isNull())
        Required(in.nomor, QStringLiteral("Nomor Pembayaran"), QStringLiteral("nomor"));
    Required(in.idKaryawan, QStringLiteral("Karyawan"), QStringLiteral("idkaryawan"));
    Required(in.idBooking, QStringLiteral("Nomor Booking"), QStringLiteral("idbooking"));
    Required(in.jnsBayar, QStringLiteral("Jenis pembayaran"), QStringLiteral("jnsbayar"));
    OneOf(in.jnsBayar, JenisBayarBookingList(), QStringLiteral("Jenis pembayaran"), QStringLiteral("jnsbayar"));
    if (in.jnsBayar != QLatin1String("Tunai")) {
        Required(in.idBank, QStringLiteral("Nama Bank"), QStringLiteral("idbank"));
        Required(in.noAc.trimmed(), QStringLiteral("A/C"), QStringLiteral("noac"));
    }
    Required(in.idPenyimpan, QStringLiteral("Penyimpanan uang"), QStringLiteral("idpenyimpan"));
    MaxLength(in.noAc, 15, QStringLiteral("A/C"), QStringLiteral("noac"));
    MaxLength(in.nomor, 25, QStringLiteral("Nomor Pembayaran"), QStringLiteral("nomor"));
    Check(!in.nominal.isNegative(), QStringLiteral("Besar pembayaran tidak boleh kurang dari 0"), QStringLiteral("nominal"));
    AtMost(in.nominal, DecimalColumnLimit(19, 4), QStringLiteral("Besar pembayaran"), QStringLiteral("nominal"));
}

namespace {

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

struct TStoredBookingBayar
{
    qint64 idBooking = 0;
    int seq = 0;
    bool posted = false;
    QString nomor;
};

TStoredBookingBayar lockBookingBayar(TKxConnection &tx, qint64 id)
{
    const auto row = tx.select(QStringLiteral("select idbooking, seq, ifnull(posted, 0), nomor from bookingbayar "
                                              "where idbookingbayar = %1 for update")
                                   .arg(id));
    Check(!row->isEmpty(), GoneMessage());
    return {row->valueAt(0, 0).toLongLong(), row->valueAt(0, 1).toInt(), row->valueAt(0, 2).toInt() != 0, row->textAt(0, 3)};
}

// Adds (sign 1) or takes back (sign -1) a payment's lines to or from the
// booking's paid and held amounts.
void applyLines(TKxConnection &tx, qint64 idBooking, const std::vector<TAllocationRow> &lines, int sign)
{
    if (lines.empty())
        return;
    TKxSQL sql;
    sql.TableName = QStringLiteral("bookingbiaya");
    sql.Fields = {QStringLiteral("idbooking"), QStringLiteral("kodeuang"), QStringLiteral("bayar"), QStringLiteral("titipan"),
                  QStringLiteral("kursawal")};
    for (const TAllocationRow &line : lines)
        sql.AddRow({QString::number(idBooking), QuoteStr(line.kodeUang), FloatToSQL(line.bayarkan * Decimal(sign)),
                    FloatToSQL(line.titipkan * Decimal(sign)), FloatToSQL(line.kurs)});
    tx.exec(sql.InsertText() + QStringLiteral(" on duplicate key update bayar = ifnull(bookingbiaya.bayar, 0) + values(bayar), "
                                              "titipan = ifnull(bookingbiaya.titipan, 0) + values(titipan)"));
}

std::vector<TAllocationRow> storedLines(TKxConnection &tx, qint64 idBookingBayar)
{
    return StoredAllocationLines(tx, QStringLiteral("bookingbayardtl"), QStringLiteral("idbookingbayar"), idBookingBayar);
}

} // namespace

TSavedBookingBayar SaveBookingBayar(TKxConnection &connection, const TBookingBayarInput &input)
{
    RequireRight(miBooking, input.id.isNull() ? rmInsert : rmEdit);
    TBookingBayarInput in = input;
    in.nomor = in.nomor.trimmed();
    in.noAc = in.noAc.trimmed();
    if (in.jnsBayar == QLatin1String("Tunai")) {
        in.idBank = QVariant();
        in.noAc.clear();
    }
    ValidateBookingBayar(in);
    return InNumberedTransaction(connection, [&](TKxConnection &tx) {
        const qint64 idBooking = in.idBooking.toLongLong();
        // The booking row first: every payment of the booking, and every
        // per-package registration adding to it, waits here.
        LockBooking(tx, idBooking);
        TStoredBookingBayar stored;
        if (!in.id.isNull()) {
            stored = lockBookingBayar(tx, in.id.toLongLong());
            Check(!stored.posted, QStringLiteral("Data pembayaran sudah diposting"));
            Check(stored.idBooking == idBooking, QStringLiteral("Pembayaran ini milik booking lain"), QStringLiteral("idbooking"));
        }
        const auto agen = tx.select(QStringLiteral("select idagen from booking where idbooking = %1").arg(idBooking));
        const TPaymentCurrency currency = BookingPaymentCurrency(tx, in.idPenyimpan, in.id);
        const bool fits = in.jnsBayar == QLatin1String("Tunai") ? currency.jenis == 1 : currency.jenis == 2;
        Check(fits,
              QStringLiteral("Penyimpanan uang untuk pembayaran %1 harus %2")
                  .arg(in.jnsBayar, in.jnsBayar == QLatin1String("Tunai") ? QStringLiteral("brankas") : QStringLiteral("rekening bank")),
              QStringLiteral("idpenyimpan"));
        std::vector<TAllocationRow> rows = BookingPaymentRows(tx, idBooking, in.id, true);
        if (in.shown)
            Check(sameRows(in.shown->rows, rows) && in.shown->kodeUang == currency.kodeUang && in.shown->kurs == currency.kurs,
                  ReloadMessage);
        for (TAllocationRow &row : rows) {
            row.bayarkan = Decimal();
            row.titipkan = Decimal();
        }
        TAllocationInput allocationInput;
        allocationInput.rows = rows;
        allocationInput.kodeUang = currency.kodeUang;
        allocationInput.kurs = currency.kurs;
        allocationInput.nominal = in.nominal;
        allocationInput.dianggapTitipan = in.dianggapTitipan;
        const TAllocation allocation = AllocatePayment(allocationInput);
        CheckPaymentAmount(allocationInput, allocation);

        TSavedBookingBayar saved;
        saved.nomor = TakeDocumentNumber(tx, dkAngsuranAgen, in.nomor, in.nomorUsulan, paymentNumberTarget(), in.id);
        saved.seq = stored.seq;
        if (in.id.isNull())
            saved.seq = tx.select(QStringLiteral("select ifnull(max(seq), 0) + 1 from bookingbayar where idbooking = %1").arg(idBooking))
                            ->valueAt(0, 0)
                            .toInt();
        else
            applyLines(tx, idBooking, storedLines(tx, in.id.toLongLong()), -1);

        TKxSQL row;
        row.TableName = QStringLiteral("bookingbayar");
        SetColumns(row, in, BookingBayarFields());
        row.Set(QStringLiteral("seq"), QString::number(saved.seq));
        row.Set(QStringLiteral("idagen"), QString::number(agen->valueAt(0, 0).toLongLong()));
        row.Set(QStringLiteral("nomor"), QuoteStr(saved.nomor));
        row.Set(QStringLiteral("tanggal"), dateLiteral(in.tanggal));
        row.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
        row.Set(QStringLiteral("kodeuang"), QuoteStr(currency.kodeUang));
        row.Set(QStringLiteral("kurs"), FloatToSQL(currency.kurs));
        row.Set(QStringLiteral("selisihkurs"), FloatToSQL(allocation.selisihKurs));
        row.Set(QStringLiteral("kodeuangselisih"), QuoteStr(LoadCurrencyRates(tx).kodeUangAcuan));
        if (in.id.isNull()) {
            tx.exec(row.InsertText());
            saved.id = qint64(tx.lastInsertId());
        } else {
            row.Where(QStringLiteral("idbookingbayar"), QString::number(in.id.toLongLong()));
            tx.exec(row.UpdateText());
            saved.id = in.id.toLongLong();
            tx.exec(QStringLiteral("delete from bookingbayardtl where idbookingbayar = %1").arg(saved.id));
        }
        std::vector<TAllocationRow> lines;
        for (const TAllocationRow &line : allocation.rows)
            if (!line.bayarkan.isZero() || !line.titipkan.isZero())
                lines.push_back(line);
        if (!lines.empty()) {
            TKxSQL dtl;
            dtl.TableName = QStringLiteral("bookingbayardtl");
            dtl.Fields = {QStringLiteral("idbookingbayar"), QStringLiteral("kodeuang"), QStringLiteral("kurs"), QStringLiteral("bayarkan"),
                          QStringLiteral("titipkan")};
            for (const TAllocationRow &line : lines)
                dtl.AddRow({QString::number(saved.id), QuoteStr(line.kodeUang), FloatToSQL(line.kurs), FloatToSQL(line.bayarkan),
                            FloatToSQL(line.titipkan)});
            tx.exec(dtl.InsertText());
            applyLines(tx, idBooking, lines, 1);
        }
        RefreshBookingLunas(tx, idBooking);
        saved.lunas = tx.select(QStringLiteral("select lunas from booking where idbooking = %1").arg(idBooking))->valueAt(0, 0).toInt() != 0;
        saved.selisihKurs = allocation.selisihKurs;
        saved.lines = lines;
        return saved;
    });
}

TLatestBookingBayar LatestBookingBayar(TKxConnection &connection, qint64 idBooking)
{
    const auto row = connection.select(QStringLiteral("select idbookingbayar, nomor, tanggal, ifnull(nojurnal, '') from bookingbayar "
                                                      "where idbooking = %1 order by tanggal desc, seq desc, idbookingbayar desc limit 1")
                                           .arg(idBooking));
    TLatestBookingBayar latest;
    if (row->isEmpty())
        return latest;
    latest.id = row->valueAt(0, 0).toLongLong();
    latest.nomor = row->textAt(0, 1);
    latest.tanggal = row->valueAt(0, 2).toDateTime();
    latest.nojurnal = row->textAt(0, 3);
    return latest;
}

QString DeleteLatestBookingBayar(TKxConnection &connection, TKxConnection *accounting, qint64 idBooking)
{
    RequireRight(miPembayaranMitra, rmDelete);
    const TLatestBookingBayar deleted = connection.inTransaction([&](TKxConnection &tx) {
        LockBooking(tx, idBooking);
        const auto latest = tx.select(QStringLiteral("select idbookingbayar, nomor, ifnull(nojurnal, '') from bookingbayar "
                                                     "where idbooking = %1 order by tanggal desc, seq desc, idbookingbayar desc "
                                                     "limit 1 for update")
                                          .arg(idBooking));
        Check(!latest->isEmpty(), QStringLiteral("Belum ada pembayaran"));
        TLatestBookingBayar found;
        found.id = latest->valueAt(0, 0).toLongLong();
        found.nomor = latest->textAt(0, 1);
        found.nojurnal = latest->textAt(0, 2);
        applyLines(tx, idBooking, storedLines(tx, found.id.toLongLong()), -1);
        tx.exec(QStringLiteral("delete from bookingbayar where idbookingbayar = %1").arg(found.id.toLongLong()));
        RefreshBookingLunas(tx, idBooking);
        return found;
    });
    // The journal lives in the accounting database: it goes once the payment
    // is gone for good; a failure names it.
    if (!deleted.nojurnal.trimmed().isEmpty()) {
        try {
            if (!accounting)
                throw EProgramError(QStringLiteral("Koneksi database akuntansi tidak tersedia"));
            DeleteJournalByNumber(*accounting, deleted.nojurnal);
        } catch (const std::exception &e) {
            throw EProgramError(JournalRemovalFailedMessage(deleted.nojurnal, ExceptionText(e)));
        }
    }
    return deleted.nomor;
}

std::vector<TRiwayatBayar> LoadBookingRiwayat(TKxConnection &connection, qint64 idBooking, const QVariant &except)
{
    const auto rows = connection.select(QStringLiteral("select idbookingbayar, tanggal, kodeuang, nominal from bookingbayar "
                                                       "where idbooking = %1 and idbookingbayar <> %2 order by tanggal, seq")
                                            .arg(idBooking)
                                            .arg(except.isNull() ? 0 : except.toLongLong()));
    std::vector<TRiwayatBayar> list;
    for (int r = 0; r < rows->recordCount(); ++r)
        list.push_back({rows->valueAt(r, 0).toLongLong(), rows->valueAt(r, 1).toDateTime(), rows->textAt(r, 2), rows->decimalAt(r, 3)});
    return list;
}

TBookingBayarData LoadBookingBayarData(TKxConnection &connection, const QVariant &idBooking, const QVariant &idBookingBayar)
{
    TBookingBayarData data;
    QVariant booking = idBooking;
    if (!idBookingBayar.isNull()) {
        const auto row = connection.select(QStringLiteral("select * from bookingbayar where idbookingbayar = %1")
                                               .arg(idBookingBayar.toLongLong()));
        Check(!row->isEmpty(), QStringLiteral("Data tidak ditemukan"));
        TBookingBayarInput &in = data.input;
        ReadFields(in, BookingBayarFields(), [&](const QString &c) { return row->hasField(c); },
                   [&](const QString &c) { return row->value(c); });
        in.id = idBookingBayar.toLongLong();
        in.nomor = row->text(QStringLiteral("nomor"));
        in.tanggal = row->asDateTime(QStringLiteral("tanggal"));
        data.posted = row->asInteger(QStringLiteral("posted")) != 0;
        data.seq = int(row->asInteger(QStringLiteral("seq")));
        booking = in.idBooking;
    }
    data.kodeUangAcuan = LoadCurrencyRates(connection).kodeUangAcuan;
    if (booking.isNull())
        return data;
    data.booking = LoadBooking(connection, booking.toLongLong());
    data.input.idBooking = booking.toLongLong();
    data.rows = BookingPaymentRows(connection, booking.toLongLong(), idBookingBayar);
    for (const TAllocationRow &row : data.rows)
        if (row.titipkan > Decimal())
            data.input.dianggapTitipan = true;
    data.riwayat = LoadBookingRiwayat(connection, booking.toLongLong(), idBookingBayar);
    return data;
}
