/*
 * Loads, checks, saves and deletes a package's schedule: the quota, dates and flights on the
 * pakettravel row, its hotel nights in jadwalhotel and the seats of its registrations in
 * pendaftaran. LoadJadwal combines LoadJadwalPaket, LoadJadwalHotel and LoadJadwalPeserta into the
 * input a caller edits. SaveJadwal normalises that input, validates it against the current
 * registration count, then in one transaction locks the package, repeats the count checks and
 * writes the package, nights, seats and schedule flag in that order. DeleteJadwal undoes a
 * schedule under the same lock, refusing while departures, a rooming list or a manifest refer to
 * the package.
 */
#include "departure/JadwalService.h"

#include "access/MenuIndex.h"
#include "departure/DepartureRules.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <QHash>

namespace {

// The largest quota ValidateJadwal accepts, the top of the SMALLINT column it is stored in.
constexpr int MaxQuota = 32767;     // SMALLINT
// Used both as the declared width of the two flight fields and by FitColumn in NormalizedJadwal,
// so a name cut on normalising always fits the width the field check expects.
constexpr int ScheduleFlightWidth = 20;     // pesawatberangkat, pesawatpulang

} // namespace

// One id per line, in line order; a null or non-numeric idPendaftaran converts to 0 rather than
// being skipped.
std::vector<qint64> RegistrationIds(const std::vector<TJadwalPeserta> &peserta)
{
    std::vector<qint64> ids;
    ids.reserve(peserta.size());
    for (const TJadwalPeserta &p : peserta)
        ids.push_back(p.idPendaftaran.toLongLong());
    return ids;
}

QDateTime TJadwalPaket::berangkatTampil() const
{
    // An unscheduled package falls back to its planned month-year at midnight; when that date is
    // invalid too the result is a null QDateTime.
    if (jadwalBerangkat.isValid())
        return jadwalBerangkat;
    return blnThnBerangkat.isValid() ? QDateTime(blnThnBerangkat, QTime(0, 0)) : QDateTime();
}

const TFieldSet<TJadwalHotel> &JadwalHotelFields()
{
    // A function-local static, built once on the first call and returned by reference, so the
    // DetailOf entries in JadwalFields can refer to it without copying.
    static const TFieldSet<TJadwalHotel> set{
        QStringLiteral("jadwalhotel"),
        {
            {QStringLiteral("tanggal"), &TJadwalHotel::tanggal, QStringLiteral("Tanggal"), 0, ffRequired},
            {QStringLiteral("idhotel"), &TJadwalHotel::idHotel, QStringLiteral("Hotel"), 0, ffRequired},
            {QStringLiteral("keterangan"), &TJadwalHotel::keterangan, QStringLiteral("Keterangan"), 60},
        },
        {}};
    return set;
}

const TFieldSet<TJadwalPeserta> &JadwalPesertaFields()
{
    static const TFieldSet<TJadwalPeserta> set{
        QStringLiteral("pendaftaran"),
        {
            {QStringLiteral("idpendaftaran"), &TJadwalPeserta::idPendaftaran, QStringLiteral("Peserta"), 0, ffRequired},
            {QStringLiteral("nokursiberangkat"), &TJadwalPeserta::noKursiBerangkat, QStringLiteral("No.Kursi Berangkat"), 10},
            {QStringLiteral("nokursipulang"), &TJadwalPeserta::noKursiPulang, QStringLiteral("No.Kursi Pulang"), 10},
        },
        {}};
    return set;
}

