#pragma once

#include "forms/FormDataDtl.h"
#include "units/Decimal.h"

#include <QVariant>

class MoneyEdit;
class QComboBox;
class QLabel;

// "Data Biaya Luar": the kinds of outside expense, each with its currency
// and default amount per participant. The form lists the per-participant
// kinds (a hidden choice "Jenis biaya luar " set to "Per Jamaah"); their
// accounts are set in the journal settings, never here.
class TfrmDataBiayaLuar : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataBiayaLuar(QWidget *parent = nullptr);

    QComboBox *cbxJenis = nullptr;  // hidden: "Biaya luar lain" / "Per Jamaah"
    QLabel *lblNama = nullptr;
    QLineEdit *edtNama = nullptr;
    QComboBox *cmbUang = nullptr;
    MoneyEdit *edtNominal = nullptr;

    // 0 other expenses, 1 per participant.
    int perJamaah() const;

protected:
    void focusFirstField() override;

private:
    void jenisChanged();
    QString namaCaption() const;
};

// The picked expense kind; a null id when nothing was picked.
struct TDataBiayaLuar
{
    QVariant idbiayaluar;
    QString nama;
    QString kodeuang;
    Decimal nominal;
    bool perjamaah = true;
};

// The list as a window of the main window (view right of menu 13).
void ShowDataBiayaLuar();
// The expense-kind picker: the search text goes into the search box; with
// "NewData" the box stays empty and a new kind is started at once.
TDataBiayaLuar CariBiayaLuar(const QString &searchText);
