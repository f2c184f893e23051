#pragma once

#include "forms/FormDataTrans.h"
#include "forms/SearchField.h"

#include <QVariant>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolBar;
class TAllOrOneFilter;

// "Data Pendaftaran Melalui Mitra": the partner registrations of a period
// (or of any date), of a package and a partner, by their follow-up state,
// never the cancelled ones; the selected registration's amounts owed; and
// what follows a registration: passport, documents, facilities,
// installments per participant or per package, the receipt, the invoice,
// SUKET and SISKOPATUH prints.
class TfrmDataAgenDaftar : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataAgenDaftar(QWidget *parent = nullptr);

    QComboBox *cmbTampilkan;
    TAllOrOneFilter *semuaPaket;
    TAllOrOneFilter *semuaMitra;
    QCheckBox *chkSemuaPaket;
    TSearchField paket;
    QCheckBox *chkSemuaMitra;
    TSearchField agen;
    QComboBox *cmbPaspor;
    QComboBox *cmbJadwal;
    QComboBox *cmbBerangkat;
    QComboBox *cmbBatal;
    QLineEdit *edtNoSuket;
    QToolBar *tbrFollowUp;

    QString condition() const;
    QVariant currentId() const;

protected:
    void _FilterExecute() override;
    void _InsertExecute() override;
    void _EditExecute() override;
    void _DeleteExecute() override;
    void _LihatExecute() override;

private:
    void buildToolBar();
    void refresh();
    void angsur();
    void detailAngsur();
    void print(int kind, int mode);

    QString m_sql;
};

void ShowDataAgenDaftar();
