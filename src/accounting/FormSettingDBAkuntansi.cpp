/*
 * Builds a connection form for the accounting database, filled from the saved "databaseakuntansi"
 * section. Every connect goes through the shared KxDB->FAkCon connection, which is used by
 * loading, testing and saving alike. A successful tryConnect enables "Simpan", and any edit to a
 * field disables it again through fieldsChanged. okClicked checks login and the settings right,
 * connects once more with the shown fields, and only then calls SaveAccountingConnectionSettings.
 * ConnectAccountingDatabase repeatedly opens the connection and offers this dialog until the
 * connection opens or the user stops.
 */
#include "accounting/FormSettingDBAkuntansi.h"

#include "access/MenuIndex.h"
#include "accounting/AccountingConnection.h"
#include "admin/SslSettingsWidget.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/ScreenRegistry.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const QString Section = QStringLiteral("databaseakuntansi");
}

TfrmSettingDBAkuntansi::TfrmSettingDBAkuntansi(QWidget *parent)
    : TfrmDialog(parent)
{
    setWindowTitle(QStringLiteral("Setting Database Akuntansi"));
    SetTitle(QStringLiteral("Setting Database Akuntansi"), ActionIcon(QStringLiteral("_SettingDBAkuntansi")));
    setFixedSize(520, 510);
    btnOK->setText(QStringLiteral("Simpan"));
    btnOK->setIcon(Glyph(glSave));
    // "Simpan" stays off until a test connects.
    btnOK->setEnabled(false);

    auto *layout = new QVBoxLayout(pnlData);
    layout->setContentsMargins(10, 10, 10, 10);
    auto *connection = new QGroupBox(QStringLiteral("Koneksi"), pnlData);
    auto *form = new QFormLayout(connection);
    chkServerDefault =
        new QCheckBox(QStringLiteral("Menggunakan server bawaan dari aplikasi (Direkomendasikan)"), connection);
    chkServerDefault->setObjectName(QStringLiteral("chkServerDefault"));
    edtServer = new QLineEdit(connection);
    edtServer->setObjectName(QStringLiteral("edtServer"));
    edtDatabase = new QLineEdit(connection);
    edtDatabase->setObjectName(QStringLiteral("edtDatabase"));
    edtPort = new QLineEdit(connection);
    edtPort->setObjectName(QStringLiteral("edtPort"));
    // Digits only.
    edtPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edtPort));
    edtUsername = new QLineEdit(connection);
    edtUsername->setObjectName(QStringLiteral("edtUsername"));
    edtPassword = new QLineEdit(connection);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    sslSetting = new TSslSettingsWidget(connection);
    sslSetting->setObjectName(QStringLiteral("sslSetting"));
    form->addRow(chkServerDefault);
    form->addRow(QStringLiteral("Server"), edtServer);
    form->addRow(QStringLiteral("Database"), edtDatabase);
    form->addRow(QStringLiteral("Port"), edtPort);
    form->addRow(QStringLiteral("Username"), edtUsername);
    form->addRow(QStringLiteral("Password"), edtPassword);
    form->addRow(QStringLiteral("Enkripsi (SSL)"), sslSetting);
    btnTest = new QPushButton(Glyph(glProcess), QStringLiteral("Test Koneksi"), connection);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    // Not auto-default, so pressing Enter while the button has focus does not make it the dialog's
    // default.
    btnTest->setAutoDefault(false);
    form->addRow(QString(), btnTest);
    layout->addWidget(connection);
    auto *status = new QGroupBox(QStringLiteral("Status"), pnlData);
    auto *statusLayout = new QVBoxLayout(status);
    mmoStatus = new QPlainTextEdit(status);
    mmoStatus->setObjectName(QStringLiteral("mmoStatus"));
    mmoStatus->setReadOnly(true);
    statusLayout->addWidget(mmoStatus);
    // Stretch 1 gives the status box the leftover height.
    layout->addWidget(status, 1);

    // The fields from the accounting connection's saved settings.
    TKxConnection *con = KxDB->FAkCon;
    // Fills con from the section. An empty host or database falls back to localhost and
    // vq_akuntansi_sa in the fields.
    KxDB->LoadConnectionSettings(Section, con);
    edtServer->setText(con->HostName.isEmpty() ? QStringLiteral("localhost") : con->HostName);
    edtDatabase->setText(con->Database.isEmpty() ? QStringLiteral("vq_akuntansi_sa") : con->Database);
    edtPort->setText(QString::number(con->Port));
    edtUsername->setText(con->User);
    edtPassword->setText(con->Password);
    sslSetting->setTls(con->Tls);
    // The program's own server is root with the password its set-up
    // generated, never a password built into the program.
    m_own = DatabaseAdmin::ReadOwnServer(KxDB->settingsFile());
    // Each of user, port and password is either unset (empty, or 0 for the port) or equal to the
    // own server's value. For example, an empty user, port 0 and a password equal to
    // m_own.password look like the own server, but a port of 5001 when m_own.port is 5000 does
    // not.
    const bool ownLooking = (con->User.isEmpty() || con->User == m_own.user)
        && (con->Port == 0 || con->Port == m_own.port) && (con->Password.isEmpty() || con->Password == m_own.password);
    chkServerDefault->setEnabled(m_own.known);
    if (!m_own.known)
        chkServerDefault->setToolTip(QStringLiteral("Server bawaan belum dipasang di komputer ini"));
    // The box is checked only when the own server is known and the saved fields look like it.
    chkServerDefault->setChecked(m_own.known && ownLooking);
    // Called directly because the toggled connection is made below, so the initial state would not
    // otherwise reach the fields.
    applyServerDefault(chkServerDefault->isChecked());

    // Connected after the initial fill, so loading the fields does not call fieldsChanged. Its
    // setText calls still raise textChanged later, so checking the box also disables "Simpan".
    connect(chkServerDefault, &QCheckBox::toggled, this, &TfrmSettingDBAkuntansi::applyServerDefault);
    for (QLineEdit *edit : {edtServer, edtDatabase, edtPort, edtUsername, edtPassword})
        connect(edit, &QLineEdit::textChanged, this, &TfrmSettingDBAkuntansi::fieldsChanged);
    connect(chkServerDefault, &QCheckBox::toggled, this, &TfrmSettingDBAkuntansi::fieldsChanged);
    connect(sslSetting, &TSslSettingsWidget::changed, this, &TfrmSettingDBAkuntansi::fieldsChanged);
    connect(btnTest, &QPushButton::clicked, this, [this] { testConnection(); });
}

