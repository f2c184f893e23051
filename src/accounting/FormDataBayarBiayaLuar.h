#pragma once

#include "forms/FormDataTrans.h"

#include <QVariant>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QToolButton;

// "Data Bayar Pengeluaran": the outside-expense payments of a date range,
// of every kind or of one. Posted payments can be viewed but neither
// changed nor deleted.
class TfrmDataBayarBiayaLuar : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataBayarBiayaLuar(QWidget *parent = nullptr);

    QGroupBox *grpBiayaLuar = nullptr;  // "Biaya Luar"
    QCheckBox *chkSemuaBiaya = nullptr;  // "Semua Biaya"
    QLineEdit *edtBiayaLuar = nullptr;
    QToolButton *btnCariBiayaLuar = nullptr;

    // Shows only the payments of one kind (null: every kind).
    void setBiayaLuar(const QVariant &idBiayaLuar, const QString &nama);

protected:
    void _FilterExecute() override;
    void _InsertExecute() override;
    void _EditExecute() override;
    void _DeleteExecute() override;
    void _LihatExecute() override;
    void _OnDelete() override;

private:
    QString statement() const;
    // Warns and stops for a posted payment.
    void refusePosted();
    void refreshKeepingRow();

    QVariant m_idBiayaLuar;
};

// Opens the list (view right of the payment list's menu).
void ShowDataBayarBiayaLuar();
