#pragma once

#include "forms/FormDataDtl.h"
#include "forms/SearchField.h"
#include "units/Decimal.h"

#include <QVariant>

class QCheckBox;
class QComboBox;
class QLineEdit;

// "Data Layanan": the travel services the agency buys from partner
// companies or provides itself, with their unit, kind, deposit flag and
// deposit balance (which only the deposit entries move).
class TfrmDataLayanan : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataLayanan(QWidget *parent = nullptr);

    QLineEdit *edtNama;
    QComboBox *cmbPenyedia;
    TSearchField perusahaan;
    QLineEdit *edtSatuan;
    QComboBox *cmbJenis;
    QCheckBox *chkDeposit;

    // The pick dialog's extra condition (" AND deposit=1 ").
    void setExtraCondition(const QString &condition);

protected:
    void focusFirstField() override;
    void stateChanged() override;

private:
    void showPerusahaan();
    void cariPerusahaan();
};

// The picked service; a null id when nothing was picked.
struct TDataLayanan
{
    QVariant idlayanan;
    QVariant idperushpenyedia;
    QString namalayanan;
    QString penyedia;
    QString satuan;
    QString jenislayanan;
    QString namaprsh;
    bool deposit = false;
    Decimal stok;
    Decimal nominaldeposit;

    bool assigned() const { return !idlayanan.isNull(); }
};

// The service register as a window of the main window (view right of 58).
void ShowDataLayanan();
// Pick dialog over the register, its statement extended by the extra
// condition (" AND deposit=1 " offers only deposit services).
TDataLayanan CariLayanan(const QString &searchText, const QString &extraCondition = QString());
