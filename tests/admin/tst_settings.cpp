// Program settings and the database dialog: saving and reading back,
// required fields, the logo, connection tests, creating and seeding a
// database, backup and restore through the dialog.

#include "MessageRecorder.h"
#include "SchemaFixture.h"
#include "admin/DatabaseAdmin.h"
#include "admin/FormPerusahaan.h"
#include "admin/FormSettingDB.h"
#include "admin/FormSettingProgram.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/Pictures.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

class SettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void programSettingsSaveAndReadBack();
    void requiredFields_data();
    void requiredFields();
    void logoIsReplacedEntirely();
    void backupFileName();
    void databaseDialogDefaults();
    void missingDatabaseIsCreatedAndSeeded();
    void backupAndRestoreThroughTheDialog();
    void organisationRegisterAndPicker();

private:
    QString jpegFile(const QString &folder, int width, int height, int noise);
};

void SettingsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
}

// cleanup runs after every test function, so the user id and rights a case sets (user 1 with every
// right at 31, user 5 with right 58) never carry over into the next case.
void SettingsTest::cleanup()
{
    CurrentUser.clear();
}

// Builds a width×height picture whose colours change with x, y and noise, so the JPEG is not
// almost empty after compression; a larger noise gives more varied colours and a bigger file. The
// file is named by width only, so two calls with the same width in one folder write the same path.
QString SettingsTest::jpegFile(const QString &folder, int width, int height, int noise)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * noise) % 256, (y * 7) % 256, ((x + y) * noise) % 256));
    const QString path = QDir(folder).filePath(QString("logo_%1.jpg").arg(width));
    image.save(path, "JPEG", 95);
    return path;
}

