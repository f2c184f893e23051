/*
 * Binds five main-window action names to the functions that open the report forms, so the window's
 * action dispatch finds an opener under each name.
 */
#include "agencyreports/ReportScreens.h"

#include "forms/ScreenRegistry.h"
#include "agencyreports/FormLapAgen.h"
#include "agencyreports/FormLapBarang.h"
#include "agencyreports/FormLapCS.h"
#include "agencyreports/FormLapKeuangan.h"
#include "agencyreports/FormLapManifest.h"

void RegisterReportScreens()
{
    RegisterScreen(QStringLiteral("_LapCS"), ShowLapCS);
    // The partner action name opens the agent report form.
    RegisterScreen(QStringLiteral("_LapMitra"), ShowLapAgen);
    RegisterScreen(QStringLiteral("_LapManifest"), ShowLapManifest);
    RegisterScreen(QStringLiteral("_LapKeuangan"), ShowLapKeuangan);
    RegisterScreen(QStringLiteral("_LapBarang"), ShowLapBarang);
}
