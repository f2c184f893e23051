#pragma once

#include "savings/FormTabunganBase.h"
#include "savings/TabunganService.h"

#include <QVariant>
#include <functional>

class MoneyEdit;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class TCurrencyRatePanel;
class TPenyimpanMataUangPicker;

// "Tabungan Peserta": a pilgrim pays into his savings ("Setoran") or takes
// some out ("Penarikan"), in a currency at its selling rate, through a
// cash holder of that currency; the balance of the currency is shown
// beside the amount. Saved by SaveTabungan; the slip (document kind 40)
// prints after the save with "Cetak Nota".
class TfrmTransTabunganPeserta : public TfrmTabunganBase
{
    Q_OBJECT
public:
    explicit TfrmTransTabunganPeserta(QWidget *parent = nullptr);

    QRadioButton *rbSetoran;
    QRadioButton *rbPenarikan;
    TCurrencyRatePanel *mataUang;
    MoneyEdit *edtNominal;
    QLabel *lblSaldo;
    TPenyimpanMataUangPicker *penyimpan;
    QPlainTextEdit *mmoKeterangan;
    QCheckBox *chkCetak;

    void setPeserta(const QVariant &id, const QString &nama) override;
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

    bool m_presetPenarikan = false;
};

// A new savings row (insert right of the savings menu). With a callback
// the form closes after the save.
int ShowTransTabunganPeserta(const std::function<void()> &afterSaved = {}, const QVariant &idPeserta = QVariant(),
                             const QString &nama = QString(), bool penarikan = false);
