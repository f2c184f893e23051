// jelavactl commands of the payment ledger: the payments of registrations
// ("payment ...") and of bookings ("booking-payment ..."), one
// implementation for both, calling the services the payment forms call.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "masters/CurrencyRates.h"
#include "payments/LedgerBalance.h"
#include "payments/PaymentService.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

namespace {

// A ledger kind as the command line names it.
struct TLedgerVerbs
{
    // The kind selects the Ledger, which supplies every table and key name the commands print.
    TLedgerKind kind;
    QString subject;        // "payment", "booking-payment"
    QString ownerWord;      // IDPENDAFTARAN, IDBOOKING (usage)
};

// Built once as a function-local static. Each entry yields three commands in PaymentCommands, so
// adding an entry adds save, delete-latest and balance for it.
const std::vector<TLedgerVerbs> &ledgerVerbs()
{
    static const std::vector<TLedgerVerbs> verbs{
        {lkPendaftaran, QStringLiteral("payment"), QStringLiteral("IDPENDAFTARAN")},
        {lkBooking, QStringLiteral("booking-payment"), QStringLiteral("IDBOOKING")},
    };
    return verbs;
}

qint64 ownerArgument(const CliContext &c, const QString &usage)
{
    bool ok = false;
    // Exactly three words are required, and the third must be a positive id. Otherwise EValidation
    // carries the usage text built by the caller.
    const qint64 id = c.words.size() == 3 ? c.words[2].toLongLong(&ok) : 0;
    if (!ok || id <= 0)
        throw EValidation(QStringLiteral("Pemakaian: jelavactl %1").arg(usage));
    return id;
}

// One line per currency of the saved payment, giving the rate, the amount paid and the amount
// held.
TJson allocationJson(const std::vector<TAllocationRow> &rows)
{
    TJson array = TJson::array();
    for (const TAllocationRow &row : rows) {
        TJson line = TJson::object();
        line.insert(QStringLiteral("kodeuang"), TJson::string(row.kodeUang));
        line.insert(QStringLiteral("kurs"), TJson::number(row.kurs));
        line.insert(QStringLiteral("bayarkan"), TJson::number(row.bayarkan));
        line.insert(QStringLiteral("titipkan"), TJson::number(row.titipkan));
        array.append(line);
    }
    return array;
}

// One line per currency of the owner's current rows: cost, paid, held and rate.
TJson balanceJson(const std::vector<TAllocationRow> &rows)
{
    TJson array = TJson::array();
    for (const TAllocationRow &row : rows) {
        TJson line = TJson::object();
        line.insert(QStringLiteral("kodeuang"), TJson::string(row.kodeUang));
        line.insert(QStringLiteral("biaya"), TJson::number(row.biaya));
        line.insert(QStringLiteral("bayar"), TJson::number(row.bayar));
        line.insert(QStringLiteral("titipan"), TJson::number(row.titipan));
        line.insert(QStringLiteral("kurs"), TJson::number(row.kurs));
        array.append(line);
    }
    return array;
}

// "... save --json FILE": a new payment, or a stored one named by its key
// (the keys left out keep their stored values).
int savePayment(TLedgerKind kind, const CliContext &c)
{
    const TLedger &ledger = Ledger(kind);
    const TJson object = ReadJsonInput(c);
    TKxConnection &connection = ServiceConnection(c);
    TPembayaranInput in;
    const QVariant key = JsonKey(object, PembayaranFields(kind));
    // A stored payment is loaded first, so keys left out keep their stored values.
    if (!key.isNull())
        in = LoadPembayaran(connection, kind, key.toLongLong());
    ReadJson(in, object, PembayaranFields(kind));
    // The current user becomes the employee only for a new payment whose JSON has no idkaryawan
    // key. An explicit value always wins, and a stored payment keeps its own employee.
    if (key.isNull() && !object.contains(QStringLiteral("idkaryawan")))
        in.idKaryawan = CurrentUser.employeeId;
    // What a form would have shown the user: the balances as they are now.
    in.shown = ReadPaymentSnapshot(connection, kind, in);
    // The snapshot was taken after ReadJson, so it reflects the merged input that SavePembayaran
    // then receives.
    const TSavedPembayaran saved = SavePembayaran(connection, kind, in);
    TJson answer = SavedAnswer(ledger.paymentKey, saved.id, saved.nomor);
    answer.insert(QStringLiteral("seq"), TJson::number(qint64(saved.seq)));
    answer.insert(QStringLiteral("kodeuang"), TJson::string(saved.kodeUang));
    answer.insert(QStringLiteral("kurs"), TJson::number(saved.kurs));
    answer.insert(QStringLiteral("selisihkurs"), TJson::number(saved.selisihKurs));
    answer.insert(QStringLiteral("lunas"), TJson::boolean(saved.lunas));
    // The allocation lines are keyed by the ledger's detail table, so the key differs between the
    // two ledgers.
    answer.insert(ledger.detailTable, allocationJson(saved.lines));
    PrintJson(answer);
    return ExitOk;
}

int deleteLatestPayment(const TLedgerVerbs &verbs, const CliContext &c)
{
    const TLedger &ledger = Ledger(verbs.kind);
    const qint64 id = ownerArgument(c, QStringLiteral("%1 delete-latest %2").arg(verbs.subject, verbs.ownerWord));
    TKxConnection &connection = ServiceConnection(c);
    // Accounting is configured before DeleteLatestPembayaran, which is handed KxDB->FAkCon
    // alongside the service connection.
    c.configureAccounting();
    const QString nomor = DeleteLatestPembayaran(connection, KxDB->FAkCon, verbs.kind, id);
    TJson answer = TJson::object();
    // The answer echoes the owner id under the ledger's owner key, with the number returned for
    // the deleted payment.
    answer.insert(ledger.ownerKey, TJson::number(id));
    answer.insert(QStringLiteral("nomor"), TJson::string(nomor));
    PrintJson(answer);
    return ExitOk;
}

// "... balance ID [--currency KODE]": what is owed, paid and held per
// currency and in the reference currency, and the amount proposed in the
// currency (the reference currency when none is given).
int paymentBalance(const TLedgerVerbs &verbs, const CliContext &c)
{
    const TLedger &ledger = Ledger(verbs.kind);
    const qint64 id = ownerArgument(c, QStringLiteral("%1 balance %2 [--currency KODE]").arg(verbs.subject, verbs.ownerWord));
    TKxConnection &connection = ServiceConnection(c);
    LoadPemilik(connection, verbs.kind, id);   // "Data tidak ditemukan"
    const TCurrencyRates rates = LoadCurrencyRates(connection);
    TAllocationInput input;
    input.rows = PaymentRows(connection, verbs.kind, id, QVariant());
    // The currency defaults to the reference currency and is uppercased, so "--currency usd" is
    // looked up as "USD". rates.of supplies its rate.
    input.kodeUang = c.option(QStringLiteral("currency"), rates.kodeUangAcuan).toUpper();
    input.kurs = rates.of(input.kodeUang);
    // AllocatePayment works from the current rows, the currency and the rate. Its totals are
    // printed as B (totalBiaya), D (sudahBayar), T (totalTitipan) and K (saldoPiutang), with the
    // proposal as "usulan".
    const TAllocation figures = AllocatePayment(input);
    TJson answer = TJson::object();
    answer.insert(ledger.ownerKey, TJson::number(id));
    answer.insert(ledger.balanceTable, balanceJson(input.rows));
    answer.insert(QStringLiteral("B"), TJson::number(figures.totalBiaya));
    answer.insert(QStringLiteral("D"), TJson::number(figures.sudahBayar));
    answer.insert(QStringLiteral("T"), TJson::number(figures.totalTitipan));
    answer.insert(QStringLiteral("K"), TJson::number(figures.saldoPiutang));
    answer.insert(QStringLiteral("kodeuang"), TJson::string(input.kodeUang));
    answer.insert(QStringLiteral("kurs"), TJson::number(input.kurs));
    answer.insert(QStringLiteral("usulan"), TJson::number(figures.usulan));
    PrintJson(answer);
    return ExitOk;
}

} // namespace

