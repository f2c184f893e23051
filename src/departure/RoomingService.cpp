/*
 * Builds, loads and saves a package's rooming list, with one line per participant and hotel stay;
 * stays come from grouping the scheduled hotel nights in `jadwalhotel`. loadNights feeds staysOf.
 * forEachStayOf then picks the same non-overlapping stays for every participant, and lineOf turns
 * each stay into a line. RoomingOf returns the saved rows through LoadRooming once the package has
 * any, else a proposal from the registrations through BuildRooming. SaveRooming checks the lines
 * against the live registrations and the schedule, expands each line to one row per scheduled
 * night of its hotel, and writes these rows in one transaction.
 */
#include "departure/RoomingService.h"

#include "access/MenuIndex.h"
#include "departure/DepartureRules.h"
#include "units/Formats.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <map>
#include <set>

namespace {

// Rows per INSERT: a list of a few thousand nights goes in a few
// statements, each far below the server's packet limit.
constexpr int RowsPerInsert = 1000;

// One scheduled night at one hotel. The hotel and city names are empty when the left joins find no
// row.
struct TNight
{
    QDate tanggal;
    qint64 idHotel = 0;
    QString hotel;
    QString kota;
    QString keterangan;
};

// Sorted by date, then idx. staysOf keeps the first row per hotel and date, and SaveRooming relies
// on the date order to skip duplicate dates.
std::vector<TNight> loadNights(TKxConnection &connection, qint64 idPaket)
{
    const auto rows = connection.select(
        QStringLiteral("select jh.tanggal, jh.idhotel, h.nama namahotel, k.nama namakota, jh.keterangan from jadwalhotel jh "
                       "left join hotel h on h.idhotel = jh.idhotel left join kotatujuan k on k.idkotatujuan = h.idkota "
                       "where jh.idpakettravel = %1 order by jh.tanggal, jh.idx")
            .arg(idPaket));
    std::vector<TNight> nights;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r)
        nights.push_back({in.date(r, "tanggal"), in.integer(r, "idhotel"), in.text(r, "namahotel"), in.text(r, "namakota"),
                          in.text(r, "keterangan")});
    return nights;
}

// Splits the nights into stays: a hotel's nights stay together while no
// scheduled date between them lacks that hotel.
std::vector<TStay> staysOf(const std::vector<TNight> &nights)
{
    // The distinct scheduled dates of all hotels, in ascending order.
    std::set<QDate> dateSet;
    for (const TNight &n : nights)
        dateSet.insert(n.tanggal);
    const std::vector<QDate> dates(dateSet.begin(), dateSet.end());
    // A position is the index among scheduled dates, not among calendar days. Example: if the
    // schedule holds only 1 and 5 Mar, both at hotel A, the positions are 0 and 1, giving one stay
    // from 1 to 5 Mar with nights {1 Mar, 5 Mar}.
    QHash<QDate, int> position;
    for (int i = 0; i < int(dates.size()); ++i)
        position.insert(dates[std::size_t(i)], i);

    // Per hotel, its nights by position (a hotel named twice on a date counts once).
    std::map<qint64, std::map<int, const TNight *>> byHotel;
    // emplace keeps the first night at a position, so when a hotel has two rows on one date, the
    // row with the lower idx supplies the texts.
    for (const TNight &n : nights)
        byHotel[n.idHotel].emplace(position.value(n.tanggal), &n);

    std::vector<TStay> stays;
    for (const auto &[idHotel, own] : byHotel) {
        // Starting at -2 means the first night, at position 0 or later, never equals previous + 1,
        // so it always opens a stay.
        int previous = -2;
        for (const auto &[pos, night] : own) {
            // A gap opens a new stay. Example: hotel A at positions 0, 1 and 3 and hotel B at 2
            // give A 1–2 Mar, B 3 Mar and A 4 Mar.
            if (pos != previous + 1) {
                TStay stay;
                stay.idHotel = idHotel;
                stay.hotel = night->hotel;
                stay.kota = night->kota;
                stay.keterangan = night->keterangan;
                stay.tglAwal = night->tanggal;
                stays.push_back(stay);
            }
            // Nights are appended in ascending position, so each stay's nights are sorted, as
            // overlaps and LoadRooming's binary searches require.
            stays.back().nights.push_back(night->tanggal);
            stays.back().tglAkhir = night->tanggal;
            previous = pos;
        }
    }
    // Sorts by start date, then city, then hotel name. This order decides which of two overlapping
    // stays forEachStayOf keeps.
    std::sort(stays.begin(), stays.end(), [](const TStay &a, const TStay &b) {
        if (a.tglAwal != b.tglAwal)
            return a.tglAwal < b.tglAwal;
        if (a.kota != b.kota)
            return a.kota < b.kota;
        return a.hotel < b.hotel;
    });
    return stays;
}

