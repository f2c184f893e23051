/*
 * Maps each main-window action name to the function that opens its screen, in one registration
 * pass.
 */
#include "stock/StockScreens.h"

#include "forms/ScreenRegistry.h"
#include "stock/FormDataBarang.h"
#include "stock/FormDataLayanan.h"
#include "stock/FormDataLayananBeli.h"
#include "stock/FormTransDepositLayanan.h"
#include "stock/FormTransInputStok.h"
#include "stock/FormTransStockOpn.h"

void RegisterStockScreens()
{
    RegisterScreen(QStringLiteral("_ItemBarang"), ShowDataBarang);
    // These openers are wrapped in lambdas taking no arguments, while the others are passed as
    // they are.
    RegisterScreen(QStringLiteral("_InputStok"), [] { ShowTransInputStok(); });
    RegisterScreen(QStringLiteral("_StockOpn"), [] { ShowTransStockOpn(); });
    RegisterScreen(QStringLiteral("_Layanan"), ShowDataLayanan);
    RegisterScreen(QStringLiteral("_Deposit"), [] { ShowTransDepositLayanan(); });
    RegisterScreen(QStringLiteral("_Pembelian"), ShowDataLayananBeli);
}
