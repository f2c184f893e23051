#pragma once

#include "units/Decimal.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

class TKxConnection;
class TKxDataset;
class TPlanReads;

// What posting one source row will write, worked out before anything is
// written: each journal with its header and its lines, the accounts and
// currencies already resolved, and the source row each journal marks.

// A source row: its key, and for fee marketing the line number.
struct TJournalRowKey
{
    qint64 id = 0;
    int idx = 0;
};

// One line: an account, a signed value in the line's currency and the rate
// that converts it into the reference currency. The converted value goes
// to the debit when positive and, negated, to the credit when negative;
// a cash line of a booking payment is a debit whatever its sign.
struct TJournalLine
{
    QString account;
    Decimal value;
    Decimal rate;
    QString currency;
    bool alwaysDebit = false;

    Decimal converted() const { return value * rate; }
    Decimal debit() const;
    Decimal credit() const;
};

// One journal of the accounting database and the source row it marks.
struct TJournalEntry
{
    int kind = 0;                 // JournalSourceKind of the marked row
    TJournalRowKey key;
    QString nomor;                // the source's document number (answers, messages)
    QString nojurnal;             // the number the row keeps from an earlier posting; empty: a new one
    QDateTime tanggal;
    QString description;          // nama_transaksi
    QString notrans;
    QString nobukti;
    std::vector<TJournalLine> lines;
    // Nothing to book (a handover settled exactly): the journal of the
    // number is removed and the row is marked all the same.
    bool removeOnly = false;
};

// A source row's posting: its own journal first, then (for a registration)
// the journal of the down payment taken with it.
struct TPostingPlan
{
    std::vector<TJournalEntry> entries;
};

// Lines of one journal that the accounting database adds together (the
// same account and currency): the sums the journal must hold.
struct TJournalLineSum
{
    Decimal debit;
    Decimal credit;
    Decimal nominal;
};
QHash<QString, TJournalLineSum> SumJournalLines(const std::vector<TJournalLine> &lines);
QString JournalLineSumKey(const QString &account, const QString &currency);

// Resolves the accounts and currencies of a posting and remembers them for
// the rows that follow (a chunk of "Posting SEMUA data" resolves once).
// Before the posting's transactions a setting without a row gets its row
// (GetSettingAccount, committed on its own); inside them (locked) nothing
// is written: a setting not resolved before is read as it stands. An
// account that resolves to empty refuses the row with "Setting akun belum
// diisi", a currency the accounting database lacks with its own message.
// Rows planned only under the lock (plannedBefore false) meet a setting
// without a row with ESettingRowMissing instead: the posting then plans
// them before its transactions, where the row is added.
class TAccountResolver
{
public:
    TAccountResolver(TKxConnection &main, TKxConnection &accounting);

    void setLocked(bool locked) { m_locked = locked; }
    bool locked() const { return m_locked; }
    void setPlannedBefore(bool planned) { m_plannedBefore = planned; }

    QString setting(int setting, const QString &currency);
    QString referenceCurrency();
    // The selling rate of the reference currency.
    Decimal referenceRate();
    // `ak_set_akun.akun_kas` of the year, read on the accounting connection.
    QString yearCashAccount(int year);
    // `ak_matauang.idmatauang` of a currency code.
    qint64 currencyId(const QString &code);

private:
    TKxConnection &m_main;
    TKxConnection &m_accounting;
    bool m_locked = false;
    bool m_plannedBefore = true;
    QHash<QString, QString> m_settings;
    QHash<int, QString> m_yearCash;
    QHash<QString, qint64> m_currencies;
    bool m_currenciesRead = false;
    QString m_reference;
    Decimal m_referenceRate;
    bool m_referenceRead = false;
};

// A setting without a row met inside a posting's transactions by rows not
// planned before them (see TAccountResolver).
class ESettingRowMissing : public std::runtime_error
{
public:
    ESettingRowMissing()
        : std::runtime_error("setting row missing")
    {
    }
};

// What a posting routine works with. A posting of several rows reads
// them together (reads); a routine asks for its statements through
// select(), which answers from those reads when it can.
struct TPlanContext
{
    TKxConnection &main;
    TAccountResolver &accounts;
    TPlanReads *reads = nullptr;

    std::shared_ptr<TKxDataset> select(const QString &sql);
};
