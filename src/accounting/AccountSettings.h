#pragma once

#include <QString>

class TKxConnection;

// The account settings of `settingakun`: which account of the accounting
// database each of the 34 settings books on, per currency. Settings 2
// ("Piutang peserta"), 7 ("Piutang agen") and 31 ("Titipan tabungan
// peserta") have a row for every currency;
// the others one for the reference currency, plus the rows posting adds
// on demand for other currencies.

constexpr int AccountSettingCount = 34;
// The pilgrims' savings are owed in the currency they were paid in: like
// the receivables, this setting has a row per currency.
constexpr int SavingsSetting = 31;

// The name the program writes into `nama` for setting 1..34 ("Pendapatan
// paket haji" ...); empty for other numbers.
QString AccountSettingName(int setting);

// The refusal of a posting whose accounts are not all set, naming the
// setting and its currency so that the user knows what to fill in "Jurnal
// Setting": "Setting akun \"Titipan pembayaran peserta\" untuk USD belum
// diisi (Jurnal Setting)". Without a setting (an empty table): "Setting
// akun belum diisi (Jurnal Setting)".
QString AccountSettingsMissingMessage(int setting = 0, const QString &currency = QString());

// The reference currency (`matauang.acuan` = 1); empty when there is none.
QString ReferenceCurrencyOrEmpty(TKxConnection &main);

// Makes sure every setting has its rows: the 34 settings for the reference
// currency, settings 2, 7 and 31 for every other currency. A row that exists
// keeps its account; only its name is written again. Without a reference
// currency only the per-currency rows are made (the others would have no
// currency to stand on). One transaction on the main connection.
void SeedAccountSettings(TKxConnection &main);

// The account of a setting for a currency. When the row has no account,
// the row is added (insert ignore, with the setting's plain name and no
// account) so that it shows in the journal settings for the user to fill,
// and the empty text is returned. The added row is committed at once: call
// it outside a transaction.
QString GetSettingAccount(TKxConnection &main, int setting, const QString &currency);

// Empty when the settings are complete enough to post the kind: the table
// has rows and none of them lacks its account (null), and each setting the
// kind needs has an account for the reference currency. Otherwise the
// refusal naming the first setting missing. Kind 15 needs none, kind 16
// only setting 24. A kind without a source needs nothing here.
QString MissingAccountSetting(TKxConnection &main, int kind);
