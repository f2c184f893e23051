/*
 * Maps each reference screen's action name to the function that opens it, so the main window can
 * open a screen by its action's name.
 */
#include "masters/MasterScreens.h"

#include "forms/ScreenRegistry.h"
#include "masters/FormDataBank.h"
#include "masters/FormDataHotel.h"
#include "masters/FormDataInstansi.h"
#include "masters/FormDataKecamatan.h"
#include "masters/FormDataKelurahan.h"
#include "masters/FormDataKota.h"
#include "masters/FormDataKotaTujuan.h"
#include "masters/FormDataMaskapai.h"
#include "masters/FormDataMataUang.h"
#include "masters/FormDataPaspor.h"
#include "masters/FormDataPekerjaan.h"
#include "masters/FormDataPenyimpan.h"
#include "masters/FormDataPropinsi.h"
#include "masters/FormDataSyarat.h"
#include "masters/FormKurs.h"

void RegisterMasterScreens()
{
    // The names carry the leading underscore of the main window's action names and must match them
    // exactly.
    RegisterScreen(QStringLiteral("_KotaTujuan"), ShowDataKotaTujuan);
    RegisterScreen(QStringLiteral("_Hotel"), ShowDataHotel);
    RegisterScreen(QStringLiteral("_Syarat"), ShowDataSyarat);
    RegisterScreen(QStringLiteral("_Maskapai"), ShowDataMaskapai);
    RegisterScreen(QStringLiteral("_Kota"), ShowDataKota);
    RegisterScreen(QStringLiteral("_Pekerjaan"), ShowDataPekerjaan);
    RegisterScreen(QStringLiteral("_Propinsi"), ShowDataPropinsi);
    RegisterScreen(QStringLiteral("_Kecamatan"), ShowDataKecamatan);
    RegisterScreen(QStringLiteral("_Kelurahan"), ShowDataKelurahan);
    RegisterScreen(QStringLiteral("_Instansi"), ShowDataInstansi);
    RegisterScreen(QStringLiteral("_MataUang"), ShowDataMataUang);
    RegisterScreen(QStringLiteral("_Penyimpan"), ShowDataPenyimpan);
    // Wrapped in a lambda so the registry gets an opener that takes no arguments.
    RegisterScreen(QStringLiteral("_Kurs"), [] { ShowKurs(); });
    // Hidden in the ribbon; banks are kept through the bank picker too.
    RegisterScreen(QStringLiteral("_Bank"), ShowDataBank);
    // The passport history without a participant: the user searches one.
    RegisterScreen(QStringLiteral("_Paspor"), [] { ShowRiwayatPaspor(QVariant()); });
}