const TFieldSet<TJadwalInput> &JadwalFields()
{
    // The package id is the key field; hotel and peserta are attached as detail sets through the
    // functions above, each built on its own first use.
    static const TFieldSet<TJadwalInput> set{
        QStringLiteral("pakettravel"),
        {
            {QStringLiteral("idpakettravel"), &TJadwalInput::idPaket, QStringLiteral("Nama Paket"), 0, ffKey},
            {QStringLiteral("quota"), &TJadwalInput::quota, QStringLiteral("Quota")},
            {QStringLiteral("jadwalberangkat"), &TJadwalInput::jadwalBerangkat, QStringLiteral("Jadwal Berangkat")},
            {QStringLiteral("jadwalpulang"), &TJadwalInput::jadwalPulang, QStringLiteral("Jadwal Pulang")},
            {QStringLiteral("pesawatberangkat"), &TJadwalInput::pesawatBerangkat, QStringLiteral("Pesawat Berangkat"),
             ScheduleFlightWidth},
            {QStringLiteral("pesawatpulang"), &TJadwalInput::pesawatPulang, QStringLiteral("Pesawat Pulang"), ScheduleFlightWidth},
        },
        {DetailOf(&TJadwalInput::hotel, &JadwalHotelFields), DetailOf(&TJadwalInput::peserta, &JadwalPesertaFields)}};
    return set;
}

bool LoadJadwalPaket(TKxConnection &connection, qint64 idPaket, TJadwalPaket &paket)
{
    // One statement gives the package, the id and name of each leg's flight via PaketFlightColumn,
    // and terisi, the count of its registrations with batal = 0.
    const auto row = connection.select(
        QStringLiteral("select j.idpakettravel, j.nama namapaket, j.quota, j.jadwalberangkat, j.jadwalpulang, j.berangkat, "
                       "j.airlines, j.blnthnberangkat, j.deskripsi, %1, %2, %3, %4, j.pesawatberangkat, j.pesawatpulang, "
                       "(select count(*) from pendaftaran where idpakettravel = j.idpakettravel and batal = 0) terisi "
                       "from pakettravel j where j.idpakettravel = %5")
            .arg(PaketFlightColumn("berangkat", "pm.idmaskapai", "idpesawatberangkat"),
                 PaketFlightColumn("berangkat", "m.namamaskapai", "namaberangkat"),
                 PaketFlightColumn("pulang", "pm.idmaskapai", "idmaskapaipulang"),
                 PaketFlightColumn("pulang", "m.namamaskapai", "namapulang"))
            .arg(idPaket));
    // A missing package returns false before paket is touched, so the caller's struct keeps
    // whatever it held.
    if (row->isEmpty())
        return false;
    // Reset first so fields from a previously loaded package cannot survive into this one.
    paket = TJadwalPaket();
    paket.id = idPaket;
    const TKxRowReader in(*row);
    paket.nama = in.text(0, "namapaket");
    paket.quota = in.intValue(0, "quota");
    paket.jadwalBerangkat = in.dateTime(0, "jadwalberangkat");
    paket.jadwalPulang = in.dateTime(0, "jadwalpulang");
    paket.berangkat = in.intValue(0, "berangkat") != 0;
    paket.airlines = in.text(0, "airlines");
    paket.blnThnBerangkat = in.date(0, "blnthnberangkat");
    paket.deskripsi = in.text(0, "deskripsi");
    paket.idPesawatBerangkat = in.value(0, "idpesawatberangkat");
    // The return leg's id is read from the idmaskapaipulang alias given to it in the query above.
    paket.idPesawatPulang = in.value(0, "idmaskapaipulang");
    // A package whose airlines were never entered still shows the flight
    // its schedule was saved with.
    paket.pesawatBerangkat = in.isNull(0, "namaberangkat") ? in.text(0, "pesawatberangkat") : in.text(0, "namaberangkat");
    paket.pesawatPulang = in.isNull(0, "namapulang") ? in.text(0, "pesawatpulang") : in.text(0, "namapulang");
    paket.terisi = in.intValue(0, "terisi");
    return true;
}

