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
// Pictures are decoded only within these limits, checked from the file's
// header before any pixel is decoded: a crafted or huge file (a JPEG of
// 60000 x 60000 pixels is a few kilobytes) must not take the memory of the
// workstation.
constexpr qint64 MaxPictureFileBytes = 30 * 1024 * 1024;
constexpr int MaxPictureSide = 12000;
constexpr qint64 MaxPicturePixels = 50'000'000;

// Decodes stored picture bytes; a null image when they are not a picture
// or exceed the limits.
QImage DecodePicture(const QByteArray &bytes);
// Reads a picture file (turned as its orientation tag says) within the
// limits; a null image with the reason in error otherwise, and tooLarge
// set when it was the limits that refused it.
QImage ReadPictureFile(const QString &fileName, QString *error = nullptr, bool *tooLarge = nullptr);
