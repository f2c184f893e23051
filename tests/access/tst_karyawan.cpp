// The employee register and its picker: pictures from files through the
// form, required fields, rows and their pictures, deleting, and
// CariKaryawan with a search text or "NewData".

#include "AccessFixture.h"
#include "ListPrint.h"
#include "MessageRecorder.h"
#include "access/CariKaryawan.h"
#include "access/FormDataKaryawan.h"
#include "access/LoginService.h"
#include "forms/Glyphs.h"
#include "reports/ReportExport.h"
#include "reports/ReportListAdapter.h"
#include "units/CompanySettings.h"
#include "units/ProgramEnv.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

QByteArray storedPicture(const QString &column, const QString &kode)
{
    auto row = KxDB->FDBCon->select(QStringLiteral("select %1 from karyawan where kode=%2").arg(column, QuoteStr(kode)));
    return row->isEmpty() ? QByteArray() : row->asBytes(column);
}

// Resets the global CurrentUser, then makes it user 1 at the administrator level with the given
// bits at rights index 2. Every other index keeps whatever clear() left there. init calls it with
// 31, and cariKaryawanNewData calls it with each data row's value.
void grant(quint8 bits)
{
    CurrentUser.clear();
    CurrentUser.userId = 1;
    CurrentUser.levelId = AdministratorLevel;
    CurrentUser.rights[2] = bits;
}

// Runs fn on the picker once it shows modally, then makes sure it closes.
void onPicker(std::function<void(TfrmDataKaryawan *)> fn)
{
    // The zero-delay timer posts the callback to the event loop, so it runs only once the caller
    // is inside the blocking modal call. It must be scheduled before that call is made. If no
    // TfrmDataKaryawan is the active modal widget at that moment, fn never runs and the caller's
    // captured flags keep their defaults.
    QTimer::singleShot(0, [fn] {
        auto *form = qobject_cast<TfrmDataKaryawan *>(QApplication::activeModalWidget());
        if (!form)
            return;
        fn(form);
        // fn may already have closed the picker by picking a row. Otherwise reject ends the modal
        // loop, so the blocking call returns instead of waiting for a user.
        if (form->isVisible())
            form->reject();
    });
}

} // namespace

// Runs TfrmDataKaryawan and CariKaryawan against a fixture database that is created once and reset
// before every test. After the reset the table holds the two employee rows K01 and K02, and each
// test relies on that count.
class KaryawanTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void photoFromFileThroughForm();
    void picturesFollowRowsAndCancel();
    void badPictureFileKeepsRow();
    void requiredFields_data();
    void requiredFields();
    void newRowDefaults();
    void deleteLinkedEmployee();
    void listPrintsThroughTemplate();

    void cariKaryawanPicks();
    void cariKaryawanCancelled();
    void cariKaryawanNewData_data();
    void cariKaryawanNewData();

private:
    // Writes a picture of the given size into the temporary directory. It is one colour with a
    // white block over the top-left third. The save format follows the file name's suffix, for
    // example .jpg, .jpeg or .png.
    QString pictureFile(const QString &name, QSize size, QColor colour);

    AccessFixture m_fixture;
    // Recreated in init, so lastText and the lists of messages and confirmations only hold what
    // the running test produced.
    std::unique_ptr<MessageRecorder> m_messages;
    // Holds every picture file the tests write. It stays for the whole run and goes away with the
    // test object.
    QTemporaryDir m_dir;
};

void KaryawanTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    InitIconTheme();
    // A broken picture file is part of the tests; its decoder's complaint is not.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false"));
    // The database is created once for the case and dropped in cleanupTestCase. init only resets
    // its rows.
    m_fixture.create("karyawan");
}

void KaryawanTest::cleanupTestCase()
{
    m_fixture.drop();
}

void KaryawanTest::init()
{
    // Restores the fixture rows, so ids, codes and the count of 2 employees are the same at the
    // start of each test.
    m_fixture.reset();
    m_messages = std::make_unique<MessageRecorder>();
    grant(31);
}

void KaryawanTest::cleanup()
{
    m_messages.reset();
    CurrentUser.clear();
    // Undoes the program directory that listPrintsThroughTemplate sets, so later tests do not
    // resolve templates from the source tree.
    SetProgramDir(QString());
}

