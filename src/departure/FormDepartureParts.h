#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QObject;
struct TJadwalHotel;
struct TJadwalPeserta;
template <class Line> class TLineModel;

// Pieces the schedule, departure and manifest screens share.

// Previews the print of saved manifests (ManifestPrint) in the report
// preview, where it prints and exports like any document.
void PreviewManifestPrint(const std::vector<qint64> &idManifest, const QString &fourthLine = QString());

// The setter of a seat-number cell of a schedule's or departure's
// pilgrims: a number typed longer than its column (10) is refused in the
// cell.
std::function<bool(TJadwalPeserta &, const QVariant &)> SeatSetter(QString TJadwalPeserta::*member);

// The hotel nights of a schedule (date and note editable, the hotel picked
// in the grid) and its pilgrims with their seats, as the schedule and the
// departure forms show them; the departure form adds the pilgrims' address.
TLineModel<TJadwalHotel> *MakeJadwalHotelLines(QObject *parent);
TLineModel<TJadwalPeserta> *MakeJadwalPesertaLines(QObject *parent, bool withAlamat);
