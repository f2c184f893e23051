/*
 * Login dialog that checks the user name and password through Login and counts down the wait the
 * server imposes after repeated failures. On success it fills CurrentUser and runs AfterLoginHook.
 * ShowLogin runs the dialog modally and reads mustChangePassword before deleting it. For an
 * account that must choose a password, it then chains the change-password dialog and logs out when
 * that is cancelled.
 */
#include "access/FormLogin.h"

#include "access/FormGantiPassword.h"
#include "access/LoginService.h"
#include "forms/FormRoutines.h"
#include "forms/ScreenRegistry.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// Empty unless the program sets it; okClicked calls it only when it holds a target.
std::function<void()> AfterLoginHook;

TfrmLogin::TfrmLogin(QWidget *parent, const QIcon &icon)
    : TfrmDialog(parent)
    , m_waitTimer(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Login"));
    SetTitle(QStringLiteral("Login"), icon);
    auto *layout = new QFormLayout(pnlData);
    layout->setContentsMargins(24, 24, 24, 12);
    layout->setVerticalSpacing(12);
    edtUsername = new QLineEdit(pnlData);
    edtUsername->setObjectName(QStringLiteral("edtUsername"));
    edtPassword = new QLineEdit(pnlData);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    lblWait = new QLabel(pnlData);
    lblWait->setStyleSheet(QStringLiteral("color: #a00000;"));
    lblWait->setWordWrap(true);
    layout->addRow(QStringLiteral("Username"), edtUsername);
    layout->addRow(QStringLiteral("Password"), edtPassword);
    layout->addRow(lblWait);
    // The countdown is refreshed four times a second; updateWait starts and stops the timer
    // itself.
    m_waitTimer->setInterval(250);
    connect(m_waitTimer, &QTimer::timeout, this, &TfrmLogin::updateWait);
    edtUsername->setFocus();
}

void TfrmLogin::updateWait()
{
    // The server said how long to wait; the dialog counts it down.
    const int wait = m_waitUntil.hasExpired() ? 0 : int((m_waitUntil.remainingTime() + 999) / 1000);
    btnOK->setEnabled(wait == 0);
    lblWait->setText(wait > 0 ? QStringLiteral("Terlalu banyak percobaan yang salah. Tunggu %1 detik.").arg(wait)
                              : QString());
    if (wait == 0)
        m_waitTimer->stop();
    else if (!m_waitTimer->isActive())
        m_waitTimer->start();
}

void TfrmLogin::okClicked()
{
    const LoginOutcome outcome = Login(*KxDB->FDBCon, edtUsername->text(), edtPassword->text());
    if (!outcome.ok) {
        // Only a positive wait moves the deadline; otherwise one left from an earlier failure
        // keeps counting.
        if (outcome.waitSeconds > 0)
            m_waitUntil.setRemainingTime(qint64(outcome.waitSeconds) * 1000);
        updateWait();
        edtUsername->setFocus();
        ShowError(outcome.message, true);
    }
    CurrentUser = outcome.user;
    // Kept for ShowLogin, which reads it after the modal run ends.
    m_mustChange = outcome.mustChangePassword;
    // The schema's login pass; an error here leaves the user filled in,
    // so a second OK repeats the login.
    if (AfterLoginHook)
        AfterLoginHook();
    accept();
}

bool ShowLogin(QWidget *parent, const QIcon &icon)
{
    auto *login = new TfrmLogin(parent, icon);
    const int result = ExecModal(login);
    // Read before the delete, since the flag lives in the dialog.
    const bool mustChange = login->mustChangePassword();
    delete login;
    if (result != QDialog::Accepted)
        return false;
    // An account without a password stays logged in only once it has one:
    // cancelling the change logs out again.
    if (mustChange && !ShowChangePassword(parent, ActionIcon(QStringLiteral("_GantiPassword")), true)) {
        Logout();
        ShowMsg(QStringLiteral("Password belum diganti: login dibatalkan. Silakan login lagi dan buat password baru."));
        return false;
    }
    return true;
}
