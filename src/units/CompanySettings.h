#pragma once

#include <QByteArray>
#include <QString>
#include <array>

class TKxConnection;

// Company settings, in the order of their lines in the "company" row.
enum NCompany { cpNama, cpAlamat, cpTelp, cpFax, cpEmail, cpWebsite, cpHotline, cpKota, cpDirekturUtama, cpNoIjin };
constexpr int CompanySettingCount = 10;
// Application settings ("aplikasi" row).
enum NAplikasi { apAkuntansi, apBatasPelunasan };
constexpr int AppSettingCount = 2;

extern std::array<QString, CompanySettingCount> CompanySetting;
extern std::array<QString, AppSettingCount> AppSetting;
// The company logo as stored (picture bytes); empty when there is none.
extern QByteArray LogoImage;

// Line names of the stored texts: "Nama", "Alamat" ... and "Akuntansi",
// "BatasPelunasan".
QString CompanySettingName(int index);
QString AppSettingName(int index);

// Reads the setting table into the three values above.
void LoadSettings(TKxConnection *connection = nullptr);
// Writes them back (the company and application texts and the logo).
void SaveSettings(TKxConnection *connection = nullptr);
// Writes one more settings row of the same layout (a subsystem's own
// settings, "pengingat"), inserting or replacing it.
void SaveSettingRow(TKxConnection &connection, const QString &name, const QString &text);

// The stored text of a settings row: one line per value, "Name",
// character 127, the value, CR LF.
QString BuildSettingText(const QStringList &names, const QStringList &values);
// Sets values[i] for every line whose name is names[i].
void ParseSettingText(const QString &text, const QStringList &names, QStringList &values);
