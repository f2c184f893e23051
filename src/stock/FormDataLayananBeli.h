#pragma once

#include "forms/FormDataTrans.h"
#include "forms/SearchField.h"

#include <QVariant>

class QCheckBox;
class TAllOrOneFilter;

// "Data Layanan Beli": the purchases of travel services in a period, of
// every service or one ("Semua Layanan"). Its buttons follow the rights of
// menu 10; "Pembelian" adds a purchase, "Ubah", "Lihat Detail" and "Hapus"
// work on the current one (a posted purchase is only shown).
class TfrmDataLayananBeli : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataLayananBeli(QWidget *parent = nullptr);

    TAllOrOneFilter *semuaLayanan;
    QCheckBox *chkSemuaLayanan;
    TSearchField layanan;

    // The statement's condition for the period and the service.
    QString condition() const;

protected:
    void _FilterExecute() override;
    void _OnDelete() override;

private:
    void applyCondition();
    QVariant currentId() const;
    void refreshKeepingPlace();

    QString m_condition;
};

// The purchase list as a window of the main window (view right of menu 59).
void ShowDataLayananBeli();