void TfrmSettingDBAkuntansi::applyServerDefault(bool on)
{
    // Only checking the box overwrites port, user and password. Unchecking keeps the own server's
    // values but makes them editable. Server and database stay editable either way.
    if (on) {
        edtPort->setText(QString::number(m_own.port));
        edtUsername->setText(m_own.user);
        edtPassword->setText(m_own.password);
    }
    for (QLineEdit *edit : {edtPort, edtUsername, edtPassword})
        edit->setEnabled(!on);
}

void TfrmSettingDBAkuntansi::fieldsChanged()
{
    // Only a later successful tryConnect turns "Simpan" back on.
    btnOK->setEnabled(false);
}

void TfrmSettingDBAkuntansi::addStatus(const QString &text, bool sameLine)
{
    if (sameLine) {
        // With sameLine, the text joins the end of the last line, as " Database terhubung." does
        // after the attempt message.
        mmoStatus->moveCursor(QTextCursor::End);
        mmoStatus->insertPlainText(text);
    } else {
        mmoStatus->appendPlainText(text);
    }
    mmoStatus->verticalScrollBar()->setValue(mmoStatus->verticalScrollBar()->maximum());
    // Repainted at once so the line shows before the connect attempt, which runs on this thread.
    mmoStatus->repaint();
}

bool TfrmSettingDBAkuntansi::tryConnect()
{
    addStatus(QStringLiteral("Mencoba terkoneksi dengan database...."));
    QString error;
    // TLS is set on the connection itself, while the other fields go to ConnectTo as arguments.
    // Server and database are trimmed, and an empty port becomes 0.
    KxDB->FAkCon->Tls = sslSetting->tls();
    if (KxDB->ConnectTo(edtServer->text().trimmed(), edtPort->text().toInt(), edtUsername->text(),
                        edtPassword->text(), edtDatabase->text().trimmed(), KxDB->FAkCon, &error)) {
        addStatus(QStringLiteral(" Database terhubung."), true);
        btnOK->setEnabled(true);
        return true;
    }
    btnOK->setEnabled(false);
    // The status line is built from the connection's last error code and the message ConnectTo
    // returned.
    addStatus(DatabaseAdmin::ConnectionErrorStatus(KxDB->FAkCon->lastErrorCode(), error));
    return false;
}

bool TfrmSettingDBAkuntansi::testConnection()
{
    btnTest->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor and the button on every way out of this method.
    auto restore = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        btnTest->setEnabled(true);
    });
    return tryConnect();
}

void TfrmSettingDBAkuntansi::okClicked()
{
    // The settings file decides where every workstation posts: nobody
    // changes it from the login prompt, nor without the settings right.
    if (!CurrentUser.loggedIn()) {
        addStatus(QStringLiteral("Setting database akuntansi hanya bisa disimpan oleh pengguna yang sudah login."));
        return;
    }
    if (!MayChangeAccountingConnection()) {
        addStatus(QStringLiteral("Setting database akuntansi hanya bisa disimpan oleh pengguna dengan hak Setting Program."));
        return;
    }
    // Saving needs both an earlier successful test, which left "Simpan" enabled, and a fresh
    // connect that succeeds now.
    if (!btnOK->isEnabled() || !tryConnect())
        return;
    SaveAccountingConnectionSettings();
    addStatus(QStringLiteral("Setting disimpan"));
    ShowInfo(QStringLiteral("Setting disimpan"));
    accept();
}

bool ShowSettingDBAkuntansi(QWidget *parent)
{
    // The right is checked only for a logged-in user, so the dialog can also open from the login
    // prompt. okClicked still refuses to save there.
    if (CurrentUser.loggedIn() && !HasRight(miSettingProgram, rmView))
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    auto *dialog = new TfrmSettingDBAkuntansi(parent);
    const int result = ExecModal(dialog);
    delete dialog;
    return result == QDialog::Accepted;
}

bool ConnectAccountingDatabase(QWidget *parent)
{
    OpenAccountingConnection();
    // Each pass needs the settings right, the user's confirmation and a saved dialog before
    // reopening. Stopping at any of these returns false.
    while (!KxDB->FAkCon->isOpen()) {
        // Only a user who may change the settings is offered the dialog.
        if (!MayChangeAccountingConnection()) {
            ShowMsg(QStringLiteral("Database akuntansi tidak dapat terhubung. Hubungi pengguna yang berhak mengubah "
                                   "Setting Database Akuntansi."));
            return false;
        }
        if (!Confirm(QStringLiteral("Ganti setting database kemudian mencoba terkoneksi dengan database lagi?")))
            return false;
        if (!ShowSettingDBAkuntansi(parent))
            return false;
        OpenAccountingConnection();
    }
    return true;
}
