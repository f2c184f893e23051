/*
 * Records a group's departure from the departure form in one transaction. The input is first
 * trimmed and fitted by normalized and checked by ValidatePemberangkatan, so the checks and the
 * writes see the same texts. SavePemberangkatan then locks the given package, or each
 * not-yet-departed package of the day through lockPaketHari, and writes each package's `jadwal`
 * row with berangkat = 1. In day mode rowOfPaket builds that row from the package and its airlines
 * found by flightsOf; in package mode it comes from the form. LoadPaketBerangkat fills the day
 * list using the same day rule as the lock query.
 */
#include "departure/PemberangkatanService.h"

#include "access/MenuIndex.h"
#include "departure/DepartureRules.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <QHash>

namespace {

// Maximum length of a flight text. The form's values and the names taken from a package or its
// airlines are cut to it with FitColumn, and PemberangkatanFields gives the two flight fields the
// same width.
constexpr int DepartureFlightWidth = 20;

// The airlines of the packages' legs: what their `jadwal` rows record.
struct TFlights
{
    // Airline id and name of the outbound leg. The id is written to idpesawatberangkat; the name
    // is used when the package has no flight text of its own.
    QVariant idBerangkat;
    QString berangkat;
    // The same pair for the return leg, written to idpesawatpulang.
    QVariant idPulang;
    QString pulang;
};

// Runs one select for all the packages and keys the result by idpakettravel. For a package missing
// from the result, flights.value() returns an empty TFlights with null ids and empty names. ids
// must not be empty, because IdList builds the `in` list; SavePemberangkatan refuses an empty
// package list before it calls this.
QHash<qint64, TFlights> flightsOf(TKxConnection &tx, const std::vector<qint64> &ids)
{
    QHash<qint64, TFlights> flights;
    const auto rows = tx.select(QStringLiteral("select j.idpakettravel, %1, %2, %3, %4 from pakettravel j "
                                               "where j.idpakettravel in (%5)")
                                    .arg(PaketFlightColumn("berangkat", "pm.idmaskapai", "idberangkat"),
                                         PaketFlightColumn("berangkat", "m.namamaskapai", "berangkat"),
                                         PaketFlightColumn("pulang", "pm.idmaskapai", "idpulang"),
                                         PaketFlightColumn("pulang", "m.namamaskapai", "pulang"), IdList(ids)));
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r)
        flights.insert(in.integer(r, "idpakettravel"),
                       {in.value(r, "idberangkat"), in.text(r, "berangkat"), in.value(r, "idpulang"), in.text(r, "pulang")});
    return flights;
}

// The packages of the day, locked, by name.
std::vector<TLockedPaket> lockPaketHari(TKxConnection &tx, const QDate &day)
{
    // Uses the same day rule as LoadPaketBerangkat: the schedule time, else the planned date, cast
    // to a day, so a package scheduled at 09:30 matches its day. berangkat = 0 skips departed
    // packages, and `for update` locks the rows in name order.
    const auto rows = tx.select(
        QStringLiteral("select idpakettravel from pakettravel where berangkat = 0 and "
                       "cast(coalesce(jadwalberangkat, blnthnberangkat) as date) = %1 order by nama for update")
            .arg(QuoteDateSQL(day)));
    std::vector<TLockedPaket> pakets;
    for (int r = 0; r < rows->recordCount(); ++r)
        pakets.push_back(LockPaket(tx, rows->valueAt(r, 0).toLongLong()));
    return pakets;
}

// The jadwal values that differ between day mode and package mode. writeJadwal adds the package
// id, the berangkat flag, the remark and the airline ids.
struct TJadwalRow
{
    int quota = 0;
    QDateTime berangkat;
    QDateTime pulang;
    QString pesawatBerangkat;
    QString pesawatPulang;
};

