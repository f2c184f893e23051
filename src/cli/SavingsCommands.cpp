// jelavactl commands of the pilgrims' savings and the medical checks:
//   savings save --json FILE            a deposit or (negative nominal) a withdrawal
//   savings use --json FILE             a balance paid into a registration
//   savings delete-latest IDPESERTA     the pilgrim's latest savings row
//   savings balance IDPESERTA           the balance per currency
//   medical save --json FILE            a medical check (cekmedis)
//   medical delete IDCEKMEDIS

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "access/MenuIndex.h"
#include "medical/CekMedisService.h"
#include "savings/TabunganService.h"
#include "units/CurrentUser.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

namespace {

// Takes the third word as a positive id, so the command must be exactly its two words plus the id.
// For example "savings balance 12" gives 12, while "savings balance 12 x", "savings balance" or
// "savings balance 0" throw EValidation showing the given usage.
qint64 savingsIdArgument(const CliContext &c, const QString &usage)
{
    bool ok = false;
    const qint64 id = c.words.size() == 3 ? c.words[2].toLongLong(&ok) : 0;
    if (!ok || id <= 0)
        throw EValidation(QStringLiteral("Pemakaian: jelavactl %1").arg(usage));
    return id;
}

// One object per currency with kodeuang and saldo, in the order the service returns them. An empty
// list gives an empty array.
TJson balancesJson(const std::vector<TSaldoTabungan> &balances)
{
    TJson array = TJson::array();
    for (const TSaldoTabungan &b : balances) {
        TJson line = TJson::object();
        line.insert(QStringLiteral("kodeuang"), TJson::string(b.kodeUang));
        line.insert(QStringLiteral("saldo"), TJson::number(b.saldo));
        array.append(line);
    }
    return array;
}

CliCommand savingsSave()
{
    CliCommand command;
    command.name = QStringLiteral("savings save");
    command.usage = QStringLiteral("savings save --json FILE      simpan setoran/penarikan tabungan (tabunganpeserta; "
                                   "penarikan: nominal negatif)");
    command.valueOptions = {QStringLiteral("json"), QStringLiteral("as")};
    command.run = [](const CliContext &context) {
        // The JSON is read before connecting, so an unreadable file fails without opening the
        // database.
        const TJson object = ReadJsonInput(context);
        TKxConnection &connection = ServiceConnection(context);
        TTabunganInput in;
        ReadJson(in, object, TabunganFields());
        // Rows are only added: a key given names nothing to change.
        Check(in.id.isNull(), QStringLiteral("Data tabungan tidak dapat diubah; hapus yang terakhir lalu simpan lagi"),
              QStringLiteral("idtabunganpeserta"));
        // The default applies only when the key is absent. A key given explicitly is kept as read,
        // and CurrentUser was just set by ServiceConnection.
        if (!object.contains(QStringLiteral("idkaryawan")))
            in.idKaryawan = CurrentUser.employeeId;
        const TSavedTabungan saved = SaveTabungan(connection, in);
        // The answer carries the new row's id under both idtabunganpeserta and id, its number, and
        // the balance the service returns.
        TJson answer = SavedAnswer(QStringLiteral("idtabunganpeserta"), saved.id, saved.nomor);
        answer.insert(QStringLiteral("saldo"), TJson::number(saved.saldo));
        PrintJson(answer);
        return ExitOk;
    };
    return command;
}

CliCommand savingsUse()
{
    CliCommand command;
    command.name = QStringLiteral("savings use");
    command.usage = QStringLiteral("savings use --json FILE       pakai tabungan untuk pendaftaran (idpeserta, idpendaftaran, "
                                   "kodeuang, nominal, tanggal, idkaryawan)");
    command.valueOptions = {QStringLiteral("json"), QStringLiteral("as")};
    command.run = [](const CliContext &context) {
        const TJson object = ReadJsonInput(context);
        TKxConnection &connection = ServiceConnection(context);
        TPakaiTabunganInput in;
        ReadJson(in, object, PakaiTabunganFields());
        if (!object.contains(QStringLiteral("idkaryawan")))
            in.idKaryawan = CurrentUser.employeeId;
        // This save yields both a savings row and a registration payment. The answer adds the
        // payment's id, its number and seq next to the savings fields and the balance.
        const TSavedPakaiTabungan saved = PakaiTabungan(connection, in);
        TJson answer = SavedAnswer(QStringLiteral("idtabunganpeserta"), saved.idTabungan, saved.nomor);
        answer.insert(QStringLiteral("idpendaftarbayar"), TJson::number(saved.idPembayaran));
        answer.insert(QStringLiteral("nomor_bayar"), TJson::string(saved.nomorBayar));
        answer.insert(QStringLiteral("seq"), TJson::number(qint64(saved.seq)));
        answer.insert(QStringLiteral("saldo"), TJson::number(saved.saldo));
        PrintJson(answer);
        return ExitOk;
    };
    return command;
}

CliCommand savingsDeleteLatest()
{
    CliCommand command;
    command.name = QStringLiteral("savings delete-latest");
    command.usage = QStringLiteral("savings delete-latest IDPESERTA  hapus tabungan terakhir peserta");
    command.valueOptions = {QStringLiteral("as")};
    command.run = [](const CliContext &context) {
        // The argument is checked before connecting, so a bad id never opens the database.
        const qint64 id = savingsIdArgument(context, QStringLiteral("savings delete-latest IDPESERTA"));
        TKxConnection &connection = ServiceConnection(context);
        const QString nomor = DeleteLatestTabungan(connection, id);
        TJson answer = TJson::object();
        answer.insert(QStringLiteral("idpeserta"), TJson::number(id));
        answer.insert(QStringLiteral("nomor"), TJson::string(nomor));
        // The balances are read again after the delete, so they already exclude the removed row.
        answer.insert(QStringLiteral("tabungan"), balancesJson(LoadSaldoTabungan(connection, id)));
        PrintJson(answer);
        return ExitOk;
    };
    return command;
}

CliCommand savingsBalance()
{
    CliCommand command;
    command.name = QStringLiteral("savings balance");
    command.usage = QStringLiteral("savings balance IDPESERTA     saldo tabungan peserta per mata uang");
    command.valueOptions = {QStringLiteral("as")};
    command.run = [](const CliContext &context) {
        const qint64 id = savingsIdArgument(context, QStringLiteral("savings balance IDPESERTA"));
        TKxConnection &connection = ServiceConnection(context);
        // The acting user needs the savings menu's view right before anything is read.
        RequireRight(miTabungan, rmView);
        TJson answer = TJson::object();
        answer.insert(QStringLiteral("idpeserta"), TJson::number(id));
        answer.insert(QStringLiteral("tabungan"), balancesJson(LoadSaldoTabungan(connection, id)));
        PrintJson(answer);
        return ExitOk;
    };
    return command;
}

CliCommand medicalSave()
{
    return JsonSaveCommand<TCekMedisInput>(
        QStringLiteral("medical save"), QStringLiteral("medical save --json FILE      simpan cek medis (cekmedis)"),
        &CekMedisFields,
        [](TKxConnection &connection, TCekMedisInput &in) {
            // Only a new check with no employee takes the acting user's employee id. An edit keeps
            // the employee that was loaded or given in the JSON.
            if (in.id.isNull() && in.idKaryawan.isNull())
                in.idKaryawan = CurrentUser.employeeId;
            const TSavedCekMedis saved = SaveCekMedis(connection, in);
            TJson answer = SavedAnswer(QStringLiteral("idcekmedis"), saved.id, saved.nomor);
            // statuscekmedis is printed as 1 or 0 from the saved registration status flag.
            answer.insert(QStringLiteral("statuscekmedis"), TJson::number(qint64(saved.statusPendaftaran ? 1 : 0)));
            return answer;
        },
        [](TKxConnection &connection, const QVariant &id) {
            TCekMedisInput stored = LoadCekMedis(connection, id.toLongLong()).input;
            // The command line changes what is stored now.
            stored.versi = -1;
            return stored;
        });
}

CliCommand medicalDelete()
{
    CliCommand command;
    command.name = QStringLiteral("medical delete");
    command.usage = QStringLiteral("medical delete IDCEKMEDIS     hapus cek medis (belum diposting)");
    command.valueOptions = {QStringLiteral("as")};
    command.run = [](const CliContext &context) {
        // Uses the same three-word rule as the savings commands. No number is passed, so nomor in
        // the answer is null.
        const qint64 id = savingsIdArgument(context, QStringLiteral("medical delete IDCEKMEDIS"));
        TKxConnection &connection = ServiceConnection(context);
        DeleteCekMedis(connection, id);
        PrintJson(SavedAnswer(QStringLiteral("idcekmedis"), id));
        return ExitOk;
    };
    return command;
}

} // namespace

// main appends the groups as they are returned, so this order is the order these commands appear
// in the usage text.
std::vector<CliCommand> SavingsCommands()
{
    return {savingsSave(), savingsUse(), savingsDeleteLatest(), savingsBalance(), medicalSave(), medicalDelete()};
}
