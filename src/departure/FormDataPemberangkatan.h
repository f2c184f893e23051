#pragma once

#include "forms/FormDataTrans.h"
#include "forms/SearchField.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class TAllOrOneFilter;

// "Data Pemberangkatan": the participants who have left, by departure
// time or by package, of all partners or one.
class TfrmDataPemberangkatan : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataPemberangkatan(QWidget *parent = nullptr);

    // "Filter Berdasarkan": "Tanggal / Waktu" or "Paket".
    QRadioButton *rbTanggal;
    QRadioButton *rbPaket;
    TAllOrOneFilter *semuaPaket;
    QCheckBox *chkSemuaPaket;
    TSearchField paket;
    QCheckBox *chkSemuaMarketing;
    QComboBox *cmbMarketing;
    QAction *_TambahJadwal = nullptr;

    QString listSql() const;

protected:
    void _InsertExecute() override;
    void _FilterExecute() override;

private:
    QVariant chosenPaket() const;

};

// The departed list as a window of the main window (view right of the
// departure menu).
void ShowDataPemberangkatan();
