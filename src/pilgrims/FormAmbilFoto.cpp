/*
 * A modal, always-on-top dialog takes a photo from either a camera preview or an image file, and
 * TakePhoto runs it and hands back the picture. Cameras are listed on the first show, not in the
 * constructor. Choosing a camera replaces the QCamera in the shared capture session, whose video
 * sink keeps the newest frame in m_lastFrame. Capture crops that frame to a square, while a file
 * picture is kept as read; either becomes m_result. showResult previews m_result and enables
 * Simpan only while it exists. Batal, Simpan and the destructor each stop the camera.
 */
#include "pilgrims/FormAmbilFoto.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/PesertaPhoto.h"
#include "units/CurrentUser.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "units/Pictures.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <QVideoWidget>

namespace {

// Shown both before any camera is listed and when none is found.
const QString NoCameraText = QStringLiteral(
    "Tidak ada kamera yang terpasang.\nFoto tetap bisa diambil dari file gambar dengan tombol \"Dari File...\".");

// A 640x480 format at 29.97 fps reads "640 x 480, 30 fps (…)", with the rate rounded by qRound and
// the pixel format name in the parentheses.
QString formatText(const QCameraFormat &format)
{
    return QStringLiteral("%1 x %2, %3 fps (%4)")
        .arg(format.resolution().width())
        .arg(format.resolution().height())
        .arg(qRound(format.maxFrameRate()))
        .arg(QVideoFrameFormat::pixelFormatToString(format.pixelFormat()));
}

// A fixed size with word wrap lets status text wrap inside the frame instead of growing the
// dialog.
QLabel *pictureBox(QWidget *parent, const QString &name, const QSize &size)
{
    auto *box = new QLabel(parent);
    box->setObjectName(name);
    box->setFixedSize(size);
    box->setAlignment(Qt::AlignCenter);
    box->setFrameShape(QFrame::StyledPanel);
    box->setWordWrap(true);
    return box;
}

} // namespace

TfrmAmbilFoto::TfrmAmbilFoto(QWidget *parent)
    : TfrmBase(parent)
    , m_session(new QMediaCaptureSession(this))
{
    SetTitle(QStringLiteral("Ambil Foto"), Glyph(glCamera));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    auto *work = new QWidget(body());
    auto *workLayout = new QVBoxLayout(work);
    auto *choices = new QFormLayout;
    cmbKamera = new QComboBox(work);
    cmbKamera->setObjectName(QStringLiteral("cmbKamera"));
    cmbFormat = new QComboBox(work);
    cmbFormat->setObjectName(QStringLiteral("cmbFormat"));
    choices->addRow(QStringLiteral("Kamera"), cmbKamera);
    choices->addRow(QStringLiteral("Format"), cmbFormat);
    workLayout->addLayout(choices);

    auto *pictures = new QHBoxLayout;
    stkPreview = new QStackedWidget(work);
    stkPreview->setObjectName(QStringLiteral("stkPreview"));
    // The stack holds lblStatus and, once a camera starts, the video widget; whichever is current
    // shows whether a preview is running.
    stkPreview->setFixedSize(480, 360);
    lblStatus = pictureBox(stkPreview, QStringLiteral("lblStatus"), QSize(480, 360));
    lblStatus->setText(NoCameraText);
    stkPreview->addWidget(lblStatus);
    pictures->addWidget(stkPreview);
    auto *resultColumn = new QVBoxLayout;
    resultColumn->addWidget(new QLabel(QStringLiteral("Hasil"), work));
    imgHasil = pictureBox(work, QStringLiteral("imgHasil"), QSize(225, 225));
    resultColumn->addWidget(imgHasil);
    resultColumn->addStretch();
    pictures->addLayout(resultColumn);
    workLayout->addLayout(pictures);
    bodyLayout()->addWidget(work, 1);

    auto *buttons = new QHBoxLayout;
    btnCapture = new QPushButton(Glyph(glCamera), QStringLiteral("Capture"), body());
    btnCapture->setObjectName(QStringLiteral("btnCapture"));
    btnDariFile = new QPushButton(ThemeIcon(QStringLiteral("document-open")), QStringLiteral("Dari File..."), body());
    btnDariFile->setObjectName(QStringLiteral("btnDariFile"));
    btnSimpan = new QPushButton(Glyph(glSave), QStringLiteral("Simpan"), body());
    btnSimpan->setObjectName(QStringLiteral("btnSimpan"));
    btnBatal = new QPushButton(Glyph(glCancel), QStringLiteral("Batal"), body());
    btnBatal->setObjectName(QStringLiteral("btnBatal"));
    buttons->addWidget(btnCapture);
    buttons->addWidget(btnDariFile);
    buttons->addStretch();
    buttons->addWidget(btnSimpan);
    buttons->addWidget(btnBatal);
    // Auto-default is turned off so that pressing Enter in the combo boxes does not press a button
    // such as Simpan.
    for (QPushButton *b : {btnCapture, btnDariFile, btnSimpan, btnBatal})
        b->setAutoDefault(false);
    bodyLayout()->addLayout(buttons);

    connect(btnCapture, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { capture(); }); });
    connect(btnDariFile, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { chooseFile(); }); });
    connect(btnSimpan, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { simpan(); }); });
    // Batal stops the camera before rejecting, so the device is released while the dialog object
    // still lives on in TakePhoto.
    connect(btnBatal, &QPushButton::clicked, this, [this] {
        stopCamera();
        reject();
    });
    // activated fires only on a user choice, unlike currentIndexChanged. The setCurrentIndex calls
    // in startCamera and listFormats therefore do not restart the camera.
    connect(cmbKamera, &QComboBox::activated, this, [this](int index) {
        RunGuarded(this, [this, index] { startCamera(index); });
    });
    connect(cmbFormat, &QComboBox::activated, this, [this](int index) {
        RunGuarded(this, [this, index] { chooseFormat(index); });
    });
    // Starts with the "Belum ada foto" box shown and Simpan disabled.
    showResult();
}

