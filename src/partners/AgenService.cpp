/*
 * Saves, deletes and loads partner kinds and partners. Each write checks the partners' menu right
 * and runs in one transaction. TFieldSet tables give each input member its column, caption, length
 * and flags. ValidateFields, SetColumns and ReadFields walk these tables, so a column added to a
 * table reaches validation, the insert or update and the load together. A null id means insert,
 * returning lastInsertId; otherwise the row is updated and its key returned.
 */
#include "partners/AgenService.h"

#include "access/MenuIndex.h"
#include "pilgrims/PesertaPhoto.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxSQL.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

const TFieldSet<TJnsAgenInput> &JnsAgenFields()
{
    // Built once, on the first call; nama is required and at most 30 characters.
    static const TFieldSet<TJnsAgenInput> set{
        QStringLiteral("jnsagen"),
        {
            {QStringLiteral("idjnsagen"), &TJnsAgenInput::id, QStringLiteral("Jenis mitra"), 0, ffKey},
            {QStringLiteral("nama"), &TJnsAgenInput::nama, QStringLiteral("Jenis mitra"), 30, ffRequired},
        },
        {}};
    return set;
}

qint64 SaveJnsAgen(TKxConnection &connection, const TJnsAgenInput &input)
{
    RequireRight(miAgen, input.id.isNull() ? rmInsert : rmEdit);
    TJnsAgenInput in = input;
    // Trimmed before validation, so a name of spaces only fails as empty.
    in.nama = in.nama.trimmed();
    ValidateFields(in, JnsAgenFields());
    // inTransaction returns the lambda's key.
    return connection.inTransaction([&](TKxConnection &tx) -> qint64 {
        TKxSQL row;
        row.TableName = QStringLiteral("jnsagen");
        SetColumns(row, in, JnsAgenFields());
        if (in.id.isNull()) {
            tx.exec(row.InsertText());
            return qint64(tx.lastInsertId());
        }
        row.Where(QStringLiteral("idjnsagen"), QString::number(in.id.toLongLong()));
        tx.exec(row.UpdateText());
        return in.id.toLongLong();
    });
}

