#include "masters/RegionService.h"

#include "access/MenuIndex.h"
#include "units/KxConnection.h"

int RegionListMenu(TRegionLevel level)
{
    return level == rlPropinsi ? miPropinsi : miKota;
}

void SyncKotaKab(TKxConnection &connection)
{
    connection.inTransaction([](TKxConnection &tx) {
        tx.exec("insert into kotakab (idkota, nama, idpropinsi) "
                "select idkota, nama, idpropinsi from kota where idkota not in (select idkota from kotakab)");
        tx.exec("delete from kotakab where idkota not in (select idkota from kota)");
        // Without this a renamed city keeps its old name in the lists.
        tx.exec("update kotakab kk join kota k on k.idkota = kk.idkota "
                "set kk.nama = k.nama, kk.idpropinsi = k.idpropinsi "
                "where not (kk.nama <=> k.nama) or not (kk.idpropinsi <=> k.idpropinsi)");
    });
}
