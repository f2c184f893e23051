/*
 * A dialog to edit, test and save the main database connection, and to create, fill, back up and
 * restore the database. Editing any connection field calls fieldsChanged, which drops the tested
 * state. A test that reaches the server stores the fields in m_tested through remember. Every
 * administration action requires m_testedValid and m_adminAllowed and works on m_tested, not on
 * the live fields. Long actions run through runLong, which shows a busy bar and writes errors to
 * the status box. AddStatus can extend an earlier status line to report a step's outcome. Saving
 * tests the fields again, and closing with accept stores the backup folder.
 */
#include "admin/FormSettingDB.h"

#include "admin/SslSettingsWidget.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/Messages.h"
#include "units/RunProgram.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmSettingDB::TfrmSettingDB(QWidget *parent, const QIcon &icon)
    : TfrmDialog(parent)
{
    setWindowTitle(QStringLiteral("Setting Database"));
    SetTitle(QStringLiteral("Setting Database"), icon);
    setFixedSize(760, 560);
    btnOK->setText(QStringLiteral("Simpan"));
    btnOK->setIcon(Glyph(glSave));
    // Saving stays off until a test succeeds.
    btnOK->setEnabled(false);

    auto *grid = new QGridLayout(pnlData);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(14);

    buildConnection(grid);
    buildNoteAndStatus(grid);
    QToolButton *browse = buildBackup(grid);
    // The dialog has a fixed size; any extra height inside the grid goes to the status row.
    grid->setRowStretch(1, 1);

    // The fields from the main connection.
    const TKxConnection *con = KxDB->FDBCon;
    // Falls back to localhost and vq_travel when the connection has no host or database.
    edtServer->setText(con->HostName.isEmpty() ? QStringLiteral("localhost") : con->HostName);
    edtDatabase->setText(con->Database.isEmpty() ? QStringLiteral("vq_travel") : con->Database);
    edtPort->setText(QString::number(con->Port));
    edtUsername->setText(con->User);
    edtPassword->setText(con->Password);
    sslSetting->setTls(con->Tls);
    m_own = DatabaseAdmin::ReadOwnServer(KxDB->settingsFile());
    // The program's own server: root on 9393 with the password the set-up
    // generated (never a password built into the program).
    const bool ownLooking = con->User == QLatin1String("root") && (con->Port == 0 || con->Port == m_own.port)
        && (con->Password.isEmpty() || con->Password == m_own.password);
    chkServerDefault->setEnabled(m_own.known);
    if (!m_own.known)
        chkServerDefault->setToolTip(QStringLiteral("Server bawaan belum dipasang di komputer ini"));
    chkServerDefault->setChecked(m_own.known && ownLooking);
    // Filled and locked before the textChanged connections below exist, so this first fill does
    // not reach fieldsChanged.
    applyServerDefault(chkServerDefault->isChecked());
    edtDirBackup->setText(DatabaseAdmin::BackupFolder(KxDB->settingsFile()));

    // Both slots are connected to toggled and run in connection order: first the fields are filled
    // or unlocked, then the tested state is dropped.
    connect(chkServerDefault, &QCheckBox::toggled, this, &TfrmSettingDB::applyServerDefault);
    // Whatever the fields say after a test is not what was tested.
    for (QLineEdit *edit : {edtServer, edtPort, edtUsername, edtPassword, edtDatabase})
        connect(edit, &QLineEdit::textChanged, this, &TfrmSettingDB::fieldsChanged);
    connect(chkServerDefault, &QCheckBox::toggled, this, &TfrmSettingDB::fieldsChanged);
    connect(sslSetting, &TSslSettingsWidget::changed, this, &TfrmSettingDB::fieldsChanged);
    connect(btnTest, &QPushButton::clicked, this, [this] { testConnection(); });
    connect(btnBuatDatabase, &QPushButton::clicked, this, [this] { createDatabase(); });
    connect(btnIsiMaster, &QPushButton::clicked, this, [this] { fillMasterSample(); });
    connect(btnBackup, &QPushButton::clicked, this, [this] { backup(); });
    // Restore needs a valid test and a confirmation before a file is chosen. It passes confirmed
    // as true so restore does not ask a second time. Cancelling the file dialog returns an empty
    // name, and then nothing happens.
    connect(btnRestore, &QPushButton::clicked, this, [this] {
        if (!m_testedValid
            || !confirmDestructive(QStringLiteral("Proses ini akan mengganti isi database dengan isi file backup.\n"
                                                  "Data yang sudah ditimpa tidak dapat dikembalikan\n"
                                                  "Sebaiknya lakukan proses backup terlebih dahulu")))
            return;
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Buka File Backup"), edtDirBackup->text(),
                                                          QStringLiteral("Backup Database (*.vqb *.sql)"));
        if (!file.isEmpty())
            restore(file, true);
    });
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Folder Backup"), edtDirBackup->text());
        if (!folder.isEmpty())
            edtDirBackup->setText(folder);
    });
}

