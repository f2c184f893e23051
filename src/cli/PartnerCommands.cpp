// jelavactl commands of the partners: partners, deposits, bookings and
// their payments, the fee table and the fee-marketing payouts, through the
// very services of the partner screens.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "partners/AgenService.h"
#include "partners/BookingService.h"
#include "partners/DepositMitraService.h"
#include "partners/FeeService.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"

namespace {

// Accepts exactly three words whose third parses as a positive integer. "partner delete" with no
// ID leaves ok false, and an ID of 0 fails too. Both throw EValidation carrying the usage text.
qint64 partnerIdArgument(const CliContext &c, const QString &usage)
{
    bool ok = false;
    const qint64 id = c.words.size() == 3 ? c.words[2].toLongLong(&ok) : 0;
    if (!ok || id <= 0)
        throw EValidation(QStringLiteral("Pemakaian: jelavactl %1").arg(usage));
    return id;
}

// The answers of the screens' questions come as their own keys beside the
// columns: they are taken out (false when absent) before the columns are
// read.
TJson withoutAnswers(const TJson &object, const QStringList &answers, QHash<QString, bool> &given)
{
    // A non-object is returned unchanged and leaves given untouched, so the reading step after it
    // reports the shape.
    if (!object.isObject())
        return object;
    TJson rest = TJson::object();
    for (const auto &[key, value] : object.members()) {
        // Each answer key is converted with JsonValue::toBool and moved into given. It is not
        // copied into rest, so ReadJson never sees it as a column.
        if (answers.contains(key))
            given.insert(key, JsonValue::toBool(value, key));
        else
            rest.insert(key, value);
    }
    return rest;
}

// Sets only the valued options. None of these partner commands declares switches.
CliCommand partnerCommand(const char *name, const char *usage, int (*run)(const CliContext &), QStringList options)
{
    CliCommand c{QString::fromLatin1(name), QString::fromLatin1(usage), run};
    c.valueOptions = options;
    return c;
}

// When the JSON names a key, the stored partner is loaded first and the JSON is read over it, so
// keys left out keep their stored values. Without a key, a new partner starts from default values.
int savePartner(const CliContext &c)
{
    const TJson object = ReadJsonInput(c);
    TKxConnection &connection = ServiceConnection(c);
    TAgenInput in;
    const QVariant key = JsonKey(object, AgenFields());
    if (!key.isNull())
        in = LoadAgen(connection, key.toLongLong());
    ReadJson(in, object, AgenFields());
    const qint64 id = SaveAgen(connection, in);
    TJson answer = SavedAnswer(QStringLiteral("idagen"), id);
    // The answer adds the partner code, trimmed, from in after the save.
    answer.insert(QStringLiteral("kode"), TJson::string(in.kode.trimmed()));
    PrintJson(answer);
    return ExitOk;
}

// No key is looked up here, so the JSON is read into a fresh TJnsAgenInput. Keys left out get
// default values rather than stored ones.
int savePartnerKind(const CliContext &c)
{
    const TJson object = ReadJsonInput(c);
    TKxConnection &connection = ServiceConnection(c);
    TJnsAgenInput in;
    ReadJson(in, object, JnsAgenFields());
    PrintJson(SavedAnswer(QStringLiteral("idjnsagen"), SaveJnsAgen(connection, in)));
    return ExitOk;
}

// The deletes of the partner masters and bookings, by their id.
int deleteById(const CliContext &c, const QString &usage, const QString &keyColumn,
               void (*remove)(TKxConnection &, qint64))
{
    // The id is validated before any connection is opened. When remove throws, nothing is printed,
    // and the error propagates.
    const qint64 id = partnerIdArgument(c, usage);
    remove(ServiceConnection(c), id);
    PrintJson(SavedAnswer(keyColumn, id));
    return ExitOk;
}

int deletePartnerKind(const CliContext &c)
{
    return deleteById(c, QStringLiteral("partner-kind delete ID"), QStringLiteral("idjnsagen"), DeleteJnsAgen);
}

int deletePartner(const CliContext &c)
{
    return deleteById(c, QStringLiteral("partner delete ID"), QStringLiteral("idagen"), DeleteAgen);
}

int deleteBooking(const CliContext &c)
{
    return deleteById(c, QStringLiteral("booking delete ID"), QStringLiteral("idbooking"), DeleteBooking);
}

int saveDeposit(const CliContext &c)
{
    const TJson object = ReadJsonInput(c);
    TKxConnection &connection = ServiceConnection(c);
    TDepositMitraInput in;
    const QVariant key = JsonKey(object, DepositMitraFields());
    // A stored deposit is taken from the loaded record's input. A new one gets the current user's
    // employee id before ReadJson, so the JSON is read over that default.
    if (!key.isNull())
        in = LoadDepositMitra(connection, key.toLongLong()).input;
    else
        in.idKaryawan = CurrentUser.employeeId;
    ReadJson(in, object, DepositMitraFields());
    const TSavedDepositMitra saved = SaveDepositMitra(connection, in);
    // The answer carries the deposit number beside its id, and saved.saldo under "nominaldeposit".
    TJson answer = SavedAnswer(QStringLiteral("iddeposit"), saved.id, saved.nomor);
    answer.insert(QStringLiteral("nominaldeposit"), TJson::number(saved.saldo));
    PrintJson(answer);
    return ExitOk;
}

int deleteDeposit(const CliContext &c)
{
    const qint64 id = partnerIdArgument(c, QStringLiteral("partner-deposit delete ID"));
    TKxConnection &connection = ServiceConnection(c);
    DeleteDepositMitra(connection, id);
    PrintJson(SavedAnswer(QStringLiteral("iddeposit"), id));
    return ExitOk;
}

int saveBooking(const CliContext &c)
{
    QHash<QString, bool> answers;
    // The two answers are stripped before JsonKey and ReadJson, so they never reach the booking's
    // columns.
    const TJson object = withoutAnswers(ReadJsonInput(c), {QStringLiteral("ubah_booking"), QStringLiteral("ubah_pendaftaran")}, answers);
    TKxConnection &connection = ServiceConnection(c);
    TBookingInput in;
    const QVariant key = JsonKey(object, BookingFields());
    // As with deposits, a stored booking is reloaded and a new one defaults its employee to the
    // current user before the JSON is read.
    if (!key.isNull())
        in = LoadBooking(connection, key.toLongLong()).input;
    else
        in.idKaryawan = CurrentUser.employeeId;
    ReadJson(in, object, BookingFields());
    TBookingOptions options;
    // QHash::value returns false for a missing key, so an absent answer means "no".
    options.ubahBooking = answers.value(QStringLiteral("ubah_booking"));
    options.ubahPendaftaran = answers.value(QStringLiteral("ubah_pendaftaran"));
    const TSavedBooking saved = SaveBooking(connection, in, options);
    TJson answer = SavedAnswer(QStringLiteral("idbooking"), saved.id);
    // The number of registrations the save changed is reported as an integer.
    answer.insert(QStringLiteral("pendaftaran_diubah"), TJson::number(qint64(saved.pendaftaranDiubah)));
    PrintJson(answer);
    return ExitOk;
}

int saveFeeSetting(const CliContext &c)
{
    const TJson input = ReadJsonInput(c);
    // The input may be an object holding a "settingfee" array or the bare array itself. Anything
    // that is not an array here throws before a connection is opened.
    const TJson array = input.isObject() ? input[QStringLiteral("settingfee")] : input;
    if (!array.isArray())
        throw EValidation(QStringLiteral("\"settingfee\" harus berupa larik"), QStringLiteral("settingfee"));
    TKxConnection &connection = ServiceConnection(c);
    std::vector<TSettingFee> rows;
    // Each item is read into its own fresh TSettingFee, and all rows go to SaveSettingFee in one
    // call.
    for (const TJson &item : array.items()) {
        TSettingFee row;
        ReadJson(row, item, SettingFeeFields());
        rows.push_back(row);
    }
    const TSettingFeeResult result = SaveSettingFee(connection, rows);
    TJson answer = TJson::object();
    // The answer reports the count written and the names in result.dibiarkan.
    answer.insert(QStringLiteral("ditulis"), TJson::number(qint64(result.ditulis)));
    TJson left = TJson::array();
    for (const QString &name : result.dibiarkan)
        left.append(TJson::string(name));
    answer.insert(QStringLiteral("dibiarkan"), left);
    PrintJson(answer);
    return ExitOk;
}

int saveFeePayout(const CliContext &c)
{
    const TJson object = ReadJsonInput(c);
    TKxConnection &connection = ServiceConnection(c);
    TFeeMarketingInput in;
    const QVariant key = JsonKey(object, FeeMarketingFields());
    // This follows the load-then-overlay pattern of the other saves, but a new payout gets no
    // employee default.
    if (!key.isNull())
        in = LoadFeeMarketing(connection, key.toLongLong());
    ReadJson(in, object, FeeMarketingFields());
    const TSavedFeeMarketing saved = SaveFeeMarketing(connection, in);
    // The key column is "id", and the payout's number and total come from the saved result.
    TJson answer = SavedAnswer(QStringLiteral("id"), saved.id, saved.nomor);
    answer.insert(QStringLiteral("total"), TJson::number(saved.total));
    PrintJson(answer);
    return ExitOk;
}

int deleteFeePayout(const CliContext &c)
{
    const qint64 id = partnerIdArgument(c, QStringLiteral("fee-payout delete ID"));
    TKxConnection &connection = ServiceConnection(c);
    DeleteFeeMarketing(connection, id);
    PrintJson(SavedAnswer(QStringLiteral("id"), id));
    return ExitOk;
}

} // namespace

