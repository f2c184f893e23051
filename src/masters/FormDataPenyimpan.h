#pragma once

#include "forms/FormDataDtl.h"
#include "forms/SearchField.h"

#include <QVariant>

class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;

// Cash holders: the safes, bank accounts and employees holding cash that
// receive money, one per currency. Once a cash holder
// exists only its name may change: its currency, kind, bank and employee
// are what the payments and journals booked on it refer to.
class TfrmDataPenyimpan : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataPenyimpan(QWidget *parent = nullptr);

    QLineEdit *edtId;
    QLineEdit *edtNama;
    QComboBox *cmbMataUang;
    QRadioButton *rbBrankas;
    QRadioButton *rbBank;
    QRadioButton *rbKaryawan;
    QButtonGroup *grpJenis;
    TSearchField bank;
    TSearchField karyawan;
    QLineEdit *edtKaryawan;     // karyawan.edit

protected:
    void focusFirstField() override;

private:
    // The detail panel: its boxes in the order the cursor walks them, then their rows.
    void buildDetail();
    // Each box to its column.
    void bindFields();
    // The kind's choice, the pickers, saving through the service, and the locks that follow the row.
    void connectRows();
    void showJenis();
    void jenisChosen(int jenis);
    void applyLocks();

    QLabel *m_lblBank;
    QLabel *m_lblKaryawan;
};

// The picked cash holder; a null id when nothing was picked.
struct TDataPenyimpan
{
    QVariant id;
    int jenis = 0;          // 1 safe, 2 bank account, 3 employee
    QString nama;
    QString kodeUang;
    QString namaJenis;      // "Brankas", "Bank" or "Karyawan"
};

void ShowDataPenyimpan();
bool CariPenyimpan(const QString &keyword, TDataPenyimpan &result);
