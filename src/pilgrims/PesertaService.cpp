/*
 * Stores and reads pilgrims in the peserta table through PesertaFields, the one field set behind
 * the column list, validation, writing and reading. SavePeserta checks the right, normalizes the
 * input, validates it and builds the column values. Then, inside one transaction, it checks that
 * the identity number is free and inserts or updates by id. The photo travels outside the field
 * set: it is written only when the input carries one and is read separately by LoadPesertaPhoto.
 * The choice lists are built once and shared by the field set and the screen.
 */
#include "pilgrims/PesertaService.h"

#include "access/MenuIndex.h"
#include "pilgrims/PesertaPhoto.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

namespace {

// The identity number is the pilgrim's key in the other screens: another
// pilgrim holding it is named, so that the user can find the double.
void checkIdentity(TKxConnection &tx, const TPesertaInput &input)
{
    const QString noKtp = input.noKtp.trimmed();
    // On edit, the pilgrim's own id is excluded so it cannot clash with itself; a new pilgrim
    // (null id) is checked against all.
    QString sql = QStringLiteral("select idpeserta, nama from peserta where noktp = %1").arg(QuoteStr(noKtp));
    if (!input.id.isNull())
        sql += QStringLiteral(" and idpeserta <> %1").arg(input.id.toLongLong());
    const auto other = tx.select(sql + QStringLiteral(" limit 1"));
    if (other->isEmpty())
        return;
    const QString owner = QStringLiteral("%1 (id %2)").arg(other->textAt(0, 1), other->textAt(0, 0));
    // Two empty numbers also clash, so only one pilgrim can be stored without an identity number;
    // the message then asks for a number rather than calling it used.
    if (noKtp.isEmpty())
        throw EValidation(QStringLiteral("No Identitas harus diisi: peserta %1 sudah tersimpan tanpa No Identitas")
                              .arg(owner),
                          QStringLiteral("noktp"));
    throw EValidation(QStringLiteral("No Identitas %1 sudah dipakai oleh peserta %2").arg(noKtp, owner),
                      QStringLiteral("noktp"));
}

// The input as it is stored: texts trimmed, the list choices that have a
// default taking it when empty, the region ids never below 0.
TPesertaInput normalized(const TPesertaInput &input)
{
    TPesertaInput in = input;
    // Trimmed before validation, so "  Budi " is checked and stored as "Budi", and a name of
    // blanks becomes empty before ValidateFields sees it.
    for (QString *text : {&in.noKtp, &in.nama, &in.namaAyah, &in.namaIbu, &in.alamat, &in.telp, &in.hp, &in.agama,
                          &in.pekerjaan, &in.nip, &in.jabatan, &in.noBpjs})
        *text = text->trimmed();
    // An empty member status or citizenship is stored as its default value, not as empty.
    if (in.jenisMember.isEmpty())
        in.jenisMember = QStringLiteral("silver");
    if (in.kewarganegaraan.isEmpty())
        in.kewarganegaraan = QStringLiteral("WNI");
    for (qint64 *id : {&in.idPekerjaan, &in.idPropinsi, &in.idKecamatan, &in.idKelurahan})
        *id = std::max<qint64>(*id, 0);
    return in;
}

} // namespace

