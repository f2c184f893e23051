#pragma once

#include "forms/LineModel.h"
#include "masters/HotelService.h"

// The room grid of the hotel form: per room type "Tipe Kamar", "Tersedia"
// (a check box) and "Jumlah". Editable only while the hotel is being
// added or changed; "Jumlah" only on a row marked "Tersedia", and
// clearing "Tersedia" sets it to 0. One line per room type: the grid adds
// and removes none.
class THotelRoomModel : public TLineModel<THotelRoom>
{
public:
    enum Column { ColTipeKamar, ColTersedia, ColJumlah, ColumnCount };

    explicit THotelRoomModel(QObject *parent = nullptr);

    void setRooms(std::vector<THotelRoom> rooms) { setLines(std::move(rooms)); }
    const std::vector<THotelRoom> &rooms() const { return lines(); }
    void setEditable(bool editable) { setReadOnly(!editable); }
    bool editable() const { return !readOnly(); }
};
