/*
 * Describes hotels and their room lines as field sets, and loads, validates, saves and deletes
 * them. LoadHotelRooms lists every room type and fills in the hotel's stored availability and
 * count where a room row exists, so the grid has one line per type. SaveHotel checks the right,
 * trims the texts and validates. In one transaction it then inserts a new hotel under the next key
 * or updates an existing one, and writes the room rows for the resulting id. DeleteHotel removes
 * the room rows before the hotel, both in one transaction.
 */
#include "masters/HotelService.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/MasterKeys.h"
#include "units/Messages.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

namespace {

// The rooms of the hotel, one insert that updates the rows it meets: the
// room rows of other hotels are never touched.
void writeRooms(TKxConnection &tx, qint64 idHotel, const std::vector<THotelRoom> &rooms)
{
    // With no rooms no statement is built at all.
    if (rooms.empty())
        return;
    TKxSQL sql;
    sql.InsertMode = 2;
    // The key columns stay out of the update part, so a row that already exists keeps its hotel
    // and room type and only its other columns change.
    sql.NoUpdateFields = QStringList{QStringLiteral("idhotel"), QStringLiteral("idtipekamar")};
    // Each room is a copy, so zeroing an unavailable room's count leaves the caller's vector
    // unchanged.
    for (THotelRoom room : rooms) {
        if (!room.tersedia)
            room.jmlRuang = 0;
        // The hotel id is added as a fixed column on every row.
        AddLineRow(sql, room, HotelRoomFields(), {{QStringLiteral("idhotel"), QString::number(idHotel)}});
    }
    tx.exec(sql.InsertText());
}

} // namespace

const TFieldSet<THotelRoom> &HotelRoomFields()
{
    // idtipekamar is required; tipekamar is marked no-write, so it is read for display but not
    // stored.
    static const TFieldSet<THotelRoom> set{
        QStringLiteral("hotelruang"),
        {
            {QStringLiteral("idtipekamar"), &THotelRoom::idTipeKamar, QStringLiteral("Tipe Kamar"), 0, ffRequired},
            {QStringLiteral("tipekamar"), &THotelRoom::tipeKamar, QStringLiteral("Tipe Kamar"), 0, ffNoWrite},
            {QStringLiteral("tersedia"), &THotelRoom::tersedia, QStringLiteral("Tersedia")},
            {QStringLiteral("jmlruang"), &THotelRoom::jmlRuang, QStringLiteral("Jumlah")},
        },
        {}};
    return set;
}

const TFieldSet<THotelInput> &HotelFields()
{
    // The texts allow at most 60, 150 and 15 characters, and the rooms vector is attached as a
    // detail over HotelRoomFields.
    static const TFieldSet<THotelInput> set{
        QStringLiteral("hotel"),
        {
            {QStringLiteral("idhotel"), &THotelInput::id, QStringLiteral("Hotel"), 0, ffKey},
            {QStringLiteral("nama"), &THotelInput::nama, QStringLiteral("Nama Hotel"), 60, ffRequired},
            {QStringLiteral("idkota"), &THotelInput::idKota, QStringLiteral("Nama Kota"), 0, ffRequired},
            {QStringLiteral("alamat"), &THotelInput::alamat, QStringLiteral("Alamat"), 150, ffNullIfEmpty},
            {QStringLiteral("telp"), &THotelInput::telp, QStringLiteral("No Telp"), 15, ffNullIfEmpty},
        },
        {DetailOf(&THotelInput::rooms, &HotelRoomFields)}};
    return set;
}

