#pragma once

#include "savings/FormTabunganBase.h"

#include <QVariant>
#include <functional>

class MoneyEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class TPenyimpanMataUangPicker;

// "Gunakan untuk Pendaftaran": a balance of the pilgrim's savings paid
// into one of his registrations as its down payment or its next
// installment, in one save (PakaiTabungan). After the save the savings
// slip ("Cetak Nota") and the payment's receipt ("Cetak Kuitansi
// Pembayaran") print.
class TfrmPakaiTabungan : public TfrmTabunganBase
{
    Q_OBJECT
public:
    explicit TfrmPakaiTabungan(QWidget *parent = nullptr);

    QComboBox *cmbKodeUang;       // the currencies the pilgrim has savings in
    QLabel *lblSaldo;
    QComboBox *cmbPendaftaran;    // his registrations not cancelled
    MoneyEdit *edtNominal;
    TPenyimpanMataUangPicker *penyimpan;
    QCheckBox *chkCetak;
    QCheckBox *chkKuitansi;

    void setPeserta(const QVariant &id, const QString &nama) override;
    void preset(const QVariant &idPeserta, const QString &nama);

protected:
    void _OnClearForm() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    void currencyChosen();

    qint64 m_savedPayment = 0;
};

// Right: the insert right of the savings menu (the save asks for the
// payment right too).
int ShowPakaiTabungan(const std::function<void()> &afterSaved = {}, const QVariant &idPeserta = QVariant(),
                      const QString &nama = QString());
