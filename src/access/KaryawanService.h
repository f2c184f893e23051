#pragma once

#include "units/FieldDescriptor.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariant>
#include <optional>

class TKxConnection;

// The employee register: saving an employee, his photo and signature,
// and deleting him. The screens and jelavactl call these; every function
// raises EValidation (a message for the user) or EDatabaseError.

// Pictures are kept as JPEG, at most 400 pixels on the longer side and no
// larger than the 60 KB the form promises (the column holds 64 KB).
constexpr int EmployeePictureSide = 400;
constexpr qsizetype EmployeePictureMaxBytes = 60 * 1024;

enum class EmployeePicture { Photo, Signature };
// The column of the picture: img or ttd.
QString EmployeePictureColumn(EmployeePicture which);

// The stored form of a picture: scaled down to 400 pixels, encoded as
// JPEG at the best quality that fits in 60 KB. Raises EValidation when the
// picture is empty or cannot be made small enough.
QByteArray EmployeePictureFromImage(const QImage &picture);
// The same from a picture file; an unreadable file or one that holds no
// picture raises EValidation naming the file.
QByteArray EmployeePictureFromFile(const QString &path);

struct KaryawanInput
{
    QVariant id;            // null: a new employee
    QString kode;
    QString nama;
    QString alamat;
    QString telp;
    QString tptlahir;
    QDate tgllahir;         // invalid: not known
    QString jnskelamin;     // "Laki-laki", "Perempuan" or empty
    QString goldarah;       // "A", "B", "AB", "O" or empty
    QString agama;
    QString statusnikah;    // empty: the table's default for a new employee
    QString pekerjaan;
    bool nonaktif = false;
    // Pictures: nullopt keeps the stored one, empty bytes remove it.
    std::optional<QByteArray> img;
    std::optional<QByteArray> ttd;
};

// The columns of an employee (`karyawan`) for the form, the statements and
// jelavactl; the pictures travel apart.
const TFieldSet<KaryawanInput> &KaryawanFields();

// Checks the input (code and name required, lengths, choices, picture
// sizes) and writes the employee in one transaction; returns his id.
// Needs the insert (new) or edit right of the employee menu.
int SaveKaryawan(TKxConnection &connection, const KaryawanInput &input);

struct EmployeePictures
{
    QByteArray img;
    QByteArray ttd;
};
// The stored pictures of an employee (empty when none or no such employee).
EmployeePictures ReadEmployeePictures(TKxConnection &connection, int idkaryawan);
// Replaces one picture of a stored employee; empty bytes remove it. Needs
// the edit right.
void StoreEmployeePicture(TKxConnection &connection, int idkaryawan, EmployeePicture which, const QByteArray &jpeg);

// Deletes an employee. One that a login still names is refused, like one
// that documents refer to. Needs the delete right.
void DeleteKaryawan(TKxConnection &connection, int idkaryawan);