// berangkat is always written as 1. idpakettravel is the one column listed in NoUpdateFields for
// the InsertMode 2 statement.
void writeJadwal(TKxConnection &tx, qint64 idPaket, const QString &keterangan, const TJadwalRow &row,
                 const TFlights &flights)
{
    TKxSQL sql;
    sql.TableName = QStringLiteral("jadwal");
    sql.InsertMode = 2;
    sql.NoUpdateFields = {QStringLiteral("idpakettravel")};
    sql.Set(QStringLiteral("idpakettravel"), QString::number(idPaket))
        .Set(QStringLiteral("berangkat"), QStringLiteral("1"))
        .Set(QStringLiteral("keterangan"), QuoteStr(keterangan))
        .Set(QStringLiteral("quota"), QString::number(row.quota))
        .Set(QStringLiteral("jadwalberangkat"), QuoteDateTime(row.berangkat))
        .Set(QStringLiteral("jadwalpulang"), QuoteDateTime(row.pulang))
        .Set(QStringLiteral("pesawatberangkat"), QuoteStr(row.pesawatBerangkat))
        .Set(QStringLiteral("pesawatpulang"), QuoteStr(row.pesawatPulang))
        .Set(QStringLiteral("idpesawatberangkat"), SqlLiteral(flights.idBerangkat))
        .Set(QStringLiteral("idpesawatpulang"), SqlLiteral(flights.idPulang));
    tx.exec(sql.InsertText());
}

// A package of the day leaves with what its schedule holds.
TJadwalRow rowOfPaket(const TLockedPaket &p, const TFlights &flights)
{
    TJadwalRow row;
    row.quota = p.quota;
    // A package without a scheduled time leaves at 00:00 of its planned date.
    row.berangkat = p.jadwalBerangkat.isValid() ? p.jadwalBerangkat : QDateTime(p.blnThnBerangkat, QTime(0, 0));
    row.pulang = p.jadwalPulang;
    // The package's own flight text wins. When it is empty, the airline name from flightsOf is
    // used. Either one is cut to 20 characters.
    row.pesawatBerangkat = FitColumn(p.pesawatBerangkat.isEmpty() ? flights.berangkat : p.pesawatBerangkat, DepartureFlightWidth);
    row.pesawatPulang = FitColumn(p.pesawatPulang.isEmpty() ? flights.pulang : p.pesawatPulang, DepartureFlightWidth);
    return row;
}

// Works on a copy, so the caller's input is unchanged. It runs before validation, so the checks
// see the trimmed remark, the fitted flight texts, the nights after FilledNights and the trimmed
// seat numbers.
TPemberangkatanInput normalized(const TPemberangkatanInput &input)
{
    TPemberangkatanInput in = input;
    in.keterangan = in.keterangan.trimmed();
    in.pesawatBerangkat = FitColumn(in.pesawatBerangkat, DepartureFlightWidth);
    in.pesawatPulang = FitColumn(in.pesawatPulang, DepartureFlightWidth);
    in.hotel = FilledNights(in.hotel);
    for (TJadwalPeserta &p : in.peserta) {
        p.noKursiBerangkat = p.noKursiBerangkat.trimmed();
        p.noKursiPulang = p.noKursiPulang.trimmed();
    }
    return in;
}

} // namespace

// Built once, on the first call. idpakettravel is the key. tanggal_berangkat and pernyataan are
// options, not jadwal columns. The hotel and peserta arrays reuse the schedule's field sets.
const TFieldSet<TPemberangkatanInput> &PemberangkatanFields()
{
    static const TFieldSet<TPemberangkatanInput> set{
        QStringLiteral("jadwal"),
        {
            {QStringLiteral("idpakettravel"), &TPemberangkatanInput::idPaket, QStringLiteral("Nama Paket"), 0, ffKey},
            {QStringLiteral("tanggal_berangkat"), &TPemberangkatanInput::tanggalBerangkat,
             QStringLiteral("Tanggal Keberangkatan"), 0, ffOption},
            {QStringLiteral("pernyataan"), &TPemberangkatanInput::pernyataan, QStringLiteral("Pernyataan"), 0, ffOption},
            {QStringLiteral("keterangan"), &TPemberangkatanInput::keterangan, QStringLiteral("Keterangan"), 100},
            {QStringLiteral("quota"), &TPemberangkatanInput::quota, QStringLiteral("Quota")},
            {QStringLiteral("jadwalberangkat"), &TPemberangkatanInput::jadwalBerangkat, QStringLiteral("Jadwal Berangkat")},
            {QStringLiteral("jadwalpulang"), &TPemberangkatanInput::jadwalPulang, QStringLiteral("Jadwal Pulang")},
            {QStringLiteral("pesawatberangkat"), &TPemberangkatanInput::pesawatBerangkat,
             QStringLiteral("Pesawat Berangkat"), DepartureFlightWidth},
            {QStringLiteral("pesawatpulang"), &TPemberangkatanInput::pesawatPulang, QStringLiteral("Pesawat Pulang"),
             DepartureFlightWidth},
        },
        {DetailOf(&TPemberangkatanInput::hotel, &JadwalHotelFields),
         DetailOf(&TPemberangkatanInput::peserta, &JadwalPesertaFields)}};
    return set;
}

