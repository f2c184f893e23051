#pragma once

#include "units/FieldDescriptor.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// A stay of a package: a hotel and the run of its nights that no night in
// another hotel interrupts. A trip Makkah - Madinah - Makkah in one hotel
// of Makkah has two stays there; two hotels of one city are two stays.
struct TStay
{
    QDate tglAwal;
    QDate tglAkhir;
    qint64 idHotel = 0;
    QString hotel;
    QString kota;
    QString keterangan;        // the remark of its first night
    std::vector<QDate> nights; // the nights the schedule holds, in order

    bool overlaps(const TStay &other) const;
};

// The room of one participant for one stay.
struct TRoomingLine
{
    QDate tglAwal;
    QDate tglAkhir;
    QVariant idPendaftaran;
    QString namaPeserta;
    QVariant idHotel;
    QString namaHotel;
    QVariant idTipeKamar;
    QString tipeKamar;
    QString noKamar;
    QString keterangan;
};

// The rooming list of a package for jelavactl ("jelavactl rooming build"
// prints it, "rooming save" takes it back).
struct TRoomingInput
{
    QVariant idPaket;
    std::vector<TRoomingLine> lines;
};

const TFieldSet<TRoomingLine> &RoomingLineFields();
const TFieldSet<TRoomingInput> &RoomingFields();

// The package's stays by first night, city and hotel.
std::vector<TStay> LoadStays(TKxConnection &connection, qint64 idPaket);
// The hotels whose nights fall within a stay's dates (the hotels a row of
// that stay may be moved to), as (id, name).
std::vector<std::pair<qint64, QString>> HotelsOfStay(TKxConnection &connection, qint64 idPaket, const TStay &stay);

// Whether the package has a saved rooming list.
bool RoomingExists(TKxConnection &connection, qint64 idPaket);

// The proposal "Proses" builds for a package without a rooming list: one
// row per live participant and stay with the stay's hotel and the room
// type chosen at registration; where two stays share nights (two hotels on
// one night) a participant gets the first of them only. Ordered by first
// night, room type, name.
std::vector<TRoomingLine> BuildRooming(TKxConnection &connection, qint64 idPaket);
// The saved rooming list in the same rows: each row takes hotel, room type,
// number and remark from the participant's saved night of that stay; a
// participant without one gets the stay's hotel and an empty room.
// Ordered by first night, room type, room number, name.
std::vector<TRoomingLine> LoadRooming(TKxConnection &connection, qint64 idPaket);
// The saved list when there is one, else the proposal (writes nothing).
std::vector<TRoomingLine> RoomingOf(TKxConnection &connection, qint64 idPaket);

// "Ada data rooming yang belum diisi\r\nAtas nama : <name>" for the first
// row without a hotel or a room type.
void ValidateRoomingRows(const std::vector<TRoomingLine> &lines);

// Saves the rooming list of a package in one transaction (the package row
// locked first): for each row, the nights the schedule holds for its hotel
// between its first and last night, one `roominglist` row per night with
// room type, number and remark; rows of those participants' nights that
// name another hotel are removed, so a participant is never in two hotels
// on one night. Refused: a row without hotel or room type (by name), a
// registration that is not a live one of the package, a hotel without
// nights in the row's dates, a participant with two rooms on one night.
// Returns the nights written. Needs the insert or edit right of the
// rooming menu.
int SaveRooming(TKxConnection &connection, qint64 idPaket, const std::vector<TRoomingLine> &lines);
