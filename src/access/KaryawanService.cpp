/*
 * Service functions for employee records. They validate against the field set, convert images and
 * picture files to size-bounded JPEG bytes, and write, read and delete employees. Each function
 * that writes first calls RequireRight on miKaryawan and runs its SQL inside
 * connection.inTransaction. KaryawanFields drives both the validation and the column values, while
 * the two picture columns are handled apart through pictureLiteral.
 */
#include "access/KaryawanService.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/Pictures.h"
#include "units/SqlLiterals.h"
#include "units/DateRules.h"
#include "units/Validation.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

// Raised by DeleteKaryawan when a login still names the employee.
const QString InUseMessage = QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses");
// Function statics: each list is built once, on first use, and the field set keeps pointers to
// them.
const QStringList &jenisKelaminList()
{
    static const QStringList list{QStringLiteral("Laki-laki"), QStringLiteral("Perempuan")};
    return list;
}

const QStringList &golDarahList()
{
    static const QStringList list{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB"), QStringLiteral("O")};
    return list;
}

const QStringList &statusNikahList()
{
    static const QStringList list{QStringLiteral("Belum Nikah"), QStringLiteral("Nikah"), QStringLiteral("Cerai Mati"),
                                  QStringLiteral("Cerai Hidup")};
    return list;
}

// A nullopt picture keeps the stored one, so only supplied bytes are measured; empty bytes pass.
// The limit is EmployeePictureMaxBytes, 60 * 1024 = 61440 bytes.
void checkPicture(const QString &caption, const std::optional<QByteArray> &bytes, const QString &field)
{
    Check(!bytes || bytes->size() <= EmployeePictureMaxBytes,
          QStringLiteral("%1 lebih besar dari 60 KB").arg(caption), field);
}

// Field rules come first, then the two pictures, each refusal tagged with its column name.
void validate(const KaryawanInput &in)
{
    ValidateFields(in, KaryawanFields());
    checkPicture(QStringLiteral("Foto"), in.img, QStringLiteral("img"));
    checkPicture(QStringLiteral("Tandatangan"), in.ttd, QStringLiteral("ttd"));
}

// Empty bytes become SQL null, which is how a picture is removed; any other bytes are quoted by
// QuoteBlob.
QString pictureLiteral(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QStringLiteral("null") : QuoteBlob(bytes);
}

} // namespace

const TFieldSet<KaryawanInput> &KaryawanFields()
{
    using K = KaryawanInput;
    // kode and nama are required with limits of 20 and 60. The three choice fields each carry a
    // pointer to their list of allowed values, and the pictures are not part of the set.
    static const TFieldSet<K> set{
        QStringLiteral("karyawan"),
        {
            {QStringLiteral("idkaryawan"), &K::id, QStringLiteral("Karyawan"), 0, ffKey},
            {QStringLiteral("kode"), &K::kode, QStringLiteral("Kode karyawan"), 20, ffRequired},
            {QStringLiteral("nama"), &K::nama, QStringLiteral("Nama karyawan"), 60, ffRequired},
            {QStringLiteral("alamat"), &K::alamat, QStringLiteral("Alamat"), 150},
            {QStringLiteral("telp"), &K::telp, QStringLiteral("Telp"), 15},
            {QStringLiteral("tptlahir"), &K::tptlahir, QStringLiteral("Tempat lahir"), 40},
            {QStringLiteral("tgllahir"), &K::tgllahir, QStringLiteral("Tanggal lahir")},
            {QStringLiteral("jnskelamin"), &K::jnskelamin, QStringLiteral("Jenis kelamin"), 0, ffNullIfEmpty,
             &jenisKelaminList()},
            {QStringLiteral("goldarah"), &K::goldarah, QStringLiteral("Golongan darah"), 0, ffNullIfEmpty,
             &golDarahList()},
            {QStringLiteral("agama"), &K::agama, QStringLiteral("Agama"), 20},
            {QStringLiteral("statusnikah"), &K::statusnikah, QStringLiteral("Status"), 0, ffNullIfEmpty,
             &statusNikahList()},
            {QStringLiteral("pekerjaan"), &K::pekerjaan, QStringLiteral("Pekerjaan"), 40},
            {QStringLiteral("nonaktif"), &K::nonaktif, QStringLiteral("Non Aktif")},
        },
        {}};
    return set;
}

QString EmployeePictureColumn(EmployeePicture which)
{
    // Any value other than Photo, that is Signature, maps to ttd.
    return which == EmployeePicture::Photo ? QStringLiteral("img") : QStringLiteral("ttd");
}