struct TPeserta
{
    qint64 id = 0;
    QString nama;
    QVariant idTipeKamar;
    QString tipeKamar;
};

std::vector<TPeserta> loadPeserta(TKxConnection &connection, qint64 idPaket)
{
    // Takes live registrations (batal = 0), sorted by name and then registration id, so equal
    // names keep a fixed order.
    const auto rows = connection.select(
        QStringLiteral("select pd.idpendaftaran, ps.nama, pd.idtipekamar, tk.nama tipekamar from pendaftaran pd "
                       "left join peserta ps on ps.idpeserta = pd.idpeserta "
                       "left join tipekamar tk on tk.idtipekamar = pd.idtipekamar "
                       "where pd.idpakettravel = %1 and pd.batal = 0 order by ps.nama, pd.idpendaftaran")
            .arg(idPaket));
    std::vector<TPeserta> list;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        TPeserta p;
        p.id = in.integer(r, "idpendaftaran");
        p.nama = in.text(r, "nama");
        // The type stays a null variant when the registration has none. typeOrder sorts such lines
        // first, and ValidateRoomingRows refuses them.
        if (!in.isNull(r, "idtipekamar")) {
            p.idTipeKamar = in.integer(r, "idtipekamar");
            p.tipeKamar = in.text(r, "tipekamar");
        }
        list.push_back(p);
    }
    return list;
}

// The stays a participant gets: in order, each that shares no night with
// one already given.
template <class F>
void forEachStayOf(const std::vector<TStay> &stays, F &&fn)
{
    // Greedy choice in stay order. Example: with A 1–3 Mar before B 2–4 Mar, B shares 2 and 3 Mar
    // and is skipped. The result depends on the stays alone, so each participant gets the same
    // ones.
    std::vector<const TStay *> given;
    for (const TStay &stay : stays) {
        const bool taken = std::any_of(given.begin(), given.end(), [&](const TStay *g) { return g->overlaps(stay); });
        if (taken)
            continue;
        given.push_back(&stay);
        fn(stay);
    }
}

// Room type, number and remark are left for the callers to fill.
TRoomingLine lineOf(const TStay &stay, const TPeserta &p)
{
    TRoomingLine line;
    line.tglAwal = stay.tglAwal;
    line.tglAkhir = stay.tglAkhir;
    line.idPendaftaran = p.id;
    line.namaPeserta = p.nama;
    line.idHotel = stay.idHotel;
    line.namaHotel = stay.hotel;
    return line;
}

// A line without a room type counts as 0, so it sorts before the typed lines of the same date.
qint64 typeOrder(const TRoomingLine &line)
{
    return line.idTipeKamar.isNull() ? 0 : line.idTipeKamar.toLongLong();
}

// Date text for SaveRooming's messages.
QString dateText(const QDate &date)
{
    return FormatDateID(QStringLiteral("dd MMM yyyy"), date);
}

} // namespace

