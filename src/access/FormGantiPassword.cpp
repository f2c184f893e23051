/*
 * Dialog in which the logged-in user sets a new password, stores it for his user id and keeps the
 * copy held in CurrentUser in step. The constructor lays out three masked boxes. okClicked
 * compares them with CurrentUser.password and with each other before writing. ShowChangePassword
 * wraps the dialog in a modal run that reports acceptance.
 */
#include "access/FormGantiPassword.h"

#include "access/LoginService.h"
#include "forms/FormRoutines.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

TfrmGantiPassword::TfrmGantiPassword(QWidget *parent, const QIcon &icon, bool required)
    : TfrmDialog(parent)
    , m_required(required)
{
    setWindowTitle(QStringLiteral("Ganti Password"));
    SetTitle(QStringLiteral("Ganti Password"), icon);
    auto *layout = new QFormLayout(pnlData);
    layout->setContentsMargins(20, 16, 20, 12);
    if (required) {
        auto *note = new QLabel(QStringLiteral("Akun ini belum memiliki password. Silakan buat password baru."), pnlData);
        note->setWordWrap(true);
        layout->addRow(note);
    }
    edtLama = new QLineEdit(pnlData);
    edtBaru = new QLineEdit(pnlData);
    edtUlangi = new QLineEdit(pnlData);
    for (QLineEdit *e : {edtLama, edtBaru, edtUlangi})
        e->setEchoMode(QLineEdit::Password);
    layout->addRow(QStringLiteral("Password Lama"), edtLama);
    layout->addRow(QStringLiteral("Password Baru"), edtBaru);
    layout->addRow(QStringLiteral("Ulangi password baru"), edtUlangi);
    // In the required case the old-password box is disabled and stays empty, so okClicked compares
    // an empty text with the stored password.
    if (required)
        edtLama->setEnabled(false);
    // Once shown, the focus waits in the first field still to be filled.
    QTimer::singleShot(0, this, [this] {
        for (QLineEdit *e : {edtLama, edtBaru, edtUlangi})
            if (e->isEnabled() && e->text().isEmpty()) {
                e->setFocus(Qt::OtherFocusReason);
                return;
            }
    });
}

void TfrmGantiPassword::okClicked()
{
    if (edtLama->text() != CurrentUser.password) {
        edtLama->setFocus();
        ShowMsg(QStringLiteral("Password lama salah"), true);
    }
    if (edtBaru->text() != edtUlangi->text()) {
        edtBaru->setFocus();
        ShowMsg(QStringLiteral("Password baru tidak sama"), true);
    }
    // An empty new password is checked only in the required case.
    if (m_required && edtBaru->text().isEmpty()) {
        edtBaru->setFocus();
        ShowMsg(QStringLiteral("Password baru harus diisi"), true);
    }
    StorePassword(*KxDB->FDBCon, CurrentUser.userId, edtBaru->text());
    // The in-memory copy is updated after the store, so a later change in the same session
    // compares against the new password.
    CurrentUser.password = edtBaru->text();
    ShowInfo(QStringLiteral("Password berhasil diganti"));
    accept();
}

bool ShowChangePassword(QWidget *parent, const QIcon &icon, bool required)
{
    auto *dialog = new TfrmGantiPassword(parent, icon, required);
    // The result is kept before the dialog is deleted.
    const int result = ExecModal(dialog);
    delete dialog;
    return result == QDialog::Accepted;
}
