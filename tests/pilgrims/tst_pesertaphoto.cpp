// The pilgrim's photo: a picture file scaled to at most 450 pixels on its
// longer side and stored as a JPEG that fits the photo column (the quality
// lowered until it does, refused when it cannot); a camera frame cropped to
// the square of its smaller side, at most 450; the capture window with no
// camera saying so and still taking a picture from a file; the photo of a
// row saved, kept and removed through the register.

#include "MessageRecorder.h"
#include "PilgrimFixture.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "pilgrims/FormAmbilFoto.h"
#include "pilgrims/FormDataPeserta.h"
#include "pilgrims/PesertaPhoto.h"
#include "pilgrims/PesertaService.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Pictures.h"
#include "TestMain.h"

#include <QCameraDevice>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// A picture with detail everywhere: JPEG cannot make it small.
QImage noise(int width, int height, quint32 seed = 7)
{
    // Each pixel gets 24 random colour bits with full alpha. The fixed seed makes the picture, and
    // so its JPEG size, the same on every run.
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return picture;
}

// Smooth colour compresses well, so tests using it check scaling and cropping rather than size
// limits. Red follows x and green follows y, which gives every pixel a value its position
// predicts.
QImage gradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    return picture;
}

// Writes the picture as a JPEG at the given quality and returns the full path. It returns an empty
// path when the file cannot be opened.
QString writeJpeg(const QTemporaryDir &dir, const QString &name, const QImage &picture, int quality = 95)
{
    const QString file = dir.filePath(name);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.write(EncodeJpeg(picture, quality));
    return file;
}

} // namespace

class PesertaPhotoTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void pictureFileIsScaled_data();
    void pictureFileIsScaled();
    void detailedPictureStillFits();
    void pictureThatCannotFitIsRefused();
    void fileThatIsNoPictureIsRefused();
    void photoSavedToFile();
    void cameraFrameIsCroppedToSquare_data();
    void cameraFrameIsCroppedToSquare();
    void captureWindowWithoutCamera();
    void captureNeedsTheViewRight();
    void registerSavesKeepsAndRemovesPhoto();
    void photoOnlyWhileEditing();

private:
    // Created only when a server is configured. Tests that use the database call
    // REQUIRE_TEST_SERVER themselves, and the file-only tests run without one.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
    // One temporary folder for the whole case. Files are written into it by name, so data rows
    // that reuse foto.jpg overwrite each other.
    QTemporaryDir m_dir;
};

void PesertaPhotoTest::initTestCase()
{
    InitIconTheme();
    QVERIFY(m_dir.isValid());
    if (TestDatabase::serverConfigured())
        m_db = CreatePilgrimDatabase(QStringLiteral("pesertaphoto"));
}

void PesertaPhotoTest::init()
{
    // Data is reset only when a database was made in initTestCase.
    if (m_db)
        ResetPilgrimData(*m_db);
    m_messages = std::make_unique<MessageRecorder>();
    GrantEverything();
}

void PesertaPhotoTest::cleanup()
{
    CloseAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
    CurrentUser.clear();
}

void PesertaPhotoTest::cleanupTestCase()
{
    m_db.reset();
}

void PesertaPhotoTest::pictureFileIsScaled_data()
{
    QTest::addColumn<QSize>("file");
    QTest::addColumn<QSize>("stored");
    // The longer side becomes 450 and the other side scales in proportion: 1200x800 gives 450x300
    // and 800x1200 gives 300x450. Pictures with no side over 450 are kept as they are.
    QTest::newRow("landscape 1200x800") << QSize(1200, 800) << QSize(450, 300);
    QTest::newRow("portrait 800x1200") << QSize(800, 1200) << QSize(300, 450);
    QTest::newRow("small 300x200 kept") << QSize(300, 200) << QSize(300, 200);
    QTest::newRow("exactly 450 kept") << QSize(450, 450) << QSize(450, 450);
    // 3000 * 450 / 4000 is 337.5, and the stored picture is 337 high.
    QTest::newRow("wide 4000x3000") << QSize(4000, 3000) << QSize(450, 337);
}