// Binary-searches this stay's nights, so they must be sorted, which staysOf guarantees. The check
// costs one search per night of the other stay.
bool TStay::overlaps(const TStay &other) const
{
    for (const QDate &d : other.nights)
        if (std::binary_search(nights.begin(), nights.end(), d))
            return true;
    return false;
}

// Built once, on the first call. The ffNoWrite names are shown but not written. Hotel and room
// type are not required here; ValidateRoomingRows checks them.
const TFieldSet<TRoomingLine> &RoomingLineFields()
{
    static const TFieldSet<TRoomingLine> set{
        QStringLiteral("roominglist"),
        {
            {QStringLiteral("tglawal"), &TRoomingLine::tglAwal, QStringLiteral("Tanggal"), 0, ffRequired},
            {QStringLiteral("tglakhir"), &TRoomingLine::tglAkhir, QStringLiteral("Sampai Tgl"), 0, ffRequired},
            {QStringLiteral("idpendaftaran"), &TRoomingLine::idPendaftaran, QStringLiteral("Nama"), 0, ffRequired},
            {QStringLiteral("namapeserta"), &TRoomingLine::namaPeserta, QStringLiteral("Nama"), 0, ffNoWrite},
            {QStringLiteral("idhotel"), &TRoomingLine::idHotel, QStringLiteral("Nama Hotel")},
            {QStringLiteral("namahotel"), &TRoomingLine::namaHotel, QStringLiteral("Nama Hotel"), 0, ffNoWrite},
            {QStringLiteral("idtipekamar"), &TRoomingLine::idTipeKamar, QStringLiteral("Tipe Kamar")},
            {QStringLiteral("tipekamar"), &TRoomingLine::tipeKamar, QStringLiteral("Tipe Kamar"), 0, ffNoWrite},
            {QStringLiteral("nokamar"), &TRoomingLine::noKamar, QStringLiteral("No.Kamar"), 20},
            {QStringLiteral("keterangan"), &TRoomingLine::keterangan, QStringLiteral("Keterangan"), 60},
        },
        {}};
    return set;
}

const TFieldSet<TRoomingInput> &RoomingFields()
{
    static const TFieldSet<TRoomingInput> set{
        QStringLiteral("roominglist"),
        {{QStringLiteral("idpakettravel"), &TRoomingInput::idPaket, QStringLiteral("Penjadwalan"), 0, ffKey}},
        {DetailOf(&TRoomingInput::lines, &RoomingLineFields)}};
    return set;
}

std::vector<TStay> LoadStays(TKxConnection &connection, qint64 idPaket)
{
    return staysOf(loadNights(connection, idPaket));
}

// Returns the hotels scheduled on any date from the stay's first night to its last, inclusive,
// sorted by name. The inner join drops nights whose hotel row is missing.
std::vector<std::pair<qint64, QString>> HotelsOfStay(TKxConnection &connection, qint64 idPaket, const TStay &stay)
{
    const auto rows = connection.select(
        QStringLiteral("select distinct jh.idhotel, h.nama from jadwalhotel jh join hotel h on h.idhotel = jh.idhotel "
                       "where jh.idpakettravel = %1 and jh.tanggal between %2 and %3 order by h.nama")
            .arg(idPaket)
            .arg(QuoteDateSQL(stay.tglAwal), QuoteDateSQL(stay.tglAkhir)));
    std::vector<std::pair<qint64, QString>> hotels;
    for (int r = 0; r < rows->recordCount(); ++r)
        hotels.emplace_back(rows->valueAt(r, 0).toLongLong(), rows->textAt(r, 1));
    return hotels;
}

bool RoomingExists(TKxConnection &connection, qint64 idPaket)
{
    const auto row =
        connection.select(QStringLiteral("select count(*) from roominglist where idpakettravel = %1").arg(idPaket));
    // Any saved row counts, and RoomingOf switches from the proposal to the saved list on it.
    return row->valueAt(0, 0).toLongLong() > 0;
}

