#pragma once

#include "forms/FormTransaksi.h"
#include "forms/SearchField.h"
#include "savings/TabunganService.h"

#include <QVariant>
#include <functional>

class MoneyEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TCurrencyRatePanel;
class TDocumentDateWidget;
class TDocumentHead;
class TKaryawanPicker;
class TPenyimpanMataUangPicker;

// "Tabungan Peserta": a pilgrim pays into his savings ("Setoran") or takes
// some out ("Penarikan"), in a currency at its selling rate, through a
// cash holder of that currency; the balance of the currency is shown
// beside the amount. Saved by SaveTabungan; the slip (document kind 40)
// prints after the save with "Cetak Nota".
class TfrmTransTabunganPeserta : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransTabunganPeserta(QWidget *parent = nullptr);

    TDocumentHead *head;
    QLineEdit *edtNomor;
    TDocumentDateWidget *tanggal;
    TKaryawanPicker *karyawan;
    TSearchField peserta;
    QRadioButton *rbSetoran;
    QRadioButton *rbPenarikan;
    TCurrencyRatePanel *mataUang;
    MoneyEdit *edtNominal;
    QLabel *lblSaldo;
    TPenyimpanMataUangPicker *penyimpan;
    QPlainTextEdit *mmoKeterangan;
    QCheckBox *chkCetak;

    void setPeserta(const QVariant &id, const QString &nama);
    // The pilgrim and the direction a new row starts with (the pilgrim
    // register's buttons).
    void preset(const QVariant &idPeserta, const QString &nama, bool penarikan);
    TTabunganInput input() const;

protected:
    void _OnClearForm() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    void currencyChosen();
    void showSaldo();

    QVariant m_idPeserta;
    QVariant m_presetPeserta;
    QString m_presetNama;
    bool m_presetPenarikan = false;
    QString m_nomorUsulan;
    qint64 m_savedId = 0;
};

// A new savings row (insert right of the savings menu). With a callback
// the form closes after the save.
int ShowTransTabunganPeserta(const std::function<void()> &afterSaved = {}, const QVariant &idPeserta = QVariant(),
                             const QString &nama = QString(), bool penarikan = false);
