/*
 * Shrinks, encodes and decodes pictures for storage. ResizeBitmap fits the longer side to a limit
 * and keeps the proportions. EncodeJpegWithin retries EncodeJpeg at lower qualities until the
 * bytes fit a size. DecodePicture and ReadPictureFile both pass through readWithinLimits. That
 * function refuses a picture by file size, then by the size its header declares, before anything
 * is decoded. It also caps the decoder's allocation. Only ReadPictureFile applies the stored
 * orientation and reports the reason and whether a limit was hit.
 */
#include "units/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

QImage ResizeBitmap(const QImage &picture, int limit)
{
    // A null picture or a non-positive limit is returned unchanged, as is a picture that already
    // fits.
    if (picture.isNull() || limit <= 0)
        return picture;
    const int w = picture.width();
    const int h = picture.height();
    if (w <= limit && h <= limit)
        return picture;
    int newW;
    int newH;
    // The longer side becomes the limit. For 4000 x 3000 with a limit of 1000, this gives 1000 x
    // 750.
    if (w >= h) {
        newW = limit;
        newH = int(qint64(h) * limit / w);   // truncated to whole pixels
    } else {
        newH = limit;
        newW = int(qint64(w) * limit / h);
    }
    // The clamp keeps extreme shapes valid: 3000 x 1 with a limit of 1000 computes a height of 0,
    // which becomes 1.
    return picture.scaled(std::max(newW, 1), std::max(newH, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray EncodeJpeg(const QImage &picture, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // JPEG has no alpha channel, so pictures that have one are converted to RGB32 first.
    QImage rgb = picture.hasAlphaChannel() ? picture.convertToFormat(QImage::Format_RGB32) : picture;
    // A failed write gives an empty array rather than partial bytes.
    if (!writer.write(rgb))
        return QByteArray();
    return bytes;
}

QByteArray EncodeJpegWithin(const QImage &picture, qsizetype maxBytes, int startQuality)
{
    // The quality drops by 10 while it stays at 10 or more: from 85, it tries 85, 75 and so on
    // down to 15. The result is empty when no quality fits or every encoding fails.
    for (int quality = startQuality; quality >= 10; quality -= 10) {
        const QByteArray bytes = EncodeJpeg(picture, quality);
        if (!bytes.isEmpty() && bytes.size() <= maxBytes)
            return bytes;
    }
    return QByteArray();
}

namespace {

// The reader's picture, or null with the reason, within the limits.
QImage readWithinLimits(QImageReader &reader, qint64 byteSize, QString *error, bool *tooLarge)
{
    // Every refusal goes through here. It fills whichever outputs were given and returns a null
    // image. The flag separates a refusal by limit from a picture that is simply unreadable.
    auto fail = [error, tooLarge](const QString &why, bool limit) {
        if (error)
            *error = why;
        if (tooLarge)
            *tooLarge = limit;
        return QImage();
    };
    if (byteSize > MaxPictureFileBytes)
        return fail(QStringLiteral("file gambar terlalu besar (lebih dari %1 MB)").arg(MaxPictureFileBytes / (1024 * 1024)),
                    true);
    // reader.size() comes from the header without decoding, so an oversized picture is refused
    // before its pixels are allocated.
    const QSize size = reader.size();
    if (!size.isValid())
        return fail(reader.errorString().isEmpty() ? QStringLiteral("bukan gambar yang dikenali") : reader.errorString(),
                    false);
    if (size.width() > MaxPictureSide || size.height() > MaxPictureSide
        || qint64(size.width()) * size.height() > MaxPicturePixels)
        return fail(QStringLiteral("gambar terlalu besar (%1 x %2 piksel)").arg(size.width()).arg(size.height()), true);
    // The decoder's own allocation limit backs the header check up.
    reader.setAllocationLimit(int((MaxPicturePixels * 4) / (1024 * 1024)) + 1);
    const QImage picture = reader.read();
    if (picture.isNull())
        return fail(reader.errorString(), false);
    return picture;
}

} // namespace

QImage DecodePicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readWithinLimits(reader, bytes.size(), nullptr, nullptr);
}

QImage ReadPictureFile(const QString &fileName, QString *error, bool *tooLarge)
{
    // This is reset first, so a file that cannot be opened reports false.
    if (tooLarge)
        *tooLarge = false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return QImage();
    }
    QImageReader reader(&file);
    // Photos from phones carry their orientation separately.
    reader.setAutoTransform(true);
    return readWithinLimits(reader, file.size(), error, tooLarge);
}