void PesertaPhotoTest::pictureFileIsScaled()
{
    QFETCH(QSize, file);
    QFETCH(QSize, stored);
    const QString path = writeJpeg(m_dir, QStringLiteral("foto.jpg"), gradient(file.width(), file.height()));
    const QByteArray bytes = LoadPhotoFile(path);
    QVERIFY(bytes.size() <= PhotoMaxBytes);
    // FF D8 is the start-of-image marker that every JPEG begins with.
    QVERIFY(bytes.startsWith("\xff\xd8"));   // a JPEG
    QCOMPARE(DecodePicture(bytes).size(), stored);
}

void PesertaPhotoTest::detailedPictureStillFits()
{
    // At the first quality this picture is far over the column.
    const QImage detailed = noise(1600, 1600);
    // Scaling alone leaves this noise over PhotoMaxBytes at quality 90. The next lines show that
    // LoadPhotoFile still gets it under the limit, keeping 450x450.
    QVERIFY(EncodeJpeg(ResizeBitmap(detailed, PhotoMaxSide), 90).size() > PhotoMaxBytes);
    const QByteArray bytes = LoadPhotoFile(writeJpeg(m_dir, QStringLiteral("noise.jpg"), detailed));
    QVERIFY2(bytes.size() <= PhotoMaxBytes, qPrintable(QString::number(bytes.size())));
    QCOMPARE(DecodePicture(bytes).size(), QSize(450, 450));
}

void PesertaPhotoTest::pictureThatCannotFitIsRefused()
{
    try {
        // Under a 2000-byte limit a 450x450 noise picture is expected not to fit, so EncodePhoto
        // must throw EValidation. The QFAIL is reached only if it returns.
        EncodePhoto(noise(450, 450), 2000);
        QFAIL("a photo over the limit was accepted");
    } catch (const EValidation &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Foto terlalu besar")), qPrintable(e.message()));
    }
    // A null image is refused as well.
    QVERIFY_THROWS_EXCEPTION(EValidation, EncodePhoto(QImage()));
}

void PesertaPhotoTest::fileThatIsNoPictureIsRefused()
{
    // A file named .jpg that holds text. The expected message names the file by its name only, not
    // by the temporary folder's path.
    const QString path = m_dir.filePath(QStringLiteral("bukan.jpg"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("ini bukan gambar");
    out.close();
    try {
        LoadPhotoFile(path);
        QFAIL("a text file was taken as a picture");
    } catch (const EValidation &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("File bukan.jpg tidak bisa dibaca sebagai gambar")),
                 qPrintable(e.message()));
    }
}

void PesertaPhotoTest::photoSavedToFile()
{
    const QByteArray bytes = EncodePhoto(gradient(200, 300));
    const QString path = m_dir.filePath(QStringLiteral("simpan.jpg"));
    // The file must hold exactly the bytes given, with no re-encoding.
    SavePhotoFile(bytes, path);
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), bytes);
    // A folder that does not exist, or no photo at all: the file is not written.
    try {
        SavePhotoFile(bytes, m_dir.filePath(QStringLiteral("tidak/ada/foto.jpg")));
        QFAIL("a photo was saved where no folder is");
    } catch (const EValidation &e) {
        QCOMPARE(e.message(), QString("gagal menyimpan foto"));
    }
    // An empty photo throws before anything is written, so no file is created.
    QVERIFY_THROWS_EXCEPTION(EValidation, SavePhotoFile(QByteArray(), m_dir.filePath(QStringLiteral("kosong.jpg"))));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("kosong.jpg"))));
}

void PesertaPhotoTest::cameraFrameIsCroppedToSquare_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<int>("side");
    // The side is the smaller of width and height, capped at 450. 640x480 gives 450, 320x240 and
    // 240x320 give 240, and 1920x1080 gives 450.
    QTest::newRow("640x480") << QSize(640, 480) << 450;
    QTest::newRow("320x240") << QSize(320, 240) << 240;
    QTest::newRow("240x320 portrait") << QSize(240, 320) << 240;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 450;
    QTest::newRow("450x450") << QSize(450, 450) << 450;
}

