#pragma once

#include "admin/DatabaseAdmin.h"
#include "forms/FormDialog.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TSslSettingsWidget;

// "Setting Database": the main connection, tested and saved into the
// settings file; creating and seeding a database; backup and restore.
//
// Before login it only edits and tests the connection. Backup, Restore,
// "Buat Database" and "Isi data contoh Master" need a logged-in user with
// the right of the settings menu, or a database without any user table
// (a fresh server); they act on the connection that was tested, and a
// changed field disables them until the next test. Restore and the
// example data ask first, naming the server and the database.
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
    TSslSettingsWidget *sslSetting;
    QPushButton *btnTest;
    QPushButton *btnBuatDatabase;
    QPushButton *btnIsiMaster;
    QPlainTextEdit *mmoStatus;
    QProgressBar *prgProses;
    QLineEdit *edtDirBackup;
    QPushButton *btnBackup;
    QPushButton *btnRestore;

    // What the fields say now, and what was tested last (the buttons act on it).
    DatabaseAdmin::ConnectionParams params() const;
    bool hasTestedConnection() const { return m_testedValid; }
    DatabaseAdmin::ConnectionParams testedConnection() const { return m_tested; }
    // Appends a status line (line -1) or adds text to a line; returns its number.
    int AddStatus(const QString &text, int line = -1);

    // The operations of the buttons (public so that they can be driven
    // without the file dialogs).
    bool testConnection();
    bool createDatabase();
    bool fillMasterSample();
    // Writes a compressed backup into the backup folder; the archive's path.
    QString backup();
    // Asks first (unless the caller did), naming the server and the database.
    bool restore(const QString &fileName, bool confirmed = false);

protected:
    void okClicked() override;
    void done(int result) override;

private:
    // "Koneksi": the server, its account and database, SSL, and the test and create buttons.
    void buildConnection(QGridLayout *grid);
    // "Keterangan" beside it and the "Status" log under both.
    void buildNoteAndStatus(QGridLayout *grid);
    // "Cadangan dan Pemulihan Data": the folder, its browse button (returned) and the backup and restore buttons.
    QToolButton *buildBackup(QGridLayout *grid);
    void applyServerDefault(bool on);
    void connectionError(int code, const QString &message);
    // A field changed: what was tested no longer holds.
    void fieldsChanged();
    void remember(bool databaseMissing);
    void enableAdministration(bool databaseMissing);
    bool confirmDestructive(const QString &what);
    template <class F>
    bool runLong(QPushButton *button, F &&work);

    DatabaseAdmin::OwnServer m_own;
    DatabaseAdmin::ConnectionParams m_tested;
    bool m_testedValid = false;
    bool m_adminAllowed = false;
};

// Shows the dialog modally; true when it closed with "Simpan".
bool ShowDatabaseSettings(QWidget *parent = nullptr, const QIcon &icon = QIcon());