void TfrmSettingDB::buildConnection(QGridLayout *grid)
{
    auto *connection = new QGroupBox(QStringLiteral("Koneksi"), pnlData);
    auto *form = new QFormLayout(connection);
    chkServerDefault = new QCheckBox(QStringLiteral("Menggunakan server bawaan dari aplikasi (Direkomendasikan)"), connection);
    edtServer = new QLineEdit(connection);
    edtPort = new QLineEdit(connection);
    // Allows up to five digits or an empty field; params() turns an empty field into port 0.
    edtPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edtPort));
    edtUsername = new QLineEdit(connection);
    edtPassword = new QLineEdit(connection);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtDatabase = new QLineEdit(connection);
    sslSetting = new TSslSettingsWidget(connection);
    form->addRow(chkServerDefault);
    form->addRow(QStringLiteral("Nama Server"), edtServer);
    form->addRow(QStringLiteral("Port"), edtPort);
    form->addRow(QStringLiteral("Username"), edtUsername);
    form->addRow(QStringLiteral("Password"), edtPassword);
    form->addRow(QStringLiteral("Nama Database"), edtDatabase);
    form->addRow(QStringLiteral("Enkripsi (SSL)"), sslSetting);
    auto *buttons = new QHBoxLayout();
    btnTest = new QPushButton(Glyph(glProcess), QStringLiteral("Test Koneksi"), connection);
    btnBuatDatabase = new QPushButton(ThemeIcon(QStringLiteral("document-new")), QStringLiteral("Buat Database"), connection);
    btnIsiMaster = new QPushButton(ThemeIcon(QStringLiteral("archive-insert")), QStringLiteral("Isi data contoh Master"), connection);
    for (QPushButton *b : {btnTest, btnBuatDatabase, btnIsiMaster}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // These stay off until a test shows they apply.
    btnBuatDatabase->setEnabled(false);
    btnIsiMaster->setEnabled(false);
    form->addRow(buttons);
    grid->addWidget(connection, 0, 0);
}

void TfrmSettingDB::buildNoteAndStatus(QGridLayout *grid)
{
    auto *note = new QGroupBox(QStringLiteral("Keterangan"), pnlData);
    auto *noteLayout = new QVBoxLayout(note);
    auto *noteText = new QLabel(
        QStringLiteral("Jika menggunakan server bawaan aplikasi, Username, Password dan Port tidak perlu diubah.\n\n"
                       "Di komputer server, Nama Server diisi \"localhost\". Di komputer klien, Nama Server diisi "
                       "nama (atau alamat) komputer yang menjalankan server database."),
        note);
    noteText->setWordWrap(true);
    noteLayout->addWidget(noteText);
    noteLayout->addStretch();
    grid->addWidget(note, 0, 1);

    auto *status = new QGroupBox(QStringLiteral("Status"), pnlData);
    auto *statusLayout = new QVBoxLayout(status);
    mmoStatus = new QPlainTextEdit(status);
    mmoStatus->setObjectName(QStringLiteral("mmoStatus"));
    mmoStatus->setReadOnly(true);
    prgProses = new QProgressBar(status);
    // A 0..1 range at value 0 is the idle bar; runLong switches it to 0..0, the busy indicator.
    prgProses->setRange(0, 1);
    prgProses->setValue(0);
    prgProses->setTextVisible(false);
    prgProses->setFixedHeight(8);
    statusLayout->addWidget(mmoStatus);
    statusLayout->addWidget(prgProses);
    grid->addWidget(status, 1, 0, 1, 2);
}

