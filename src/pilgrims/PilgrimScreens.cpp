#include "pilgrims/PilgrimScreens.h"

#include "forms/ScreenRegistry.h"
#include "masters/FormDataRiwayatDokumen.h"
#include "pilgrims/FormDataBiayaLain.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "pilgrims/FormDataPeserta.h"
#include "pilgrims/FormDataTipeKamar.h"
#include "pilgrims/FormTransFasilitas.h"

void RegisterPilgrimScreens()
{
    RegisterScreen(QStringLiteral("_Peserta"), ShowDataPeserta);
    RegisterScreen(QStringLiteral("_PaketPerjalanan"), ShowDataPaketPerjalanan);
    RegisterScreen(QStringLiteral("_TipeKamar"), ShowDataTipeKamar);
    RegisterScreen(QStringLiteral("_BiayaLain"), ShowDataBiayaLain);
    // Hidden in the ribbon: the facilities are set from the package list.
    RegisterScreen(QStringLiteral("_Fasilitas"), [] { EditFasilitasPaket(QVariant()); });
    // The passport and visa histories find their participant here.
    SetPesertaPicker([](QVariant &idPeserta, QString &namaPeserta) {
        TDataPeserta picked;
        if (!CariPeserta(QString(), picked))
            return false;
        idPeserta = picked.id;
        namaPeserta = picked.nama;
        return true;
    });
}
