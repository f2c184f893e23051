#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The pilgrim's photo: a JPEG whose longer side is at most 450 pixels and
// which fits the photo column (a BLOB, 65,535 bytes). A server that is not
// strict cuts a larger value without a word and keeps a broken picture, so
// every route to the column goes through EncodePhoto.

constexpr int PhotoMaxSide = 450;
constexpr qsizetype PhotoMaxBytes = 65535;

// The still of a camera frame: a square from the top-left corner whose side
// is the smaller of the frame's sides and 450 (never outside the frame).
QImage CropCaptureSquare(const QImage &frame);

// The picture scaled down to at most 450 pixels on its longer side and
// encoded as JPEG, the quality lowered step by step until the bytes fit
// maxBytes. Raises EValidation when the picture is empty or cannot be made
// small enough.
QByteArray EncodePhoto(const QImage &picture, qsizetype maxBytes = PhotoMaxBytes);

// Reads a picture file (turned upright by its orientation tag) and makes
// the photo bytes of it. Raises EValidation with the reason when the file
// cannot be read as a picture.
QByteArray LoadPhotoFile(const QString &fileName);

// Writes the stored bytes to a file as they are. Raises EValidation
// "gagal menyimpan foto" when the file cannot be written.
void SavePhotoFile(const QByteArray &bytes, const QString &fileName);
