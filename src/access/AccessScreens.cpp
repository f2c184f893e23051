/*
 * Registers the access screens by name with the screen registry; each entry opens its form through
 * RunGuarded, parented on the active window, so an opener that stops for lack of a right ends
 * after its message. The password screen also gets the icon filed under its own name.
 */
#include "access/AccessScreens.h"

#include "access/FormDataKaryawan.h"
#include "access/FormDataUser.h"
#include "access/FormDataUserLevel.h"
#include "access/FormGantiPassword.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"

#include <QApplication>

namespace {

// An opener that stops (no right) ends quietly after its message.
void open(const std::function<void()> &opener)
{
    RunGuarded(QApplication::activeWindow(), opener);
}

} // namespace

void RegisterAccessScreens()
{
    RegisterScreen(QStringLiteral("_User"), [] { open([] { ShowDataUser(); }); });
    RegisterScreen(QStringLiteral("_UserLevel"), [] { open([] { ShowDataUserLevel(); }); });
    RegisterScreen(QStringLiteral("_Karyawan"), [] { open([] { ShowDataKaryawan(); }); });
    RegisterScreen(QStringLiteral("_GantiPassword"), [] {
        open([] { ShowChangePassword(QApplication::activeWindow(), ActionIcon(QStringLiteral("_GantiPassword"))); });
    });
}
