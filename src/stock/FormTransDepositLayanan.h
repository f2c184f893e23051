#pragma once

#include "forms/FormTransaksi.h"
#include "forms/SearchField.h"
#include "stock/DepositLayananService.h"

#include <functional>

class MoneyEdit;
class QCheckBox;
class QPlainTextEdit;
class TCurrencyRatePanel;
class TDocumentDateWidget;
class TDocumentHead;
class TKaryawanPicker;
class TPenyimpanPicker;

// "Deposit Layanan": money put into a deposit service's balance (a
// positive "Nominal") or taken out of it (a negative one), in a currency
// at its selling rate, through a cash holder of the reference currency
// (SaveDepositLayanan). Only deposit services can be chosen.
class TfrmTransDepositLayanan : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransDepositLayanan(QWidget *parent = nullptr);

    TDocumentHead *head;
    TDocumentDateWidget *tanggal;
    TKaryawanPicker *karyawan;
    TSearchField layanan;
    TCurrencyRatePanel *mataUang;
    MoneyEdit *edtNominal;
    QPlainTextEdit *mmoKeterangan;
    TPenyimpanPicker *penyimpan;
    QCheckBox *chkNota;

    void setLayanan(const QVariant &id, const QString &nama);
    QVariant idLayanan() const { return m_idLayanan; }
    // Chooses the currency and shows its selling rate.
    void setKodeUang(const QString &kodeUang);
    Decimal kurs() const;
    TDepositLayananInput input() const;

protected:
    void _OnClearForm() override;
    void _OnLoad() override { _OnClearForm(); }
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    qint64 m_savedId = 0;
    void loadCurrencies();

    QVariant m_idLayanan;
};

// Opens the deposit form for a new entry (insert right of menu 61; an entry
// is never loaded). With a callback the callback runs after the save and
// the form closes; without one it is cleared.
int ShowTransDepositLayanan(const QVariant &key = QVariant(), const std::function<void()> &afterSaved = {});

// The extra condition of the service picker: deposit services only.
QString DepositLayananCondition();
