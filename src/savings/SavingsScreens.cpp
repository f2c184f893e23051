/*
 * Registers the savings list under "_TabunganPeserta" and adds a "Tabungan" page, built as
 * TTabunganPesertaWidget, to the pilgrim register.
 */
#include "savings/SavingsScreens.h"

#include "forms/ScreenRegistry.h"
#include "pilgrims/PesertaTabWidget.h"
#include "savings/FormDataTabunganPeserta.h"
#include "savings/TabunganPesertaWidget.h"

void RegisterSavingsScreens()
{
    RegisterScreen(QStringLiteral("_TabunganPeserta"), [] { ShowDataTabunganPeserta(); });
    RegisterPesertaTab(QStringLiteral("Tabungan"), [](QWidget *parent) { return new TTabunganPesertaWidget(parent); });
}
