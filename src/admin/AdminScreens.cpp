#include "admin/AdminScreens.h"

#include "admin/FormDataAudit.h"
#include "forms/FormRoutines.h"
#include "forms/ScreenRegistry.h"

#include <QApplication>

void RegisterAdminScreens()
{
    // An opener that stops (no right) ends quietly after its message.
    RegisterScreen(QStringLiteral("_Audit"), [] { RunGuarded(QApplication::activeWindow(), [] { ShowDataAudit(); }); });
}