const QStringList &JenisKelaminList()
{
    // Built once, on the first call. The field set keeps the address of each list, and the static
    // keeps the list alive for as long as the set needs it.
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

const TFieldSet<TPesertaInput> &PesertaFields()
{
    using P = TPesertaInput;
    // Each entry gives the column, the member, the caption, a text width (0 where none is given),
    // the flags and, for list columns, the allowed values. The set is built once and used by
    // ValidatePeserta, SavePeserta and LoadPeserta.
    static const TFieldSet<P> set{
        QStringLiteral("peserta"),
        {
            {QStringLiteral("idpeserta"), &P::id, QStringLiteral("Peserta"), 0, ffKey},
            {QStringLiteral("nama"), &P::nama, QStringLiteral("Nama Peserta"), 60, ffRequired},
            {QStringLiteral("jnskelamin"), &P::jnsKelamin, QStringLiteral("Jenis Kelamin"), 0, ffRequired | ffNullIfEmpty,
             &JenisKelaminList()},
            {QStringLiteral("noktp"), &P::noKtp, QStringLiteral("No Identitas"), 20},
            {QStringLiteral("namaayah"), &P::namaAyah, QStringLiteral("Nama Ayah"), 60},
            {QStringLiteral("namaibu"), &P::namaIbu, QStringLiteral("Nama Ibu"), 60},
            {QStringLiteral("alamat"), &P::alamat, QStringLiteral("Alamat"), 150},
            {QStringLiteral("telp"), &P::telp, QStringLiteral("Telp Rumah"), 15},
            {QStringLiteral("hp"), &P::hp, QStringLiteral("Handphone"), 15},
            {QStringLiteral("tgllahir"), &P::tglLahir, QStringLiteral("Tgl Lahir")},
            {QStringLiteral("goldarah"), &P::golDarah, QStringLiteral("Gol Darah"), 0, ffNullIfEmpty, &GolDarahList()},
            {QStringLiteral("agama"), &P::agama, QStringLiteral("Agama"), 20},
            {QStringLiteral("statusnikah"), &P::statusNikah, QStringLiteral("Status"), 0, ffNullIfEmpty,
             &StatusNikahList()},
            {QStringLiteral("pekerjaan"), &P::pekerjaan, QStringLiteral("Pekerjaan"), 40},
            {QStringLiteral("nonaktif"), &P::nonAktif, QStringLiteral("Non Aktif")},
            {QStringLiteral("idkota"), &P::idKota, QStringLiteral("Kota"), 0, ffNullIfEmpty},
            {QStringLiteral("idkotalahir"), &P::idKotaLahir, QStringLiteral("Tempat Lahir"), 0, ffNullIfEmpty},
            {QStringLiteral("idpesertaonline"), &P::idPesertaOnline, QStringLiteral("Peserta online"), 0,
             ffNullIfEmpty},
            {QStringLiteral("jenismember"), &P::jenisMember, QStringLiteral("Status Member"), 0, ffNullIfEmpty,
             &JenisMemberList()},
            {QStringLiteral("idtempatkerja"), &P::idTempatKerja, QStringLiteral("Perusahaan Tempat Kerja"), 0,
             ffNullIfEmpty},
            {QStringLiteral("idpekerjaan"), &P::idPekerjaan, QStringLiteral("Pekerjaan")},
            {QStringLiteral("nip"), &P::nip, QStringLiteral("NIP"), 50},
            {QStringLiteral("jabatan"), &P::jabatan, QStringLiteral("Jabatan"), 50},
            {QStringLiteral("idpropinsi"), &P::idPropinsi, QStringLiteral("Propinsi")},
            {QStringLiteral("idkecamatan"), &P::idKecamatan, QStringLiteral("Kecamatan")},
            {QStringLiteral("idkelurahan"), &P::idKelurahan, QStringLiteral("Kelurahan")},
            {QStringLiteral("pendidikan"), &P::pendidikan, QStringLiteral("Pendidikan Terakhir"), 0, ffNullIfEmpty,
             &PendidikanList()},
            {QStringLiteral("nobpjs"), &P::noBpjs, QStringLiteral("No BPJS"), 100, ffNullIfEmpty},
            {QStringLiteral("kewarganegaraan"), &P::kewarganegaraan, QStringLiteral("Kewarganegaraan"), 0, 0,
             &KewarganegaraanList()},
        },
        {}};
    return set;
}

void ValidatePeserta(const TPesertaInput &in)
{
    ValidateFields(in, PesertaFields());
    // The photo is checked here because it is not in the field set. The size rounds up, so 70,000
    // bytes shows as 69 KB against a limit of 63 KB.
    if (in.img && in.img->size() > PhotoMaxBytes)
        throw EValidation(QStringLiteral("Foto terlalu besar (%1 KB): paling besar %2 KB")
                              .arg((in.img->size() + 1023) / 1024)
                              .arg(PhotoMaxBytes / 1024));
}

int SavePeserta(TKxConnection &connection, const TPesertaInput &input)
{
    // The right is checked before anything else is done: insert for a null id, edit otherwise.
    RequireRight(miPeserta, input.id.isNull() ? rmInsert : rmEdit);
    // Normalized before validation, so lengths and list values are checked on what is actually
    // stored.
    const TPesertaInput in = normalized(input);
    ValidatePeserta(in);
    TKxSQL values;
    SetColumns(values, in, PesertaFields());
    // now() is set as an SQL expression, so the timestamp comes from the server's clock.
    values.Set(QStringLiteral("last_update"), QStringLiteral("now()"));
    // Without a photo in the input, the img column is left out of the statement; an empty array
    // writes NULL.
    if (in.img)
        values.Set(QStringLiteral("img"), in.img->isEmpty() ? QStringLiteral("null") : QuoteBlob(*in.img));
    return connection.inTransaction([&](TKxConnection &tx) {
        // The duplicate check runs inside the same transaction as the write, so a failed check
        // stores nothing.
        checkIdentity(tx, in);
        return int(TKxSQL::UpsertById(tx, QStringLiteral("peserta"), QStringLiteral("idpeserta"), in.id, values));
    });
}

void DeletePeserta(TKxConnection &connection, int idPeserta)
{
    RequireRight(miPeserta, rmDelete);
    connection.inTransaction([idPeserta](TKxConnection &tx) {
        tx.exec(QStringLiteral("delete from peserta where idpeserta = %1").arg(idPeserta));
    });
}

TPesertaInput LoadPeserta(TKxConnection &connection, qint64 idPeserta)
{
    QStringList columns;
    // The select names exactly the field-set columns, so the photo BLOB is not read here.
    for (const TField<TPesertaInput> &field : PesertaFields().fields)
        columns << field.column;
    const auto row = connection.select(QStringLiteral("select %1 from peserta where idpeserta = %2")
                                           .arg(columns.join(QStringLiteral(", ")))
                                           .arg(idPeserta));
    // No row means there is no pilgrim with that id, reported with GoneMessage.
    if (row->isEmpty())
        throw EValidation(GoneMessage());
    TPesertaInput in;
    ReadFields(in, PesertaFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->valueAt(0, row->requireField(c)); });
    return in;
}

QByteArray LoadPesertaPhoto(TKxConnection &connection, const QVariant &idPeserta)
{
    // A null id, such as a pilgrim not yet saved, has no photo to read.
    if (idPeserta.isNull())
        return QByteArray();
    const auto row = connection.select(
        QStringLiteral("select img from peserta where idpeserta = %1").arg(idPeserta.toLongLong()));
    // No row and a NULL photo both give an empty array.
    if (row->isEmpty() || row->isNullAt(0, 0))
        return QByteArray();
    row->first();
    return row->asBytes(QStringLiteral("img"));
}
