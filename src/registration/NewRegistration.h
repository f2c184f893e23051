#pragma once

#include "units/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

class TKxConnection;

// What the registration form fills in for a new registration when a
// package is chosen (the command line and the pilgrim import fill a new
// registration the same way): the package's currency and price, the
// currency's selling rate of today (1 when it has none), the planned
// month (the package's month of departure in the year of its planned
// departure date, as the first day of that month) and the package's room
// type. "Paket tidak ditemukan" when the package is gone.
struct TPaketPilihan
{
    QString kodeUang;
    Decimal harga;
    Decimal kurs;
    QDate blnThnBerangkat;
    QVariant idTipeKamar;
};

TPaketPilihan LoadPaketPilihan(TKxConnection &connection, const QVariant &idPaket);
