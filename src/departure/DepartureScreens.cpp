/*
 * Maps each of the nine departure action names to the function that opens its screen.
 */
#include "departure/DepartureScreens.h"

#include "departure/FormDataManifest.h"
#include "departure/FormDataPemberangkatan.h"
#include "departure/FormDataRoomingList.h"
#include "departure/FormJadwal.h"
#include "departure/FormJenisManifest.h"
#include "departure/FormTransJadwal.h"
#include "departure/FormTransManifest.h"
#include "departure/FormTransPemberangkatan.h"
#include "departure/FormTransRoomingList.h"
#include "forms/ScreenRegistry.h"

#include <QVariant>

void RegisterDepartureScreens()
{
    // The entry screens open with a null QVariant, that is, with no record chosen beforehand. The
    // list screens and _Jadwal take no argument and are registered directly.
    RegisterScreen(QStringLiteral("_Penjadwalan"), [] { ShowTransJadwal(QVariant()); });
    RegisterScreen(QStringLiteral("_Jadwal"), ShowJadwal);
    RegisterScreen(QStringLiteral("_RoomingList"), [] { ShowTransRoomingList(QVariant()); });
    RegisterScreen(QStringLiteral("_Pemberangkatan"), [] { ShowTransPemberangkatan(QVariant()); });
    RegisterScreen(QStringLiteral("_DataRoomingList"), ShowDataRoomingList);
    RegisterScreen(QStringLiteral("_DataPemberangkatan"), ShowDataPemberangkatan);
    RegisterScreen(QStringLiteral("_DataManifest"), ShowDataManifest);
    RegisterScreen(QStringLiteral("_BuatManifest"), [] { ShowTransManifest(QVariant()); });
    RegisterScreen(QStringLiteral("_JenisManifest"), ShowJenisManifest);
}
