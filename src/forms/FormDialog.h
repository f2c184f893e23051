#pragma once

#include "forms/FormBase.h"

class QFrame;
class QPushButton;

// The small modal dialog with OK and Cancel (login, settings, password).
// Each descendant handles OK itself through okClicked().
class TfrmDialog : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmDialog(QWidget *parent = nullptr);

    // The framed work area for the dialog's fields.
    QFrame *pnlData;
    QWidget *pnlButton;
    QPushButton *btnOK;
    QPushButton *btnBatal;

protected:
    // Default: accept. Descendants check and save, and accept themselves.
    virtual void okClicked();
    bool handleEnter(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
