/*
 * Turns camera frames and picture files into stored photo bytes, and writes stored bytes back to
 * files. Every path to stored bytes goes through EncodePhoto, which scales the picture to
 * PhotoMaxSide and fits the JPEG into the byte limit, or raises EValidation.
 */
#include "pilgrims/PesertaPhoto.h"

#include "units/KxErrors.h"
#include "units/Pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

QImage CropCaptureSquare(const QImage &frame)
{
    if (frame.isNull())
        return QImage();
    // A 640×480 frame gives a 450×450 square from its top-left corner; a 300×400 frame gives a
    // 300×300 one.
    const int side = std::min({frame.width(), frame.height(), PhotoMaxSide});
    return frame.copy(0, 0, side, side);
}

QByteArray EncodePhoto(const QImage &picture, qsizetype maxBytes)
{
    if (picture.isNull())
        throw EValidation(QStringLiteral("Foto kosong: tidak ada gambar yang bisa disimpan"));
    const QImage scaled = ResizeBitmap(picture, PhotoMaxSide);
    const QByteArray bytes = EncodeJpegWithin(scaled, maxBytes);
    // An empty result means no quality fitted; with the default limit, the message says 63 KB
    // (65535 / 1024).
    if (bytes.isEmpty())
        throw EValidation(QStringLiteral("Foto terlalu besar: walau mutu JPEG diturunkan, ukurannya tetap "
                                         "lebih dari %1 KB. Gunakan foto yang lebih sederhana.")
                              .arg(maxBytes / 1024));
    return bytes;
}

QByteArray LoadPhotoFile(const QString &fileName)
{
    // Phone pictures are stored sideways with a tag that says so; the
    // reader turns them, within the size limits.
    QString why;
    const QImage picture = ReadPictureFile(fileName, &why);
    if (picture.isNull())
        throw EValidation(QStringLiteral("File %1 tidak bisa dibaca sebagai gambar: %2")
                              .arg(QFileInfo(fileName).fileName(), why));
    return EncodePhoto(picture);
}

void SavePhotoFile(const QByteArray &bytes, const QString &fileName)
{
    QSaveFile file(fileName);
    // Empty bytes are refused before the file is opened. QSaveFile replaces the target only on
    // commit, so a failed write leaves an existing file as it was.
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EValidation(QStringLiteral("gagal menyimpan foto"));
}
