/*
 * Keeps the `settingakun` table filled and readable; it maps each numbered account setting and
 * currency to an account code. Setting numbers run from 1 to AccountSettingCount and index
 * settingNames from one. SeedAccountSettings creates the rows at start-up. GetSettingAccount reads
 * one account and adds its row when missing. MissingAccountSetting checks, before a posting, that
 * no needed setting lacks its account. The upserts rely on the pair idsetting and kodeuang being a
 * key.
 */
#include "accounting/AccountSettings.h"

#include "accounting/JournalSourceKind.h"
#include "masters/CurrencyRates.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

#include <QStringList>

namespace {

const QStringList &settingNames()
{
    // Position n-1 holds the name of setting n, so the list order is the numbering; for example,
    // index 1 is setting 2, "Piutang peserta", and the 34 entries match AccountSettingCount.
    static const QStringList names{
        QStringLiteral("Pendapatan paket haji"),
        QStringLiteral("Piutang peserta"),
        QStringLiteral("Tambahan biaya peserta"),
        QStringLiteral("Potongan biaya peserta"),
        QStringLiteral("Titipan pembayaran peserta"),
        QStringLiteral("Pendapatan paket dari agen"),
        QStringLiteral("Piutang agen"),
        QStringLiteral("Tambahan biaya paket agen"),
        QStringLiteral("Potongan paket agen"),
        QStringLiteral("Titipan pembayaran agen"),
        QStringLiteral("Kelebihan pembayaran karena kurs"),
        QStringLiteral("Kekurangan pembayaran karena kurs"),
        QStringLiteral("Pembatalan peserta"),
        QStringLiteral("Biaya pembatalan yang dibayar peserta"),
        QStringLiteral("Jasa pembuatan paspor"),
        QStringLiteral("Piutang pembuatan paspor"),
        QStringLiteral("Biaya pengurusan paspor"),
        QStringLiteral("Potongan jasa pembuatan paspor"),
        QStringLiteral("Jasa pembuatan visa"),
        QStringLiteral("Piutang pembuatan visa"),
        QStringLiteral("Biaya pengurusan visa"),
        QStringLiteral("Potongan jasa pembuatan visa"),
        QStringLiteral("Pendapatan paket umroh"),
        QStringLiteral("Fee Marketing"),
        QStringLiteral("Jasa pembuatan asuransi"),
        QStringLiteral("Piutang pembuatan asuransi"),
        QStringLiteral("Biaya pengurusan asuransi"),
        QStringLiteral("Potongan jasa pembuatan asuransi"),
        QStringLiteral("Pembelian layanan"),
        QStringLiteral("Deposit layanan"),
        QStringLiteral("Titipan tabungan peserta"),
        QStringLiteral("Pendapatan cek medis"),
        QStringLiteral("Piutang cek medis"),
        QStringLiteral("Titipan deposit mitra"),
    };
    return names;
}

QString readAccount(TKxConnection &main, int setting, const QString &currency)
{
    const auto row = main.select(QStringLiteral("select kodeakun from settingakun where idsetting=%1 and kodeuang=%2")
                                     .arg(setting)
                                     .arg(QuoteStr(currency)));
    // A missing row gives the empty text, which callers read as an account not yet set.
    return row->isEmpty() ? QString() : row->text(0).trimmed();
}

// The rows of settings 2, 7 and the savings for every currency other than
// the reference.
QString perCurrencyRows(int setting)
{
    // One row is made per non-reference currency, named like "Piutang peserta - USD"; an existing
    // row keeps its kodeakun and only its name is written again.
    return QStringLiteral("insert into settingakun (idsetting, kodeuang, kodeakun, nama) "
                          "select %1, kodeuang, null, concat(%2, ' - ', kodeuang) from matauang where acuan<>1 "
                          "on duplicate key update nama=values(nama)")
        .arg(setting)
        .arg(QuoteStr(AccountSettingName(setting)));
}

} // namespace

QString AccountSettingName(int setting)
{
    // Numbers out of range, such as 0 or 35, give the empty text instead of indexing past the
    // list.
    return setting >= 1 && setting <= AccountSettingCount ? settingNames()[setting - 1] : QString();
}

