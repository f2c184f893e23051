/*
 * Registers the accounting screen openers under their action names. Once per process, it also adds
 * a start-up hook that seeds the account settings on the main database connection.
 */
#include "accounting/AccountingScreens.h"

#include "accounting/AccountSettings.h"
#include "accounting/FormDataBayarBiayaLuar.h"
#include "accounting/FormDataBiayaLuar.h"
#include "accounting/FormDataJurnalPending.h"
#include "accounting/FormJurnalSetting.h"
#include "accounting/FormSettingDBAkuntansi.h"
#include "accounting/FormTransBayarBiayaLuar.h"
#include "forms/ScreenRegistry.h"
#include "units/KxDB.h"

void RegisterAccountingScreens()
{
    RegisterScreen(QStringLiteral("_JurnalPending"), ShowDataJurnalPending);
    RegisterScreen(QStringLiteral("_JurnalSetting"), ShowJurnalSetting);
    RegisterScreen(QStringLiteral("_SettingDBAkuntansi"), [] { ShowSettingDBAkuntansi(); });
    RegisterScreen(QStringLiteral("_BiayaLuar"), ShowDataBiayaLuar);
    RegisterScreen(QStringLiteral("_DataBayarBiayaLuar"), ShowDataBayarBiayaLuar);
    RegisterScreen(QStringLiteral("_BayarBiayaLuar"), [] { ShowBayarBiayaLuar(); });
    // Every setting and every currency has its settings row from the start.
    static bool hooked = false;
    // The static flag guards only the hook, so a repeated call adds no second seeding, while the
    // registrations above run again.
    if (!hooked) {
        hooked = true;
        // Seeding uses FDBCon, the main database, where `settingakun` lives, not the accounting
        // connection.
        StartupSettingsHooks().push_back([] { SeedAccountSettings(*KxDB->FDBCon); });
    }
}