std::vector<CliCommand> PartnerCommands()
{
    // Save commands take --json and --as, while delete commands take only --as.
    const QStringList json{QStringLiteral("json"), QStringLiteral("as")};
    const QStringList as{QStringLiteral("as")};
    return {
        partnerCommand("partner-kind save", "partner-kind save --json FILE  simpan jenis mitra (jnsagen)", savePartnerKind, json),
        partnerCommand("partner-kind delete", "partner-kind delete ID        hapus jenis mitra", deletePartnerKind, as),
        partnerCommand("partner save", "partner save --json FILE      simpan mitra (agen)", savePartner, json),
        partnerCommand("partner delete", "partner delete ID             hapus mitra", deletePartner, as),
        partnerCommand("booking delete", "booking delete ID             hapus booking (tanpa pembayaran dan pendaftaran)", deleteBooking, as),
        partnerCommand("partner-deposit save", "partner-deposit save --json FILE  simpan deposit mitra (agendeposit)", saveDeposit, json),
        partnerCommand("partner-deposit delete", "partner-deposit delete ID     hapus deposit mitra", deleteDeposit, as),
        partnerCommand("booking save", "booking save --json FILE      simpan booking (ubah_booking, ubah_pendaftaran)", saveBooking, json),
        partnerCommand("fee-setting save", "fee-setting save --json FILE  simpan setting fee mitra (settingfee)", saveFeeSetting, json),
        partnerCommand("fee-payout save", "fee-payout save --json FILE   simpan fee marketing (feemarketing, feemarketingdtl)", saveFeePayout,
                json),
        partnerCommand("fee-payout delete", "fee-payout delete ID          hapus fee marketing", deleteFeePayout, as),
    };
}
