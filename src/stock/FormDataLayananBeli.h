#pragma once

#include "forms/FormDataTrans.h"
#include "forms/SearchField.h"

#include <QVariant>

class QCheckBox;

// "Data Layanan Beli": the purchases of travel services in a period, of
// every service or one ("Semua Layanan"). Its buttons follow the rights of
// menu 10; "Pembelian" adds a purchase, "Ubah", "Lihat Detail" and "Hapus"
// work on the current one (a posted purchase is only shown).
class TfrmDataLayananBeli : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataLayananBeli(QWidget *parent = nullptr);

    QCheckBox *chkSemuaLayanan;
    TSearchField layanan;

    void setLayanan(const QVariant &id, const QString &nama);
    // The statement's condition for the period and the service.
    QString condition() const;

protected:
    void _FilterExecute() override;
    void _InsertExecute() override;
    void _EditExecute() override;
    void _LihatExecute() override;
    void _OnDelete() override;
    void _ReprintExecute() override;
    void _LayoutNotaExecute() override;

private:
    void applyCondition();
    // A service chosen: the list shows its purchases at once.
    void chooseLayanan(const QVariant &id, const QString &nama);
    QVariant currentId() const;
    void refreshKeepingPlace();

    QVariant m_idLayanan;
    QString m_condition;
};

// The purchase list as a window of the main window (view right of menu 59).
void ShowDataLayananBeli();