QByteArray EmployeePictureFromImage(const QImage &picture)
{
    if (picture.isNull())
        throw EValidation(QStringLiteral("Gambar kosong tidak bisa disimpan"));
    // Scaled to the 400-pixel side first; transparency is dealt with on the scaled result.
    QImage scaled = ResizeBitmap(picture, EmployeePictureSide);
    if (scaled.hasAlphaChannel()) {
        // JPEG has no transparency: a signature scanned onto a transparent
        // background would otherwise turn black on black.
        QImage flat(scaled.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, scaled);
        painter.end();
        scaled = flat;
    }
    const QByteArray jpeg = EncodeJpegWithin(scaled, EmployeePictureMaxBytes);
    // An empty result means no encoding fitted within 60 KB, so nothing oversize is ever returned.
    if (jpeg.isEmpty())
        throw EValidation(QStringLiteral("Gambar tidak bisa diperkecil sampai 60 KB: pilih gambar lain"));
    return jpeg;
}

QByteArray EmployeePictureFromFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // Readability is checked first so a missing or locked file gets its own message; messages name
    // only the file name, not the full path.
    if (!QFileInfo(path).isReadable())
        throw EValidation(QStringLiteral("File %1 tidak bisa dibuka").arg(name));
    QString why;
    bool tooLarge = false;
    const QImage picture = ReadPictureFile(path, &why, &tooLarge);
    // tooLarge separates a file refused for its size, whose reason comes back in why, from one
    // that holds no readable picture.
    if (picture.isNull() && tooLarge)
        throw EValidation(QStringLiteral("File %1 tidak bisa dipakai: %2").arg(name, why));
    if (picture.isNull())
        throw EValidation(QStringLiteral("File %1 bukan gambar yang bisa dibaca").arg(name));
    return EmployeePictureFromImage(picture);
}

int SaveKaryawan(TKxConnection &connection, const KaryawanInput &input)
{
    // A null id means a new employee and asks for the insert right; any other id needs the edit
    // right.
    RequireRight(miKaryawan, input.id.isNull() ? rmInsert : rmEdit);
    KaryawanInput in = input;
    // A marital status left blank stays unknown (null): it is never
    // recorded as "Belum Nikah" without the clerk choosing it.
    validate(in);
    // The birth date is judged against ServerToday rather than the local clock.
    BornBefore(in.tgllahir, ServerToday(connection), QStringLiteral("Tanggal lahir"), QStringLiteral("tgllahir"));
    TKxSQL values;
    SetColumns(values, in, KaryawanFields());
    // Only supplied pictures become columns, so nullopt leaves the stored picture out of the
    // statement.
    if (in.img)
        values.Set(QStringLiteral("img"), pictureLiteral(*in.img));
    if (in.ttd)
        values.Set(QStringLiteral("ttd"), pictureLiteral(*in.ttd));
    return connection.inTransaction([&](TKxConnection &tx) {
        // The result of UpsertById, cast to int, is returned as the employee's id.
        return int(TKxSQL::UpsertById(tx, QStringLiteral("karyawan"), QStringLiteral("idkaryawan"), in.id, values));
    });
}

EmployeePictures ReadEmployeePictures(TKxConnection &connection, int idkaryawan)
{
    EmployeePictures pictures;
    // idkaryawan is an int, so only digits are formatted into the statement.
    auto row = connection.select(QStringLiteral("select img, ttd from karyawan where idkaryawan=%1").arg(idkaryawan));
    // No row leaves both arrays empty, the same as an employee without pictures.
    if (!row->isEmpty()) {
        pictures.img = row->asBytes(QStringLiteral("img"));
        pictures.ttd = row->asBytes(QStringLiteral("ttd"));
    }
    return pictures;
}

void StoreEmployeePicture(TKxConnection &connection, int idkaryawan, EmployeePicture which, const QByteArray &jpeg)
{
    RequireRight(miKaryawan, rmEdit);
    // The size limit holds here too, whatever made the bytes; empty bytes pass and clear the
    // column.
    if (jpeg.size() > EmployeePictureMaxBytes)
        throw EValidation(QStringLiteral("Gambar lebih besar dari 60 KB"));
    connection.inTransaction([&](TKxConnection &tx) {
        tx.exec(QStringLiteral("update karyawan set %1=%2 where idkaryawan=%3")
                    .arg(EmployeePictureColumn(which), pictureLiteral(jpeg))
                    .arg(idkaryawan));
        if (tx.affectedRows() == 0)
            throw EValidation(GoneMessage());
    });
}

void DeleteKaryawan(TKxConnection &connection, int idkaryawan)
{
    RequireRight(miKaryawan, rmDelete);
    // The count of logins and the delete run in the same transaction.
    connection.inTransaction([&](TKxConnection &tx) {
        // The login table keeps no foreign key to employees: without this
        // check a login would go on naming an employee who is gone.
        auto users = tx.select(QStringLiteral("select count(*) n from `user` where idkaryawan=%1").arg(idkaryawan));
        if (users->asInteger(QStringLiteral("n")) > 0)
            throw EValidation(InUseMessage);
        tx.exec(QStringLiteral("delete from karyawan where idkaryawan=%1").arg(idkaryawan));
    });
}
