/*
 * Loads and saves the accounts the posting uses, kept on three pages: application settings per
 * currency, cash holders and outside costs. LoadJournalSettings reads each page from the main
 * database and, when the accounting connection is open, adds account names from its chart.
 * SaveJournalSettings writes only rows whose account differs from what was read, locking each
 * first and refusing the save if another workstation changed it meanwhile, and records the state
 * before and after in the audit trail within the same transaction. SetAccountSetting sets one
 * setting after checking its number, its currency and that the account is a leaf.
 */
#include "accounting/JournalSettingsService.h"

#include "access/MenuIndex.h"
#include "accounting/AccountSettings.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/RowReader.h"
#include "units/Validation.h"
#include "units/SqlLiterals.h"

#include <QHash>

namespace {

// The stored account is kept both as the edited value and as the value read, so a row counts as
// changed only once the screen edits the former; the name stays blank until nameAccounts.
std::vector<TJournalSettingRow> loadPage(TKxConnection &main, const QString &sql)
{
    std::vector<TJournalSettingRow> rows;
    const auto data = main.select(sql);
    const TKxRowReader in(*data);
    for (int r = 0; r < in.count(); ++r)
        rows.push_back(TJournalSettingRow{in.integer(r, "id"), in.text(r, "kodeuang"), in.text(r, "nama"),
                                          in.text(r, "kodeakun").trimmed(), in.text(r, "kodeakun").trimmed(), QString()});
    return rows;
}

void nameAccounts(TKxConnection &accounting, TJournalSettings &settings)
{
    QHash<QString, QString> names;
    // Codes are trimmed as keys; a code missing from the chart gives an empty name, and a code
    // listed twice keeps the last name read.
    const auto chart = accounting.select(QStringLiteral("select kode, namaakun from ak_coa"));
    for (int r = 0; r < chart->recordCount(); ++r)
        names.insert(chart->textAt(r, 0).trimmed(), chart->textAt(r, 1));
    for (auto *page : {&settings.aplikasi, &settings.kas, &settings.biaya})
        for (TJournalSettingRow &row : *page)
            row.namaakun = names.value(row.kodeakun);
}

bool changedHere(const TJournalSettingRow &row)
{
    // Compared trimmed, so adding or removing spaces alone is no change.
    return row.kodeakun.trimmed() != row.kodeakunDibaca.trimmed();
}

// The stored account of a changed row, locked: another workstation that
// changed it since the screen read it wins, and this save is refused. A
// row gone meanwhile has nothing to compare (and nothing to overwrite).
void lockUnchanged(TKxConnection &tx, const QString &sql, const TJournalSettingRow &row)
{
    const auto stored = tx.select(sql + QStringLiteral(" for update"));
    if (stored->isEmpty())
        return;
    const QString now = stored->textAt(0, 0).trimmed();
    // A stored value equal to the one read, or to the new one (another workstation made the same
    // change), lets the save go on. Read 1101, edited to 1102, stored now 1103: refused.
    if (now != row.kodeakunDibaca.trimmed() && now != row.kodeakun.trimmed())
        throw EValidation(StaleDataMessage());
}

void updateAccounts(TKxConnection &tx, const QString &table, const QString &keyColumn,
                    const std::vector<TJournalSettingRow> &rows)
{
    for (const TJournalSettingRow &row : rows) {
        if (!changedHere(row))
            continue;
        // Each changed row is locked and checked before its own update, by its single key column.
        lockUnchanged(tx, QStringLiteral("select kodeakun from %1 where %2 = %3").arg(table, keyColumn).arg(row.key), row);
        tx.exec(TKxSQL::BuildUpdate(table, {QStringLiteral("kodeakun")}, {QuoteStr(row.kodeakun.trimmed())},
                                    {keyColumn}, {QString::number(row.key)}, false));
    }
}

} // namespace

TJournalSettings LoadJournalSettings(TKxConnection &main, TKxConnection *accounting)
{
    TJournalSettings settings;
    settings.aplikasi = loadPage(
        main, QStringLiteral("select idsetting id, kodeuang, nama, kodeakun from settingakun order by idsetting, kodeuang"));
    settings.kas = loadPage(
        main, QStringLiteral("select idpenyimpan id, kodeuang, nama, kodeakun from penyimpan order by jenis, nama"));
    settings.biaya = loadPage(
        main, QStringLiteral("select idbiayaluar id, kodeuang, nama, kodeakun from biayaluar order by nama"));
    // A null or closed accounting connection leaves every name blank.
    if (accounting && accounting->isOpen()) {
        try {
            nameAccounts(*accounting, settings);
        } catch (const EDatabaseError &) {
            // The names only help reading; the accounts stand without them.
        }
    }
    return settings;
}

namespace {

// The journal settings as one document of the audit trail: every account
// by its row.
TJson journalSettingsState(TKxConnection &tx)
{
    // ifnull keeps a missing name from making the whole label null, since concat with a null
    // argument gives null.
    return AuditRowsState(tx, QStringLiteral("select concat('settingakun ', idsetting, ' ', kodeuang), kodeakun from settingakun "
                                             "union all select concat('penyimpan ', idpenyimpan, ' ', ifnull(nama, '')), kodeakun "
                                             "from penyimpan union all select concat('biayaluar ', idbiayaluar, ' ', ifnull(nama, '')), "
                                             "kodeakun from biayaluar"));
}

void auditJournalSettings(TKxConnection &tx, const TJson &before)
{
    WriteAudit(tx, TAuditEntry{aaUbah, QStringLiteral("settingakun"), QStringLiteral("jurnal"), QString(), before,
                               journalSettingsState(tx)});
}

} // namespace

