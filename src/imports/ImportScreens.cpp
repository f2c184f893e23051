/*
 * Hooks the import wizard's opener into the screen registry under its action name.
 */
#include "imports/ImportScreens.h"

#include "forms/ScreenRegistry.h"
#include "imports/FormImporPeserta.h"

void RegisterImportScreens()
{
    RegisterScreen(QStringLiteral("_ImporPeserta"), ShowImporPeserta);
}
