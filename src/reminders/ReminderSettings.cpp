/*
 * Converts reminder settings between the TReminderSettings struct, the stored text of the
 * "pengingat" settings row and a name-to-value map, and checks and saves them. lineNames fixes the
 * line order: the numbers in NumberSettings order, then CekMedis, then one template per kind.
 * ParseReminderSettings and ReminderSettingsText walk the same order by position, so a new entry
 * has to go into both the table and that walk. NumberSettings also carries each number's range,
 * and parsing and validation both use it.
 */
#include "reminders/ReminderSettings.h"

#include "access/MenuIndex.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/Validation.h"

#include <QStringList>

namespace {

// Indexed by kind number, so position k names the template line of kind k in both the stored text
// and the name-to-value map.
const char *const TemplateNames[ReminderKindCount] = {"TemplateCicilan", "TemplatePaspor", "TemplateDokumen", "TemplateKuota",
                                                       "TemplatePembukuan"};

// The numbers of the row, each with its line name, caption (for the
// message of a value out of range) and range.
struct TNumberSetting
{
    const char *name;
    const char *caption;
    // Pointer to the struct member, so one loop can read, write and check every number without
    // naming each field.
    int TReminderSettings::*value;
    int minimum;
    int maximum;
};

const TNumberSetting NumberSettings[] = {
    {"CicilanSebelum", "Hari sebelum batas pelunasan", &TReminderSettings::cicilanSebelum, 0, 365},
    {"CicilanSesudah", "Hari sesudah batas pelunasan", &TReminderSettings::cicilanSesudah, 0, 365},
    {"BulanKeDepan", "Bulan ke depan (paspor dan barang)", &TReminderSettings::bulanKeDepan, 1, 24},
    {"MasaBerlakuPaspor", "Masa berlaku paspor setelah pulang (bulan)", &TReminderSettings::masaBerlakuBulan, 0, 24},
    {"DokumenHari", "Hari sebelum berangkat (visa, asuransi, cek medis)", &TReminderSettings::dokumenHari, 0, 365},
    {"KuotaPersen", "Persen kuota", &TReminderSettings::kuotaPersen, 1, 100},
    {"JurnalHari", "Umur jurnal pending (hari)", &TReminderSettings::jurnalHari, 0, 3650},
};
const char *const CekMedisName = "CekMedis";
constexpr int MaxTemplateLength = 2000;

QStringList lineNames()
{
    QStringList names;
    for (const TNumberSetting &s : NumberSettings)
        names << QString::fromLatin1(s.name);
    names << QString::fromLatin1(CekMedisName);
    for (const char *name : TemplateNames)
        names << QString::fromLatin1(name);
    return names;
}

} // namespace

QString TReminderSettings::templateOf(int kind) const
{
    // A kind outside 0..ReminderKindCount-1 yields an empty string instead of indexing the array.
    if (kind < 0 || kind >= ReminderKindCount)
        return QString();
    const QString own = templates[std::size_t(kind)];
    // A template of only spaces or line breaks counts as unset, so the kind's default is returned
    // instead.
    return own.trimmed().isEmpty() ? DefaultReminderTemplate(kind) : own;
}

QString DefaultReminderTemplate(int kind)
{
    switch (kind) {
    case rkCicilan:
        return QStringLiteral("Assalamu'alaikum Bapak/Ibu {nama},\n"
                              "kami mengingatkan pelunasan paket {paket} (pendaftaran {nomor}) sebesar {jumlah} "
                              "({terbilang}) dengan batas pelunasan {batas} ({hari}).\n"
                              "Terima kasih.\n{perusahaan} {telp}");
    case rkPaspor:
        return QStringLiteral("Assalamu'alaikum Bapak/Ibu {nama},\n"
                              "untuk keberangkatan paket {paket} tanggal {batas}: {keterangan}. "
                              "Mohon segera menghubungi kami untuk pengurusan paspor.\n"
                              "Terima kasih.\n{perusahaan} {telp}");
    case rkDokumen:
        return QStringLiteral("Assalamu'alaikum Bapak/Ibu {nama},\n"
                              "keberangkatan paket {paket} tanggal {batas} ({hari}): {keterangan}.\n"
                              "Terima kasih.\n{perusahaan} {telp}");
    case rkKuota:
        return QStringLiteral("Paket {paket} (berangkat {batas}): {keterangan}.");
    case rkBuku:
        return QStringLiteral("{nama}: {keterangan} {jumlah}");
    default:
        return QString();
    }
}

QString ReminderSettingsRow()
{
    return QStringLiteral("pengingat");
}

TReminderSettings ParseReminderSettings(const QString &text)
{
    TReminderSettings settings;
    const QStringList names = lineNames();
    QStringList values;
    ParseSettingText(text, names, values);
    int i = 0;
    for (const TNumberSetting &s : NumberSettings) {
        bool ok = false;
        // values.value returns an empty string past the end of the list, so a missing line fails
        // toInt and keeps the default. An out-of-range number also keeps it: KuotaPersen 150
        // leaves kuotaPersen at 90.
        const int value = values.value(i++).trimmed().toInt(&ok);
        if (ok && value >= s.minimum && value <= s.maximum)
            settings.*s.value = value;
    }
    const QString cekMedis = values.value(i++).trimmed();
    // An empty line keeps the default true; any text other than "0" turns the check on.
    if (!cekMedis.isEmpty())
        settings.cekMedis = cekMedis != QLatin1String("0");
    for (int kind = 0; kind < ReminderKindCount; ++kind)
        settings.templates[std::size_t(kind)] = values.value(i++);
    return settings;
}

