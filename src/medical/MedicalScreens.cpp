/*
 * Ties the "_CekMedis" action to opening the medical-check list.
 */
#include "medical/MedicalScreens.h"

#include "forms/ScreenRegistry.h"
#include "medical/FormDataCekMedis.h"

void RegisterMedicalScreens()
{
    RegisterScreen(QStringLiteral("_CekMedis"), [] { ShowDataCekMedis(); });
}