TfrmAmbilFoto::~TfrmAmbilFoto()
{
    stopCamera();
}

bool TfrmAmbilFoto::hasCamera() const
{
    // True once Connect has listed at least one device.
    return cmbKamera->count() > 0;
}

void TfrmAmbilFoto::showEvent(QShowEvent *event)
{
    TfrmBase::showEvent(event);
    // The dialog is centred on the primary screen's available area each time it is shown.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Devices are listed only on the first show; later shows keep the chosen camera.
    if (!m_connected)
        Connect();
}

void TfrmAmbilFoto::Connect()
{
    // Set before listing, so a later showEvent never lists again, even when no camera was found.
    m_connected = true;
    cmbKamera->clear();
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    for (const QCameraDevice &device : cameras)
        cmbKamera->addItem(device.description());
    if (cameras.isEmpty()) {
        showNoCamera();
        return;
    }
    startCamera(0);
}

void TfrmAmbilFoto::showNoCamera()
{
    lblStatus->setText(NoCameraText);
    stkPreview->setCurrentWidget(lblStatus);
    cmbKamera->setEnabled(false);
    cmbFormat->setEnabled(false);
    btnCapture->setEnabled(false);
}

void TfrmAmbilFoto::startCamera(int deviceIndex)
{
    // The device list is fetched again rather than taken from the combo box; an index outside it
    // falls back to the no-camera state.
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (deviceIndex < 0 || deviceIndex >= cameras.size()) {
        showNoCamera();
        return;
    }
    // The previous camera is stopped and deleted before the new one is made, so at most one
    // QCamera exists at a time.
    stopCamera();
    cmbKamera->setCurrentIndex(deviceIndex);
    m_camera = new QCamera(cameras[deviceIndex], this);
    // On a camera error, the status label replaces the preview and Capture is disabled; choosing a
    // camera again re-enables it.
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &text) {
        lblStatus->setText(QStringLiteral("Kamera tidak bisa dipakai: %1").arg(text));
        stkPreview->setCurrentWidget(lblStatus);
        btnCapture->setEnabled(false);
    });
    if (!m_video) {
        // Made only when there is a camera to show.
        m_video = new QVideoWidget(stkPreview);
        m_video->setObjectName(QStringLiteral("vidPreview"));
        stkPreview->addWidget(m_video);
        // The sink keeps only the newest frame; capture reads that frame later rather than
        // grabbing one on demand.
        connect(m_video->videoSink(), &QVideoSink::videoFrameChanged, this,
                [this](const QVideoFrame &frame) { m_lastFrame = frame; });
    }
    m_session->setCamera(m_camera);
    m_session->setVideoOutput(m_video);
    stkPreview->setCurrentWidget(m_video);
    // Formats are listed only after m_camera exists, because listFormats reads them from it.
    listFormats();
    cmbKamera->setEnabled(true);
    cmbFormat->setEnabled(cmbFormat->count() > 0);
    btnCapture->setEnabled(true);
    m_camera->start();
}

void TfrmAmbilFoto::listFormats()
{
    cmbFormat->clear();
    if (!m_camera)
        return;
    const QList<QCameraFormat> formats = m_camera->cameraDevice().videoFormats();
    // The camera's current format is selected when it matches one in the list; otherwise the box
    // stays on its first entry.
    const QCameraFormat current = m_camera->cameraFormat();
    for (int i = 0; i < formats.size(); ++i) {
        cmbFormat->addItem(formatText(formats[i]));
        if (formats[i] == current)
            cmbFormat->setCurrentIndex(i);
    }
}