void PesertaPhotoTest::cameraFrameIsCroppedToSquare()
{
    QFETCH(QSize, frame);
    QFETCH(int, side);
    QImage picture = gradient(frame.width(), frame.height());
    // A red pixel at the origin marks where the crop must start.
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    const QImage square = CropCaptureSquare(picture);
    QCOMPARE(square.size(), QSize(side, side));
    // From the top-left corner, never past the frame's edge.
    QCOMPARE(square.pixel(0, 0), qRgb(255, 0, 0));
    // For 640x480 the square's pixel at (449, 449) equals the frame's own pixel there. This shows
    // the square is cut out unscaled rather than shrunk from the full frame.
    QCOMPARE(square.pixel(side - 1, side - 1), picture.pixel(side - 1, side - 1));

    TfrmAmbilFoto window;
    // takeFrame crops the same way and enables Simpan. The result then survives EncodePhoto at the
    // same size.
    window.takeFrame(picture);
    QCOMPARE(window.result().size(), QSize(side, side));
    QVERIFY(window.btnSimpan->isEnabled());
    QCOMPARE(DecodePicture(EncodePhoto(window.result())).size(), QSize(side, side));
}

void PesertaPhotoTest::captureWindowWithoutCamera()
{
    if (!QMediaDevices::videoInputs().isEmpty())
        QSKIP("This machine has a camera");
    TfrmAmbilFoto window;
    // The window lives on the stack, so closing it must not also delete it.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    // With no camera the capture controls and Simpan are disabled, while taking a picture from a
    // file stays enabled.
    QVERIFY(!window.hasCamera());
    QVERIFY2(window.lblStatus->text().startsWith(QStringLiteral("Tidak ada kamera yang terpasang")),
             qPrintable(window.lblStatus->text()));
    QVERIFY(window.lblStatus->isVisible());
    QVERIFY(!window.btnCapture->isEnabled());
    QVERIFY(!window.cmbKamera->isEnabled());
    QVERIFY(!window.btnSimpan->isEnabled());
    QVERIFY(window.btnDariFile->isEnabled());
    // The file route still gives a picture to save.
    window.loadFromFile(writeJpeg(m_dir, QStringLiteral("pas.jpg"), gradient(600, 800)));
    QCOMPARE(window.result().size(), QSize(600, 800));
    QVERIFY(window.btnSimpan->isEnabled());
    // Clicking Simpan leaves the chosen picture in result().
    window.btnSimpan->click();
    QCOMPARE(window.result().size(), QSize(600, 800));
    QCOMPARE(window.result().size(), QSize(600, 800));
    QVERIFY(m_messages->messages.isEmpty());

    // Through TakePhoto, as the register calls it.
    QImage taken;
    // The action is set up before TakePhoto and runs once its modal window of that class name
    // appears. It feeds a 640x480 frame and saves it.
    WhenModalDialog<TfrmAmbilFoto>(QStringLiteral("TfrmAmbilFoto"), [&](TfrmAmbilFoto *w) {
        QVERIFY(w->lblStatus->text().startsWith(QStringLiteral("Tidak ada kamera")));
        w->takeFrame(gradient(640, 480));
        w->btnSimpan->click();
    });
    // TakePhoto returns true after Simpan, and the 640x480 frame comes back cropped to 450x450.
    QVERIFY(TakePhoto(taken));
    QCOMPARE(taken.size(), QSize(450, 450));
    // Batal leaves the target as it was.
    QImage untouched;
    // After Batal, TakePhoto returns false and the image it was given stays null.
    WhenModalDialog<TfrmAmbilFoto>(QStringLiteral("TfrmAmbilFoto"), [](TfrmAmbilFoto *w) { w->btnBatal->click(); });
    QVERIFY(!TakePhoto(untouched));
    QVERIFY(untouched.isNull());
}

