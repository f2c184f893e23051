#pragma once

#include "admin/DatabaseAdmin.h"
#include "forms/FormDialog.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TSslSettingsWidget;

// "Setting Database Akuntansi": where the accounting database lives. The
// connection is tested and, when it connects, saved into the section
// "databaseakuntansi" of the settings file, its encryption ("ssl") with it.
// As the main database dialog: "Simpan" saves the connection that was
// tested (a changed field disables it until the next test), and only for a
// logged-in user with the right of the program settings.
class TfrmSettingDBAkuntansi : public TfrmDialog
{
    Q_OBJECT
public:
    explicit TfrmSettingDBAkuntansi(QWidget *parent = nullptr);

    QCheckBox *chkServerDefault = nullptr;
    QLineEdit *edtServer = nullptr;
    QLineEdit *edtDatabase = nullptr;
    QLineEdit *edtPort = nullptr;
    QLineEdit *edtUsername = nullptr;
    QLineEdit *edtPassword = nullptr;
    TSslSettingsWidget *sslSetting = nullptr;
    QPushButton *btnTest = nullptr;
    QPlainTextEdit *mmoStatus = nullptr;

    // "Test Koneksi": true when the accounting connection opened; the
    // status memo says how it went.
    bool testConnection();

protected:
    // "Simpan": connects and saves.
    void okClicked() override;

private:
    bool tryConnect();
    void applyServerDefault(bool on);
    // A field changed after a test: what "Simpan" would save is no longer
    // what was tested.
    void fieldsChanged();
    void addStatus(const QString &text, bool sameLine = false);

    DatabaseAdmin::OwnServer m_own;
};

// Shows the dialog; true when the settings were saved.
bool ShowSettingDBAkuntansi(QWidget *parent = nullptr);

// Connects the accounting database: with the saved settings first; while it
// does not connect, asks "Ganti setting database kemudian mencoba terkoneksi
// dengan database lagi?" and offers the dialog, until it connects or the
// user gives up; a user without the settings right is told instead. True when it is connected.
bool ConnectAccountingDatabase(QWidget *parent = nullptr);