void DeleteJnsAgen(TKxConnection &connection, qint64 id)
{
    RequireRight(miAgen, rmDelete);
    connection.inTransaction([id](TKxConnection &tx) {
        // No foreign key guards the kind on every database: a kind that
        // partners use would leave them without one.
        const bool used = !tx.select(QStringLiteral("select 1 from agen where idjnsagen = %1 limit 1 for update").arg(id))->isEmpty();
        // The message is shown when at least one partner still uses the kind.
        Check(!used, QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses"));
        tx.exec(QStringLiteral("delete from jnsagen where idjnsagen = %1").arg(id));
    });
}

const TFieldSet<TAgenInput> &AgenFields()
{
    // An empty parent is stored as null through ffNullIfEmpty. The numbers are the maximum text
    // lengths checked by ValidateFields.
    static const TFieldSet<TAgenInput> set{
        QStringLiteral("agen"),
        {
            {QStringLiteral("idagen"), &TAgenInput::id, QStringLiteral("Mitra"), 0, ffKey},
            {QStringLiteral("idjnsagen"), &TAgenInput::idJnsAgen, QStringLiteral("Jenis kemitraan"), 0, ffRequired},
            {QStringLiteral("kode"), &TAgenInput::kode, QStringLiteral("Kode Mitra"), 20, ffRequired},
            {QStringLiteral("nama"), &TAgenInput::nama, QStringLiteral("Nama Mitra"), 60, ffRequired},
            {QStringLiteral("alamat"), &TAgenInput::alamat, QStringLiteral("Alamat"), 150},
            {QStringLiteral("telp"), &TAgenInput::telp, QStringLiteral("Telp"), 30},
            {QStringLiteral("idagendari"), &TAgenInput::idAgenDari, QStringLiteral("Mitra induk"), 0, ffNullIfEmpty},
            {QStringLiteral("pinbbm"), &TAgenInput::pinBbm, QStringLiteral("WA/Pin BBM"), 10},
            {QStringLiteral("norekening"), &TAgenInput::noRekening, QStringLiteral("Nomor Rekening"), 15},
            {QStringLiteral("email"), &TAgenInput::email, QStringLiteral("Email"), 30},
            {QStringLiteral("tglgabung"), &TAgenInput::tglGabung, QStringLiteral("Tanggal Gabung")},
            {QStringLiteral("fee"), &TAgenInput::fee, QStringLiteral("Fee")},
            {QStringLiteral("nonaktif"), &TAgenInput::nonAktif, QStringLiteral("Non Aktif")},
        },
        {}};
    return set;
}

QString AgenListSql()
{
    // The left join keeps a partner whose kind is missing, with a null kind name.
    return QStringLiteral("select a.*, j.nama jnsagen from agen a left join jnsagen j on j.idjnsagen=a.idjnsagen");
}

void ValidateAgen(const TAgenInput &in)
{
    ValidateFields(in, AgenFields());
    // The fee must be 0 or more and must fit a decimal(19,4) column.
    NotNegative(in.fee, QStringLiteral("Fee"), QStringLiteral("fee"));
    Check(in.fee <= DecimalColumnLimit(19, 4), QStringLiteral("Fee terlalu besar"), QStringLiteral("fee"));
}

qint64 SaveAgen(TKxConnection &connection, const TAgenInput &input)
{
    RequireRight(miAgen, input.id.isNull() ? rmInsert : rmEdit);
    TAgenInput in = input;
    // Every text member is trimmed before validation and storage.
    for (QString *text : {&in.kode, &in.nama, &in.alamat, &in.telp, &in.pinBbm, &in.noRekening, &in.email})
        *text = text->trimmed();
    ValidateAgen(in);
    // A partner can't name itself as parent. A new partner has no id yet, so this only applies on
    // edit; for example id 7 with parent 7 is refused.
    Check(in.idAgenDari.isNull() || in.id.isNull() || in.idAgenDari.toLongLong() != in.id.toLongLong(),
          QStringLiteral("Mitra tidak bisa menjadi induk dirinya sendiri"), QStringLiteral("idagendari"));
    return connection.inTransaction([&](TKxConnection &tx) -> qint64 {
        // 0 for a new partner, which the clash count compares idagen against.
        const qint64 ownId = in.id.isNull() ? 0 : in.id.toLongLong();
        // The unique key stands behind this check; the check gives the
        // form's message and the field.
        const auto clash = tx.select(QStringLiteral("select count(*) from agen where kode = %1 and idagen <> %2")
                                         .arg(QuoteStr(in.kode))
                                         .arg(ownId));
        Check(clash->valueAt(0, 0).toInt() == 0, QStringLiteral("Kode Mitra sudah ada"), QStringLiteral("kode"));
        TKxSQL row;
        row.TableName = QStringLiteral("agen");
        SetColumns(row, in, AgenFields());
        // An unset img leaves the column untouched. An empty one stores null, and any other is
        // written as a hex literal.
        if (in.img)
            row.Set(QStringLiteral("img"), in.img->isEmpty() ? QStringLiteral("null") : QStringLiteral("0x") + QString::fromLatin1(in.img->toHex()));
        if (in.id.isNull()) {
            tx.exec(row.InsertText());
            return qint64(tx.lastInsertId());
        }
        row.Where(QStringLiteral("idagen"), QString::number(ownId));
        tx.exec(row.UpdateText());
        return ownId;
    });
}

void DeleteAgen(TKxConnection &connection, qint64 id)
{
    RequireRight(miAgen, rmDelete);
    // The row is deleted in its own transaction after the right check.
    connection.inTransaction([id](TKxConnection &tx) { tx.exec(QStringLiteral("delete from agen where idagen = %1").arg(id)); });
}

TAgenInput LoadAgen(TKxConnection &connection, qint64 id)
{
    const auto row = connection.select(QStringLiteral("select * from agen where idagen = %1").arg(id));
    Check(!row->isEmpty(), QStringLiteral("Data tidak ditemukan"));
    TAgenInput in;
    // Only columns the row actually has are read; the id then comes from the argument.
    ReadFields(in, AgenFields(), [&](const QString &c) { return row->hasField(c); }, [&](const QString &c) { return row->value(c); });
    in.id = id;
    return in;
}

TDataAgen LoadDataAgen(TKxConnection &connection, qint64 id)
{
    // A null deposit reads as 0.
    const auto row = connection.select(
        QStringLiteral("select idagen, kode, nama, alamat, telp, ifnull(nominaldeposit, 0) nominaldeposit from agen where idagen = %1").arg(id));
    TDataAgen data;
    // An unknown id returns a default TDataAgen rather than failing.
    if (row->isEmpty())
        return data;
    const TKxRowReader in(*row);
    data.idagen = in.integer(0, "idagen");
    data.kode = in.text(0, "kode");
    data.nama = in.text(0, "nama");
    data.alamat = in.text(0, "alamat");
    data.telp = in.text(0, "telp");
    data.nominaldeposit = in.decimal(0, "nominaldeposit");
    return data;
}

QByteArray AgenPhoto(const QImage &picture)
{
    // The longer side is capped at 400 with the aspect kept: 1200x800 becomes 400x266, while
    // 300x200 passes unchanged.
    constexpr int MaxSide = 400;
    QImage scaled = picture;
    if (!picture.isNull() && (picture.width() > MaxSide || picture.height() > MaxSide))
        scaled = picture.scaled(MaxSide, MaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return EncodePhoto(scaled);
}
