// jelavactl commands of the reminders and the overview: the same readings
// the reminder panel and "Ringkasan" show, as JSON.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "reminders/Overview.h"
#include "reminders/ReminderMessage.h"
#include "reminders/Reminders.h"
#include "reminders/ReminderSettings.h"
#include "units/Json.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"

namespace {

// If the option is absent, the fallback is returned. If it is present, the text must parse with
// the yyyy-MM-dd format, or EValidation is thrown showing the text given.
QDate reminderDateOption(const CliContext &c, const QString &name, const QDate &fallback)
{
    if (!c.options.contains(name))
        return fallback;
    const QDate date = QDate::fromString(c.option(name), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw EValidation(QStringLiteral("Tanggal --%1 tidak sah (YYYY-MM-DD): %2").arg(name, c.option(name)));
    return date;
}

// Amounts are keyed by currency code, and each Decimal is written as its toString text rather than
// as a JSON number.
TJson amountsJson(const std::vector<TReminderAmount> &amounts)
{
    TJson object = TJson::object();
    for (const TReminderAmount &a : amounts)
        object.insert(a.kodeUang, TJson::string(a.jumlah.toString()));
    return object;
}

TJson dateJson(const QDate &date)
{
    // An invalid date becomes JSON null instead of an empty string.
    return date.isValid() ? TJson::string(date.toString(QStringLiteral("yyyy-MM-dd"))) : TJson::null();
}

// A zero id is left out entirely, so a missing key in the output means the line has no such id.
void insertKey(TJson &object, const char *name, qint64 value)
{
    if (value != 0)
        object.insert(QString::fromLatin1(name), TJson::number(value));
}

TJson lineJson(const TReminderLine &line, const TReminderSettings &settings, const TReminderSender &sender)
{
    TJson o = TJson::object();
    o.insert(QStringLiteral("kind"), TJson::string(ReminderKindName(line.kind)));
    o.insert(QStringLiteral("jenis"), TJson::string(line.jenis));
    insertKey(o, "idpendaftaran", line.idPendaftaran);
    insertKey(o, "idpeserta", line.idPeserta);
    insertKey(o, "idpakettravel", line.idPaketTravel);
    // idPermohonan is written under a key that depends on jenis. For any jenis other than Visa or
    // Asuransi it is not written at all.
    if (line.jenis == ReminderJenis::Visa)
        insertKey(o, "idpermohonanvisa", line.idPermohonan);
    else if (line.jenis == ReminderJenis::Asuransi)
        insertKey(o, "idpermohonanasuransi", line.idPermohonan);
    insertKey(o, "idagen", line.idAgen);
    insertKey(o, "idbarang", line.idBarang);
    // jumlahdata is written only together with a non-empty sumber.
    if (!line.sumber.isEmpty()) {
        o.insert(QStringLiteral("sumber"), TJson::string(line.sumber));
        o.insert(QStringLiteral("jumlahdata"), TJson::number(qint64(line.jumlahData)));
    }
    if (!line.nomor.isEmpty())
        o.insert(QStringLiteral("nomor"), TJson::string(line.nomor));
    o.insert(QStringLiteral("nama"), TJson::string(line.nama));
    if (!line.namaPaket.isEmpty())
        o.insert(QStringLiteral("namapaket"), TJson::string(line.namaPaket));
    if (!line.jumlah.empty())
        o.insert(QStringLiteral("jumlah"), amountsJson(line.jumlah));
    if (!line.titipan.empty())
        o.insert(QStringLiteral("titipan"), amountsJson(line.titipan));
    // saldoacuan is an object with one key, the reference currency, mapped to the balance as text.
    if (!line.kodeUangAcuan.isEmpty()) {
        TJson acuan = TJson::object();
        acuan.insert(line.kodeUangAcuan, TJson::string(line.saldoAcuan.toString()));
        o.insert(QStringLiteral("saldoacuan"), acuan);
    }
    o.insert(QStringLiteral("batas"), dateJson(line.batas));
    o.insert(QStringLiteral("hari"), TJson::number(qint64(line.hari)));
    o.insert(QStringLiteral("keterangan"), TJson::string(line.keterangan));
    o.insert(QStringLiteral("aksi"), TJson::string(line.aksi));
    // pesan is the kind's template from the settings, filled in from the line and the sender.
    o.insert(QStringLiteral("pesan"), TJson::string(ReminderMessage(line, settings.templateOf(line.kind), sender)));
    return o;
}

int reminders(const CliContext &c)
{
    TKxConnection &connection = ServiceConnection(c);
    TReminderQuery query;
    // Without --date, the day is taken from the server's time, not the local clock.
    query.tanggal = reminderDateOption(c, QStringLiteral("date"), KxDB->GetServerTime(&connection).date());
    if (c.options.contains(QStringLiteral("kind"))) {
        // A name that ReminderKindFromName does not know returns a negative value and the command
        // fails, listing the valid names. At most one kind is added; without --kind, query.kinds
        // stays empty.
        const int kind = ReminderKindFromName(c.option(QStringLiteral("kind")));
        if (kind < 0)
            throw EValidation(QStringLiteral("Jenis pengingat \"%1\" tidak dikenal; pilih salah satu: %2")
                                  .arg(c.option(QStringLiteral("kind")), ReminderKindNames().join(QStringLiteral(", "))));
        query.kinds << kind;
    }
    query.rights = CurrentUser.rights;
    // LoadSettings runs before CompanySetting[cpNama] and CompanySetting[cpTelp] are read for the
    // sender.
    LoadSettings(&connection);
    const TReminderSettings settings = LoadReminderSettings(connection);
    const TReminderSender sender{CompanySetting[cpNama], CompanySetting[cpTelp]};
    TJson array = TJson::array();
    for (const TReminderLine &line : LoadReminders(connection, query, settings))
        array.append(lineJson(line, settings, sender));
    PrintJson(array);
    return ExitOk;
}

TJson decimalJson(const Decimal &value)
{
    return TJson::string(value.toString());
}

int overview(const CliContext &c)
{
    TKxConnection &connection = ServiceConnection(c);
    // The base date comes from --date or the server's time. DefaultOverviewQuery derives the
    // period from it, and --from and --to then override each end on its own.
    const QDate today = reminderDateOption(c, QStringLiteral("date"), KxDB->GetServerTime(&connection).date());
    TOverviewQuery query = DefaultOverviewQuery(today);
    query.dari = reminderDateOption(c, QStringLiteral("from"), query.dari);
    query.sampai = reminderDateOption(c, QStringLiteral("to"), query.sampai);
    // A period whose --to is before its --from is rejected; equal dates are allowed.
    if (query.sampai < query.dari)
        throw EValidation(QStringLiteral("Tanggal --to tidak boleh sebelum --from"));
    // The year and the cash cut-off follow the end of the period, not the base date.
    query.tahun = query.sampai.year();
    query.kasPer = query.sampai;
    const TOverview o = LoadOverview(connection, query);

    TJson root = TJson::object();
    root.insert(QStringLiteral("tanggal"), dateJson(query.tanggal));
    root.insert(QStringLiteral("dari"), dateJson(query.dari));
    root.insert(QStringLiteral("sampai"), dateJson(query.sampai));
    root.insert(QStringLiteral("kodeuangacuan"), TJson::string(o.kodeUangAcuan));
    TJson piutang = TJson::object();
    TJson rinci = TJson::array();
    for (const TOverviewReceivable &r : o.piutang) {
        // The piutang object holds one total per currency. piutangrinci repeats each currency with
        // its split into peserta, mitra and titipan and its four age buckets.
        piutang.insert(r.kodeUang, decimalJson(r.total()));
        TJson row = TJson::object();
        row.insert(QStringLiteral("kodeuang"), TJson::string(r.kodeUang));
        row.insert(QStringLiteral("peserta"), decimalJson(r.peserta));
        row.insert(QStringLiteral("mitra"), decimalJson(r.mitra));
        row.insert(QStringLiteral("titipan"), decimalJson(r.titipan));
        row.insert(QStringLiteral("belumjatuhtempo"), decimalJson(r.umur[umBelumJatuhTempo]));
        row.insert(QStringLiteral("sampai30"), decimalJson(r.umur[umSampai30]));
        row.insert(QStringLiteral("sampai90"), decimalJson(r.umur[umSampai90]));
        row.insert(QStringLiteral("lebih90"), decimalJson(r.umur[umLebih90]));
        rinci.append(row);
    }
    root.insert(QStringLiteral("piutang"), piutang);
    root.insert(QStringLiteral("piutangrinci"), rinci);
    TJson months = TJson::array();
    for (const TOverviewMonth &m : o.pendaftaran) {
        TJson row = TJson::object();
        row.insert(QStringLiteral("bulan"), TJson::number(qint64(m.bulan)));
        // The month rows use year numbers as keys. For a tahun of N, a row has the keys "N" and
        // "N-1" for this year's and last year's counts.
        row.insert(QString::number(query.tahun), TJson::number(qint64(m.tahunIni)));
        row.insert(QString::number(query.tahun - 1), TJson::number(qint64(m.tahunLalu)));
        months.append(row);
    }
    root.insert(QStringLiteral("pendaftaran"), months);
    TJson weeks = TJson::array();
    for (const TOverviewWeek &w : o.pembayaran) {
        TJson row = TJson::object();
        // Each payment week is identified by its senin date, with its reference-currency total and
        // transaction count.
        row.insert(QStringLiteral("minggu"), dateJson(w.senin));
        row.insert(QStringLiteral("jumlah"), decimalJson(w.jumlahAcuan));
        row.insert(QStringLiteral("transaksi"), TJson::number(qint64(w.transaksi)));
        weeks.append(row);
    }
    root.insert(QStringLiteral("pembayaran"), weeks);
    TJson departures = TJson::array();
    for (const TOverviewDeparture &d : o.keberangkatan) {
        TJson row = TJson::object();
        row.insert(QStringLiteral("idpakettravel"), TJson::number(d.idPaketTravel));
        row.insert(QStringLiteral("nama"), TJson::string(d.nama));
        row.insert(QStringLiteral("berangkat"), dateJson(d.berangkat));
        row.insert(QStringLiteral("terdaftar"), TJson::number(qint64(d.terdaftar)));
        row.insert(QStringLiteral("quota"), TJson::number(qint64(d.quota)));
        departures.append(row);
    }
    root.insert(QStringLiteral("keberangkatan"), departures);
    TJson cash = TJson::array();
    for (const TOverviewCash &k : o.kas) {
        TJson row = TJson::object();
        row.insert(QStringLiteral("idpenyimpan"), TJson::number(k.idPenyimpan));
        row.insert(QStringLiteral("nama"), TJson::string(k.nama));
        row.insert(QStringLiteral("jenis"), TJson::string(k.jenis));
        row.insert(QStringLiteral("kodeuang"), TJson::string(k.kodeUang));
        row.insert(QStringLiteral("saldo"), decimalJson(k.saldo));
        cash.append(row);
    }
    root.insert(QStringLiteral("kas"), cash);
    PrintJson(root);
    return ExitOk;
}

// The settings row as the program settings' page shows it: every value
// by its name, an empty template meaning the default text.
TJson reminderSettingsJson(const TReminderSettings &settings)
{
    TJson o = TJson::object();
    const QMap<QString, QString> values = ReminderSettingValues(settings);
    // Values are written in the order ReminderSettingNames gives. Names starting with Template are
    // written as text. All other values are converted with toLongLong, so text that is not a
    // number gives 0.
    for (const QString &name : ReminderSettingNames()) {
        const QString value = values.value(name);
        if (name.startsWith(QLatin1String("Template")))
            o.insert(name, TJson::string(value));
        else
            o.insert(name, TJson::number(value.toLongLong()));
    }
    return o;
}

int reminderSettingsSave(const CliContext &c)
{
    const TJson object = ReadJsonInput(c);
    // Anything other than a JSON object is rejected before the connection is opened.
    if (!object.isObject())
        throw EValidation(QStringLiteral("Isi JSON harus berupa objek"));
    TKxConnection &connection = ServiceConnection(c);
    // What the JSON leaves out keeps its stored value.
    TReminderSettings settings = LoadReminderSettings(connection);
    QMap<QString, QString> values;
    for (const auto &[name, value] : object.members())
        values.insert(name, value.isBool() ? (value.toBool() ? QStringLiteral("1") : QStringLiteral("0")) : JsonValue::toText(value, name));
    // The given values are applied to the settings loaded above and then saved.
    SetReminderSettingValues(settings, values);
    SaveReminderSettings(connection, settings);
    // The settings are loaded again after the save, so the output shows the stored state rather
    // than the input.
    PrintJson(reminderSettingsJson(LoadReminderSettings(connection)));
    return ExitOk;
}

} // namespace

std::vector<CliCommand> ReminderCommands()
{
    // The three commands are put together field by field; valueOptions lists the options that take
    // a value.
    CliCommand list;
    list.name = QStringLiteral("reminders");
    list.usage = QStringLiteral("reminders [--date YYYY-MM-DD] [--kind installments|passports|documents|quota|books] [--as NAMA]");
    list.valueOptions = {QStringLiteral("date"), QStringLiteral("kind"), QStringLiteral("as")};
    list.run = reminders;
    CliCommand summary;
    summary.name = QStringLiteral("overview");
    summary.usage = QStringLiteral("overview [--from YYYY-MM-DD --to YYYY-MM-DD] [--date YYYY-MM-DD] [--as NAMA]");
    summary.valueOptions = {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("date"), QStringLiteral("as")};
    summary.run = overview;
    CliCommand settings;
    settings.name = QStringLiteral("reminder-settings save");
    settings.usage = QStringLiteral("reminder-settings save --json FILE  setting pengingat (setting pengingat: CicilanSebelum, ..., "
                                    "TemplateCicilan, ...)");
    settings.valueOptions = {QStringLiteral("json"), QStringLiteral("as")};
    settings.run = reminderSettingsSave;
    return {list, summary, settings};
}