// Fills every field, saves through OK, then empties the settings held in memory and loads them
// again, so the checks see what was stored rather than what the dialog left behind.
void SettingsTest::programSettingsSaveAndReadBack()
{
    TestDatabase db("program_settings");
    CreateFullSchema(db);
    CurrentUser.userId = 1;
    CurrentUser.rights.fill(31);
    MessageRecorder messages;
    QTemporaryDir dir;
    {
        TfrmSettingProgram dialog;
        // With WA_DeleteOnClose off, closing on OK does not delete this stack-allocated dialog,
        // which is destroyed again at the end of the block.
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        // Both kinds of quote show that the name comes back from storage unchanged.
        dialog.edtNamaCompany->setText("PT Amanah \"Wisata\" 'Haji'");
        dialog.mmoAlamatCompany->setPlainText("Jl. Merdeka No. 1\nBandung");
        dialog.edtKota->setText("Bandung");
        dialog.edtNoIjin->setText("U.123/2024");
        dialog.edtAkuntansi->setText("C:\\Program Files\\Akun\\akun.exe");
        dialog.spnBatasPelunasan->setValue(30);
        // The read-back below expects 400×200, half of each side of this 800×400 picture.
        dialog.loadLogo(jpegFile(dir.path(), 800, 400, 3));
        // The prefix of the registrations is changed in the grid.
        for (int r = 0; r < dialog.grdNota->rowCount(); ++r)
            if (dialog.grdNota->item(r, 0)->data(Qt::UserRole).toInt() == 3)
                dialog.grdNota->item(r, 2)->setText("REG");
        dialog.btnOK->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // Emptying both arrays first means every compared value must come from LoadSettings; a value
    // left by the dialog would otherwise pass unnoticed.
    CompanySetting.fill(QString());
    AppSetting.fill(QString());
    LoadSettings();
    QCOMPARE(CompanySetting[cpNama], QString("PT Amanah \"Wisata\" 'Haji'"));
    QCOMPARE(CompanySetting[cpAlamat], QString("Jl. Merdeka No. 1\nBandung"));
    QCOMPARE(AppSetting[apAkuntansi], QString("C:\\Program Files\\Akun\\akun.exe"));
    QCOMPARE(AppSetting[apBatasPelunasan], QString("30"));
    QCOMPARE(DecodePicture(LogoImage).size(), QSize(400, 200));
    // The prefix is read from the nota table itself, which shows that OK wrote the grid to the
    // database.
    QCOMPARE(KxDB->GetValue("select prefix from nota where id=3", vkText).toString(), QString("REG"));
    // Opening the dialog again shows everything, and keeps the edited prefix.
    TfrmSettingProgram again;
    // A new dialog fills its fields from the settings that were just reloaded.
    QCOMPARE(again.edtNamaCompany->text(), CompanySetting[cpNama]);
    QCOMPARE(again.spnBatasPelunasan->value(), 30);
    // Building the second dialog must not write its own prefix over the one that was stored.
    QCOMPARE(KxDB->GetValue("select prefix from nota where id=3", vkText).toString(), QString("REG"));
}

void SettingsTest::requiredFields_data()
{
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("alamat");
    QTest::addColumn<QString>("kota");
    QTest::addColumn<QString>("message");
    // The "  " and " " rows show that text made only of spaces counts as empty.
    QTest::newRow("name") << "  " << "Jl. A" << "Bandung" << "Nama perusahaan harus diisi";
    QTest::newRow("address") << "PT A" << "" << "Bandung" << "Alamat perusahaan harus diisi";
    QTest::newRow("city") << "PT A" << "Jl. A" << " " << "Lokasi Perusahaan harus diisi";
}

void SettingsTest::requiredFields()
{
    QFETCH(QString, nama);
    QFETCH(QString, alamat);
    QFETCH(QString, kota);
    QFETCH(QString, message);
    TestDatabase db("program_required");
    CreateFullSchema(db);
    MessageRecorder messages;
    TfrmSettingProgram dialog;
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    // The dialog is shown so that the visibility and focus checks below have something to test.
    dialog.show();
    dialog.edtNamaCompany->setText(nama);
    dialog.mmoAlamatCompany->setPlainText(alamat);
    dialog.edtKota->setText(kota);
    dialog.btnOK->click();
    QCOMPARE(messages.lastText(), message);
    QVERIFY(dialog.result() != QDialog::Accepted);
    QVERIFY(dialog.isVisible());
    // Only the city row checks focus; offscreen there may be no focus widget at all, hence the
    // nullptr alternative.
    if (message.startsWith("Lokasi"))
        QVERIFY(dialog.edtKota->hasFocus() || QApplication::focusWidget() == nullptr);
    // A refused OK stores nothing: no 'company' row exists in setting.
    QCOMPARE(KxDB->GetValue("select count(*) from setting where nama='company'", vkInteger).toInt(), 0);
}

// Loading a second logo must replace the first one's bytes completely; the stored length must
// equal the small logo's bytes.
void SettingsTest::logoIsReplacedEntirely()
{
    TestDatabase db("program_logo");
    CreateFullSchema(db);
    QTemporaryDir dir;
    MessageRecorder messages;
    TfrmSettingProgram dialog;
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.edtNamaCompany->setText("PT A");
    dialog.mmoAlamatCompany->setPlainText("Jl. A");
    dialog.edtKota->setText("Bandung");
    // A 1600×1600 picture with noise 11 is large, yet the bytes the dialog keeps must stay within
    // 60000, so loadLogo reduces it.
    dialog.loadLogo(jpegFile(dir.path(), 1600, 1600, 11));
    const qsizetype big = dialog.logoBytes().size();
    QVERIFY(big <= 60000);
    dialog.loadLogo(jpegFile(dir.path(), 40, 20, 1));
    // The 40×20 picture must leave fewer bytes than the large one, which shows the earlier bytes
    // were dropped.
    QVERIFY(dialog.logoBytes().size() < big);
    dialog.btnOK->click();
    // length(nilai) is the stored byte count, compared with the dialog's bytes after OK.
    QCOMPARE(KxDB->GetValue("select length(nilai) from setting where nama='logo'", vkInteger).toInt(),
             int(dialog.logoBytes().size()));
    // The small logo keeps its own 40×20 size after saving.
    QCOMPARE(DecodePicture(LogoImage).size(), QSize(40, 20));
}

// The file name is host, port and database joined by underscores, then the date as yyyyMMdd and
// the time as HHmm, with .sql; only the file name is compared, so the folder separator does not
// matter.
void SettingsTest::backupFileName()
{
    DatabaseAdmin::ConnectionParams p;
    p.host = "localhost";
    p.port = 9393;
    p.database = "vq_travel";
    QCOMPARE(QFileInfo(DatabaseAdmin::BackupFileName("/data/backup", p, QDateTime(QDate(2024, 1, 5), QTime(16, 30))))
                 .fileName(),
             QString("localhost_9393_vq_travel_20240105_1630.sql"));
}

// A settings file with a known own server and an emptied connection make the dialog show its
// defaults: localhost, vq_travel, port 9393 and the password written to the file.
void SettingsTest::databaseDialogDefaults()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("setting.ini");
    DatabaseAdmin::OwnServer own;
    own.known = true;
    own.password = "rahasia-acak";
    DatabaseAdmin::WriteOwnServer(ini, own);
    KxDB->setSettingsFile(ini);
    // Closing the shared connection and clearing host, database and password keeps values from an
    // earlier connection out of the dialog.
    KxDB->FDBCon->close();
    KxDB->FDBCon->HostName.clear();
    KxDB->FDBCon->Database.clear();
    KxDB->FDBCon->Port = 9393;
    KxDB->FDBCon->User = "root";
    KxDB->FDBCon->Password.clear();
    TfrmSettingDB dialog;
    QCOMPARE(dialog.edtServer->text(), QString("localhost"));
    QCOMPARE(dialog.edtDatabase->text(), QString("vq_travel"));
    QCOMPARE(dialog.edtPort->text(), QString("9393"));
    QVERIFY(dialog.chkServerDefault->isChecked());
    // The password the set-up generated, never a built-in one.
    QCOMPARE(dialog.edtPassword->text(), QString("rahasia-acak"));
    // While the default-server box is ticked the password cannot be edited and OK stays disabled.
    QVERIFY(dialog.edtPassword->isReadOnly());
    QVERIFY(!dialog.btnOK->isEnabled());
    // Unticking the box unlocks the password but keeps its text.
    dialog.chkServerDefault->setChecked(false);
    QVERIFY(!dialog.edtPassword->isReadOnly());
    QCOMPARE(dialog.edtPassword->text(), QString("rahasia-acak"));
}

