#include "registration/FollowUpScreens.h"

#include "forms/ScreenRegistry.h"
#include "registration/FormDataBeriFasilitas.h"
#include "registration/FormDataEliminasiPeserta.h"
#include "registration/FormDataPembatalan.h"
#include "registration/FormDataPendaftaran.h"
#include "registration/FormDataSuratRekom.h"
#include "registration/FormTransBeriFasilitas.h"
#include "registration/FormTransInputDokumen.h"
#include "registration/FormTransUpdateDokumen.h"

void RegisterFollowUpScreens()
{
    RegisterScreen(QStringLiteral("_DataPendaftaran"), ShowDataPendaftaran);
    RegisterScreen(QStringLiteral("_EliminasiPeserta"), ShowDataEliminasiPeserta);
    RegisterScreen(QStringLiteral("_Pembatalan"), ShowDataPembatalan);
    RegisterScreen(QStringLiteral("_BeriFasilitas"), [] { ShowTransBeriFasilitas(); });
    RegisterScreen(QStringLiteral("_DataBeriFasilitas"), ShowDataBeriFasilitas);
    RegisterScreen(QStringLiteral("_InputDokumen"), [] { ShowTransInputDokumen(); });
    RegisterScreen(QStringLiteral("_DataSuratRekom"), ShowDataSuratRekom);
    RegisterScreen(QStringLiteral("_UpdatePaspor"), [] { ShowTransUpdatePaspor(); });
    RegisterScreen(QStringLiteral("_UpdateVisa"), [] { ShowTransUpdateVisa(); });
}