QString AccountSettingsMissingMessage(int setting, const QString &currency)
{
    // Zero or below stands for no particular setting, the default used when the table is empty.
    if (setting <= 0)
        return QStringLiteral("Setting akun belum diisi (Jurnal Setting)");
    // A number without a name, say 40, shows as "nomor 40"; a known one is quoted by its name.
    const QString name = AccountSettingName(setting).isEmpty() ? QStringLiteral("nomor %1").arg(setting)
                                                               : QStringLiteral("\"%1\"").arg(AccountSettingName(setting));
    return QStringLiteral("Setting akun %1 untuk %2 belum diisi (Jurnal Setting)").arg(name, currency.trimmed());
}

QString ReferenceCurrencyOrEmpty(TKxConnection &main)
{
    // `limit 1` takes a single row even if several currencies are marked as the reference.
    const auto row = main.select(QStringLiteral("select kodeuang from matauang where acuan=1 limit 1"));
    return row->isEmpty() ? QString() : row->text(0);
}

void SeedAccountSettings(TKxConnection &main)
{
    main.inTransaction([](TKxConnection &tx) {
        // The reference currency as a subquery would be null without one,
        // which the NOT NULL key column refuses: those rows wait for it.
        if (!ReferenceCurrencyOrEmpty(tx).isEmpty()) {
            QStringList rows;
            // All 34 settings go into one multi-row insert for the reference currency. This
            // includes 2, 7 and 31, whose reference rows the per-currency statements skip because
            // they select acuan<>1.
            for (int n = 1; n <= AccountSettingCount; ++n)
                rows << QStringLiteral("(%1, (select kodeuang from matauang where acuan=1 limit 1), null, %2)")
                            .arg(n)
                            .arg(QuoteStr(AccountSettingName(n)));
            tx.exec(QStringLiteral("insert into settingakun (idsetting, kodeuang, kodeakun, nama) values %1 "
                                   "on duplicate key update nama=values(nama)")
                        .arg(rows.join(QStringLiteral(", "))));
        }
        // These run even without a reference currency, since they take their currencies from
        // matauang itself.
        tx.exec(perCurrencyRows(2));
        tx.exec(perCurrencyRows(7));
        tx.exec(perCurrencyRows(SavingsSetting));
    });
}

QString GetSettingAccount(TKxConnection &main, int setting, const QString &currency)
{
    const QString account = readAccount(main, setting, currency);
    if (!account.isEmpty())
        return account;
    // `insert ignore` adds the row with no account for the user to fill, and does nothing when the
    // row exists with a null account. Either way, the second read returns the empty text.
    main.exec(QStringLiteral(" insert ignore into settingakun (idsetting,kodeuang,nama) values(%1,%2,%3) ")
                  .arg(setting)
                  .arg(QuoteStr(currency), QuoteStr(AccountSettingName(setting))));
    return readAccount(main, setting, currency);
}

QString MissingAccountSetting(TKxConnection &main, int kind)
{
    // Any row with a null account blocks every kind, and the lowest setting, then currency, is
    // named first; for example, setting 2 for USD is named before setting 5.
    const auto empty = main.select(QStringLiteral("select idsetting, kodeuang from settingakun where kodeakun is null "
                                                  "order by idsetting, kodeuang limit 1"));
    if (!empty->isEmpty())
        return AccountSettingsMissingMessage(empty->valueAt(0, 0).toInt(), empty->textAt(0, 1));
    // A table without any rows gets the general message that names no setting.
    if (main.select(QStringLiteral("select 1 from settingakun limit 1"))->isEmpty())
        return AccountSettingsMissingMessage();
    const TJournalSource *source = FindJournalSource(kind);
    if (!source)
        return QString();
    // Only the reference currency is checked for each needed setting. Because GetSettingAccount
    // adds missing rows, this check can write to the table.
    const QString reference = ReferenceCurrency(main);
    for (int setting : source->settings)
        if (GetSettingAccount(main, setting, reference).isEmpty())
            return AccountSettingsMissingMessage(setting, reference);
    return QString();
}