QString KaryawanTest::pictureFile(const QString &name, QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QPainter p(&picture);
    p.fillRect(QRect(0, 0, size.width() / 3, size.height() / 3), Qt::white);
    p.end();
    const QString path = m_dir.filePath(name);
    // A picture that cannot be written makes every later comparison meaningless, so the whole run
    // stops here.
    if (!picture.save(path))
        qFatal("cannot write the picture file");
    return path;
}

void KaryawanTest::photoFromFileThroughForm()
{
    // The photo is 2000x1000 and is expected back as 400x200. The form scales it down by a factor
    // of 5 and keeps the 2:1 shape. The 300x120 signature is expected back at its own size.
    const QString photo = pictureFile("foto.jpg", QSize(2000, 1000), Qt::darkBlue);
    const QString signature = pictureFile("ttd.jpeg", QSize(300, 120), Qt::black);
    TfrmDataKaryawan form;
    form.show();
    form.openList();
    QVERIFY(!form.btnAmbilFoto->isEnabled());          // only while inserting or editing
    form.trigger(form._Insert);
    QVERIFY(form.btnAmbilFoto->isEnabled());
    QTest::keyClicks(form.edtKode, "K03");
    QTest::keyClicks(form.edtNama, "Ahmad");
    QString answer = photo;
    // The chooser returns answer by reference, so each click takes whatever answer holds at that
    // moment: the photo first, then the signature, then an empty text for a cancelled choice.
    form.ChoosePictureFile = [&] { return answer; };
    form.btnAmbilFoto->click();
    answer = signature;
    form.btnAmbilTtd->click();
    answer.clear();                                     // cancelled: nothing changes
    form.btnAmbilTtd->click();
    // The form's bytes are already scaled before anything is posted.
    QCOMPARE(QImage::fromData(form.pictureBytes(EmployeePicture::Photo)).size(), QSize(400, 200));
    QVERIFY(!form.imgFoto->pixmap().isNull());
    QVERIFY(!form.imgTtd->pixmap().isNull());
    form.btnPost->click();
    // If the post was refused, the form's last message becomes the failure text.
    QVERIFY2(!form.qryDaftar->isEditing(), qPrintable(m_messages->lastText()));

    const QByteArray img = storedPicture("img", "K03");
    // The column holds bytes that begin with the JPEG start marker, and their size is at most
    // EmployeePictureMaxBytes.
    QVERIFY(img.startsWith("\xFF\xD8\xFF"));
    QVERIFY(img.size() <= EmployeePictureMaxBytes);
    QCOMPARE(QImage::fromData(img, "JPEG").size(), QSize(400, 200));
    QCOMPARE(QImage::fromData(storedPicture("ttd", "K03"), "JPEG").size(), QSize(300, 120));
    // After the post, the form shows the same bytes the database holds, not a second encoding.
    QCOMPARE(form.pictureBytes(EmployeePicture::Photo), img);

    // Removing the photo empties the box and the column.
    QVERIFY(form.qryDaftar->locate("kode", "K03"));
    form.trigger(form._Edit);
    form.btnHapusFoto->click();
    QVERIFY(form.imgFoto->pixmap().isNull());
    form.btnPost->click();
    QVERIFY2(!form.qryDaftar->isEditing(), qPrintable(m_messages->lastText()));
    // QueryCount reads the single value the query gives, so 1 means the comparison is true: the
    // photo column is null while the signature column is still set.
    QCOMPARE(QueryCount("select img is null from karyawan where kode='K03'"), 1);
    QCOMPARE(QueryCount("select ttd is not null from karyawan where kode='K03'"), 1);
}

void KaryawanTest::picturesFollowRowsAndCancel()
{
    // The bytes are prepared as the form would prepare them and written straight to employee 1,
    // the row later found as K01.
    const QByteArray stored = EmployeePictureFromFile(pictureFile("siti.png", QSize(300, 400), Qt::red));
    StoreEmployeePicture(*KxDB->FDBCon, 1, EmployeePicture::Photo, stored);
    TfrmDataKaryawan form;
    form.show();
    form.openList();
    QVERIFY(form.qryDaftar->locate("kode", "K01"));
    QCOMPARE(form.pictureBytes(EmployeePicture::Photo), stored);
    QVERIFY(form.qryDaftar->locate("kode", "K02"));
    // Moving to K02, which has no picture, empties both the bytes and the box. Pictures are not
    // carried from one row to the next.
    QVERIFY(form.pictureBytes(EmployeePicture::Photo).isEmpty());
    QVERIFY(form.imgFoto->pixmap().isNull());
    QVERIFY(form.qryDaftar->locate("kode", "K01"));
    form.trigger(form._Edit);
    // Loads the file directly, without going through ChoosePictureFile.
    form.loadPictureFile(EmployeePicture::Photo, pictureFile("lain.jpg", QSize(800, 800), Qt::green));
    QVERIFY(form.pictureBytes(EmployeePicture::Photo) != stored);
    // Cancelling the edit puts back the picture the row had before the edit.
    form.cancelRow();
    // The stored picture comes back and nothing was written.
    QCOMPARE(form.pictureBytes(EmployeePicture::Photo), stored);
    QCOMPARE(storedPicture("img", "K01"), stored);
    // The search does not look inside pictures.
    QVERIFY(!form.qryDaftar->hasField("img"));
}