void SaveJournalSettings(TKxConnection &main, const TJournalSettings &settings)
{
    RequireRight(miJurnalSetting, rmView);
    main.inTransaction([&settings](TKxConnection &tx) {
        // Taken inside the transaction before any write, so the audit compares this save's own
        // before and after.
        const TJson before = journalSettingsState(tx);
        std::vector<TJournalSettingRow> aplikasi;
        for (const TJournalSettingRow &row : settings.aplikasi) {
            if (!changedHere(row))
                continue;
            // Settings rows are keyed by setting and currency, so both go into the locking read.
            lockUnchanged(tx,
                          QStringLiteral("select kodeakun from settingakun where idsetting = %1 and kodeuang = %2")
                              .arg(row.key)
                              .arg(QuoteStr(row.kodeuang)),
                          row);
            aplikasi.push_back(row);
        }
        if (!aplikasi.empty()) {
            TKxSQL sql;
            sql.TableName = QStringLiteral("settingakun");
            sql.InsertMode = 2;
            sql.SetFields({QStringLiteral("idsetting"), QStringLiteral("kodeuang"), QStringLiteral("nama"),
                           QStringLiteral("kodeakun")});
            sql.NoUpdateFields = {QStringLiteral("idsetting"), QStringLiteral("kodeuang"), QStringLiteral("nama")};
            for (const TJournalSettingRow &row : aplikasi)
                sql.AddRow({QString::number(row.key), QuoteStr(row.kodeuang), QuoteStr(row.nama),
                            QuoteStr(row.kodeakun.trimmed())});
            // All changed settings rows go out in one statement, only after every one of them
            // passed its lock check.
            tx.exec(sql.InsertText());
        }
        updateAccounts(tx, QStringLiteral("penyimpan"), QStringLiteral("idpenyimpan"), settings.kas);
        updateAccounts(tx, QStringLiteral("biayaluar"), QStringLiteral("idbiayaluar"), settings.biaya);
        // An account not set is '' for the posting, never null.
        for (const char *table : {"settingakun", "penyimpan", "biayaluar"})
            tx.exec(QStringLiteral("update %1 set kodeakun = '' where kodeakun is null").arg(QLatin1String(table)));
        auditJournalSettings(tx, before);
    });
}

QString LeafAccountName(TKxConnection &accounting, const QString &code)
{
    accounting.ensureOpen();
    const auto row = accounting.select(
        QStringLiteral("select a.namaakun, (select count(*) from ak_coa b where b.parent=a.kode) from ak_coa a "
                       "where a.kode=%1")
            .arg(QuoteStr(code.trimmed())));
    // Empty means unusable: the code is not in the chart, or other accounts name it as parent; a
    // code with two child rows counts 2 and gives empty.
    if (row->isEmpty() || row->valueAt(0, 1).toLongLong() > 0)
        return QString();
    return row->textAt(0, 0);
}

void SetAccountSetting(TKxConnection &main, TKxConnection &accounting, int setting, const QString &currency,
                       const QString &account)
{
    RequireRight(miJurnalSetting, rmView);
    // Every check runs before the transaction opens, so a refused value writes nothing.
    Check(setting >= 1 && setting <= AccountSettingCount,
          QStringLiteral("Setting akun %1 tidak dikenal: pilih 1 sampai %2").arg(setting).arg(AccountSettingCount),
          QStringLiteral("idsetting"));
    const QString code = currency.trimmed().toUpper();
    Check(!main.select(QStringLiteral("select 1 from matauang where kodeuang=%1").arg(QuoteStr(code)))->isEmpty(),
          QStringLiteral("Mata uang %1 tidak dikenal").arg(code), QStringLiteral("kodeuang"));
    const QString kodeakun = account.trimmed();
    // An empty account skips the leaf check and is stored as '', clearing the setting.
    if (!kodeakun.isEmpty())
        Check(!LeafAccountName(accounting, kodeakun).isEmpty(),
              QStringLiteral("Akun %1 tidak ada di daftar akun, atau masih mempunyai sub akun").arg(kodeakun),
              QStringLiteral("kodeakun"));
    main.inTransaction([&](TKxConnection &tx) {
        const TJson before = journalSettingsState(tx);
        // Settings 2 and 7 carry the currency in their name when it is not the reference one:
        // setting 2 in USD with reference IDR gets its name plus " - USD". An empty reference
        // currency gives every code the suffix.
        const QString nama = AccountSettingName(setting)
            + ((setting == 2 || setting == 7) && code != ReferenceCurrencyOrEmpty(tx) ? QStringLiteral(" - ") + code
                                                                                : QString());
        // On a duplicate key only kodeakun is updated, so an existing row keeps its stored name.
        tx.exec(QStringLiteral("insert into settingakun (idsetting, kodeuang, nama, kodeakun) values (%1, %2, %3, %4) "
                               "on duplicate key update kodeakun=values(kodeakun)")
                    .arg(setting)
                    .arg(QuoteStr(code), QuoteStr(nama), QuoteStr(kodeakun)));
        auditJournalSettings(tx, before);
    });
}