std::vector<TJadwalPeserta> LoadJadwalPeserta(TKxConnection &connection, const std::vector<qint64> &idPaket)
{
    std::vector<TJadwalPeserta> lines;
    // An empty list returns at once, since "in ()" with no ids is not valid SQL.
    if (idPaket.empty())
        return lines;
    // The left join keeps a registration whose peserta row is missing, with empty name and
    // address; ordering is by package, then registration id.
    const auto rows = connection.select(
        QStringLiteral("select pd.idpendaftaran, p.nama, p.alamat, pd.nokursiberangkat, pd.nokursipulang, "
                       "pd.idpakettravel from pendaftaran pd left join peserta p on p.idpeserta = pd.idpeserta "
                       "where pd.batal = 0 and pd.idpakettravel in (%1) order by pd.idpakettravel, pd.idpendaftaran")
            .arg(IdList(idPaket)));
    const TKxRowReader in(*rows);
    lines.reserve(std::size_t(in.count()));
    for (int r = 0; r < in.count(); ++r) {
        TJadwalPeserta line;
        line.idPendaftaran = in.integer(r, "idpendaftaran");
        line.nama = in.text(r, "nama");
        line.alamat = in.text(r, "alamat");
        line.noKursiBerangkat = in.text(r, "nokursiberangkat");
        line.noKursiPulang = in.text(r, "nokursipulang");
        line.idPaket = in.integer(r, "idpakettravel");
        lines.push_back(line);
    }
    return lines;
}

std::vector<TJadwalHotel> LoadJadwalHotel(TKxConnection &connection, const std::vector<qint64> &idPaket)
{
    std::vector<TJadwalHotel> nights;
    if (idPaket.empty())
        return nights;
    // Ordered by date first, so the nights of several packages come interleaved by date, then by
    // package and stored position.
    const auto rows = connection.select(
        QStringLiteral("select jh.tanggal, jh.idhotel, jh.idkota, jh.keterangan, h.nama namahotel, k.nama namakota "
                       "from jadwalhotel jh left join hotel h on h.idhotel = jh.idhotel "
                       "left join kotatujuan k on k.idkotatujuan = jh.idkota where jh.idpakettravel in (%1) "
                       "order by jh.tanggal, jh.idpakettravel, jh.idx")
            .arg(IdList(idPaket)));
    const TKxRowReader in(*rows);
    nights.reserve(std::size_t(in.count()));
    for (int r = 0; r < in.count(); ++r) {
        TJadwalHotel night;
        night.tanggal = in.date(r, "tanggal");
        night.idHotel = in.integer(r, "idhotel");
        night.idKota = in.integer(r, "idkota");
        night.keterangan = in.text(r, "keterangan");
        night.hotel = in.text(r, "namahotel");
        night.kota = in.text(r, "namakota");
        nights.push_back(night);
    }
    return nights;
}

// A missing package raises EValidation on idpakettravel; the departure uses berangkatTampil, so an
// unscheduled package starts from its planned date.
TJadwalInput LoadJadwal(TKxConnection &connection, qint64 idPaket)
{
    TJadwalPaket paket;
    if (!LoadJadwalPaket(connection, idPaket, paket))
        throw EValidation(QStringLiteral("Data tidak ditemukan"), QStringLiteral("idpakettravel"));
    TJadwalInput in;
    in.idPaket = idPaket;
    in.quota = paket.quota;
    in.jadwalBerangkat = paket.berangkatTampil();
    in.jadwalPulang = paket.jadwalPulang;
    in.pesawatBerangkat = paket.pesawatBerangkat;
    in.pesawatPulang = paket.pesawatPulang;
    in.hotel = LoadJadwalHotel(connection, {idPaket});
    in.peserta = LoadJadwalPeserta(connection, {idPaket});
    return in;
}

// Overfilling is tested first: quota 0 with 3 registrations gives "melebihi quota", quota 0 with
// none gives "masih kosong", quota 40 with 38 gives an empty hint.
QString QuotaHint(int quota, int terisi)
{
    if (terisi > quota)
        return QStringLiteral("Jumlah Peserta melebihi quota");
    if (quota == 0)
        return QStringLiteral("Quota masih kosong");
    return QString();
}

// Keeps, in order, only nights whose hotel id is non-null and above 0; e.g. hotels {12, null, 0,
// 7} leave the nights with 12 and 7.
std::vector<TJadwalHotel> FilledNights(const std::vector<TJadwalHotel> &nights)
{
    std::vector<TJadwalHotel> filled;
    for (const TJadwalHotel &night : nights)
        if (!night.idHotel.isNull() && night.idHotel.toLongLong() > 0)
            filled.push_back(night);
    return filled;
}

