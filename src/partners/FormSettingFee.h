#pragma once

#include "forms/FormBase.h"
#include "forms/LineModel.h"
#include "partners/FeeService.h"

class QPushButton;
class TLineGrid;

// "Setting Fee Mitra": the fee per package kind and partner kind, with its
// currency; "OK" saves the table in one transaction (SaveSettingFee) and
// names the rows left at their stored amount.
class TfrmSettingFee : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmSettingFee(QWidget *parent = nullptr);

    TLineGrid *grdFee;
    QPushButton *btnJenisPaket;
    QPushButton *btnJenisMitra;
    QPushButton *btnOK;
    TLineModel<TSettingFee> *fees;

    void load();
    void save();
};

// Opens the fee table (view right of menu 42).
void ShowSettingFee();
