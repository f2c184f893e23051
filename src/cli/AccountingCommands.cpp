// jelavactl commands of the accounting link: posting into the accounting
// database, the account settings and the outside-expense payments.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "accounting/AccountSettings.h"
#include "accounting/BayarBiayaService.h"
#include "accounting/JournalCheck.h"
#include "accounting/JournalPosting.h"
#include "accounting/JournalSettingsService.h"
#include "accounting/JournalSourceKind.h"
#include "accounting/PendingJournals.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"

namespace {

// Value options for the date-filtered commands. "as" is listed again because passing a list to
// command() replaces its default of just "as".
const QStringList DateOptions{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("as")};

// The accounting connection the options name (--accounting-database, or
// the settings file's section "databaseakuntansi").
TKxConnection &AccountingConnection(const CliContext &context)
{
    // configureAccounting runs first, so a lone --database also names the accounting database when
    // neither --accounting-database nor --settings is given. An empty name after that raises
    // before any open is tried.
    context.configureAccounting();
    if (KxDB->FAkCon->Database.isEmpty())
        throw EProgramError(QStringLiteral("Nama database akuntansi belum ditentukan (--accounting-database, "
                                           "--database atau --settings)"));
    KxDB->FAkCon->open();
    return *KxDB->FAkCon;
}

// Looks the name up among the journal sources. On an unknown name the error lists every known
// source name joined by ", ", so the user sees the valid choices.
const TJournalSource &sourceNamed(const QString &name)
{
    const TJournalSource *source = FindJournalSource(name);
    if (!source) {
        QStringList names;
        for (const TJournalSource &s : JournalSources())
            names << s.name;
        throw EValidation(QStringLiteral("Sumber jurnal \"%1\" tidak dikenal; pilih salah satu: %2")
                              .arg(name, names.join(QStringLiteral(", "))));
    }
    return *source;
}

// An absent option gives the fallback. A present option that does not parse to a valid date raises
// EValidation naming the option, so the date range is never widened silently.
QDate dateOption(const CliContext &c, const QString &name, const QDate &fallback)
{
    if (!c.options.contains(name))
        return fallback;
    const QDate date = JsonValue::toDate(TJson::string(c.option(name)), name);
    if (!date.isValid())
        throw EValidation(QStringLiteral("Tanggal --%1 tidak sah: %2").arg(name, c.option(name)));
    return date;
}

// The rows of datajurnalpending for a source, by the date options.
TPendingJournalFilter pendingFilter(const CliContext &c, const TJournalSource &source, bool posted)
{
    TPendingJournalFilter filter;
    filter.source = source.name;
    filter.posted = posted;
    // byDate is true when either bound is given. The missing bound then falls back, so --from
    // alone filters from that date up to 9999-12-31.
    filter.byDate = c.options.contains(QStringLiteral("from")) || c.options.contains(QStringLiteral("to"));
    filter.from = dateOption(c, QStringLiteral("from"), QDate(1900, 1, 1));
    filter.to = dateOption(c, QStringLiteral("to"), QDate(9999, 12, 31));
    return filter;
}

// Writes to stderr and returns ExitUsage (2), so a wrong word count reads as misuse rather than
// failure.
int usage(const QString &text)
{
    err() << "Pemakaian: jelavactl " << text << "\n";
    return ExitUsage;
}

int journalPost(const CliContext &c)
{
    // The words are journal, post, SUMBER, ID and optionally IDX: 4 words without the row index, 5
    // with it. With 4 words key.idx keeps its default.
    if (c.words.size() < 4 || c.words.size() > 5)
        return usage(QStringLiteral("journal post SUMBER ID [IDX]"));
    const TJournalSource &source = sourceNamed(c.words[2]);
    TKxConnection &main = ServiceConnection(c);
    TKxConnection &accounting = AccountingConnection(c);
    TJournalRowKey key;
    key.id = JsonValue::toInteger(TJson::string(c.words[3]), QStringLiteral("ID"));
    if (c.words.size() == 5)
        key.idx = int(JsonValue::toInteger(TJson::string(c.words[4]), QStringLiteral("IDX")));
    // PostJournal gets both the main and the accounting connection, so both are configured and
    // opened above, main first.
    const TJournalPostResult posted = PostJournal(main, accounting, source.kind, key);
    TJson answer = TJson::object();
    answer.insert(QStringLiteral("id"), TJson::number(posted.id));
    // idx is reported only for sources whose key has more than one column; single-column sources
    // show null.
    answer.insert(QStringLiteral("idx"), source.keyColumns.size() > 1 ? TJson::number(qint64(posted.idx)) : TJson::null());
    answer.insert(QStringLiteral("nomor"), TJson::string(posted.nomor));
    answer.insert(QStringLiteral("nojurnal"), TJson::string(posted.nojurnal));
    PrintJson(answer);
    return ExitOk;
}

int journalPostAll(const CliContext &c)
{
    if (c.words.size() != 3)
        return usage(QStringLiteral("journal post-all SUMBER [--from TGL --to TGL]"));
    const TJournalSource &source = sourceNamed(c.words[2]);
    TKxConnection &main = ServiceConnection(c);
    TKxConnection &accounting = AccountingConnection(c);
    std::vector<TJournalSourceRow> rows;
    // Only the unposted rows of this source (posted false), within any date filter, are collected.
    // Each becomes its id/idx key plus its nomor.
    for (const TPendingJournal &row : LoadPendingJournals(main, pendingFilter(c, source, false)))
        rows.push_back({{row.id, row.idx}, row.nomor});
    // The progress callback writes done/total to stderr and flushes on each call, so progress
    // appears while the batch runs and stdout keeps only the JSON answer. It always returns true.
    const TJournalBatchResult result = PostJournalBatch(main, accounting, source.kind, rows, [](int done, int total) {
        err() << done << "/" << total << "\n";
        err().flush();
        return true;
    });
    TJson answer = TJson::object();
    answer.insert(QStringLiteral("posted"), TJson::number(qint64(result.posted)));
    answer.insert(QStringLiteral("skipped"), TJson::number(qint64(result.skipped)));
    PrintJson(answer);
    return ExitOk;
}

int journalPending(const CliContext &c)
{
    if (c.words.size() != 3)
        return usage(QStringLiteral("journal pending SUMBER [--posted] [--from TGL --to TGL]"));
    const TJournalSource &source = sourceNamed(c.words[2]);
    TKxConnection &main = ServiceConnection(c);
    TJson list = TJson::array();
    // The --posted switch lists posted rows instead of unposted ones; the date options apply
    // either way.
    for (const TPendingJournal &row : LoadPendingJournals(main, pendingFilter(c, source, c.has("posted")))) {
        TJson item = TJson::object();
        item.insert(QStringLiteral("id"), TJson::number(row.id));
        item.insert(QStringLiteral("idx"), source.keyColumns.size() > 1 ? TJson::number(qint64(row.idx)) : TJson::null());
        item.insert(QStringLiteral("tanggal"), TJson::fromVariant(row.tanggal));
        item.insert(QStringLiteral("nomor"), TJson::string(row.nomor));
        // posted is given as 1 or 0, and an empty nojurnal becomes null.
        item.insert(QStringLiteral("posted"), TJson::number(qint64(row.posted ? 1 : 0)));
        item.insert(QStringLiteral("nojurnal"), row.nojurnal.isEmpty() ? TJson::null() : TJson::string(row.nojurnal));
        item.insert(QStringLiteral("keterangan"), TJson::string(row.keterangan));
        list.append(item);
    }
    PrintJson(list);
    return ExitOk;
}

TJson findingsJson(const std::vector<TJournalFinding> &findings)
{
    TJson list = TJson::array();
    for (const TJournalFinding &f : findings) {
        TJson item = TJson::object();
        item.insert(QStringLiteral("tabel"), TJson::string(f.table));
        // A non-positive id becomes null, a non-positive idx leaves the key out entirely, and an
        // empty nojurnal becomes null.
        item.insert(QStringLiteral("id"), f.id > 0 ? TJson::number(f.id) : TJson::null());
        if (f.idx > 0)
            item.insert(QStringLiteral("idx"), TJson::number(qint64(f.idx)));
        item.insert(QStringLiteral("nomor"), TJson::string(f.nomor));
        item.insert(QStringLiteral("nojurnal"), f.nojurnal.isEmpty() ? TJson::null() : TJson::string(f.nojurnal));
        list.append(item);
    }
    return list;
}

// "journal check": the rows marked posted that no journal holds, the rows
// not posted that no pending list shows, and the program's journals whose
// rows are gone; exit status 1 when there is any.
int journalCheck(const CliContext &c)
{
    if (c.words.size() != 2)
        return usage(QStringLiteral("journal check"));
    TKxConnection &main = ServiceConnection(c);
    TKxConnection &accounting = AccountingConnection(c);
    const TJournalCheck check = CheckJournals(main, accounting);
    TJson answer = TJson::object();
    answer.insert(QStringLiteral("diposting_tanpa_jurnal"), findingsJson(check.postedWithoutJournal));
    answer.insert(QStringLiteral("belum_diposting_tanpa_daftar"), findingsJson(check.unpostedNotPending));
    answer.insert(QStringLiteral("jurnal_tanpa_data"), findingsJson(check.journalWithoutSource));
    PrintJson(answer);
    // The JSON is printed in both cases; only the exit status tells whether any finding exists.
    return check.clean() ? ExitOk : ExitFailure;
}

// Takes no word-count check. After seeding it reports how many settingakun rows the main database
// now holds.
int accountsSeed(const CliContext &c)
{
    TKxConnection &main = ServiceConnection(c);
    SeedAccountSettings(main);
    TJson answer = TJson::object();
    answer.insert(QStringLiteral("settingakun"),
                  TJson::number(main.select(QStringLiteral("select count(*) from settingakun"))->valueAt(0, 0).toLongLong()));
    PrintJson(answer);
    return ExitOk;
}

int accountsSet(const CliContext &c)
{
    // The words are accounts, set, SETTING, MATAUANG and AKUN. SetAccountSetting needs the
    // accounting connection as well, so it is opened here.
    if (c.words.size() != 5)
        return usage(QStringLiteral("accounts set SETTING MATAUANG AKUN"));
    TKxConnection &main = ServiceConnection(c);
    TKxConnection &accounting = AccountingConnection(c);
    const int setting = int(JsonValue::toInteger(TJson::string(c.words[2]), QStringLiteral("SETTING")));
    SetAccountSetting(main, accounting, setting, c.words[3], c.words[4]);
    TJson answer = TJson::object();
    answer.insert(QStringLiteral("idsetting"), TJson::number(qint64(setting)));
    // The answer recomputes the normalised codes here (currency trimmed and upper-cased, account
    // trimmed); it is not what SetAccountSetting returns.
    answer.insert(QStringLiteral("kodeuang"), TJson::string(c.words[3].trimmed().toUpper()));
    answer.insert(QStringLiteral("kodeakun"), TJson::string(c.words[4].trimmed()));
    PrintJson(answer);
    return ExitOk;
}

int expenseDelete(const CliContext &c)
{
    if (c.words.size() != 3)
        return usage(QStringLiteral("expense delete ID"));
    TKxConnection &main = ServiceConnection(c);
    // The id is parsed like a JSON integer, and the answer echoes the id that was given.
    const qint64 id = JsonValue::toInteger(TJson::string(c.words[2]), QStringLiteral("ID"));
    DeleteBayarBiaya(main, id);
    PrintJson(SavedAnswer(QStringLiteral("idbayarbiaya"), id));
    return ExitOk;
}

// Builds a command whose value options default to just "as"; any list passed in replaces that
// default. The name is read as Latin-1 and the usage text as UTF-8.
CliCommand command(const char *name, const char *usageText, std::function<int(const CliContext &)> run,
                   const QStringList &valueOptions = {QStringLiteral("as")})
{
    CliCommand c{QString::fromLatin1(name), QString::fromUtf8(usageText), std::move(run)};
    c.valueOptions = valueOptions;
    return c;
}

// Takes the command by value and returns the copy with its switches replaced.
CliCommand withSwitches(CliCommand c, const QStringList &switches)
{
    c.switches = switches;
    return c;
}

} // namespace