// Works on a copy; empty grid rows are dropped before the remaining remarks are trimmed.
TJadwalInput NormalizedJadwal(const TJadwalInput &input)
{
    TJadwalInput in = input;
    in.pesawatBerangkat = FitColumn(in.pesawatBerangkat, ScheduleFlightWidth);
    in.pesawatPulang = FitColumn(in.pesawatPulang, ScheduleFlightWidth);
    in.hotel = FilledNights(in.hotel);
    for (TJadwalHotel &night : in.hotel)
        night.keterangan = night.keterangan.trimmed();
    for (TJadwalPeserta &p : in.peserta) {
        p.noKursiBerangkat = p.noKursiBerangkat.trimmed();
        p.noKursiPulang = p.noKursiPulang.trimmed();
    }
    return in;
}

QString FlightMissingMessage(const QString &leg)
{
    return QStringLiteral("Pesawat %1 harus diisi: tambahkan maskapai dengan status \"%2\" (bukan transit) pada data "
                          "Paket Perjalanan")
        .arg(leg, leg.toLower());
}

void ValidateJadwal(const TJadwalInput &in, int terisi)
{
    // The checks follow the order the header lists; a quota of 0 meets the "Quota" check before
    // the 1..MaxQuota range check further down.
    Required(in.idPaket, QStringLiteral("Nama Paket"), QStringLiteral("idpakettravel"));
    RequiredIf(in.quota != 0, QStringLiteral("Quota"), QStringLiteral("quota"));
    // E.g. quota 40 with 41 live registrations fails here.
    RequiredIf(terisi <= in.quota, QStringLiteral("Peserta melebihi quota, jumlah Quota "), QStringLiteral("quota"));
    // True as soon as one night has a valid date and a hotel id above 0; rows lacking either do
    // not count.
    bool night = false;
    for (const TJadwalHotel &h : in.hotel)
        night = night || (h.tanggal.isValid() && !h.idHotel.isNull() && h.idHotel.toLongLong() > 0);
    RequiredIf(night, QStringLiteral("Hotel kosong, "), QStringLiteral("jadwalhotel.idhotel"));
    RequiredIf(terisi != 0, QStringLiteral("Peserta kosong, "), QStringLiteral("pendaftaran.idpendaftaran"));
    // The flights come from the package's airlines: the clerk cannot type
    // them here, so the message says where they are added.
    Check(!in.pesawatBerangkat.trimmed().isEmpty(), FlightMissingMessage(QStringLiteral("Berangkat")),
          QStringLiteral("pesawatberangkat"));
    Check(!in.pesawatPulang.trimmed().isEmpty(), FlightMissingMessage(QStringLiteral("Pulang")), QStringLiteral("pesawatpulang"));
    // Covers negative quotas and values above 32767, which the earlier non-zero check lets
    // through.
    Check(in.quota > 0 && in.quota <= MaxQuota, QStringLiteral("Quota harus antara 1 dan %1").arg(MaxQuota),
          QStringLiteral("quota"));
    RequiredIf(in.jadwalBerangkat.isValid(), QStringLiteral("Jadwal Berangkat"), QStringLiteral("jadwalberangkat"));
    RequiredIf(in.jadwalPulang.isValid(), QStringLiteral("Jadwal Pulang"), QStringLiteral("jadwalpulang"));
    // Compares full date-times, so a return earlier on the same day as the departure also fails.
    Check(in.jadwalPulang >= in.jadwalBerangkat,
          QStringLiteral("Tanggal pulang tidak boleh kurang dari tanggal berangkat"), QStringLiteral("jadwalpulang"));
    // The per-field checks of JadwalFields and its two detail sets run last.
    ValidateFields(in, JadwalFields());
}

