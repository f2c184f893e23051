#pragma once

#include "forms/FormDataTrans.h"
#include "forms/SearchField.h"

#include <QVariant>

class QCheckBox;
class TAllOrOneFilter;

// "Data Pembatalan": the cancellations of a period, of every package or one
// ("Semua Paket"), with the count and the fees in the footer. "&Pembatalan"
// starts a new cancellation, "Lihat Detail" shows one, "&Urungkan" undoes
// it (UndoPembatalan), "Cetak Nota" prints its receipt again.
class TfrmDataPembatalan : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataPembatalan(QWidget *parent = nullptr);

    TAllOrOneFilter *semuaPaket;
    QCheckBox *chkSemuaPaket;
    TSearchField paket;

    // The statement's condition for the period and the package.
    QString condition() const;
    QVariant currentId() const;

protected:
    void _FilterExecute() override;
    void _DeleteExecute() override;
    void _OnGetTotal() override;

private:
    void applyCondition();
    void refreshKeepingPlace();

    QString m_condition;
};

// The cancellation list as a window of the main window (view right of menu 9).
void ShowDataPembatalan();
