#pragma once

#include "forms/FormBase.h"

#include <QImage>
#include <QVideoFrame>

class QCamera;
class QComboBox;
class QLabel;
class QMediaCaptureSession;
class QPushButton;
class QStackedWidget;
class QVideoWidget;

// The photo capture window: a camera of the computer with its format, a
// live preview, and "Capture", which takes the current frame and keeps a
// square of it (the smaller of the frame's sides and 450 pixels, from the
// top-left corner) as the result. A picture file can serve instead, which
// is the only way when no camera is attached: the window then says so.
// "Simpan" hands the result to the caller; "Batal" stops the camera.
class TfrmAmbilFoto : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmAmbilFoto(QWidget *parent = nullptr);
    ~TfrmAmbilFoto() override;

    QComboBox *cmbKamera;
    QComboBox *cmbFormat;
    QStackedWidget *stkPreview;
    QLabel *lblStatus;
    QLabel *imgHasil;
    QPushButton *btnCapture;
    QPushButton *btnDariFile;
    QPushButton *btnSimpan;
    QPushButton *btnBatal;

    bool hasCamera() const;
    // Lists the cameras and starts the preview of the first one (done when
    // the window is shown).
    void Connect();
    // The still of a frame: cropped to the square and shown as the result.
    void takeFrame(const QImage &frame);
    // A picture file as the result, whole. Raises EValidation when the file
    // is not a picture.
    void loadFromFile(const QString &fileName);
    QImage result() const { return m_result; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeButtonClicked() override;

private:
    void listFormats();
    void startCamera(int deviceIndex);
    void chooseFormat(int formatIndex);
    void stopCamera();
    void capture();
    void chooseFile();
    void simpan();
    void showResult();
    void showNoCamera();

    QMediaCaptureSession *m_session;
    QCamera *m_camera = nullptr;
    QVideoWidget *m_video = nullptr;
    QVideoFrame m_lastFrame;
    QImage m_result;
    bool m_connected = false;
};

// Shows the capture window (view right of the pilgrim register, menu 4);
// true with the picture in target when the user saved one.
bool TakePhoto(QImage &target);