std::vector<TRoomingLine> BuildRooming(TKxConnection &connection, qint64 idPaket)
{
    const std::vector<TStay> stays = LoadStays(connection, idPaket);
    std::vector<TRoomingLine> lines;
    // Each live participant gets one line per chosen stay, with the room type of the registration
    // and an empty number and remark.
    for (const TPeserta &p : loadPeserta(connection, idPaket)) {
        forEachStayOf(stays, [&](const TStay &stay) {
            TRoomingLine line = lineOf(stay, p);
            line.idTipeKamar = p.idTipeKamar;
            line.tipeKamar = p.tipeKamar;
            lines.push_back(line);
        });
    }
    // The sort is stable, so lines with equal date, type and name keep loadPeserta's order by
    // registration id.
    std::stable_sort(lines.begin(), lines.end(), [](const TRoomingLine &a, const TRoomingLine &b) {
        if (a.tglAwal != b.tglAwal)
            return a.tglAwal < b.tglAwal;
        if (typeOrder(a) != typeOrder(b))
            return typeOrder(a) < typeOrder(b);
        return a.namaPeserta < b.namaPeserta;
    });
    return lines;
}

std::vector<TRoomingLine> LoadRooming(TKxConnection &connection, qint64 idPaket)
{
    struct TSaved
    {
        QDate tanggal;
        qint64 idHotel;
        QString hotel;
        QVariant idTipeKamar;
        QString tipeKamar;
        QString noKamar;
        QString keterangan;
    };
    // The package's saved rows, grouped by registration, in date order.
    QHash<qint64, std::vector<TSaved>> saved;
    const auto rows = connection.select(
        QStringLiteral("select r.idpendaftaran, r.tanggal, r.idhotel, h.nama namahotel, r.idtipekamar, tk.nama tipekamar, r.nokamar, "
                       "r.keterangan from roominglist r left join hotel h on h.idhotel = r.idhotel "
                       "left join tipekamar tk on tk.idtipekamar = r.idtipekamar where r.idpakettravel = %1 "
                       "order by r.idpendaftaran, r.tanggal")
            .arg(idPaket));
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r)
        saved[in.integer(r, "idpendaftaran")].push_back({in.date(r, "tanggal"), in.integer(r, "idhotel"), in.text(r, "namahotel"),
                                                         QVariant(in.integer(r, "idtipekamar")), in.text(r, "tipekamar"),
                                                         in.text(r, "nokamar"), in.text(r, "keterangan")});

    const std::vector<TStay> stays = LoadStays(connection, idPaket);
    std::vector<TRoomingLine> lines;
    for (const TPeserta &p : loadPeserta(connection, idPaket)) {
        // A participant without saved rows gets an empty list, so their lines keep the stay's
        // hotel and have no room type. This also covers a participant registered after the first
        // save.
        const std::vector<TSaved> &own = saved[p.id];
        forEachStayOf(stays, [&](const TStay &stay) {
            TRoomingLine line = lineOf(stay, p);
            // The first saved row on any night of the stay supplies the hotel, type, number and
            // remark. The match is by date alone, so a participant saved at another hotel on those
            // nights shows that hotel.
            const auto found = std::find_if(own.begin(), own.end(), [&](const TSaved &s) {
                return std::binary_search(stay.nights.begin(), stay.nights.end(), s.tanggal);
            });
            if (found != own.end()) {
                line.idHotel = found->idHotel;
                line.namaHotel = found->hotel;
                line.idTipeKamar = found->idTipeKamar;
                line.tipeKamar = found->tipeKamar;
                line.noKamar = found->noKamar;
                line.keterangan = found->keterangan;
            }
            lines.push_back(line);
        });
    }
    // Room number comes before name, so roommates of one type stand together.
    std::stable_sort(lines.begin(), lines.end(), [](const TRoomingLine &a, const TRoomingLine &b) {
        if (a.tglAwal != b.tglAwal)
            return a.tglAwal < b.tglAwal;
        if (typeOrder(a) != typeOrder(b))
            return typeOrder(a) < typeOrder(b);
        if (a.noKamar != b.noKamar)
            return a.noKamar < b.noKamar;
        return a.namaPeserta < b.namaPeserta;
    });
    return lines;
}