void KaryawanTest::badPictureFileKeepsRow()
{
    // The file begins with the JPEG start marker but holds no picture after it. Only the decoder
    // can reject it; the suffix and first bytes cannot. initTestCase silences the decoder's
    // warning for this file.
    QFile bad(m_dir.filePath("rusak.jpg"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("\xFF\xD8\xFF garbage");
    bad.close();
    TfrmDataKaryawan form;
    form.show();
    form.openList();
    QVERIFY(form.qryDaftar->locate("kode", "K02"));
    form.trigger(form._Edit);
    form.ChoosePictureFile = [&] { return bad.fileName(); };
    form.btnAmbilFoto->click();
    // The message names the file by its name alone, without the directory.
    QCOMPARE(m_messages->lastText(), QString("File rusak.jpg bukan gambar yang bisa dibaca"));
    // The refused file leaves the row in edit mode with no picture, so the name change can still
    // be posted.
    QVERIFY(form.qryDaftar->isEditing());
    QVERIFY(form.pictureBytes(EmployeePicture::Photo).isEmpty());
    form.edtNama->clear();
    QTest::keyClicks(form.edtNama, "Budi Santoso");
    form.btnPost->click();
    QVERIFY2(!form.qryDaftar->isEditing(), qPrintable(m_messages->lastText()));
    QCOMPARE(KxDB->GetValue("select nama from karyawan where kode='K02'", vkText).toString(), QString("Budi Santoso"));
    // The row was saved with the new name, and its img column stayed null.
    QCOMPARE(QueryCount("select img is null from karyawan where kode='K02'"), 1);
}

void KaryawanTest::requiredFields_data()
{
    QTest::addColumn<QString>("kode");
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("message");
    // A code of spaces counts as empty, and so does a name of one space.
    QTest::newRow("no code") << "  " << "Nama" << "Kode karyawan harus diisi";
    QTest::newRow("no name") << "K09" << " " << "Nama karyawan harus diisi";
    // K01 already exists, so k01 is refused whatever its letter case. The message repeats the code
    // as it was typed.
    QTest::newRow("code taken") << "k01" << "Nama" << "Kode Karyawan k01 sudah ada";
}

void KaryawanTest::requiredFields()
{
    QFETCH(QString, kode);
    QFETCH(QString, nama);
    QFETCH(QString, message);
    TfrmDataKaryawan form;
    form.show();
    form.openList();
    form.trigger(form._Insert);
    // The picture is loaded before the post so the test can show that a refused post keeps it.
    form.loadPictureFile(EmployeePicture::Photo, pictureFile("p.jpg", QSize(100, 100), Qt::gray));
    QTest::keyClicks(form.edtKode, kode);
    QTest::keyClicks(form.edtNama, nama);
    QTest::keyClicks(form.edtAgama, "Islam");
    form.btnPost->click();
    // The check uses startsWith, so the message may carry more text after this part.
    QVERIFY(m_messages->lastText().startsWith(message));
    // The row stays as typed, with its picture.
    QVERIFY(form.qryDaftar->state() == TKxDataset::Insert);
    QCOMPARE(form.edtKode->text(), kode);
    QCOMPARE(form.edtAgama->text(), QString("Islam"));
    QVERIFY(!form.pictureBytes(EmployeePicture::Photo).isEmpty());
    // The refused insert wrote nothing; the table still holds the fixture's 2 rows.
    QCOMPARE(QueryCount("select count(*) from karyawan"), 2);
}

void KaryawanTest::newRowDefaults()
{
    TfrmDataKaryawan form;
    form.show();
    form.activateWindow();
    // QApplication::focusWidget only reports a widget in the active window, so the form must be
    // active before the focus check.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.openList();
    // Starting from an existing row shows that the new row's defaults are not values left over
    // from K01.
    QVERIFY(form.qryDaftar->locate("kode", "K01"));
    form.trigger(form._Insert);
    // A new row starts with nonaktif set to 0 and the box unticked.
    QCOMPARE(form.qryDaftar->value("nonaktif").toInt(), 0);
    QVERIFY(!form.chkNonAktif->isChecked());
    QVERIFY(form.pictureBytes(EmployeePicture::Photo).isEmpty());
    QCOMPARE(QApplication::focusWidget(), form.edtKode);
    QTest::keyClicks(form.edtKode, "K05");
    QTest::keyClicks(form.edtNama, "Dewi");
    form.chkNonAktif->setChecked(true);
    form.btnPost->click();
    QVERIFY(!form.qryDaftar->isEditing());
    // QueryCount reads the nonaktif value itself, so 1 means the ticked box was stored.
    QCOMPARE(QueryCount("select nonaktif from karyawan where kode='K05'"), 1);
    // No status chosen: none is recorded (not "Belum Nikah").
    QCOMPARE(KxDB->GetValue("select ifnull(statusnikah, '-') from karyawan where kode='K05'", vkText).toString(), QString("-"));
}

void KaryawanTest::deleteLinkedEmployee()
{
    TfrmDataKaryawan form;
    form.show();
    form.openList();
    QVERIFY(form.qryDaftar->locate("kode", "K01"));   // the cashier's login names her
    form.trigger(form._Delete);
    // Deleting K01 is refused with this message, and the row count stays at 2.
    QCOMPARE(m_messages->lastText(), QString("Data tidak dapat dihapus karena sudah digunakan dalam proses"));
    QCOMPARE(QueryCount("select count(*) from karyawan"), 2);
    QVERIFY(form.qryDaftar->locate("kode", "K02"));
    // K02 is used nowhere, so the delete goes ahead once the recorded confirmation is answered.
    form.trigger(form._Delete);
    QCOMPARE(QueryCount("select count(*) from karyawan"), 1);
}

void KaryawanTest::listPrintsThroughTemplate()
{
    InstallListReport();
    // The templates of the source tree.
    SetProgramDir(QFileInfo(QStringLiteral(JELAVA_TEST_SOURCE_DIR "/../../report/DataKaryawan.fr3")).absolutePath() + "/..");
    CompanySetting[cpNama] = "PT Jelava Wisata";
    CurrentUser.displayName = "Petugas Uji";
    // These values make known texts appear in the report. Place and date print as "Bandung, 17 Mei
    // 1990".
    m_fixture.db().exec("update karyawan set tptlahir='Bandung', tgllahir='1990-05-17', jnskelamin='Perempuan' "
                        "where idkaryawan=1");
    // The doubled quote stores Rudi 'Lama'. With nonaktif set to 1, the list marks him "(non
    // aktif)". That gives 3 employees in total and 2 active ones.
    m_fixture.db().exec("insert into karyawan (kode, nama, alamat, nonaktif) values ('K03', 'Rudi ''Lama''', 'Jl. Dago', 1)");
    TfrmDataKaryawan form;
    form.show();
    form.openList();
    QVERIFY(form._Cetak->isVisible());
    QVERIFY(form._Cetak->isEnabled());
    const ReportDocument doc = PrintedList(form.report(), QStringLiteral("DataKaryawan.fr3"));
    // PrintedList reports its own failures through QTest. Nothing further is checked when it has
    // failed.
    if (QTest::currentTestFailed())
        return;
    // Only the first page is read. "Halaman 1 dari 1" among the expected texts shows the list fits
    // on it.
    const QString text = doc.pages.front().texts().join('\n');
    for (const char *expected : {"DATA KARYAWAN", "PT Jelava Wisata", "Siti Kasir", "Jl. Asia Afrika 8", "022-111",
                                 "Bandung, 17 Mei 1990", "Rudi 'Lama' (non aktif)", "Jumlah karyawan: 3 orang",
                                 "Aktif: 2", "oleh Petugas Uji", "Halaman 1 dari 1"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // The PDF is written only when JELAVA_REPORT_OUT names a directory, so the output can be
    // looked at.
    if (const QString out = qEnvironmentVariable("JELAVA_REPORT_OUT"); !out.isEmpty())
        ReportExport::pdf(doc, out + "/DataKaryawan.pdf");

    // "Cetak" opens the preview inside the list form.
    form.trigger(form._Cetak);
    QVERIFY(form.report()->isOpen());
    // Page 1 of stkData holds the preview.
    QCOMPARE(form.stkData->currentIndex(), 1);
    QTest::keyClick(&form, Qt::Key_Escape);            // closes the preview, not the form
    QVERIFY(!form.report()->isOpen());
    QVERIFY(form.isVisible());
}

// ---------------------------------------------------------------- picker

void KaryawanTest::cariKaryawanPicks()
{
    // The callback only records what it sees. The checks run after CariKaryawan returns, because a
    // failed QVERIFY inside the callback would only leave the callback.
    bool pickMode = false;
    int rows = 0;
    onPicker([&](TfrmDataKaryawan *picker) {
        pickMode = picker->pickMode() && picker->btnPilih->isVisible();
        rows = picker->qryDaftar->recordCount();
        picker->trigger(picker->_Pilih);
    });
    TDataKaryawan result;
    // The id is preset to 99 so the test shows that the pick overwrites it.
    result.id = 99;
    // The search text "braga" matches K02's address, "Jl. Braga 2", despite the letter case, so
    // the picker lists exactly one row.
    QVERIFY(CariKaryawan("braga", result));   // the search looks through every column
    QVERIFY(pickMode);
    QCOMPARE(rows, 1);
    QCOMPARE(result.id.toInt(), 2);
    QCOMPARE(result.kode, QString("K02"));
    QCOMPARE(result.nama, QString("Budi"));
    QCOMPARE(result.alamat, QString("Jl. Braga 2"));
    QCOMPARE(result.telp, QString("022-222"));
}

void KaryawanTest::cariKaryawanCancelled()
{
    onPicker([](TfrmDataKaryawan *picker) { picker->reject(); });
    TDataKaryawan result;
    // The result is filled beforehand to show that a cancelled search clears it instead of leaving
    // old values.
    result.id = 1;
    result.nama = "lama";
    QVERIFY(!CariKaryawan("Siti", result));
    QVERIFY(result.id.isNull());
    QVERIFY(result.nama.isEmpty());
}

void KaryawanTest::cariKaryawanNewData_data()
{
    QTest::addColumn<int>("rights");
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<bool>("buttons");
    // With 31 the picker opens on a new row. With 17 it opens only for viewing, yet still shows
    // its buttons. With 0 the button panel is hidden.
    QTest::newRow("may insert") << 31 << true << true;
    QTest::newRow("view only") << 17 << false << true;
    QTest::newRow("no right") << 0 << false << false;
}

void KaryawanTest::cariKaryawanNewData()
{
    QFETCH(int, rights);
    QFETCH(bool, inserting);
    QFETCH(bool, buttons);
    grant(quint8(rights));
    bool wasInserting = false;
    bool hadButtons = false;
    // The keyword is preset to "x", so the check for an empty text shows the picker cleared it.
    // "NewData" is not used as a search text.
    QString keyword = "x";
    onPicker([&](TfrmDataKaryawan *picker) {
        wasInserting = picker->qryDaftar->state() == TKxDataset::Insert;
        hadButtons = picker->pnlButton->isVisible();
        keyword = picker->edtKeyword->text();
        if (!wasInserting)
            return;
        QTest::keyClicks(picker->edtKode, "K07");
        QTest::keyClicks(picker->edtNama, "Rina Baru");
        picker->btnPost->click();
        // The new row is picked only if the post went through. Otherwise onPicker rejects, and
        // CariKaryawan returns false.
        if (!picker->qryDaftar->isEditing())
            picker->trigger(picker->_Pilih);
    });
    TDataKaryawan result;
    const bool picked = CariKaryawan("NewData", result);
    QCOMPARE(wasInserting, inserting);
    QCOMPARE(hadButtons, buttons);
    QCOMPARE(keyword, QString());
    QCOMPARE(picked, inserting);
    if (inserting) {
        QCOMPARE(result.kode, QString("K07"));
        QCOMPARE(result.nama, QString("Rina Baru"));
        // The id handed back is the new row's id, read here through QueryCount.
        QCOMPARE(result.id.toInt(), QueryCount("select idkaryawan from karyawan where kode='K07'"));
    } else {
        QVERIFY(result.id.isNull());
        // Nothing was inserted; the table still holds its 2 rows.
        QCOMPARE(QueryCount("select count(*) from karyawan"), 2);
    }
}

JELAVA_TEST_MAIN(KaryawanTest)
#include "tst_karyawan.moc"
