#include "pilgrims/PesertaService.h"

#include "pilgrims/PesertaPhoto.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

namespace {

void requireText(const QString &value, const QString &caption)
{
    if (value.trimmed().isEmpty())
        throw EValidation(caption + QStringLiteral(" harus diisi"));
}

void checkLength(const QString &value, int maxLength, const QString &caption)
{
    if (value.trimmed().size() > maxLength)
        throw EValidation(QStringLiteral("%1 terlalu panjang: paling banyak %2 huruf").arg(caption).arg(maxLength));
}

// An empty value is allowed (the column keeps no choice).
void checkChoice(const QString &value, const QStringList &choices, const QString &caption)
{
    if (!value.isEmpty() && !choices.contains(value))
        throw EValidation(QStringLiteral("%1 \"%2\" tidak dikenal; pilih salah satu: %3")
                              .arg(caption, value, choices.join(QStringLiteral(", "))));
}

QString textLiteral(const QString &value)
{
    return QuoteStr(value.trimmed());
}

QString choiceLiteral(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("null") : QuoteStr(value);
}

QString idLiteral(const QVariant &id)
{
    return id.isNull() || id.toLongLong() <= 0 ? QStringLiteral("null") : QString::number(id.toLongLong());
}

// The identity number is the pilgrim's key in the other screens: another
// pilgrim holding it is named, so that the user can find the double.
void checkIdentity(TKxConnection &tx, const TPesertaInput &input)
{
    const QString noKtp = input.noKtp.trimmed();
    QString sql = QStringLiteral("select idpeserta, nama from peserta where noktp = %1").arg(QuoteStr(noKtp));
    if (!input.id.isNull())
        sql += QStringLiteral(" and idpeserta <> %1").arg(input.id.toLongLong());
    const auto other = tx.select(sql + QStringLiteral(" limit 1"));
    if (other->isEmpty())
        return;
    const QString owner = QStringLiteral("%1 (id %2)").arg(other->textAt(0, 1), other->textAt(0, 0));
    if (noKtp.isEmpty())
        throw EValidation(QStringLiteral("No Identitas harus diisi: peserta %1 sudah tersimpan tanpa No Identitas")
                              .arg(owner));
    throw EValidation(QStringLiteral("No Identitas %1 sudah dipakai oleh peserta %2").arg(noKtp, owner));
}

} // namespace

const QStringList &JenisKelaminList()
{
    static const QStringList list{QStringLiteral("Laki-laki"), QStringLiteral("Perempuan")};
    return list;
}

