#pragma once

#include "forms/FormDataDtl.h"

#include <QVariant>

class QComboBox;

// Package kinds ("Umroh Reguler", "Haji Plus" ...) with the kind of travel
// they belong to. The travel kinds typed once are offered in the drop-down
// afterwards. Reached through its pick dialog from the package window.
class TfrmDataJnsPaket : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataJnsPaket(QWidget *parent = nullptr);

    QLineEdit *edtNama;
    QComboBox *cmbJenis;      // "Jenis Perjalanan", typed or chosen

    // Reads the travel kinds for the drop-down again.
    void loadJenis();

protected:
    void focusFirstField() override;
    void stateChanged() override;
    void afterPost() override;
    void showEvent(QShowEvent *event) override;
};

// The picked package kind; a null id when nothing was picked.
struct TDataJnsPaket
{
    QVariant id;
    QString nama;
};

bool CariJnsPaket(const QString &keyword, TDataJnsPaket &result);
