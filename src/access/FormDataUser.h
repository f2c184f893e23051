#pragma once

#include "forms/FormDataDtl.h"

class QCheckBox;
class QComboBox;

// The user register ("Data User"): login name, display name, password,
// access level and employee of each login.
class TfrmDataUser : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataUser(QWidget *parent = nullptr);

    QLineEdit *edtUsername;
    QLineEdit *edtNama;
    QLineEdit *edtPassword;         // not bound: only its hash is ever stored
    QCheckBox *chkGantiPassword;
    QComboBox *cboLevel;
    QLineEdit *edtKaryawan;
    QToolButton *btnCariKaryawan;

    // Whether the current row is the logged-in user's own.
    bool isOwnRow() const;

protected:
    void focusFirstField() override;
    void _DeleteExecute() override;

private:
    void buildFields();
    void datasetStateChanged();
    void applyRowRules();

    TKxDataset::State m_lastState = TKxDataset::Inactive;
};

// The opener of the register (menu index 0, view right).
TfrmDataUser *ShowDataUser();
