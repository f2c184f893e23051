#include "registration/NewRegistration.h"

#include "masters/CurrencyRates.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"

TPaketPilihan LoadPaketPilihan(TKxConnection &connection, const QVariant &idPaket)
{
    const auto paket = connection.select(QStringLiteral("select kodeuang, harga, blnthnberangkat, bulanke, idtipekamar "
                                                        "from pakettravel where idpakettravel = %1")
                                             .arg(idPaket.toLongLong()));
    if (paket->isEmpty())
        throw EValidation(QStringLiteral("Paket tidak ditemukan"), QStringLiteral("idpakettravel"));
    TPaketPilihan p;
    p.kodeUang = paket->textAt(0, 0);
    p.harga = paket->decimalAt(0, 1);
    p.kurs = TodaysRate(connection, p.kodeUang);
    const QDate berangkat = paket->valueAt(0, 2).toDate();
    const int bulanKe = paket->valueAt(0, 3).toInt();
    if (berangkat.isValid())
        p.blnThnBerangkat = QDate(berangkat.year(), bulanKe >= 1 && bulanKe <= 12 ? bulanKe : berangkat.month(), 1);
    if (!paket->isNullAt(0, 4))
        p.idTipeKamar = paket->valueAt(0, 4).toLongLong();
    return p;
}
