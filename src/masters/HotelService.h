#pragma once

#include "units/FieldDescriptor.h"

#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// One room type of a hotel: whether the hotel offers it and how many
// rooms of it the hotel has.
struct THotelRoom
{
    int idTipeKamar = 0;
    QString tipeKamar;
    bool tersedia = false;
    int jmlRuang = 0;
};

// A hotel as the hotel form saves it: null id for a new hotel.
struct THotelInput
{
    QVariant id;
    QString nama;
    QVariant idKota;   // the destination city (kotatujuan)
    QString alamat;
    QString telp;
    std::vector<THotelRoom> rooms;
};

// The columns of a hotel (`hotel`) and of its rooms (`hotelruang`), for
// the form, the statements and jelavactl. The room type's name is shown,
// never written.
const TFieldSet<THotelInput> &HotelFields();
const TFieldSet<THotelRoom> &HotelRoomFields();

// The rooms of one hotel, one row per room type in the order of the room
// types; a type the hotel has no row for is not offered, with 0 rooms. A
// null id gives the rows of a new hotel.
std::vector<THotelRoom> LoadHotelRooms(TKxConnection &connection, const QVariant &idHotel);

// The stored hotel with its rooms (what jelavactl starts from).
THotelInput LoadHotel(TKxConnection &connection, qint64 idHotel);

// Raises EValidation with the first rule the hotel breaks: the name and the
// city are required ("Nama Hotel harus diisi", "Nama Kota harus diisi"),
// texts fit their columns, every room names its type and no offered room
// type has fewer than 0 rooms.
void ValidateHotel(const THotelInput &hotel);

// Saves the hotel and its rooms in one transaction and returns its id. A
// new hotel takes the highest id plus one, read inside the transaction
// (and taken again when another workstation took it first). Only this
// hotel's room rows are written; a room not offered is stored with 0
// rooms. Raises EValidation (ValidateHotel), EDatabaseError for what the
// server refuses (a duplicate name). Needs the insert (new) or edit right
// of the hotel menu.
int SaveHotel(TKxConnection &connection, const THotelInput &hotel);

// Deletes a hotel; its room rows go with it. Needs the delete right.
void DeleteHotel(TKxConnection &connection, int idHotel);