void SettingsTest::missingDatabaseIsCreatedAndSeeded()
{
    QTemporaryDir dir;
    KxDB->setSettingsFile(dir.filePath("setting.ini"));
    // The process id in the name keeps two runs on one server from using the same database.
    const QString name = QString("jt_created_%1").arg(QCoreApplication::applicationPid());
    MessageRecorder messages;
    TfrmSettingDB dialog;
    dialog.chkServerDefault->setChecked(false);
    dialog.edtServer->setText(TestDatabase::host());
    dialog.edtPort->setText(QString::number(TestDatabase::port()));
    dialog.edtUsername->setText(TestDatabase::user());
    dialog.edtPassword->setText(TestDatabase::password());
    dialog.edtDatabase->setText(name);
    // The server answers but the database does not exist, so the test fails while the buttons that
    // create or restore a database are enabled.
    QVERIFY(!dialog.testConnection());
    QVERIFY(dialog.mmoStatus->toPlainText().contains("Server terhubung tetapi database tidak ditemukan"));
    QVERIFY(dialog.btnBuatDatabase->isEnabled());
    QVERIFY(dialog.btnRestore->isEnabled());
    // After createDatabase, OK and the sample-data button are enabled and the shared KxDB reaches
    // the new database, where exactly one admin user exists.
    QVERIFY(dialog.createDatabase());
    QVERIFY(dialog.mmoStatus->toPlainText().contains("Database berhasil dibuat"));
    QVERIFY(messages.lastText().startsWith("Database berhasil dibuat."));
    QVERIFY(dialog.btnOK->isEnabled());
    QVERIFY(dialog.btnIsiMaster->isEnabled());
    QCOMPARE(KxDB->GetValue("select count(*) from user where uname='admin'", vkInteger).toInt(), 1);
    QVERIFY(dialog.fillMasterSample());
    // Sample master data fills more than 100 cities.
    QVERIFY(KxDB->GetValue("select count(*) from kota", vkInteger).toInt() > 100);
    // "Simpan" writes the connection into the settings file.
    dialog.btnOK->click();
    // The connection saved by OK is read from the "database" section into a new TKxConnection.
    TKxConnection saved;
    KxDB->LoadConnectionSettings("database", &saved);
    QCOMPARE(saved.Database, name);
    QCOMPARE(saved.Password, TestDatabase::password());
    // The backquotes quote the generated name as a MySQL identifier.
    KxDB->ExecSQL("drop database `" + name + "`");
}

