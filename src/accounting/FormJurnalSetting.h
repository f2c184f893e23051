#pragma once

#include "accounting/JournalSettingsService.h"
#include "forms/FormDialog.h"
#include "forms/LineModel.h"

class QTabWidget;
class TLineGrid;

// "Jurnal Setting": which account of the accounting database each account
// setting ("Akun Aplikasi"), each cash holder ("Akun Kas") and each
// outside-expense kind ("Akun Biaya") books on. Accounts are picked from
// the chart ("Kode Akun" button, F2 or Enter), cleared with Delete, and
// saved on "Simpan" in one transaction.
class TfrmJurnalSetting : public TfrmDialog
{
    Q_OBJECT
public:
    explicit TfrmJurnalSetting(QWidget *parent = nullptr);

    QTabWidget *pgcSetting = nullptr;
    TLineGrid *grdAplikasi = nullptr;
    TLineGrid *grdKas = nullptr;
    TLineGrid *grdBiaya = nullptr;
    TLineModel<TJournalSettingRow> *aplikasi = nullptr;
    TLineModel<TJournalSettingRow> *kas = nullptr;
    TLineModel<TJournalSettingRow> *biaya = nullptr;

    // The rows of the three pages as they would be saved.
    TJournalSettings settings() const;
    // Puts a picked account into a row (what the picker's choice does).
    void setAccount(TLineGrid *grid, int row, const QString &kode, const QString &namaakun);

    // The picker; replaced by the tests.
    std::function<bool(QString &kode, QString &namaakun)> pickAccount;

protected:
    void okClicked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TLineGrid *addPage(const QString &caption, TLineModel<TJournalSettingRow> *model, bool withName);
    TLineModel<TJournalSettingRow> *modelOf(TLineGrid *grid) const;
    void pick(TLineGrid *grid, int row);
};

// Opens the journal settings (view right of the journal settings menu).
void ShowJurnalSetting();
