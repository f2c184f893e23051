#pragma once

#include "forms/FormTransaksi.h"
#include "forms/SearchField.h"
#include "stock/DepositLayananService.h"
#include "stock/LayananBeliService.h"

#include <functional>

class MoneyEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TCurrencyRatePanel;
class TDocumentDateWidget;
class TDocumentHead;
class TPenyimpanPicker;

// "Beli Layanan": one purchase of a travel service, numbered as "Layanan
// Beli" (SaveLayananBeli). A posted purchase is only shown.
class TfrmTransBeli : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransBeli(QWidget *parent = nullptr);

    TDocumentHead *head;
    QLineEdit *edtNomor;
    TDocumentDateWidget *tanggal;
    TSearchField layanan;
    QSpinBox *spnJumlah;
    MoneyEdit *edtBiaya;
    TCurrencyRatePanel *mataUang;
    QLabel *lblTotal;
    QCheckBox *chkNota;
    TPenyimpanPicker *penyimpan;

    void setLayanan(const QVariant &id, const QString &nama);
    void setKodeUang(const QString &kodeUang);
    TLayananBeliInput input() const;
    QString proposedNumber() const { return m_proposed; }

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    void showTotal();

    QVariant m_idLayanan;
    QString m_proposed;
    qint64 m_savedId = 0;
    int m_versi = -1;              // the version of the stored purchase loaded
};

// Opens the purchase form: a new purchase (insert right of menu 59) or a
// stored one (edit right). With a callback the form closes after the save.
int ShowTransBeli(const QVariant &key = QVariant(), const std::function<void()> &afterSaved = {});
// Shows a stored purchase without changing it.
int ViewTransBeli(const QVariant &key);
