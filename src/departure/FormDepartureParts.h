#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

struct TJadwalPeserta;

// Pieces the schedule, departure and manifest screens share.

// Previews the print of saved manifests (ManifestPrint) in the report
// preview, where it prints and exports like any document.
void PreviewManifestPrint(const std::vector<qint64> &idManifest, const QString &fourthLine = QString());

// The setter of a seat-number cell of a schedule's or departure's
// pilgrims: a number typed longer than its column (10) is refused in the
// cell.
std::function<bool(TJadwalPeserta &, const QVariant &)> SeatSetter(QString TJadwalPeserta::*member);
