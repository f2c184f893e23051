#pragma once

#include "forms/FormDataDtl.h"
#include "units/Decimal.h"

#include <QVariant>

class MoneyEdit;
class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;

// The other costs and the discounts that a registration may add, each with
// its currency and default amount. The radio group shows either the costs
// ("Biaya Tambahan", jenis 0) or the discounts ("Potongan", jenis 1); a new
// row is of the kind shown.
class TfrmDataBiayaLain : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataBiayaLain(QWidget *parent = nullptr);

    QRadioButton *rbBiaya;
    QRadioButton *rbPotongan;
    QButtonGroup *grpJenis;
    QLabel *lblNama;
    QLineEdit *edtNama;
    QComboBox *cmbUang;
    MoneyEdit *edtNominal;
    QCheckBox *chkNonAktif;

    // 0 costs, 1 discounts.
    int jenis() const;
    void setJenis(int jenis);

protected:
    void focusFirstField() override;

private:
    void jenisChanged();
    QString namaCaption() const;
};

// The picked cost or discount; a null id when nothing was picked.
struct TDataBiayaLain
{
    QVariant id;
    QString nama;
    QString kodeUang;
    Decimal nominal;
    int jenis = 0;          // 0 cost, 1 discount
};

// The list as a window of the main window (view right of menu 13).
void ShowDataBiayaLain();
bool CariBiayaLain(const QString &keyword, TDataBiayaLain &result);
