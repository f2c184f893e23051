/*
 * Binds three screen names to launchers: the registration and participant-payment screens open
 * with null arguments, and the receivable list opens through ShowDataPiutang as it stands.
 */
#include "registration/RegistrationScreens.h"

#include "forms/ScreenRegistry.h"
#include "registration/FormDataPiutang.h"
#include "registration/PaymentScreens.h"
#include "registration/FormTransPendaftaran.h"

#include <QVariant>

void RegisterRegistrationScreens()
{
    RegisterScreen(QStringLiteral("_Pendaftaran"), [] { ShowTransPendaftaran(QVariant()); });
    RegisterScreen(QStringLiteral("_PiutangPeserta"), ShowDataPiutang);
    RegisterScreen(QStringLiteral("_PesertaBayar"), [] { ShowTransAngsuran(QVariant(), QVariant(), false); });
}
