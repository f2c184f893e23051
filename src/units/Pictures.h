#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Scales the picture so that its longer side equals the limit when either
// side is larger; smaller pictures are left as they are.
QImage ResizeBitmap(const QImage &picture, int limit);
// JPEG bytes of the picture at the given quality.
QByteArray EncodeJpeg(const QImage &picture, int quality = 90);
// JPEG bytes no larger than maxBytes, lowering the quality step by step;
// empty when even the lowest quality does not fit.
QByteArray EncodeJpegWithin(const QImage &picture, qsizetype maxBytes, int startQuality = 90);
// Decodes stored picture bytes; a null image when they are not a picture.
QImage DecodePicture(const QByteArray &bytes);
