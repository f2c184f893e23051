#pragma once

#include "forms/FormDataTrans.h"
#include "forms/SearchField.h"

#include <QVariant>

class QCheckBox;
class TAllOrOneFilter;

// "Data Pembuatan Surat Rekom": the recommendation letters of a period, of
// every package or one and of every institution or one. Add, change, show,
// delete and print a letter again; the rights are those of menu 3.
class TfrmDataSuratRekom : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataSuratRekom(QWidget *parent = nullptr);

    TAllOrOneFilter *semuaPaket;
    TAllOrOneFilter *semuaInstansi;
    QCheckBox *chkSemuaPaket;
    TSearchField paket;
    QCheckBox *chkSemuaInstansi;
    TSearchField instansi;

    QVariant currentId() const;

protected:
    void _FilterExecute() override;
    void _OnDelete() override;

private:
    void applyCondition();
    void refreshKeepingPlace();
};

// The letter list as a window of the main window (view right of menu 3).
void ShowDataSuratRekom();
