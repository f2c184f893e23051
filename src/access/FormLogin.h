#pragma once

#include "forms/FormDialog.h"

#include <QDeadlineTimer>
#include <functional>

class QLabel;
class QLineEdit;
class QTimer;

// The login dialog: user name and password; OK checks them, fills
// CurrentUser and runs the after-login work (the schema's login pass).
class TfrmLogin : public TfrmDialog
{
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget *parent = nullptr, const QIcon &icon = QIcon());

    QLineEdit *edtUsername;
    QLineEdit *edtPassword;
    QLabel *lblWait;
    bool mustChangePassword() const { return m_mustChange; }

protected:
    void okClicked() override;

private:
    void updateWait();
    QTimer *m_waitTimer;
    QDeadlineTimer m_waitUntil;
    bool m_mustChange = false;
};

// Runs after every successful login, once CurrentUser is filled (the
// program sets it to the schema's login pass).
extern std::function<void()> AfterLoginHook;

// Shows the login modally; true when a user logged in. A user whose
// password is empty is then asked to choose one; cancelling that logs him
// out again (false).
bool ShowLogin(QWidget *parent = nullptr, const QIcon &icon = QIcon());