const QStringList &GolDarahList()
{
    static const QStringList list{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB"), QStringLiteral("O")};
    return list;
}

const QStringList &StatusNikahList()
{
    static const QStringList list{QStringLiteral("Belum Nikah"), QStringLiteral("Nikah"), QStringLiteral("Cerai Mati"),
                                  QStringLiteral("Cerai Hidup")};
    return list;
}

const QStringList &JenisMemberList()
{
    static const QStringList list{QStringLiteral("silver"), QStringLiteral("gold"), QStringLiteral("platinum")};
    return list;
}

const QStringList &PendidikanList()
{
    static const QStringList list{
        QStringLiteral("TK"), QStringLiteral("SD"), QStringLiteral("SMP"), QStringLiteral("SMA"),
        QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3"), QStringLiteral("D4"),
        QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("Tidak Bersekolah")};
    return list;
}

const QStringList &KewarganegaraanList()
{
    static const QStringList list{QStringLiteral("WNA"), QStringLiteral("WNI")};
    return list;
}

void ValidatePeserta(const TPesertaInput &in)
{
    requireText(in.nama, QStringLiteral("Nama Peserta"));
    requireText(in.jnsKelamin, QStringLiteral("Jenis Kelamin"));
    checkChoice(in.jnsKelamin, JenisKelaminList(), QStringLiteral("Jenis Kelamin"));
    checkChoice(in.golDarah, GolDarahList(), QStringLiteral("Gol Darah"));
    checkChoice(in.statusNikah, StatusNikahList(), QStringLiteral("Status"));
    checkChoice(in.jenisMember, JenisMemberList(), QStringLiteral("Status Member"));
    checkChoice(in.pendidikan, PendidikanList(), QStringLiteral("Pendidikan Terakhir"));
    checkChoice(in.kewarganegaraan, KewarganegaraanList(), QStringLiteral("Kewarganegaraan"));
    checkLength(in.noKtp, 20, QStringLiteral("No Identitas"));
    checkLength(in.nama, 60, QStringLiteral("Nama Peserta"));
    checkLength(in.namaAyah, 60, QStringLiteral("Nama Ayah"));
    checkLength(in.namaIbu, 60, QStringLiteral("Nama Ibu"));
    checkLength(in.alamat, 150, QStringLiteral("Alamat"));
    checkLength(in.telp, 15, QStringLiteral("Telp Rumah"));
    checkLength(in.hp, 15, QStringLiteral("Handphone"));
    checkLength(in.agama, 20, QStringLiteral("Agama"));
    checkLength(in.pekerjaan, 40, QStringLiteral("Pekerjaan"));
    checkLength(in.nip, 50, QStringLiteral("NIP"));
    checkLength(in.jabatan, 50, QStringLiteral("Jabatan"));
    checkLength(in.noBpjs, 100, QStringLiteral("No BPJS"));
    if (in.img && in.img->size() > PhotoMaxBytes)
        throw EValidation(QStringLiteral("Foto terlalu besar (%1 KB): paling besar %2 KB")
                              .arg((in.img->size() + 1023) / 1024)
                              .arg(PhotoMaxBytes / 1024));
}

int SavePeserta(TKxConnection &connection, const TPesertaInput &in)
{
    ValidatePeserta(in);
    QStringList fields{QStringLiteral("noktp"), QStringLiteral("nama"), QStringLiteral("namaayah"),
                       QStringLiteral("namaibu"), QStringLiteral("alamat"), QStringLiteral("telp"),
                       QStringLiteral("hp"), QStringLiteral("tgllahir"), QStringLiteral("jnskelamin"),
                       QStringLiteral("goldarah"), QStringLiteral("agama"), QStringLiteral("statusnikah"),
                       QStringLiteral("pekerjaan"), QStringLiteral("nonaktif"), QStringLiteral("idkota"),
                       QStringLiteral("idkotalahir"), QStringLiteral("idpesertaonline"),
                       QStringLiteral("jenismember"), QStringLiteral("last_update"),
                       QStringLiteral("idtempatkerja"), QStringLiteral("idpekerjaan"), QStringLiteral("nip"),
                       QStringLiteral("jabatan"), QStringLiteral("idpropinsi"), QStringLiteral("idkecamatan"),
                       QStringLiteral("idkelurahan"), QStringLiteral("pendidikan"), QStringLiteral("nobpjs"),
                       QStringLiteral("kewarganegaraan")};
    QStringList values{textLiteral(in.noKtp), textLiteral(in.nama), textLiteral(in.namaAyah),
                       textLiteral(in.namaIbu), textLiteral(in.alamat), textLiteral(in.telp), textLiteral(in.hp),
                       in.tglLahir.isValid() ? QuoteDateSQL(in.tglLahir) : QStringLiteral("null"),
                       choiceLiteral(in.jnsKelamin), choiceLiteral(in.golDarah), textLiteral(in.agama),
                       choiceLiteral(in.statusNikah), textLiteral(in.pekerjaan), in.nonAktif ? "1" : "0",
                       idLiteral(in.idKota), idLiteral(in.idKotaLahir), idLiteral(in.idPesertaOnline),
                       choiceLiteral(in.jenisMember.isEmpty() ? QStringLiteral("silver") : in.jenisMember),
                       QStringLiteral("now()"), idLiteral(in.idTempatKerja),
                       QString::number(std::max<qint64>(in.idPekerjaan, 0)), textLiteral(in.nip),
                       textLiteral(in.jabatan), QString::number(std::max<qint64>(in.idPropinsi, 0)),
                       QString::number(std::max<qint64>(in.idKecamatan, 0)),
                       QString::number(std::max<qint64>(in.idKelurahan, 0)), choiceLiteral(in.pendidikan),
                       in.noBpjs.trimmed().isEmpty() ? QStringLiteral("null") : textLiteral(in.noBpjs),
                       QuoteStr(in.kewarganegaraan.isEmpty() ? QStringLiteral("WNI") : in.kewarganegaraan)};
    if (in.img) {
        fields << QStringLiteral("img");
        values << (in.img->isEmpty() ? QStringLiteral("null") : QuoteBlob(*in.img));
    }
    return connection.inTransaction([&](TKxConnection &tx) {
        checkIdentity(tx, in);
        if (in.id.isNull()) {
            TKxSQL sql;
            sql.TableName = QStringLiteral("peserta");
            sql.Fields = fields;
            sql.AddRow(values);
            tx.exec(sql.InsertText());
            return int(tx.lastInsertId());
        }
        const int id = in.id.toInt();
        tx.exec(TKxSQL::BuildUpdate(QStringLiteral("peserta"), fields, values, {QStringLiteral("idpeserta")},
                                    {QString::number(id)}, false));
        if (tx.affectedRows() == 0)
            throw EProgramError(QStringLiteral("Data tidak ditemukan lagi: mungkin sudah dihapus oleh pengguna lain"));
        return id;
    });
}

void DeletePeserta(TKxConnection &connection, int idPeserta)
{
    connection.inTransaction([idPeserta](TKxConnection &tx) {
        tx.exec(QStringLiteral("delete from peserta where idpeserta = %1").arg(idPeserta));
    });
}

QByteArray LoadPesertaPhoto(TKxConnection &connection, const QVariant &idPeserta)
{
    if (idPeserta.isNull())
        return QByteArray();
    const auto row = connection.select(
        QStringLiteral("select img from peserta where idpeserta = %1").arg(idPeserta.toLongLong()));
    if (row->isEmpty() || row->isNullAt(0, 0))
        return QByteArray();
    row->first();
    return row->asBytes(QStringLiteral("img"));
}