void PesertaPhotoTest::captureNeedsTheViewRight()
{
    // With the rights narrowed by GrantOnly, TakePhoto shows the no-access message and aborts with
    // EAbort instead of opening the window.
    GrantOnly(3, rmView);
    QImage taken;
    QVERIFY_THROWS_EXCEPTION(EAbort, TakePhoto(taken));
    QCOMPARE(m_messages->lastText(), QString("Anda tidak diperkenankan mengakses menu ini"));
}

void PesertaPhotoTest::registerSavesKeepsAndRemovesPhoto()
{
    REQUIRE_TEST_SERVER();
    auto *form = new TfrmDataPeserta;
    form->show();
    form->openList();
    QVERIFY(form->qryDaftar->locate(QStringLiteral("idpeserta"), 1));
    form->trigger(form->_Edit);
    // A 1200x900 noise picture must come out as 450x337 and within PhotoMaxBytes, so both scaling
    // and quality reduction are exercised through the form.
    form->setFotoFromFile(writeJpeg(m_dir, QStringLiteral("ahmad.jpg"), noise(1200, 900)));
    QVERIFY(!form->imgFoto->pixmap().isNull());
    QVERIFY(form->postRow());
    // The photo is read back from the database, not from the form.
    const QByteArray stored = LoadPesertaPhoto(*KxDB->FDBCon, 1);
    QVERIFY(!stored.isEmpty() && stored.size() <= PhotoMaxBytes);
    QCOMPARE(DecodePicture(stored).size(), QSize(450, 337));

    // Another field changed: the photo stays.
    QVERIFY(form->qryDaftar->locate(QStringLiteral("idpeserta"), 1));
    // Saving a change to the phone number alone must leave the stored photo byte for byte.
    QCOMPARE(form->foto(), stored);
    form->trigger(form->_Edit);
    QTest::keyClicks(form->edtHp, QStringLiteral("0811"));
    QVERIFY(form->postRow());
    QCOMPARE(LoadPesertaPhoto(*KxDB->FDBCon, 1), stored);

    // A cancelled removal changes nothing; a saved one empties the column.
    QVERIFY(form->qryDaftar->locate(QStringLiteral("idpeserta"), 1));
    form->trigger(form->_Edit);
    // Removal empties only the form's photo. cancelRow brings the stored one back, and only a
    // posted removal empties the column.
    form->btnHapusFoto->click();
    QVERIFY(form->foto().isEmpty());
    form->cancelRow();
    QCOMPARE(form->foto(), stored);
    form->trigger(form->_Edit);
    form->btnHapusFoto->click();
    QVERIFY(form->postRow());
    QVERIFY(LoadPesertaPhoto(*KxDB->FDBCon, 1).isEmpty());
    QVERIFY(m_messages->messages.isEmpty());
}

void PesertaPhotoTest::photoOnlyWhileEditing()
{
    REQUIRE_TEST_SERVER();
    auto *form = new TfrmDataPeserta;
    form->show();
    form->openList();
    // Outside edit mode the three photo buttons are disabled.
    QVERIFY(!form->btnAmbilFoto->isEnabled());
    QVERIFY(!form->btnCapture->isEnabled());
    QVERIFY(!form->btnHapusFoto->isEnabled());
    // Setting a photo from code is refused outside edit mode. It aborts and leaves a "gagal
    // menambahkan foto" message.
    QVERIFY_THROWS_EXCEPTION(EAbort, form->setFotoFromPicture(gradient(100, 100)));
    QVERIFY(m_messages->lastText().startsWith(QStringLiteral("gagal menambahkan foto")));
    form->trigger(form->_Edit);
    QVERIFY(form->btnAmbilFoto->isEnabled() && form->btnCapture->isEnabled() && form->btnHapusFoto->isEnabled());
}

JELAVA_TEST_MAIN(PesertaPhotoTest)
#include "tst_pesertaphoto.moc"
