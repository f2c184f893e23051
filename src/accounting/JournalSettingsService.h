#pragma once

#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// The accounts of the journal settings: the 24 account settings per
// currency, the cash account of each cash holder, the account of each
// outside-expense kind.

// One row of a page of the journal settings.
struct TJournalSettingRow
{
    qint64 key = 0;         // idsetting, idpenyimpan or idbiayaluar
    QString kodeuang;
    QString nama;
    QString kodeakun;       // empty: not set
    QString kodeakunDibaca; // the account as it was read (what the screen changed from)
    QString namaakun;       // shown only, from the chart of accounts
};

struct TJournalSettings
{
    std::vector<TJournalSettingRow> aplikasi;   // settingakun
    std::vector<TJournalSettingRow> kas;        // penyimpan
    std::vector<TJournalSettingRow> biaya;      // biayaluar
};

// The three pages. With an open accounting connection the account names
// are read from its chart of accounts.
TJournalSettings LoadJournalSettings(TKxConnection &main, TKxConnection *accounting = nullptr);

// Saves the accounts changed on the screen (kodeakun differs from
// kodeakunDibaca) in one transaction, replacing only `kodeakun` (an empty
// account is stored as '', never null): the settings rows by insert ... on
// duplicate key update, the cash holders and expense kinds by their keys
// (one that another workstation deleted meanwhile is not brought back).
// Rows left as they were are not written, so a change made meanwhile at
// another workstation stays; a row changed here that another workstation
// changed too since it was read is refused with "Data sudah diubah oleh
// pengguna lain, silakan muat ulang" and nothing is saved. An account still
// stored as null becomes ''. Needs the right of the journal settings.
void SaveJournalSettings(TKxConnection &main, const TJournalSettings &settings);

// The name of an account of the chart when it is a leaf (no other account
// has it as parent); empty when the code is unknown or has sub-accounts.
QString LeafAccountName(TKxConnection &accounting, const QString &code);

// Sets the account of one setting and currency (jelavactl accounts set):
// the row is made when missing; the account must be a leaf of the chart,
// "" stores ''. Raises EValidation for an unknown setting or currency or
// an account that is not a leaf.
void SetAccountSetting(TKxConnection &main, TKxConnection &accounting, int setting, const QString &currency,
                       const QString &account);
