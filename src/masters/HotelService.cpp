#include "masters/HotelService.h"

#include "units/MasterKeys.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

namespace {

void validate(const THotelInput &hotel)
{
    if (hotel.nama.trimmed().isEmpty())
        throw EValidation(QStringLiteral("Nama Hotel harus diisi"));
    if (hotel.idKota.isNull() || hotel.idKota.toLongLong() <= 0)
        throw EValidation(QStringLiteral("Nama Kota harus diisi"));
    for (const THotelRoom &room : hotel.rooms)
        if (room.tersedia && room.jmlRuang < 0)
            throw EValidation(QStringLiteral("Jumlah kamar %1 tidak boleh kurang dari 0").arg(room.tipeKamar));
}

QString textOrNull(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("null") : QuoteStr(text);
}

void writeRooms(TKxConnection &tx, int idHotel, const std::vector<THotelRoom> &rooms)
{
    if (rooms.empty())
        return;
    TKxSQL sql;
    sql.TableName = QStringLiteral("hotelruang");
    sql.Fields = QStringList{QStringLiteral("idhotel"), QStringLiteral("idtipekamar"), QStringLiteral("tersedia"),
                             QStringLiteral("jmlruang")};
    sql.NoUpdateFields = QStringList{QStringLiteral("idhotel"), QStringLiteral("idtipekamar")};
    sql.InsertMode = 2;
    for (const THotelRoom &room : rooms)
        sql.AddRow({QString::number(idHotel), QString::number(room.idTipeKamar), room.tersedia ? "1" : "0",
                    QString::number(room.tersedia ? room.jmlRuang : 0)});
    tx.exec(sql.InsertText());
}

} // namespace

std::vector<THotelRoom> LoadHotelRooms(TKxConnection &connection, const QVariant &idHotel)
{
    const QString id = idHotel.isNull() ? QStringLiteral("null") : SqlLiteral(idHotel.toLongLong());
    const auto rows = connection.select(
        QStringLiteral("select t.idtipekamar, t.nama, coalesce(r.tersedia, 0) as tersedia, "
                       "coalesce(r.jmlruang, 0) as jmlruang from tipekamar t "
                       "left join hotelruang r on r.idtipekamar = t.idtipekamar and r.idhotel = %1 "
                       "order by t.idtipekamar")
            .arg(id));
    std::vector<THotelRoom> rooms;
    rooms.reserve(std::size_t(rows->recordCount()));
    for (int r = 0; r < rows->recordCount(); ++r) {
        THotelRoom room;
        room.idTipeKamar = rows->valueAt(r, 0).toInt();
        room.tipeKamar = rows->textAt(r, 1);
        room.tersedia = rows->valueAt(r, 2).toInt() != 0;
        room.jmlRuang = room.tersedia ? rows->valueAt(r, 3).toInt() : 0;
        rooms.push_back(room);
    }
    return rooms;
}

int SaveHotel(TKxConnection &connection, const THotelInput &hotel)
{
    validate(hotel);
    const QStringList fields{QStringLiteral("nama"), QStringLiteral("idkota"), QStringLiteral("alamat"),
                             QStringLiteral("telp")};
    const QStringList values{QuoteStr(hotel.nama.trimmed()), SqlLiteral(hotel.idKota.toLongLong()),
                             textOrNull(hotel.alamat), textOrNull(hotel.telp)};
    return InTransactionWithNewKey(connection, [&](TKxConnection &tx) {
        int id;
        if (hotel.id.isNull()) {
            id = int(NextKey(tx, QStringLiteral("hotel"), QStringLiteral("idhotel")));
            TKxSQL sql;
            sql.TableName = QStringLiteral("hotel");
            sql.Fields = QStringList{QStringLiteral("idhotel")} + fields;
            sql.AddRow(QStringList{QString::number(id)} + values);
            tx.exec(sql.InsertText());
        } else {
            id = hotel.id.toInt();
            tx.exec(TKxSQL::BuildUpdate(QStringLiteral("hotel"), fields, values, {QStringLiteral("idhotel")},
                                        {QString::number(id)}, false));
            if (tx.affectedRows() == 0)
                throw EProgramError(
                    QStringLiteral("Data tidak ditemukan lagi: mungkin sudah dihapus oleh pengguna lain"));
        }
        writeRooms(tx, id, hotel.rooms);
        return id;
    });
}

void DeleteHotel(TKxConnection &connection, int idHotel)
{
    connection.inTransaction([idHotel](TKxConnection &tx) {
        tx.exec(QStringLiteral("delete from hotelruang where idhotel = %1").arg(idHotel));
        tx.exec(QStringLiteral("delete from hotel where idhotel = %1").arg(idHotel));
    });
}
