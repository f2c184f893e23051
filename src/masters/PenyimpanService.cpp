/*
 * Describes, validates, saves, reads and deletes cash holders in penyimpan, and lists or checks
 * the holders of the reference currency. SavePenyimpan checks the insert or edit right, trims the
 * texts, capitalises the currency code and drops the bank or employee link the kind doesn't use.
 * It then validates and upserts by id in one transaction with an audit entry. Deletion is audited
 * the same way, with its before state read first.
 */
#include "masters/PenyimpanService.h"

#include "access/MenuIndex.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"

const TFieldSet<TPenyimpanInput> &PenyimpanFields()
{
    static const TFieldSet<TPenyimpanInput> set{
        QStringLiteral("penyimpan"),
        {
            {QStringLiteral("idpenyimpan"), &TPenyimpanInput::id, QStringLiteral("Penyimpan"), 0, ffKey},
            {QStringLiteral("nama"), &TPenyimpanInput::nama, QStringLiteral("Nama/Keterangan"), 30, ffRequired},
            {QStringLiteral("kodeuang"), &TPenyimpanInput::kodeUang, QStringLiteral("Nama mata uang"), 3, ffRequired},
            {QStringLiteral("jenis"), &TPenyimpanInput::jenis, QStringLiteral("Jenis Penyimpan")},
            {QStringLiteral("idbank"), &TPenyimpanInput::idBank, QStringLiteral("Nama Bank"), 0, ffNullIfEmpty},
            {QStringLiteral("idkaryawan"), &TPenyimpanInput::idKaryawan, QStringLiteral("Karyawan"), 0,
             ffNullIfEmpty},
            {QStringLiteral("nonaktif"), &TPenyimpanInput::nonAktif, QStringLiteral("Non Aktif")},
        },
        {}};
    return set;
}

// Any kind without a name here gives an empty string, which ValidatePenyimpan turns into the kind
// error.
QString NamaJenisPenyimpan(int jenis)
{
    switch (jenis) {
    case jpBrankas: return QStringLiteral("Brankas");
    case jpBank: return QStringLiteral("Bank");
    case jpKaryawan: return QStringLiteral("Karyawan");
    default: return QString();
    }
}

void ValidatePenyimpan(const TPenyimpanInput &in)
{
    // Column rules come first, then the kind, then the link the kind needs, so the first broken
    // rule is the one reported.
    ValidateFields(in, PenyimpanFields());
    Check(!NamaJenisPenyimpan(in.jenis).isEmpty(),
          QStringLiteral("Jenis Penyimpan harus 1 (Brankas), 2 (Bank) atau 3 (Karyawan)"), QStringLiteral("jenis"));
    // A bank account without its bank could not be told from the others.
    if (in.jenis == jpBank)
        RequiredIf(!FieldDetail::emptyId(in.idBank), QStringLiteral("Nama Bank"), QStringLiteral("idbank"));
    if (in.jenis == jpKaryawan)
        RequiredIf(!FieldDetail::emptyId(in.idKaryawan), QStringLiteral("Karyawan"), QStringLiteral("idkaryawan"));
}

int SavePenyimpan(TKxConnection &connection, const TPenyimpanInput &input)
{
    const bool isNew = input.id.isNull();
    RequireRight(miPenyimpanUang, isNew ? rmInsert : rmEdit);
    TPenyimpanInput in = input;
    in.nama = in.nama.trimmed();
    in.kodeUang = in.kodeUang.trimmed().toUpper();
    // A holder whose kind is not bank loses its bank: a safe saved with bank 5 is stored with no
    // bank, so only the matching link reaches validation and the write.
    if (in.jenis != jpBank)
        in.idBank = QVariant();
    if (in.jenis != jpKaryawan)
        in.idKaryawan = QVariant();
    ValidatePenyimpan(in);
    TKxSQL values;
    SetColumns(values, in, PenyimpanFields(),
               isNew ? QStringList() : QStringList{QStringLiteral("nama"), QStringLiteral("nonaktif")});
    // Validation and the column values are done before the transaction opens, so bad input never
    // starts one.
    return connection.inTransaction([&](TKxConnection &tx) {
        TAuditedRow audit(tx, QStringLiteral("penyimpan"), QStringLiteral("idpenyimpan"));
        if (!isNew)
            audit.before(in.id);
        const int id = int(TKxSQL::UpsertById(tx, QStringLiteral("penyimpan"), QStringLiteral("idpenyimpan"), in.id, values));
        // Recorded with the id the upsert returned, so a new holder's entry carries its new id.
        audit.record(isNew ? aaTambah : aaUbah, id);
        return id;
    });
}

TPenyimpanInput LoadPenyimpan(TKxConnection &connection, qint64 idPenyimpan)
{
    const auto row =
        connection.select(QStringLiteral("select * from penyimpan where idpenyimpan = %1").arg(idPenyimpan));
    // A holder that is no longer stored raises the gone message instead of giving an empty holder.
    if (row->isEmpty())
        throw EValidation(GoneMessage());
    TPenyimpanInput in;
    ReadFields(in, PenyimpanFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->valueAt(0, row->requireField(c)); });
    return in;
}

void DeletePenyimpan(TKxConnection &connection, qint64 idPenyimpan)
{
    RequireRight(miPenyimpanUang, rmDelete);
    connection.inTransaction([idPenyimpan](TKxConnection &tx) {
        TAuditedRow audit(tx, QStringLiteral("penyimpan"), QStringLiteral("idpenyimpan"));
        audit.before(idPenyimpan);
        tx.exec(QStringLiteral("delete from penyimpan where idpenyimpan = %1").arg(idPenyimpan));
        audit.record(aaHapus, idPenyimpan);
    });
}

std::vector<TPenyimpanAcuan> LoadPenyimpanAcuan(TKxConnection &connection)
{
    std::vector<TPenyimpanAcuan> list;
    // ELT picks the kind's label by its number and gives NULL for any other number. The condition
    // on m.acuan drops holders whose currency is missing, since the left-joined acuan is then
    // NULL.
    const auto rows = connection.select(QStringLiteral(
        "select p.idpenyimpan, p.nama, p.kodeuang, elt(p.jenis, 'Brankas', 'Bank', 'Kas Ditangan') as tipe "
        "from penyimpan p left join matauang m on m.kodeuang = p.kodeuang where m.acuan = 1 "
        "order by p.nama, p.idpenyimpan"));
    for (int r = 0; r < rows->recordCount(); ++r)
        list.push_back({rows->valueAt(r, 0).toLongLong(), rows->textAt(r, 1), rows->textAt(r, 2), rows->textAt(r, 3)});
    return list;
}

void CheckPenyimpanAcuan(TKxConnection &connection, qint64 idPenyimpan)
{
    const auto holder = connection.select(
        QStringLiteral("select m.acuan from penyimpan p left join matauang m on m.kodeuang = p.kodeuang "
                       "where p.idpenyimpan = %1")
            .arg(idPenyimpan));
    // Fails when the holder doesn't exist, its currency isn't stored (a null acuan reads as 0) or
    // the currency is not the reference one.
    Check(!holder->isEmpty() && holder->valueAt(0, 0).toInt() == 1,
          QStringLiteral("Dibayar via harus penyimpan uang dengan mata uang acuan"), QStringLiteral("idpenyimpan"));
}