QToolButton *TfrmSettingDB::buildBackup(QGridLayout *grid)
{
    auto *backupBox = new QGroupBox(QStringLiteral("Cadangan dan Pemulihan Data "), pnlData);
    auto *backupLayout = new QHBoxLayout(backupBox);
    backupLayout->addWidget(new QLabel(QStringLiteral("Folder"), backupBox));
    edtDirBackup = new QLineEdit(backupBox);
    auto *browse = new QToolButton(backupBox);
    browse->setIcon(Glyph(glSearch));
    btnBackup = new QPushButton(ThemeIcon(QStringLiteral("document-save-as")), QStringLiteral("Backup data"), backupBox);
    btnRestore = new QPushButton(ThemeIcon(QStringLiteral("document-revert")), QStringLiteral("Restore data"), backupBox);
    btnBackup->setAutoDefault(false);
    btnRestore->setAutoDefault(false);
    btnBackup->setEnabled(false);
    btnRestore->setEnabled(false);
    backupLayout->addWidget(edtDirBackup, 1);
    backupLayout->addWidget(browse);
    backupLayout->addWidget(btnBackup);
    backupLayout->addWidget(btnRestore);
    grid->addWidget(backupBox, 2, 0, 1, 2);
    return browse;
}

DatabaseAdmin::ConnectionParams TfrmSettingDB::params() const
{
    DatabaseAdmin::ConnectionParams p;
    p.host = edtServer->text().trimmed();
    p.port = edtPort->text().toInt();
    p.user = edtUsername->text();
    p.password = edtPassword->text();
    p.database = edtDatabase->text().trimmed();
    p.tls = sslSetting->tls();
    return p;
}

// If nothing is tested and saving is already off, there is nothing to undo. Otherwise the tested
// state is dropped and the save and administration buttons are turned off, because m_tested no
// longer matches the fields.
void TfrmSettingDB::fieldsChanged()
{
    if (!m_testedValid && !btnOK->isEnabled())
        return;
    m_testedValid = false;
    m_adminAllowed = false;
    for (QPushButton *b : {btnOK, btnBuatDatabase, btnIsiMaster, btnBackup, btnRestore})
        b->setEnabled(false);
}

// Copies the current fields into m_tested, which every later administration action uses. The
// databaseMissing flag decides whether create or backup is enabled.
void TfrmSettingDB::remember(bool databaseMissing)
{
    m_tested = params();
    m_testedValid = true;
    m_adminAllowed = DatabaseAdmin::AdministrationAllowed(m_tested);
    enableAdministration(databaseMissing);
    if (!m_adminAllowed)
        AddStatus(QStringLiteral("Backup, restore dan pembuatan database hanya untuk pengguna yang login dengan hak "
                                 "Setting Program."));
}

// Create is enabled only when the database is missing and backup only when it exists; restore is
// enabled either way. btnIsiMaster gets only the tooltip here and is enabled after a database is
// created.
void TfrmSettingDB::enableAdministration(bool databaseMissing)
{
    btnBuatDatabase->setEnabled(m_adminAllowed && databaseMissing);
    btnRestore->setEnabled(m_adminAllowed);
    btnBackup->setEnabled(m_adminAllowed && !databaseMissing);
    const QString why = m_adminAllowed ? QString() : QStringLiteral("Perlu login dengan hak Setting Program");
    for (QPushButton *b : {btnBuatDatabase, btnIsiMaster, btnBackup, btnRestore})
        b->setToolTip(why);
}

