/*
 * Registers the opener of each follow-up screen in the screen registry under an action name, and
 * gives the registration form its package transfer opener. Openers that accept arguments, such as
 * ShowTransBeriFasilitas, which is called elsewhere with a key and a callback, are wrapped in
 * argument-less lambdas for the registry.
 */
#include "followup/FollowUpScreens.h"

#include "forms/ScreenRegistry.h"
#include "followup/FormDataBeriFasilitas.h"
#include "followup/FormDataEliminasiPeserta.h"
#include "followup/FormDataPembatalan.h"
#include "followup/FormDataPendaftaran.h"
#include "followup/FormDataSuratRekom.h"
#include "followup/FormTransBeriFasilitas.h"
#include "followup/FormTransInputDokumen.h"
#include "followup/FormTransPindahPaket.h"
#include "followup/FormTransUpdateDokumen.h"
#include "registration/PackageTransferOpener.h"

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
    // The registration form receives the package transfer through SetPackageTransferOpener. The
    // registration key and the after-save callback are passed straight to ShowTransPindahPaket.
    SetPackageTransferOpener([](const QVariant &id, const std::function<void()> &afterSaved) {
        ShowTransPindahPaket(id, afterSaved);
    });
}
