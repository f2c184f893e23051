#include "reports/lap/ReportScreens.h"

#include "forms/ScreenRegistry.h"
#include "reports/lap/FormLapAgen.h"
#include "reports/lap/FormLapBarang.h"
#include "reports/lap/FormLapCS.h"
#include "reports/lap/FormLapKeuangan.h"
#include "reports/lap/FormLapManifest.h"

void RegisterReportScreens()
{
    RegisterScreen(QStringLiteral("_LapCS"), ShowLapCS);
    RegisterScreen(QStringLiteral("_LapMitra"), ShowLapAgen);
    RegisterScreen(QStringLiteral("_LapManifest"), ShowLapManifest);
    RegisterScreen(QStringLiteral("_LapKeuangan"), ShowLapKeuangan);
    RegisterScreen(QStringLiteral("_LapBarang"), ShowLapBarang);
}
