/*
 * Declares the three room-grid columns. Each has a reader; the editable ones also have a writer, a
 * format and a field name, and "Jumlah" also has a condition on the row for editing. The model
 * starts read-only, with adding and removing lines turned off.
 */
#include "masters/HotelRoomModel.h"

namespace {

std::vector<TLineColumn<THotelRoom>> roomColumns()
{
    return {
        {QStringLiteral("Tipe Kamar"), [](const THotelRoom &r) { return QVariant(r.tipeKamar); }},
        {QStringLiteral("Tersedia"), [](const THotelRoom &r) { return QVariant(r.tersedia); },
         [](THotelRoom &r, const QVariant &v) {
             r.tersedia = v.toBool();
             // Unchecking "Tersedia" zeroes the count, so no unavailable room keeps a number.
             if (!r.tersedia)
                 r.jmlRuang = 0;
             return true;
         },
         TLineFormat::Check, QStringLiteral("hotelruang.tersedia")},
        {QStringLiteral("Jumlah"), [](const THotelRoom &r) { return QVariant(qint64(r.jmlRuang)); },
         [](THotelRoom &r, const QVariant &v) {
             bool ok = false;
             const int count = v.toInt(&ok);
             // For a non-number or a negative count the writer returns false and leaves the line
             // unchanged.
             if (!ok || count < 0)
                 return false;
             r.jmlRuang = count;
             return true;
         },
         TLineFormat::Integer, QStringLiteral("hotelruang.jmlruang"), [](const THotelRoom &r) { return r.tersedia; }},
    };
}

} // namespace

THotelRoomModel::THotelRoomModel(QObject *parent)
    : TLineModel<THotelRoom>(roomColumns(), parent)
{
    setLinesEditable(false);
    setReadOnly(true);
}
