#include "access/KaryawanService.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Pictures.h"
#include "units/SqlLiterals.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

const QString InUseMessage = QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses");
const QString GoneMessage = QStringLiteral("Data tidak ditemukan lagi: mungkin sudah dihapus oleh pengguna lain");

void requireText(const QString &caption, const QString &value)
{
    if (value.trimmed().isEmpty())
        throw EValidation(caption + QStringLiteral(" harus diisi"));
}

void checkLength(const QString &caption, const QString &value, int limit)
{
    if (value.size() > limit)
        throw EValidation(QStringLiteral("%1 terlalu panjang (maksimal %2 karakter)").arg(caption).arg(limit));
}

void checkChoice(const QString &caption, const QString &value, const QStringList &choices)
{
    if (!value.isEmpty() && !choices.contains(value))
        throw EValidation(QStringLiteral("%1 \"%2\" tidak dikenal").arg(caption, value));
}

void checkPicture(const QString &caption, const std::optional<QByteArray> &bytes)
{
    if (bytes && bytes->size() > EmployeePictureMaxBytes)
        throw EValidation(QStringLiteral("%1 lebih besar dari 60 KB").arg(caption));
}

void validate(const KaryawanInput &in)
{
    requireText(QStringLiteral("Kode karyawan"), in.kode);
    requireText(QStringLiteral("Nama karyawan"), in.nama);
    checkLength(QStringLiteral("Kode karyawan"), in.kode, 20);
    checkLength(QStringLiteral("Nama karyawan"), in.nama, 60);
    checkLength(QStringLiteral("Alamat"), in.alamat, 150);
    checkLength(QStringLiteral("Telp"), in.telp, 15);
    checkLength(QStringLiteral("Tempat lahir"), in.tptlahir, 40);
    checkLength(QStringLiteral("Agama"), in.agama, 20);
    checkLength(QStringLiteral("Pekerjaan"), in.pekerjaan, 40);
    checkChoice(QStringLiteral("Jenis kelamin"), in.jnskelamin, {QStringLiteral("Laki-laki"), QStringLiteral("Perempuan")});
    checkChoice(QStringLiteral("Golongan darah"), in.goldarah,
                {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB"), QStringLiteral("O")});
    checkChoice(QStringLiteral("Status"), in.statusnikah,
                {QStringLiteral("Belum Nikah"), QStringLiteral("Nikah"), QStringLiteral("Cerai Mati"),
                 QStringLiteral("Cerai Hidup")});
    checkPicture(QStringLiteral("Foto"), in.img);
    checkPicture(QStringLiteral("Tandatangan"), in.ttd);
}

QString pictureLiteral(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QStringLiteral("null") : QuoteBlob(bytes);
}

QString dateLiteral(const QVariant &value)
{
    const QDate date = value.toDate();
    return value.isNull() || !date.isValid() ? QStringLiteral("null") : QuoteDateSQL(date);
}

} // namespace

QString EmployeePictureColumn(EmployeePicture which)
{
    return which == EmployeePicture::Photo ? QStringLiteral("img") : QStringLiteral("ttd");
}

QByteArray EmployeePictureFromImage(const QImage &picture)
{
    if (picture.isNull())
        throw EValidation(QStringLiteral("Gambar kosong tidak bisa disimpan"));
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
    if (jpeg.isEmpty())
        throw EValidation(QStringLiteral("Gambar tidak bisa diperkecil sampai 60 KB: pilih gambar lain"));
    return jpeg;
}

QByteArray EmployeePictureFromFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (!QFileInfo(path).isReadable())
        throw EValidation(QStringLiteral("File %1 tidak bisa dibuka").arg(name));
    QString why;
    bool tooLarge = false;
    const QImage picture = ReadPictureFile(path, &why, &tooLarge);
    if (picture.isNull() && tooLarge)
        throw EValidation(QStringLiteral("File %1 tidak bisa dipakai: %2").arg(name, why));
    if (picture.isNull())
        throw EValidation(QStringLiteral("File %1 bukan gambar yang bisa dibaca").arg(name));
    return EmployeePictureFromImage(picture);
}

