#pragma once

#include "forms/FormDataTrans.h"
#include "forms/SearchField.h"

#include <QVariant>

class QCheckBox;
class TAllOrOneFilter;

// "Data Pembuatan Manifest" (the menu's "Data Fasilitas"): one row per
// registration with a handover in the period, its latest handover, and the
// registration's entitled, handed-over and remaining quantities and stock,
// each facility line counted once however many handovers it had. Filters:
// the period, a package ("Semua Paket") and an employee ("Semua
// Karyawan"). Its buttons follow the rights of menu 17.
class TfrmDataBeriFasilitas : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataBeriFasilitas(QWidget *parent = nullptr);

    TAllOrOneFilter *semuaPaket;
    TAllOrOneFilter *semuaKaryawan;
    QCheckBox *chkSemuaPaket;
    TSearchField paket;
    QCheckBox *chkSemuaKaryawan;
    TSearchField karyawan;

    QVariant currentHandover() const;
    QVariant currentRegistration() const;

protected:
    void _FilterExecute() override;
    void _LihatExecute() override;

private:
    void applyCondition();
    void refreshKeepingPlace();
};

// The facility list as a window of the main window (view right of menu 7).
void ShowDataBeriFasilitas();
