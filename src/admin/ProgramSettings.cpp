#include "admin/ProgramSettings.h"

#include "access/MenuIndex.h"
#include "units/AuditTrail.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/SqlLiterals.h"
#include "units/Validation.h"

void SaveProgramSettings(TKxConnection &connection, const ProgramSettingsInput &input)
{
    // The single box of the settings row grants the whole bundle; a level
    // with only view and print there may look but not save.
    RequireRight(miSettingProgram, rmEdit);
    Required(input.company[cpNama], QStringLiteral("Nama perusahaan"));
    Required(input.company[cpAlamat], QStringLiteral("Alamat perusahaan"));
    Required(input.company[cpKota], QStringLiteral("Lokasi Perusahaan"));
    Check(input.logo.size() <= MaxLogoBytes, QStringLiteral("Logo terlalu besar (maksimal 60 KB)"));

    const auto savedCompany = CompanySetting;
    const auto savedApp = AppSetting;
    const QByteArray savedLogo = LogoImage;
    for (std::size_t i = 0; i < input.company.size(); ++i)
        CompanySetting[i] = input.company[i];
    LogoImage = input.logo;
    AppSetting[apAkuntansi] = input.accountingProgram;
    AppSetting[apBatasPelunasan] = QString::number(input.paymentDeadlineDays);
    try {
        connection.inTransaction([&](TKxConnection &tx) {
            // The settings rows and the document prefixes, as one document
            // of the audit trail.
            const QString state = QStringLiteral("select nama, nilai from setting union all "
                                                 "select concat('prefix ', id), prefix from nota order by 1");
            const TJson before = AuditRowsState(tx, state);
            SaveSettings(&tx);
            for (auto it = input.rows.constBegin(); it != input.rows.constEnd(); ++it)
                SaveSettingRow(tx, it.key(), it.value());
            for (auto it = input.prefixes.constBegin(); it != input.prefixes.constEnd(); ++it)
                tx.exec(QStringLiteral("update nota set prefix=%1 where id=%2")
                            .arg(QuoteStr(it.value()), QString::number(it.key())));
            WriteAudit(tx, TAuditEntry{aaUbah, QStringLiteral("setting"), QStringLiteral("program"), QString(), before,
                                       AuditRowsState(tx, state)});
        });
    } catch (...) {
        // Nothing was saved: the program keeps the settings it had.
        CompanySetting = savedCompany;
        AppSetting = savedApp;
        LogoImage = savedLogo;
        throw;
    }
}
