#include "units/Pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

QImage ResizeBitmap(const QImage &picture, int limit)
{
    if (picture.isNull() || limit <= 0)
        return picture;
    const int w = picture.width();
    const int h = picture.height();
    if (w <= limit && h <= limit)
        return picture;
    int newW;
    int newH;
    if (w >= h) {
        newW = limit;
        newH = int(qint64(h) * limit / w);   // truncated to whole pixels
    } else {
        newH = limit;
        newW = int(qint64(w) * limit / h);
    }
    return picture.scaled(std::max(newW, 1), std::max(newH, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray EncodeJpeg(const QImage &picture, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    QImage rgb = picture.hasAlphaChannel() ? picture.convertToFormat(QImage::Format_RGB32) : picture;
    if (!writer.write(rgb))
        return QByteArray();
    return bytes;
}

QByteArray EncodeJpegWithin(const QImage &picture, qsizetype maxBytes, int startQuality)
{
    for (int quality = startQuality; quality >= 10; quality -= 10) {
        const QByteArray bytes = EncodeJpeg(picture, quality);
        if (!bytes.isEmpty() && bytes.size() <= maxBytes)
            return bytes;
    }
    return QByteArray();
}

QImage DecodePicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read();
}