void TfrmAmbilFoto::chooseFormat(int formatIndex)
{
    if (!m_camera)
        return;
    const QList<QCameraFormat> formats = m_camera->cameraDevice().videoFormats();
    if (formatIndex < 0 || formatIndex >= formats.size())
        return;
    // The camera is stopped and the old frame dropped before the format changes, so a capture
    // right afterwards cannot take a frame in the previous format.
    m_camera->stop();
    m_lastFrame = QVideoFrame();
    m_camera->setCameraFormat(formats[formatIndex]);
    m_camera->start();
}

void TfrmAmbilFoto::stopCamera()
{
    if (!m_camera)
        return;
    m_camera->stop();
    // The camera is detached from the session before deletion, so the session keeps no pointer to
    // a deleted camera.
    m_session->setCamera(nullptr);
    delete m_camera;
    m_camera = nullptr;
    // Clearing the frame means a capture after stopping finds no image.
    m_lastFrame = QVideoFrame();
}

void TfrmAmbilFoto::capture()
{
    if (!m_camera || !m_camera->isActive())
        ShowMsg(QStringLiteral("Kamera belum menyala"), true);
    QVideoFrame frame = m_lastFrame;
    // A copy of the last frame is converted; an invalid frame gives a null image.
    const QImage still = frame.isValid() ? frame.toImage() : QImage();
    if (still.isNull())
        ShowMsg(QStringLiteral("Belum ada gambar dari kamera: tunggu sampai gambar tampil, lalu ulangi"), true);
    takeFrame(still);
}

void TfrmAmbilFoto::takeFrame(const QImage &frame)
{
    // Unlike a file picture, a camera frame is cropped by CropCaptureSquare before becoming the
    // result.
    m_result = CropCaptureSquare(frame);
    showResult();
}

void TfrmAmbilFoto::loadFromFile(const QString &fileName)
{
    QString why;
    // why receives the reader's reason, which goes into the EValidation message.
    const QImage picture = ReadPictureFile(fileName, &why);
    if (picture.isNull())
        throw EValidation(QStringLiteral("File tidak bisa dibaca sebagai gambar: %1").arg(why));
    m_result = picture;
    showResult();
}

void TfrmAmbilFoto::chooseFile()
{
    // The first filter is the default and shows only JPEG files; the second also offers PNG and
    // BMP.
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Ambil Foto dari File"), QString(),
        QStringLiteral("JPEG Image File Only (*.jpg *.jpeg);;Gambar (*.jpg *.jpeg *.png *.bmp)"));
    // Cancelling the file dialog gives an empty name and keeps the current result.
    if (!file.isEmpty())
        loadFromFile(file);
}

void TfrmAmbilFoto::showResult()
{
    if (m_result.isNull()) {
        imgHasil->setPixmap(QPixmap());
        imgHasil->setText(QStringLiteral("Belum ada foto"));
    } else {
        // The preview is scaled to fit the 225x225 box with its aspect ratio kept; m_result itself
        // stays at full size.
        imgHasil->setPixmap(QPixmap::fromImage(
            m_result.scaled(imgHasil->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    btnSimpan->setEnabled(!m_result.isNull());
}

void TfrmAmbilFoto::simpan()
{
    if (m_result.isNull())
        ShowMsg(QStringLiteral("Belum ada foto yang diambil"), true);
    // The camera is released before accepting; TakePhoto then reads the picture through result().
    stopCamera();
    accept();
}

void TfrmAmbilFoto::closeButtonClicked()
{
    // The window's close button goes through Batal, so the camera is stopped the same way.
    btnBatal->click();
}

bool TakePhoto(QImage &target)
{
    // Opening requires the view right of miPeserta.
    if (!HasRight(miPeserta, rmView))
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    // One capture window at a time: the camera serves only one.
    static QPointer<TfrmAmbilFoto> open;
    // A second call while the window exists brings that window forward and returns false without
    // touching target.
    if (open) {
        open->raise();
        open->activateWindow();
        return false;
    }
    // The form has no parent and is deleted right after ExecModal, which also clears the QPointer.
    auto *form = new TfrmAmbilFoto();
    open = form;
    const int result = ExecModal(form);
    // The result is copied before the form is deleted.
    const QImage picture = form->result();
    delete form;
    // target changes only when the dialog was accepted with a picture.
    if (result != QDialog::Accepted || picture.isNull())
        return false;
    target = picture;
    return true;
}
