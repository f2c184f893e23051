#pragma once

#include "forms/FormDialog.h"

class QLabel;
class QLineEdit;

// The logged-in user replaces his own password.
class TfrmGantiPassword : public TfrmDialog
{
    Q_OBJECT
public:
    // required: after a login with an empty password; an empty new
    // password is then refused.
    explicit TfrmGantiPassword(QWidget *parent = nullptr, const QIcon &icon = QIcon(), bool required = false);

    QLineEdit *edtLama;
    QLineEdit *edtBaru;
    QLineEdit *edtUlangi;

protected:
    void okClicked() override;

private:
    bool m_required;
};

// Shows the dialog modally; true when the password was changed.
bool ShowChangePassword(QWidget *parent = nullptr, const QIcon &icon = QIcon(), bool required = false);