// An empty host is shown as localhost; for example host "" and port 3306 give "localhost:3306".
bool TfrmSettingDB::confirmDestructive(const QString &what)
{
    const QString server = QStringLiteral("%1:%2").arg(m_tested.host.isEmpty() ? QStringLiteral("localhost") : m_tested.host,
                                                       QString::number(m_tested.port));
    return Confirm(QStringLiteral("Database \"%1\" di server %2\n\n%3\nAnda yakin melanjutkan proses?")
                       .arg(m_tested.database, server, what));
}

// Turning the option off keeps the filled values but unlocks the fields.
void TfrmSettingDB::applyServerDefault(bool on)
{
    if (on) {
        edtPort->setText(QString::number(m_own.port));
        edtUsername->setText(m_own.user);
        edtPassword->setText(m_own.password);
    }
    edtPort->setReadOnly(on);
    edtUsername->setReadOnly(on);
    edtPassword->setReadOnly(on);
}

int TfrmSettingDB::AddStatus(const QString &text, int line)
{
    QStringList lines = mmoStatus->toPlainText().split(QLatin1Char('\n'));
    if (mmoStatus->toPlainText().isEmpty())
        lines.clear();
    if (line < 0 || line >= lines.size()) {
        lines << text;
        line = int(lines.size()) - 1;
    } else {
        lines[line] += QLatin1Char(' ') + text;
    }
    mmoStatus->setPlainText(lines.join(QLatin1Char('\n')));
    mmoStatus->verticalScrollBar()->setValue(mmoStatus->verticalScrollBar()->maximum());
    mmoStatus->repaint();
    return line;
}

// Turns off create, save and fill sample data; backup and restore keep their state.
void TfrmSettingDB::connectionError(int code, const QString &message)
{
    btnBuatDatabase->setEnabled(false);
    btnOK->setEnabled(false);
    btnIsiMaster->setEnabled(false);
    AddStatus(DatabaseAdmin::ConnectionErrorStatus(code, message));
}

