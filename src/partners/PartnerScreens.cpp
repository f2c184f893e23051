/*
 * Maps each partner action name to the function that opens its screen; the main window looks
 * screens up by these names.
 */
#include "partners/PartnerScreens.h"

#include "forms/ScreenRegistry.h"
#include "partners/FormDataAgen.h"
#include "partners/FormDataAgenDaftar.h"
#include "partners/FormDataAgenPiutang.h"
#include "partners/FormDataBooking.h"
#include "partners/FormDataDepositMitra.h"
#include "partners/FormDataFeeMarketing.h"
#include "partners/FormSettingFee.h"
#include "partners/FormTransAgenDaftar.h"
#include "partners/BookingPaymentScreens.h"
#include "registration/PaymentScreens.h"

void RegisterPartnerScreens()
{
    RegisterScreen(QStringLiteral("_Mitra"), ShowDataAgen);
    RegisterScreen(QStringLiteral("_MitraDeposit"), ShowDataDepositMitra);
    RegisterScreen(QStringLiteral("_SettingFeeMitra"), ShowSettingFee);
    RegisterScreen(QStringLiteral("_DataBooking"), ShowDataBooking);
    // Openers that need arguments are wrapped in lambdas that start an empty new entry with an
    // empty key.
    RegisterScreen(QStringLiteral("_MitraDaftar"), [] { ShowTransAgenDaftar(QVariant()); });
    RegisterScreen(QStringLiteral("_DataMitraDaftar"), ShowDataAgenDaftar);
    RegisterScreen(QStringLiteral("_PiutangMitra"), ShowDataAgenPiutang);
    RegisterScreen(QStringLiteral("_MitraBayarPerPaket"), [] { ShowTransAngsuranBooking(QVariant(), QVariant()); });
    // The per-participant payment reuses the general installment screen with fixed arguments.
    RegisterScreen(QStringLiteral("_MitraBayarPerPeserta"),
                   [] { ShowTransAngsuran(QVariant(), QVariant(), false, {}, nullptr, true); });
    RegisterScreen(QStringLiteral("_FeeMarketing"), ShowDataFeeMarketing);
}
