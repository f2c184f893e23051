/*
 * Resolves and caches what a posting plan needs, and splits journal lines into debit and credit.
 * TAccountResolver keeps settings per setting and currency, the cash account per year, the
 * currency id table and the reference currency, so repeated rows query once per key. Empty results
 * are cached as well and raise EValidation on every later request. The locked flag chooses between
 * a plain read of settingakun and GetSettingAccount.
 */
#include "accounting/JournalPlan.h"

#include "accounting/AccountSettings.h"
#include "accounting/JournalReads.h"
#include "masters/CurrencyRates.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

Decimal TJournalLine::debit() const
{
    const Decimal c = converted();
    // A negative converted value under alwaysDebit stays a negative debit: value -100 at rate 2
    // gives debit -200 and credit 0, where an ordinary line gives credit 200.
    return alwaysDebit || c >= Decimal() ? c : Decimal();
}

Decimal TJournalLine::credit() const
{
    const Decimal c = converted();
    return !alwaysDebit && c < Decimal() ? -c : Decimal();
}

QString JournalLineSumKey(const QString &account, const QString &currency)
{
    return account + QLatin1Char('|') + currency;
}

QHash<QString, TJournalLineSum> SumJournalLines(const std::vector<TJournalLine> &lines)
{
    QHash<QString, TJournalLineSum> sums;
    for (const TJournalLine &line : lines) {
        TJournalLineSum &sum = sums[JournalLineSumKey(line.account, line.currency)];
        sum.debit += line.debit();
        sum.credit += line.credit();
        // nominal adds the unconverted values, so it stays in the line's own currency, which is
        // part of the key.
        sum.nominal += line.value;
    }
    return sums;
}

TAccountResolver::TAccountResolver(TKxConnection &main, TKxConnection &accounting)
    : m_main(main)
    , m_accounting(accounting)
{
}

QString TAccountResolver::setting(int setting, const QString &currency)
{
    const QString key = QStringLiteral("%1|%2").arg(setting).arg(currency);
    auto found = m_settings.constFind(key);
    if (found == m_settings.constEnd()) {
        QString account;
        if (m_locked) {
            const auto row = m_main.select(
                QStringLiteral("select kodeakun from settingakun where idsetting=%1 and kodeuang=%2")
                    .arg(setting)
                    .arg(QuoteStr(currency)));
            // Under the lock, a missing row throws only for rows not planned before; otherwise it
            // resolves to empty and the check below refuses it.
            if (row->isEmpty() && !m_plannedBefore)
                throw ESettingRowMissing();
            account = row->isEmpty() ? QString() : row->text(0).trimmed();
        } else {
            account = GetSettingAccount(m_main, setting, currency);
        }
        // An empty account is cached too, so a failing key throws again without another query.
        found = m_settings.insert(key, account);
    }
    if (found->isEmpty())
        throw EValidation(AccountSettingsMissingMessage(setting, currency));
    return *found;
}

QString TAccountResolver::referenceCurrency()
{
    if (!m_referenceRead) {
        const TCurrencyRates rates = LoadCurrencyRates(m_main);
        m_reference = rates.kodeUangAcuan;
        m_referenceRate = rates.of(m_reference);
        m_referenceRead = true;
    }
    return m_reference;
}

Decimal TAccountResolver::referenceRate()
{
    // Called only so the first use loads the rate together with the currency.
    referenceCurrency();
    return m_referenceRate;
}

QString TAccountResolver::yearCashAccount(int year)
{
    auto found = m_yearCash.constFind(year);
    if (found == m_yearCash.constEnd()) {
        m_accounting.ensureOpen();
        const auto row = m_accounting.select(
            QStringLiteral("SELECT akun_kas FROM `ak_set_akun` WHERE tahun='%1'").arg(year));
        found = m_yearCash.insert(year, row->isEmpty() ? QString() : row->text(0).trimmed());
    }
    if (found->isEmpty())
        throw EValidation(QStringLiteral("Akun kas tahun %1 belum diisi di database akuntansi").arg(year));
    return *found;
}

qint64 TAccountResolver::currencyId(const QString &code)
{
    if (!m_currenciesRead) {
        // ensureOpen is skipped inside a transaction, where the accounting connection is already
        // in use.
        if (!m_accounting.inTransaction())
            m_accounting.ensureOpen();
        const auto rows = m_accounting.select(QStringLiteral("select kodeuang, idmatauang from ak_matauang"));
        // Codes are trimmed and uppercased here and in the lookup, so case and surrounding spaces
        // never prevent a match.
        for (int r = 0; r < rows->recordCount(); ++r)
            m_currencies.insert(rows->textAt(r, 0).trimmed().toUpper(), rows->valueAt(r, 1).toLongLong());
        m_currenciesRead = true;
    }
    const auto found = m_currencies.constFind(code.trimmed().toUpper());
    if (found == m_currencies.constEnd())
        throw EValidation(QStringLiteral("Mata uang %1 tidak ada di database akuntansi").arg(code.trimmed()));
    return *found;
}

std::shared_ptr<TKxDataset> TPlanContext::select(const QString &sql)
{
    // A statement found among the prepared reads is answered from them; any other statement, or a
    // null reads, goes to the main connection.
    if (reads)
        if (std::shared_ptr<TKxDataset> rows = reads->take(sql))
            return rows;
    return main.select(sql);
}