// Runs a long operation: its button off, the hourglass and the busy bar on,
// every error reported in the status, an empty line at the end.
template <class F>
bool TfrmSettingDB::runLong(QPushButton *button, F &&work)
{
    button->setEnabled(false);
    prgProses->setRange(0, 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard runs on every exit, whether work succeeds, fails or throws something not caught
    // here. It restores the cursor and the idle bar and adds an empty separator line.
    auto restore = qScopeGuard([&] {
        QApplication::restoreOverrideCursor();
        prgProses->setRange(0, 1);
        prgProses->setValue(0);
        AddStatus(QString());
    });
    try {
        return work();
    } catch (const EDatabaseError &e) {
        connectionError(e.code(), e.message());
    } catch (const std::exception &e) {
        AddStatus(QStringLiteral("Pesan kesalahan : ") + ExceptionText(e));
    }
    // Only a caught error re-enables the button so the user can retry; after success the caller
    // decides.
    button->setEnabled(true);
    return false;
}

// Clears the old tested state first. A failure that still reaches the server but finds no database
// remembers the fields with databaseMissing true, which enables create and restore. btnTest is
// re-enabled afterwards because runLong leaves it off on success.
bool TfrmSettingDB::testConnection()
{
    m_testedValid = false;
    for (QPushButton *b : {btnBuatDatabase, btnIsiMaster, btnBackup, btnRestore})
        b->setEnabled(false);
    const bool ok = runLong(btnTest, [this] {
        const int line = AddStatus(QStringLiteral("Mencoba terkoneksi dengan database...."));
        const DatabaseAdmin::TestResult r = DatabaseAdmin::TestConnection(*KxDB->FDBCon, params());
        if (!r.connected) {
            connectionError(r.errorCode, r.errorMessage);
            // The server answers; the database can be made or restored.
            if (r.databaseMissing())
                remember(true);
            return false;
        }
        AddStatus(QStringLiteral("Database terhubung."), line);
        btnOK->setEnabled(true);
        remember(false);
        return true;
    });
    btnTest->setEnabled(true);
    return ok;
}

bool TfrmSettingDB::createDatabase()
{
    if (!m_testedValid || !m_adminAllowed) {
        AddStatus(QStringLiteral("Lakukan Test Koneksi dahulu"));
        return false;
    }
    btnOK->setEnabled(false);
    const bool ok = runLong(btnBuatDatabase, [this] {
        const int line = AddStatus(QStringLiteral("Mencoba terkoneksi dengan database...."));
        int createLine = -1;
        // The first progress message completes the connecting line with "Database terhubung." and
        // opens a new line. createLine keeps that new line's index, so the final success text is
        // appended to it. If no progress arrives, createLine stays -1 and the success text goes on
        // a new line. processEvents skips user input, so the status repaints but clicks are
        // ignored.
        DatabaseAdmin::CreateDatabase(*KxDB->FDBCon, m_tested, [this, line, &createLine](const QString &text) {
            if (createLine < 0) {
                AddStatus(QStringLiteral("Database terhubung."), line);
                createLine = AddStatus(text);
            } else {
                AddStatus(text);
            }
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        AddStatus(QStringLiteral("Database berhasil dibuat"), createLine);
        ShowInfo(QStringLiteral("Database berhasil dibuat.\nAgar komputer lain bisa terkoneksi dengan database ini,\n"
                                "setting Nama Server diisi dengan %1")
                     .arg(GetComputerName()));
        // After creation, save, fill sample data and backup become available.
        btnOK->setEnabled(true);
        btnIsiMaster->setEnabled(true);
        btnBackup->setEnabled(true);
        return true;
    });
    return ok;
}

bool TfrmSettingDB::fillMasterSample()
{
    if (!m_testedValid || !m_adminAllowed) {
        AddStatus(QStringLiteral("Lakukan Test Koneksi dahulu"));
        return false;
    }
    if (!confirmDestructive(QStringLiteral("Semua data database ini akan dihapus dan diganti dengan data awal dan "
                                           "contoh data master.")))
        return false;
    // line ends as the index of the last progress line, so "Selesai" is appended to it, or to a
    // new line if no progress came.
    return runLong(btnIsiMaster, [this] {
        int line = -1;
        DatabaseAdmin::FillMasterSample(*KxDB->FDBCon, m_tested, [this, &line](const QString &text) {
            line = AddStatus(text);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        AddStatus(QStringLiteral("Selesai"), line);
        ShowInfo(QStringLiteral("Pengisian contoh data master selesai"));
        btnIsiMaster->setEnabled(true);
        return true;
    });
}

// Returns the path of the written backup file, or an empty string when the action is not allowed
// or fails.
QString TfrmSettingDB::backup()
{
    QString written;
    if (!m_testedValid || !m_adminAllowed) {
        AddStatus(QStringLiteral("Lakukan Test Koneksi dahulu"));
        return written;
    }
    runLong(btnBackup, [this, &written] {
        // The main connection can be closed here, for example after a restore that did not
        // reconnect.
        if (!KxDB->FDBCon->isOpen()) {
            AddStatus(QStringLiteral("Database belum terhubung"));
            return false;
        }
        const int line = AddStatus(QStringLiteral("Mencoba proses backup database...."));
        const TKxToolResult r = DatabaseAdmin::BackupDatabase(m_tested, edtDirBackup->text());
        if (!r) {
            AddStatus(QStringLiteral("Gagal."), line);
            AddStatus(r.error);
            return false;
        }
        written = r.file;
        AddStatus(QStringLiteral("Selesai"), line);
        AddStatus(written);
        return true;
    });
    // Re-enabled only if the tested state is still valid, administration is allowed and the
    // connection is open.
    btnBackup->setEnabled(m_testedValid && m_adminAllowed && KxDB->FDBCon->isOpen());
    return written;
}

bool TfrmSettingDB::restore(const QString &fileName, bool confirmed)
{
    if (!m_testedValid || !m_adminAllowed) {
        AddStatus(QStringLiteral("Lakukan Test Koneksi dahulu"));
        return false;
    }
    if (!confirmed
        && !confirmDestructive(QStringLiteral("Proses ini akan mengganti isi database dengan isi file backup %1.")
                                   .arg(QFileInfo(fileName).fileName())))
        return false;
    const bool ok = runLong(btnRestore, [this, &fileName] {
        const int line = AddStatus(QStringLiteral("Mencoba proses restore database...."));
        // The main connection lets go of the database while it is replaced.
        KxDB->FDBCon->close();
        // Any safety backup is reported before the result is checked, so its path is shown even
        // when the restore fails. The reconnect test then runs whatever the outcome, so the main
        // connection is reopened after a failure too.
        const TKxToolResult r = DatabaseAdmin::RestoreDatabase(m_tested, fileName, edtDirBackup->text());
        if (!r.safetyBackup.isEmpty())
            AddStatus(QStringLiteral("Cadangan pengaman: %1").arg(r.safetyBackup));
        const DatabaseAdmin::TestResult reconnected = DatabaseAdmin::TestConnection(*KxDB->FDBCon, m_tested);
        if (!r) {
            AddStatus(QStringLiteral("Gagal."), line);
            AddStatus(r.error);
            return false;
        }
        AddStatus(QStringLiteral("Selesai"), line);
        AddStatus(QStringLiteral("%1 tabel, %2 baris dipulihkan").arg(r.tables).arg(r.rows));
        // Backup becomes available again only if the reconnect succeeded.
        if (reconnected.connected)
            btnBackup->setEnabled(true);
        return true;
    });
    // Restore is re-enabled whenever the tested state is valid and administration is allowed.
    btnRestore->setEnabled(m_testedValid && m_adminAllowed);
    return ok;
}

// Tests the current fields, not m_tested, and saves the settings and closes only if that
// connection succeeds. A failure leaves the dialog open with save turned off.
void TfrmSettingDB::okClicked()
{
    const int line = AddStatus(QStringLiteral("Mencoba terkoneksi dengan database...."));
    const DatabaseAdmin::TestResult r = DatabaseAdmin::TestConnection(*KxDB->FDBCon, params());
    if (!r.connected) {
        connectionError(r.errorCode, r.errorMessage);
        return;
    }
    AddStatus(QStringLiteral("Database terhubung."), line);
    KxDB->SaveConnectionSettings(QString(), QStringLiteral("database"));
    AddStatus(QStringLiteral("Setting disimpan"));
    ShowInfo(QStringLiteral("Setting disimpan"));
    accept();
}

// The backup folder is stored only on accept, with errors handled by RunGuarded, before the base
// class closes the dialog.
void TfrmSettingDB::done(int result)
{
    if (result == QDialog::Accepted)
        RunGuarded(this, [this] { DatabaseAdmin::SetBackupFolder(KxDB->settingsFile(), edtDirBackup->text()); });
    TfrmDialog::done(result);
}

// The dialog is deleted right after its modal run; the function returns true only if it was
// accepted.
bool ShowDatabaseSettings(QWidget *parent, const QIcon &icon)
{
    auto *dialog = new TfrmSettingDB(parent, icon);
    const int result = ExecModal(dialog);
    delete dialog;
    return result == QDialog::Accepted;
}