std::vector<TPaketBerangkat> LoadPaketBerangkat(TKxConnection &connection, const QDate &day)
{
    // terisi counts the package's registrations with batal = 0.
    const auto rows = connection.select(
        QStringLiteral("select j.idpakettravel, j.nama, j.quota, coalesce(j.jadwalberangkat, j.blnthnberangkat) jadwalberangkat, "
                       "j.jadwalpulang, j.pesawatberangkat, j.pesawatpulang, %1, %2, "
                       "(select count(*) from pendaftaran where idpakettravel = j.idpakettravel and batal = 0) terisi "
                       "from pakettravel j where j.berangkat = 0 and "
                       "cast(coalesce(j.jadwalberangkat, j.blnthnberangkat) as date) = %3 order by j.nama")
            .arg(PaketFlightColumn("berangkat", "m.namamaskapai", "namaberangkat"),
                 PaketFlightColumn("pulang", "m.namamaskapai", "namapulang"), QuoteDateSQL(day)));
    std::vector<TPaketBerangkat> pakets;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        TPaketBerangkat p;
        p.id = in.integer(r, "idpakettravel");
        p.nama = in.text(r, "nama");
        p.quota = in.intValue(r, "quota");
        const QVariant berangkat = in.value(r, "jadwalberangkat");
        // When there is no schedule, coalesce can return the planned date as a plain QDate. It is
        // turned into 00:00 of that day, so jadwalBerangkat always holds a date and time.
        p.jadwalBerangkat = berangkat.typeId() == QMetaType::QDate ? QDateTime(berangkat.toDate(), QTime(0, 0))
                                                                   : berangkat.toDateTime();
        p.jadwalPulang = in.dateTime(r, "jadwalpulang");
        // Makes the same choice as rowOfPaket (own text, else airline name), but without the cut
        // to 20 characters.
        p.pesawatBerangkat = in.text(r, "pesawatberangkat").isEmpty() ? in.text(r, "namaberangkat") : in.text(r, "pesawatberangkat");
        p.pesawatPulang = in.text(r, "pesawatpulang").isEmpty() ? in.text(r, "namapulang") : in.text(r, "pesawatpulang");
        p.terisi = in.intValue(r, "terisi");
        pakets.push_back(p);
    }
    return pakets;
}

// The checks run in this order, and the first one that fails is the one reported.
void ValidatePemberangkatan(const TPemberangkatanInput &in)
{
    if (!in.modeHari())
        Required(in.idPaket, QStringLiteral("Nama Paket"), QStringLiteral("idpakettravel"));
    RequiredIf(in.pernyataan, QStringLiteral("Pernyataan keberangkatan belum dicentang"), QStringLiteral("pernyataan"));
    // Day mode does not check the form's dates and quota, because each package's own schedule is
    // used. It needs at least one listed participant.
    if (in.modeHari()) {
        RequiredIf(!in.peserta.empty(), QStringLiteral("Data Tidak Ditemukan"),
                   QStringLiteral("pendaftaran.idpendaftaran"));
    } else {
        RequiredIf(in.jadwalBerangkat.isValid(), QStringLiteral("Jadwal Berangkat"), QStringLiteral("jadwalberangkat"));
        RequiredIf(in.jadwalPulang.isValid(), QStringLiteral("Jadwal Pulang"), QStringLiteral("jadwalpulang"));
        // Runs after both dates are required. Equal departure and return times pass.
        Check(in.jadwalPulang >= in.jadwalBerangkat,
              QStringLiteral("Tanggal pulang tidak boleh kurang dari tanggal berangkat"), QStringLiteral("jadwalpulang"));
        Check(in.quota >= 0 && in.quota <= 32767, QStringLiteral("Quota harus antara 0 dan 32767"),
              QStringLiteral("quota"));
    }
    // The column checks run last, through PemberangkatanFields, including the hotel and
    // participant arrays.
    ValidateFields(in, PemberangkatanFields());
}

