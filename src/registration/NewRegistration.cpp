/*
 * Reads a package's currency, price, departure month and room type for a new registration,
 * together with today's rate of that currency.
 */
#include "registration/NewRegistration.h"

#include "masters/CurrencyRates.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/RowReader.h"

TPaketPilihan LoadPaketPilihan(TKxConnection &connection, const QVariant &idPaket)
{
    const auto paket = connection.select(QStringLiteral("select kodeuang, harga, blnthnberangkat, bulanke, idtipekamar "
                                                        "from pakettravel where idpakettravel = %1")
                                             .arg(idPaket.toLongLong()));
    // An unknown package id throws a validation error tied to idpakettravel.
    if (paket->isEmpty())
        throw EValidation(QStringLiteral("Paket tidak ditemukan"), QStringLiteral("idpakettravel"));
    TPaketPilihan p;
    const TKxRowReader in(*paket);
    p.kodeUang = in.text(0, "kodeuang");
    p.harga = in.decimal(0, "harga");
    p.kurs = TodaysRate(connection, p.kodeUang);
    const QDate berangkat = in.date(0, "blnthnberangkat");
    const int bulanKe = in.intValue(0, "bulanke");
    // A bulanke of 1 to 12 wins over the departure date's own month. A March departure with
    // bulanke 10 gives the first of October of that year, and bulanke 0 gives the first of March.
    // Without a valid departure date the month stays a null QDate.
    if (berangkat.isValid())
        p.blnThnBerangkat = QDate(berangkat.year(), bulanKe >= 1 && bulanKe <= 12 ? bulanKe : berangkat.month(), 1);
    // A null room type leaves idTipeKamar a null QVariant.
    if (!in.isNull(0, "idtipekamar"))
        p.idTipeKamar = in.integer(0, "idtipekamar");
    return p;
}