int SaveKaryawan(TKxConnection &connection, const KaryawanInput &in)
{
    validate(in);
    const bool isNew = in.id.isNull();
    QStringList fields{QStringLiteral("kode"), QStringLiteral("nama"), QStringLiteral("alamat"),
                       QStringLiteral("telp"), QStringLiteral("tptlahir"), QStringLiteral("tgllahir"),
                       QStringLiteral("agama"), QStringLiteral("pekerjaan"), QStringLiteral("nonaktif")};
    QStringList values{QuoteStr(in.kode), QuoteStr(in.nama), QuoteStr(in.alamat), QuoteStr(in.telp),
                       QuoteStr(in.tptlahir), dateLiteral(in.tgllahir), QuoteStr(in.agama),
                       QuoteStr(in.pekerjaan), QString::number(BoolToInt(in.nonaktif))};
    // An unchosen item is null; a new employee without a marital status
    // takes the table's default.
    auto choice = [&](const QString &column, const QString &value) {
        if (value.isEmpty() && isNew)
            return;
        fields << column;
        values << (value.isEmpty() ? QStringLiteral("null") : QuoteStr(value));
    };
    choice(QStringLiteral("jnskelamin"), in.jnskelamin);
    choice(QStringLiteral("goldarah"), in.goldarah);
    choice(QStringLiteral("statusnikah"), in.statusnikah);
    if (in.img) {
        fields << QStringLiteral("img");
        values << pictureLiteral(*in.img);
    }
    if (in.ttd) {
        fields << QStringLiteral("ttd");
        values << pictureLiteral(*in.ttd);
    }

    return connection.inTransaction([&](TKxConnection &tx) {
        if (isNew) {
            TKxSQL sql;
            sql.TableName = QStringLiteral("karyawan");
            sql.Fields = fields;
            sql.AddRow(values);
            tx.exec(sql.InsertText());
            return int(tx.lastInsertId());
        }
        const int id = in.id.toInt();
        tx.exec(TKxSQL::BuildUpdate(QStringLiteral("karyawan"), fields, values, {QStringLiteral("idkaryawan")},
                                    {QString::number(id)}, false));
        if (tx.affectedRows() == 0)
            throw EValidation(GoneMessage);
        return id;
    });
}

EmployeePictures ReadEmployeePictures(TKxConnection &connection, int idkaryawan)
{
    EmployeePictures pictures;
    auto row = connection.select(QStringLiteral("select img, ttd from karyawan where idkaryawan=%1").arg(idkaryawan));
    if (!row->isEmpty()) {
        pictures.img = row->asBytes(QStringLiteral("img"));
        pictures.ttd = row->asBytes(QStringLiteral("ttd"));
    }
    return pictures;
}

void StoreEmployeePicture(TKxConnection &connection, int idkaryawan, EmployeePicture which, const QByteArray &jpeg)
{
    if (jpeg.size() > EmployeePictureMaxBytes)
        throw EValidation(QStringLiteral("Gambar lebih besar dari 60 KB"));
    connection.inTransaction([&](TKxConnection &tx) {
        tx.exec(QStringLiteral("update karyawan set %1=%2 where idkaryawan=%3")
                    .arg(EmployeePictureColumn(which), pictureLiteral(jpeg))
                    .arg(idkaryawan));
        if (tx.affectedRows() == 0)
            throw EValidation(GoneMessage);
    });
}

void DeleteKaryawan(TKxConnection &connection, int idkaryawan)
{
    connection.inTransaction([&](TKxConnection &tx) {
        // The login table keeps no foreign key to employees: without this
        // check a login would go on naming an employee who is gone.
        auto users = tx.select(QStringLiteral("select count(*) n from `user` where idkaryawan=%1").arg(idkaryawan));
        if (users->asInteger(QStringLiteral("n")) > 0)
            throw EValidation(InUseMessage);
        tx.exec(QStringLiteral("delete from karyawan where idkaryawan=%1").arg(idkaryawan));
    });
}