std::vector<qint64> SavePemberangkatan(TKxConnection &connection, const TPemberangkatanInput &input)
{
    // The right is checked before anything is normalized or read. Validation happens before the
    // transaction opens, so a refused form reaches no row.
    RequireEntryRight(miPemberangkatan);
    const TPemberangkatanInput in = normalized(input);
    ValidatePemberangkatan(in);
    // Returns the package ids in lock order, which is name order in day mode.
    return connection.inTransaction([&](TKxConnection &tx) {
        std::vector<TLockedPaket> pakets;
        if (in.modeHari())
            pakets = lockPaketHari(tx, in.tanggalBerangkat);
        else
            pakets.push_back(LockPaket(tx, in.idPaket.toLongLong()));
        // Reached in day mode when no not-yet-departed package leaves on that day.
        if (pakets.empty())
            throw EValidation(QStringLiteral("Data tidak ditemukan"), QStringLiteral("tanggal_berangkat"));
        std::vector<qint64> ids;
        for (const TLockedPaket &p : pakets) {
            // The day-mode lock query already skips departed packages. This check matters in
            // package mode, where the given package may have left.
            Check(!p.berangkat, QStringLiteral("Paket %1 sudah diberangkatkan").arg(p.nama),
                  QStringLiteral("idpakettravel"));
            // In day mode the package's own return date goes into jadwal, so a package without one
            // is refused by name before any write.
            Check(!in.modeHari() || p.jadwalPulang.isValid(),
                  QStringLiteral("Paket %1 belum mempunyai tanggal pulang; lengkapi jadwalnya dahulu").arg(p.nama),
                  QStringLiteral("tanggal_berangkat"));
            ids.push_back(p.id);
        }
        // Every listed registration is checked against all the locked packages at once, before the
        // first write.
        const std::vector<qint64> listed = RegistrationIds(in.peserta);
        RequirePesertaOf(tx, ids, listed);
        const QHash<qint64, TFlights> flights = flightsOf(tx, ids);
        for (const TLockedPaket &p : pakets) {
            if (in.modeHari()) {
                // In day mode pakettravel gets only the berangkat flag; its dates, quota, flights
                // and nights are left as they are.
                writeJadwal(tx, p.id, in.keterangan, rowOfPaket(p, flights.value(p.id)), flights.value(p.id));
                tx.exec(QStringLiteral("update pakettravel set berangkat = 1 where idpakettravel = %1").arg(p.id));
            } else {
                // In package mode the form's values go into both jadwal and pakettravel, and the
                // form's nights are written by WriteJadwalHotel.
                const TJadwalRow row{in.quota, in.jadwalBerangkat, in.jadwalPulang, in.pesawatBerangkat,
                                     in.pesawatPulang};
                writeJadwal(tx, p.id, in.keterangan, row, flights.value(p.id));
                TKxSQL paket;
                paket.TableName = QStringLiteral("pakettravel");
                paket.Set(QStringLiteral("quota"), QString::number(in.quota))
                    .Set(QStringLiteral("jadwalberangkat"), QuoteDateTime(in.jadwalBerangkat))
                    .Set(QStringLiteral("jadwalpulang"), QuoteDateTime(in.jadwalPulang))
                    .Set(QStringLiteral("pesawatberangkat"), QuoteStr(in.pesawatBerangkat))
                    .Set(QStringLiteral("pesawatpulang"), QuoteStr(in.pesawatPulang))
                    .Set(QStringLiteral("berangkat"), QStringLiteral("1"))
                    .Where(QStringLiteral("idpakettravel"), QString::number(p.id));
                tx.exec(paket.UpdateText());
                WriteJadwalHotel(tx, p.id, in.hotel);
            }
            // Every live registration of the package is marked as scheduled, whether listed or
            // not; statusberangkat below is set for the listed ones.
            tx.exec(QStringLiteral("update pendaftaran set statusjadwal = 1 where idpakettravel = %1 and batal = 0")
                        .arg(p.id));
        }
        // Seats are written once, for all participants, after the package loop.
        WriteKursi(tx, in.peserta);
        // Skipped when no participant is listed, which package mode allows; the `in` list would
        // otherwise be empty.
        if (!listed.empty())
            tx.exec(QStringLiteral("update pendaftaran set statusberangkat = 1 where idpendaftaran in (%1)")
                        .arg(IdList(listed)));
        return ids;
    });
}