std::vector<THotelRoom> LoadHotelRooms(TKxConnection &connection, const QVariant &idHotel)
{
    // A null id becomes the word null, which matches no room row, so a new hotel gets every type
    // unavailable with a count of 0.
    const QString id = idHotel.isNull() ? QStringLiteral("null") : SqlLiteral(idHotel.toLongLong());
    // The left join keeps every room type, coalesce turns missing values into 0, and ordering by
    // idtipekamar keeps the lines in a stable order.
    const auto rows = connection.select(
        QStringLiteral("select t.idtipekamar, t.nama, coalesce(r.tersedia, 0) as tersedia, "
                       "coalesce(r.jmlruang, 0) as jmlruang from tipekamar t "
                       "left join hotelruang r on r.idtipekamar = t.idtipekamar and r.idhotel = %1 "
                       "order by t.idtipekamar")
            .arg(id));
    std::vector<THotelRoom> rooms;
    const TKxRowReader in(*rows);
    rooms.reserve(std::size_t(in.count()));
    for (int r = 0; r < in.count(); ++r) {
        THotelRoom room;
        room.idTipeKamar = in.intValue(r, "idtipekamar");
        room.tipeKamar = in.text(r, "nama");
        room.tersedia = in.intValue(r, "tersedia") != 0;
        // A count stored for an unavailable type is read as 0.
        room.jmlRuang = room.tersedia ? in.intValue(r, "jmlruang") : 0;
        rooms.push_back(room);
    }
    return rooms;
}

THotelInput LoadHotel(TKxConnection &connection, qint64 idHotel)
{
    const auto row = connection.select(QStringLiteral("select * from hotel where idhotel = %1").arg(idHotel));
    // A hotel that no longer exists raises a validation error with the gone message.
    if (row->isEmpty())
        throw EValidation(GoneMessage());
    THotelInput hotel;
    // Fields are read from the first row by column name, only for columns present in the result.
    ReadFields(hotel, HotelFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->valueAt(0, row->requireField(c)); });
    hotel.rooms = LoadHotelRooms(connection, idHotel);
    return hotel;
}

void ValidateHotel(const THotelInput &hotel)
{
    ValidateFields(hotel, HotelFields());
    for (const THotelRoom &room : hotel.rooms)
        Check(!room.tersedia || room.jmlRuang >= 0,
              QStringLiteral("Jumlah kamar %1 tidak boleh kurang dari 0").arg(room.tipeKamar),
              QStringLiteral("hotelruang.jmlruang"));
}

int SaveHotel(TKxConnection &connection, const THotelInput &input)
{
    // A null id needs the insert right; any other id needs the edit right.
    RequireRight(miHotel, input.id.isNull() ? rmInsert : rmEdit);
    THotelInput hotel = input;
    // Trimming happens before validation, so the length and required checks see the trimmed text.
    for (QString *text : {&hotel.nama, &hotel.alamat, &hotel.telp})
        *text = text->trimmed();
    ValidateHotel(hotel);
    TKxSQL values;
    SetColumns(values, hotel, HotelFields());
    // The key returned from the transaction is narrowed to int.
    return int(InTransactionWithNewKey(connection, [&](TKxConnection &tx) {
        qint64 id;
        if (hotel.id.isNull()) {
            // The hotels are numbered "the highest plus one", taken here,
            // inside the saving transaction.
            id = NextKey(tx, QStringLiteral("hotel"), QStringLiteral("idhotel"));
            TKxSQL insert = values;
            insert.TableName = QStringLiteral("hotel");
            insert.Set(QStringLiteral("idhotel"), QString::number(id));
            tx.exec(insert.InsertText());
        } else {
            // An existing id goes through UpsertById, which returns the id the rooms are written
            // under.
            id = TKxSQL::UpsertById(tx, QStringLiteral("hotel"), QStringLiteral("idhotel"), hotel.id, values);
        }
        // The room rows are written in the same transaction as the hotel row.
        writeRooms(tx, id, hotel.rooms);
        return id;
    }));
}

void DeleteHotel(TKxConnection &connection, int idHotel)
{
    RequireRight(miHotel, rmDelete);
    connection.inTransaction([idHotel](TKxConnection &tx) {
        // Room rows go first, then the hotel, in one transaction, so no room rows are left without
        // their hotel.
        tx.exec(QStringLiteral("delete from hotelruang where idhotel = %1").arg(idHotel));
        tx.exec(QStringLiteral("delete from hotel where idhotel = %1").arg(idHotel));
    });
}