void WriteJadwalHotel(TKxConnection &tx, qint64 idPaket, const std::vector<TJadwalHotel> &nights)
{
    // The city of every night is looked up from its hotel in one query rather than taken from the
    // input's idKota.
    QHash<qint64, qint64> cityOf;
    if (!nights.empty()) {
        std::vector<qint64> hotels;
        for (const TJadwalHotel &night : nights)
            hotels.push_back(night.idHotel.toLongLong());
        const auto rows = tx.select(
            QStringLiteral("select idhotel, idkota from hotel where idhotel in (%1)").arg(IdList(hotels)));
        for (int r = 0; r < rows->recordCount(); ++r)
            cityOf.insert(rows->valueAt(r, 0).toLongLong(), rows->valueAt(r, 1).toLongLong());
    }
    TKxSQL sql;
    sql.TableName = QStringLiteral("jadwalhotel");
    sql.InsertMode = 2;
    sql.Fields = {QStringLiteral("idpakettravel"), QStringLiteral("idx"), QStringLiteral("tanggal"),
                  QStringLiteral("idhotel"), QStringLiteral("idkota"), QStringLiteral("keterangan")};
    sql.NoUpdateFields = {QStringLiteral("idpakettravel"), QStringLiteral("idx")};
    int idx = 0;
    for (const TJadwalHotel &night : nights) {
        ++idx;
        const qint64 hotel = night.idHotel.toLongLong();
        // A hotel absent from the lookup raises EValidation with the 1-based night number, before
        // any jadwalhotel row is written.
        if (!cityOf.contains(hotel))
            throw EValidation(QStringLiteral("Hotel tidak ditemukan (baris %1)").arg(idx),
                              QStringLiteral("jadwalhotel.idhotel"));
        // Nights are numbered 1..n in input order; idx is the night's position, not a value from
        // the input.
        sql.AddRow({QString::number(idPaket), QString::number(idx), QuoteDateSQL(night.tanggal),
                    QString::number(hotel), QString::number(cityOf.value(hotel)), QuoteStr(night.keterangan)});
    }
    // No insert statement is built for an empty list; the delete below still runs.
    if (idx > 0)
        tx.exec(sql.InsertText());
    // Removes stored nights beyond the new count: 5 stored and 3 written leaves idx 1-3; an empty
    // list (idx 0) removes every night of the package.
    tx.exec(QStringLiteral("delete from jadwalhotel where idpakettravel = %1 and idx > %2").arg(idPaket).arg(idx));
}

void WriteKursi(TKxConnection &tx, const std::vector<TJadwalPeserta> &peserta)
{
    // Only the seat columns: the rest of the registration is not this
    // form's to write (a whole-row insert-or-update fails in strict mode).
    for (const TJadwalPeserta &p : peserta) {
        // A row with both seats blank is skipped and keeps its stored seats; a row with one seat
        // typed writes both, so "12A" and "" sets nokursipulang to ''.
        if (p.noKursiBerangkat.isEmpty() && p.noKursiPulang.isEmpty())
            continue;
        tx.exec(QStringLiteral("update pendaftaran set nokursiberangkat = %1, nokursipulang = %2 where idpendaftaran = %3")
                    .arg(QuoteStr(p.noKursiBerangkat), QuoteStr(p.noKursiPulang))
                    .arg(p.idPendaftaran.toLongLong()));
    }
}

