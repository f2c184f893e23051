#pragma once

#include "admin/DatabaseAdmin.h"
#include "forms/FormDialog.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "Setting Database": the main connection, tested and saved into the
// settings file; creating and seeding a database; backup and restore.
class TfrmSettingDB : public TfrmDialog
{
    Q_OBJECT
public:
    explicit TfrmSettingDB(QWidget *parent = nullptr, const QIcon &icon = QIcon());

    QCheckBox *chkServerDefault;
    QLineEdit *edtServer;
    QLineEdit *edtPort;
    QLineEdit *edtUsername;
    QLineEdit *edtPassword;
    QLineEdit *edtDatabase;
    QPushButton *btnTest;
    QPushButton *btnBuatDatabase;
    QPushButton *btnIsiMaster;
    QPlainTextEdit *mmoStatus;
    QProgressBar *prgProses;
    QLineEdit *edtDirBackup;
    QPushButton *btnBackup;
    QPushButton *btnRestore;

    DatabaseAdmin::ConnectionParams params() const;
    // Appends a status line (line -1) or adds text to a line; returns its number.
    int AddStatus(const QString &text, int line = -1);

    // The operations of the buttons (public so that they can be driven
    // without the file dialogs).
    bool testConnection();
    bool createDatabase();
    bool fillMasterSample();
    // Writes a compressed backup into the backup folder; the archive's path.
    QString backup();
    bool restore(const QString &fileName);

protected:
    void okClicked() override;
    void done(int result) override;

private:
    void applyServerDefault(bool on);
    void connectionError(int code, const QString &message);
    template <class F>
    bool runLong(QPushButton *button, F &&work);

    DatabaseAdmin::OwnServer m_own;
};

// Shows the dialog modally; true when it closed with "Simpan".
bool ShowDatabaseSettings(QWidget *parent = nullptr, const QIcon &icon = QIcon());