TReminderSettings LoadReminderSettings(TKxConnection &connection)
{
    const auto row = connection.select(QStringLiteral("select nilai from setting where nama = 'pengingat'"));
    // A missing row yields plain defaults; the stored value is decoded as UTF-8.
    return row->isEmpty() ? TReminderSettings() : ParseReminderSettings(QString::fromUtf8(row->valueAt(0, 0).toByteArray()));
}

void ValidateReminderSettings(const TReminderSettings &settings)
{
    for (const TNumberSetting &s : NumberSettings) {
        const int value = settings.*s.value;
        Check(value >= s.minimum && value <= s.maximum,
              QStringLiteral("%1 harus antara %2 dan %3").arg(QString::fromUtf8(s.caption)).arg(s.minimum).arg(s.maximum),
              QString::fromLatin1(s.name));
    }
    // The length counts QString characters, so a template of exactly 2000 passes and one of 2001
    // fails.
    for (int kind = 0; kind < ReminderKindCount; ++kind)
        Check(settings.templates[std::size_t(kind)].size() <= MaxTemplateLength,
              QStringLiteral("Template pesan %1 terlalu panjang (maksimal %2 karakter)")
                  .arg(ReminderKindCaption(kind).toLower())
                  .arg(MaxTemplateLength),
              QString::fromLatin1(TemplateNames[kind]));
}

QString ReminderSettingsText(const TReminderSettings &settings)
{
    QStringList values;
    for (const TNumberSetting &s : NumberSettings)
        values << QString::number(settings.*s.value);
    values << (settings.cekMedis ? QStringLiteral("1") : QStringLiteral("0"));
    for (const QString &t : settings.templates)
        values << t;
    // BuildSettingText pairs each name with the value at the same position, so values must follow
    // lineNames order.
    return BuildSettingText(lineNames(), values);
}

QStringList ReminderSettingNames()
{
    return lineNames();
}

QMap<QString, QString> ReminderSettingValues(const TReminderSettings &settings)
{
    QMap<QString, QString> values;
    for (const TNumberSetting &s : NumberSettings)
        values.insert(QString::fromLatin1(s.name), QString::number(settings.*s.value));
    values.insert(QString::fromLatin1(CekMedisName), settings.cekMedis ? QStringLiteral("1") : QStringLiteral("0"));
    for (int kind = 0; kind < ReminderKindCount; ++kind)
        values.insert(QString::fromLatin1(TemplateNames[kind]), settings.templates[std::size_t(kind)]);
    return values;
}

void SetReminderSettingValues(TReminderSettings &settings, const QMap<QString, QString> &values)
{
    const QStringList names = lineNames();
    // Every name is checked, case-sensitively, before any value is set, so an unknown name leaves
    // settings unchanged.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        Check(names.contains(it.key()), QStringLiteral("Setting pengingat \"%1\" tidak dikenal; yang ada: %2").arg(it.key(), names.join(QStringLiteral(", "))),
              it.key());
    for (const TNumberSetting &s : NumberSettings) {
        const auto found = values.constFind(QString::fromLatin1(s.name));
        if (found == values.constEnd())
            continue;
        bool ok = false;
        // Only the whole-number form is checked here; a value such as 400 days is accepted and
        // left to ValidateReminderSettings.
        const int value = found.value().trimmed().toInt(&ok);
        Check(ok, QStringLiteral("%1 harus bilangan bulat").arg(QString::fromUtf8(s.caption)), found.key());
        settings.*s.value = value;
    }
    const auto cekMedis = values.constFind(QString::fromLatin1(CekMedisName));
    if (cekMedis != values.constEnd()) {
        const QString v = cekMedis.value().trimmed();
        Check(v == QLatin1String("0") || v == QLatin1String("1"), QStringLiteral("CekMedis harus 0 atau 1"), cekMedis.key());
        // Only "0" and "1" pass here, whereas parsing reads any non-empty text other than "0" as
        // on.
        settings.cekMedis = v == QLatin1String("1");
    }
    for (int kind = 0; kind < ReminderKindCount; ++kind) {
        const auto found = values.constFind(QString::fromLatin1(TemplateNames[kind]));
        if (found != values.constEnd())
            settings.templates[std::size_t(kind)] = found.value();
    }
}

void SaveReminderSettings(TKxConnection &connection, const TReminderSettings &settings)
{
    // The right is checked before validation, and the text is built before the transaction, so the
    // transaction holds only the row write.
    RequireRight(miSettingProgram, rmEdit);
    ValidateReminderSettings(settings);
    const QString text = ReminderSettingsText(settings);
    connection.inTransaction([&](TKxConnection &tx) { SaveSettingRow(tx, ReminderSettingsRow(), text); });
}