void SaveJadwal(TKxConnection &connection, const TJadwalInput &input)
{
    // The right is checked before anything is read from the database.
    RequireEntryRight(miPenjadwalan);
    // Validation and writing both see the normalised input, so empty grid rows do not reach the
    // night checks.
    const TJadwalInput in = NormalizedJadwal(input);
    Required(in.idPaket, QStringLiteral("Nama Paket"), QStringLiteral("idpakettravel"));
    const qint64 idPaket = in.idPaket.toLongLong();
    // A first count outside the transaction gives an early message; it is repeated under the lock
    // below.
    ValidateJadwal(in, CountPeserta(connection, idPaket));
    connection.inTransaction([&](TKxConnection &tx) {
        // Locked before the departed check and the recount, so both hold until the transaction
        // ends.
        const TLockedPaket paket = LockPaket(tx, idPaket);
        Check(!paket.berangkat,
              QStringLiteral("Paket %1 sudah diberangkatkan; jadwalnya tidak bisa diubah lagi").arg(paket.nama),
              QStringLiteral("idpakettravel"));
        // Another workstation may have registered meanwhile.
        const int terisi = CountPeserta(tx, idPaket);
        RequiredIf(terisi <= in.quota, QStringLiteral("Peserta melebihi quota, jumlah Quota "), QStringLiteral("quota"));
        RequiredIf(terisi != 0, QStringLiteral("Peserta kosong, "), QStringLiteral("pendaftaran.idpendaftaran"));
        RequirePesertaOf(tx, {idPaket}, RegistrationIds(in.peserta));
        TKxSQL paketSql;
        paketSql.TableName = QStringLiteral("pakettravel");
        paketSql.Set(QStringLiteral("quota"), QString::number(in.quota))
            .Set(QStringLiteral("jadwalberangkat"), QuoteDateTime(in.jadwalBerangkat))
            .Set(QStringLiteral("jadwalpulang"), QuoteDateTime(in.jadwalPulang))
            .Set(QStringLiteral("pesawatberangkat"), QuoteStr(in.pesawatBerangkat))
            .Set(QStringLiteral("pesawatpulang"), QuoteStr(in.pesawatPulang))
            .Set(QStringLiteral("berangkat"), QStringLiteral("0"))
            .Where(QStringLiteral("idpakettravel"), QString::number(idPaket));
        tx.exec(paketSql.UpdateText());
        // Nights are rewritten and seats updated only after the package row's update has run in
        // the same transaction.
        WriteJadwalHotel(tx, idPaket, in.hotel);
        WriteKursi(tx, in.peserta);
        // Every live registration of the package is flagged scheduled, including any that were not
        // among the input's lines.
        tx.exec(QStringLiteral("update pendaftaran set statusjadwal = 1 where idpakettravel = %1 and batal = 0")
                    .arg(idPaket));
    });
}

void DeleteJadwal(TKxConnection &connection, qint64 idPaket)
{
    // Needs the delete right of the schedule menu, checked before the transaction starts.
    RequireRight(miPenjadwalan, rmDelete);
    connection.inTransaction([&](TKxConnection &tx) {
        const TLockedPaket paket = LockPaket(tx, idPaket);
        Check(!paket.berangkat, QStringLiteral("Paket %1 sudah diberangkatkan; jadwalnya tidak bisa dihapus").arg(paket.nama),
              QStringLiteral("idpakettravel"));
        // One select returns the three blocking counts in columns 0, 1 and 2, each checked below
        // with its own message.
        const auto refs = tx.select(
            QStringLiteral("select (select count(*) from pendaftaran where idpakettravel = %1 and statusberangkat = 1), "
                           "(select count(*) from roominglist where idpakettravel = %1), "
                           "(select count(*) from manifest where idpakettravel = %1)")
                .arg(idPaket));
        Check(refs->valueAt(0, 0).toLongLong() == 0,
              QStringLiteral("Peserta paket %1 sudah berangkat; jadwalnya tidak bisa dihapus").arg(paket.nama));
        Check(refs->valueAt(0, 1).toLongLong() == 0,
              QStringLiteral("Paket %1 sudah mempunyai rooming list; hapus dulu rooming list-nya").arg(paket.nama));
        Check(refs->valueAt(0, 2).toLongLong() == 0,
              QStringLiteral("Paket %1 sudah mempunyai manifest; hapus dulu manifest-nya").arg(paket.nama));
        // Back to the planned departure, as a package that was never
        // scheduled shows it.
        tx.exec(QStringLiteral("update pakettravel set jadwalberangkat = blnthnberangkat, jadwalpulang = null, "
                               "pesawatberangkat = '', pesawatpulang = '' where idpakettravel = %1")
                    .arg(idPaket));
        tx.exec(QStringLiteral("delete from jadwalhotel where idpakettravel = %1").arg(idPaket));
        // Unlike saving, this has no batal filter: cancelled registrations lose their seats and
        // schedule flag too.
        tx.exec(QStringLiteral("update pendaftaran set statusjadwal = 0, nokursiberangkat = '', nokursipulang = '' "
                               "where idpakettravel = %1")
                    .arg(idPaket));
    });
}