// No entry sets destructive. "journal post-all" and "expense delete" still count as destructive
// through their names.
std::vector<CliCommand> AccountingCommands()
{
    return {
        command("journal post", "journal post SUMBER ID [IDX]  posting satu transaksi ke database akuntansi",
                journalPost),
        command("journal post-all",
                "journal post-all SUMBER [--from TGL --to TGL]  posting semua transaksi yang belum diposting",
                journalPostAll, DateOptions),
        withSwitches(command("journal pending",
                             "journal pending SUMBER [--posted] [--from TGL --to TGL]  daftar transaksi sebuah sumber jurnal",
                             journalPending, DateOptions),
                     {QStringLiteral("posted")}),
        command("journal check", "journal check                 periksa data yang diposting dan jurnalnya", journalCheck),
        command("accounts seed", "accounts seed                lengkapi baris setting akun", accountsSeed),
        command("accounts set", "accounts set SETTING MATAUANG AKUN  atur akun sebuah setting (\"\" mengosongkan)",
                accountsSet),
        JsonSaveCommand<TBayarBiayaInput>(
            QStringLiteral("expense save"),
            QStringLiteral("expense save --json FILE      simpan pembayaran biaya luar (bayarbiaya, bayarperjamaah)"),
            &BayarBiayaFields,
            [](TKxConnection &connection, TBayarBiayaInput &in) {
                // A new payment is dated by the server and paid by the
                // acting user's employee unless the input says otherwise.
                if (in.id.isNull() && !in.tanggal.isValid())
                    in.tanggal = KxDB->ServerTime().date();
                // The employee default applies to stored payments too, whenever idKaryawan is
                // null; the server-date default applies only to new ones (id null).
                if (in.idKaryawan.isNull())
                    in.idKaryawan = CurrentUser.employeeId;
                const qint64 id = SaveBayarBiaya(connection, in);
                // The answer carries the saved id and the payment's nomor, trimmed.
                return SavedAnswer(QStringLiteral("idbayarbiaya"), id, in.nomor.trimmed());
            },
            [](TKxConnection &connection, const QVariant &id) { return LoadBayarBiaya(connection, id.toLongLong()); }),
        command("expense delete", "expense delete ID            hapus pembayaran biaya luar yang belum diposting",
                expenseDelete),
    };
}
