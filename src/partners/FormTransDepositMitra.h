#pragma once

#include "forms/FormTransaksi.h"
#include "forms/SearchField.h"
#include "partners/DepositMitraService.h"
#include "stock/DepositLayananService.h"

#include <functional>

class MoneyEdit;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TCurrencyRatePanel;
class TDocumentDateWidget;
class TDocumentHead;
class TKaryawanPicker;
class TPenyimpanPicker;

// "Deposit / Tabungan Mitra": money a partner puts into its savings
// ("Masuk") or takes out ("Keluar"), in a currency at its selling rate
// (shown from the start), through a cash holder of the reference currency.
// Saved by SaveDepositMitra (number kind 28).
class TfrmTransDepositMitra : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransDepositMitra(QWidget *parent = nullptr);

    TDocumentHead *head;
    QLineEdit *edtNomor;
    TDocumentDateWidget *tanggal;
    TKaryawanPicker *karyawan;
    TSearchField agen;
    MoneyEdit *edtNominal;
    TCurrencyRatePanel *mataUang;     // its rate box is `edtKursBayar`
    QPlainTextEdit *mmoKeterangan;
    TPenyimpanPicker *penyimpan;
    QRadioButton *rbMasuk;
    QRadioButton *rbKeluar;
    QCheckBox *chkNota;

    void setAgen(const QVariant &id, const QString &nama);
    // The partner a new deposit starts with (the partner registration's).
    void presetAgen(const QVariant &id, const QString &nama)
    {
        m_presetAgen = id;
        m_presetNamaAgen = nama;
    }
    void setKodeUang(const QString &kodeUang);
    TDepositMitraInput input() const;

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    qint64 m_savedId = 0;
    QVariant m_idAgen;
    QVariant m_presetAgen;
    QString m_presetNamaAgen;
    QString m_nomorUsulan;
    int m_versi = -1;              // the version of the stored deposit loaded
};

// Opens the deposit form: a new deposit (insert right of menu 50) or a
// stored one (edit right). With a callback the form closes after the save.
int ShowTransDepositMitra(const QVariant &key = QVariant(), const std::function<void()> &afterSaved = {},
                          const QVariant &idAgen = QVariant(), const QString &namaAgen = QString());