std::vector<CliCommand> PaymentCommands()
{
    std::vector<CliCommand> commands;
    for (const TLedgerVerbs &verbs : ledgerVerbs()) {
        const TLedger &ledger = Ledger(verbs.kind);
        const QString subject = verbs.subject;
        // The usage line says "per paket" for bookings and "uang muka/angsuran" otherwise. ",
        // uang_muka" is appended only when the ledger has a down payment.
        CliCommand save{subject + QStringLiteral(" save"),
                        QStringLiteral("%1 save --json FILE  simpan pembayaran %2 (%3, dianggap_titipan%4)")
                            .arg(subject, verbs.kind == lkBooking ? QStringLiteral("per paket") : QStringLiteral("uang muka/angsuran"),
                                 ledger.paymentTable, ledger.downPayment ? QStringLiteral(", uang_muka") : QString()),
                        [kind = verbs.kind](const CliContext &c) { return savePayment(kind, c); }};
        save.valueOptions = {QStringLiteral("json"), QStringLiteral("as")};
        CliCommand remove{subject + QStringLiteral(" delete-latest"),
                          QStringLiteral("%1 delete-latest %2  hapus pembayaran terakhir").arg(subject, verbs.ownerWord),
                          [verbs](const CliContext &c) { return deleteLatestPayment(verbs, c); }};
        remove.valueOptions = {QStringLiteral("as")};
        CliCommand balance{subject + QStringLiteral(" balance"),
                           QStringLiteral("%1 balance %2 [--currency KODE]  saldo piutang dan usulan pembayaran").arg(subject, verbs.ownerWord),
                           [verbs](const CliContext &c) { return paymentBalance(verbs, c); }};
        // Only the balance command accepts --currency.
        balance.valueOptions = {QStringLiteral("as"), QStringLiteral("currency")};
        commands.insert(commands.end(), {save, remove, balance});
    }
    return commands;
}