std::vector<TRoomingLine> RoomingOf(TKxConnection &connection, qint64 idPaket)
{
    return RoomingExists(connection, idPaket) ? LoadRooming(connection, idPaket) : BuildRooming(connection, idPaket);
}

// Stops at the first line whose hotel or room type is not a positive id. The field reported is the
// hotel when it is missing, else the room type.
void ValidateRoomingRows(const std::vector<TRoomingLine> &lines)
{
    for (const TRoomingLine &line : lines) {
        const bool hotel = !line.idHotel.isNull() && line.idHotel.toLongLong() > 0;
        const bool type = !line.idTipeKamar.isNull() && line.idTipeKamar.toLongLong() > 0;
        if (!hotel || !type)
            throw EValidation(QStringLiteral("Ada data rooming yang belum diisi\r\nAtas nama : ") + line.namaPeserta,
                              hotel ? QStringLiteral("roominglist.idtipekamar") : QStringLiteral("roominglist.idhotel"));
    }
}

int SaveRooming(TKxConnection &connection, qint64 idPaket, const std::vector<TRoomingLine> &input)
{
    RequireEntryRight(miRoomingList);
    RequiredIf(idPaket > 0, QStringLiteral("Penjadwalan"), QStringLiteral("idpakettravel"));
    std::vector<TRoomingLine> lines = input;
    QHash<qint64, QString> names;
    // The live registrations' names, which also serve as the membership test below.
    for (const TPeserta &p : loadPeserta(connection, idPaket))
        names.insert(p.id, p.nama);
    for (TRoomingLine &line : lines) {
        line.noKamar = line.noKamar.trimmed();
        line.keterangan = line.keterangan.trimmed();
        // A line without a name gets the registration's name, or else the id text, so every
        // message names somebody.
        if (line.namaPeserta.isEmpty())
            line.namaPeserta = names.value(line.idPendaftaran.toLongLong(), line.idPendaftaran.toString());
    }
    // The hotel and type check runs before the generic field checks, so those gaps are reported
    // with the participant's name.
    ValidateRoomingRows(lines);
    TRoomingInput whole{idPaket, lines};
    ValidateFields(whole, RoomingFields());

    // The nights each hotel has in the schedule.
    QHash<qint64, std::vector<QDate>> hotelNights;
    // Each hotel's dates in date order; a hotel scheduled twice on one date appears there twice in
    // a row.
    for (const TNight &n : loadNights(connection, idPaket))
        hotelNights[n.idHotel].push_back(n.tanggal);
    struct TRow
    {
        const TRoomingLine *line;
        std::vector<QDate> nights;
    };
    std::vector<TRow> rows;
    QSet<QPair<qint64, QDate>> taken;
    for (const TRoomingLine &line : lines) {
        const qint64 id = line.idPendaftaran.toLongLong();
        Check(names.contains(id),
              QStringLiteral("%1 bukan peserta paket ini, atau pendaftarannya sudah dibatalkan").arg(line.namaPeserta),
              QStringLiteral("roominglist.idpendaftaran"));
        TRow row{&line, {}};
        // Keeps the hotel's scheduled nights from tglAwal to tglAkhir inclusive and skips adjacent
        // duplicates. Example: hotel 7 scheduled on 1, 2, 3 and 6 Mar with a line of 2–6 Mar gives
        // the nights 2, 3 and 6 Mar.
        for (const QDate &d : hotelNights.value(line.idHotel.toLongLong()))
            if (d >= line.tglAwal && d <= line.tglAkhir && (row.nights.empty() || row.nights.back() != d))
                row.nights.push_back(d);
        Check(!row.nights.empty(),
              QStringLiteral("Hotel %1 tidak ada di jadwal tanggal %2 s/d %3\r\nAtas nama : %4")
                  .arg(line.namaHotel, dateText(line.tglAwal), dateText(line.tglAkhir), line.namaPeserta),
              QStringLiteral("roominglist.idhotel"));
        // taken spans all lines, so a registration cannot hold one date on two lines, even at the
        // same hotel.
        for (const QDate &d : row.nights) {
            Check(!taken.contains({id, d}),
                  QStringLiteral("%1 mendapat dua kamar pada tanggal %2").arg(line.namaPeserta, dateText(d)),
                  QStringLiteral("roominglist.idhotel"));
            taken.insert({id, d});
        }
        // rows hold pointers into lines, which is not changed afterwards, so the pointers stay
        // valid inside the transaction.
        rows.push_back(std::move(row));
    }

    return connection.inTransaction([&](TKxConnection &tx) {
        LockPaket(tx, idPaket);
        // A participant moved to another hotel leaves the old hotel's
        // nights: rows of the same nights naming another hotel go, per
        // hotel and set of nights (a stay), in one statement each.
        QMap<QPair<qint64, QString>, std::vector<qint64>> groups;
        // Groups by hotel and by the list of night literals. Example: two participants at hotel 5
        // for 1–3 Mar share one delete with idhotel <> 5, the three dates and both ids. Rows of
        // dates or participants absent from the input stay.
        for (const TRow &row : rows) {
            QStringList days;
            for (const QDate &d : row.nights)
                days << QuoteDateSQL(d);
            const QString key = days.join(QStringLiteral(", "));
            groups[{row.line->idHotel.toLongLong(), key}].push_back(row.line->idPendaftaran.toLongLong());
        }
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            tx.exec(QStringLiteral("delete from roominglist where idpakettravel = %1 and idhotel <> %2 "
                                   "and tanggal in (%3) and idpendaftaran in (%4)")
                        .arg(idPaket)
                        .arg(it.key().first)
                        .arg(it.key().second, IdList(it.value())));

        TKxSQL sql;
        sql.TableName = QStringLiteral("roominglist");
        sql.InsertMode = 2;
        sql.Fields = {QStringLiteral("idpakettravel"), QStringLiteral("tanggal"), QStringLiteral("idhotel"),
                      QStringLiteral("idpendaftaran"), QStringLiteral("idtipekamar"), QStringLiteral("nokamar"),
                      QStringLiteral("keterangan")};
        // The four key columns are not updated; the room type, number and remark are the columns
        // left open to update.
        sql.NoUpdateFields = {QStringLiteral("idpakettravel"), QStringLiteral("tanggal"), QStringLiteral("idhotel"),
                              QStringLiteral("idpendaftaran")};
        int written = 0;
        const QString paket = QString::number(idPaket);
        for (const TRow &row : rows) {
            const QString hotel = QString::number(row.line->idHotel.toLongLong());
            const QString peserta = QString::number(row.line->idPendaftaran.toLongLong());
            // The room type is positive after ValidateRoomingRows, so it is never written as 0.
            const QString tipe = QString::number(row.line->idTipeKamar.toLongLong());
            const QString nomor = QuoteStr(row.line->noKamar);
            const QString keterangan = QuoteStr(row.line->keterangan);
            // One row per night: a line of 1–3 Mar with three scheduled nights gives three rows.
            for (const QDate &d : row.nights) {
                sql.AddRow({paket, QuoteDateSQL(d), hotel, peserta, tipe, nomor, keterangan});
                // Flushes every 1000 rows. Example: 2500 rows go as statements of 1000, 1000 and
                // then 500 in the final flush.
                if (int(sql.Rows().size()) >= RowsPerInsert) {
                    tx.exec(sql.InsertText());
                    sql.ClearRows();
                }
                ++written;
            }
        }
        // With empty input there is no delete and no insert, and the function returns 0.
        if (!sql.Rows().empty())
            tx.exec(sql.InsertText());
        // The count of night rows written, not of lines.
        return written;
    });
}