// A city row with id 9001 marks the data: it is backed up, deleted, then brought back by restoring
// through the dialog.
void SettingsTest::backupAndRestoreThroughTheDialog()
{
    TestDatabase db("dialog_backup");
    CreateFullSchema(db);
    db.exec("insert into kota (idkota, nama) values (9001, 'KOTA CADANGAN')");
    QTemporaryDir dir;
    KxDB->setSettingsFile(dir.filePath("setting.ini"));
    CurrentUser.userId = 1;
    MessageRecorder messages;
    TfrmSettingDB dialog;
    dialog.chkServerDefault->setChecked(false);
    dialog.edtServer->setText(TestDatabase::host());
    dialog.edtPort->setText(QString::number(TestDatabase::port()));
    dialog.edtUsername->setText(TestDatabase::user());
    dialog.edtPassword->setText(TestDatabase::password());
    dialog.edtDatabase->setText(db.name());
    // The backup is written into the temporary folder, which is removed with dir.
    dialog.edtDirBackup->setText(dir.path());
    QVERIFY(dialog.testConnection());
    QVERIFY(dialog.btnBackup->isEnabled());
    QVERIFY(dialog.btnRestore->isEnabled());   // the seeded administrator
    // backup returns the archive's path, or an empty string when it fails; the status text then
    // explains why.
    const QString archive = dialog.backup();
    QVERIFY2(!archive.isEmpty(), qPrintable(dialog.mmoStatus->toPlainText()));
    QVERIFY(archive.endsWith(".sql.vqb"));
    // The archive is named like BackupFileName, starting with the host and an underscore.
    QVERIFY(QFileInfo(archive).fileName().startsWith(TestDatabase::host() + "_"));
    db.exec("delete from kota where idkota=9001");
    QVERIFY2(dialog.restore(archive), qPrintable(dialog.mmoStatus->toPlainText()));
    QCOMPARE(KxDB->GetValue("select nama from kota where idkota=9001", vkText).toString(), QString("KOTA CADANGAN"));
    // A damaged archive is reported and leaves the data alone.
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Cutting the archive to half its size damages it.
    file.resize(file.size() / 2);
    file.close();
    // Row 9002 is added after the backup; it must still be there after the failed restore, which
    // shows the data was not touched.
    db.exec("insert into kota (idkota, nama) values (9002, 'SETELAH')");
    QVERIFY(!dialog.restore(archive));
    QVERIFY(dialog.mmoStatus->toPlainText().contains("Gagal."));
    QCOMPARE(KxDB->GetValue("select count(*) from kota where idkota=9002", vkInteger).toInt(), 1);
}

void SettingsTest::organisationRegisterAndPicker()
{
    TestDatabase db("organisations");
    CreateFullSchema(db);
    MessageRecorder messages;
    // User 5 with right 58 at 31 may insert; the value is dropped to 1 further down.
    CurrentUser.userId = 5;
    CurrentUser.rights[58] = 31;
    {
        TfrmPerusahaan form;
        form.show();
        form.openList();
        // _Insert starts a new row; posting it with an empty name is refused with the name
        // message.
        form.trigger(form._Insert);
        form.btnPost->click();
        QCOMPARE(messages.lastText(), QString("Nama Perusahaan harus diisi"));
        QTest::keyClicks(form.edtNama, "Saudi Airlines 'Cabang' Jakarta");
        QTest::keyClicks(form.edtTelp, "021 555a12");   // letters never reach the field
        form.btnPost->click();
        // After a successful post the list is no longer in edit mode, and the stored phone number
        // has lost the letter.
        QVERIFY(!form.qryDaftar->isEditing());
        QCOMPARE(KxDB->GetValue("select telp from perusahaan", vkText).toString(), QString("021 55512"));
    }
    // Picking a row fills the result.
    QTimer::singleShot(300, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmPerusahaan *>(w); f && f->isVisible())
                f->trigger(f->_Pilih);
    });
    // The lowercase search text still finds the organisation stored in mixed case.
    TDataPerusahaan picked = CariPerusahaan("saudi");
    QVERIFY(!picked.id.isNull());
    QCOMPARE(picked.nama, QString("Saudi Airlines 'Cabang' Jakarta"));
    // "NewData" without the insert right: no new row; cancelling leaves the id null.
    CurrentUser.rights[58] = 1;
    bool editing = true;
    // Records whether the form started a new row, then rejects it, closing the picker without a
    // choice.
    QTimer::singleShot(300, [&editing] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmPerusahaan *>(w); f && f->isVisible()) {
                editing = f->qryDaftar->isEditing();
                f->reject();
            }
    });
    // "NewData" asks for a new entry; without the insert right no row starts, and rejecting leaves
    // the id null.
    picked = CariPerusahaan("NewData");
    QVERIFY(!editing);
    QVERIFY(picked.id.isNull());
}

JELAVA_TEST_MAIN(SettingsTest)
#include "tst_settings.moc"
