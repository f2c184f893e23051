/*
 * Describes each reference table as a field set, which gives its table name, its columns, the row
 * members they map to, their captions and their flags, and binds that set to a menu index in a
 * table descriptor. Three functions then save, delete and load rows of any table through that
 * descriptor. Save and load both go by the same field set, so a table only ever writes and reads
 * the columns its set names. Each set and descriptor is built once in a function-local static, so
 * the references handed out stay valid for the program's life.
 */
#include "masters/ReferenceTable.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/MasterKeys.h"
#include "units/Messages.h"
#include "units/Validation.h"

const TFieldSet<TReferenceRow> &MaskapaiFields()
{
    // Each entry gives the column, the row member, the caption, the text length in characters (0
    // where no length applies) and the flags. The key entry carries ffKey, which is how save, load
    // and delete find the key column through fields.key().
    static const TFieldSet<TReferenceRow> set{
        QStringLiteral("maskapai"),
        {
            {QStringLiteral("idmaskapai"), &TReferenceRow::id, QStringLiteral("Maskapai"), 0, ffKey},
            {QStringLiteral("namamaskapai"), &TReferenceRow::nama, QStringLiteral("Nama Maskapai"), 50, ffRequired},
            {QStringLiteral("alamat"), &TReferenceRow::alamat, QStringLiteral("Alamat"), 150},
            {QStringLiteral("telp"), &TReferenceRow::telp, QStringLiteral("Telp"), 15},
        },
        {}};
    return set;
}

const TReferenceTable &MaskapaiTable()
{
    // The descriptor keeps only a pointer to the Fields function. highestPlusOne stays false here,
    // so new airlines take the server's counter.
    static const TReferenceTable table{miMaskapai, &MaskapaiFields};
    return table;
}

const TFieldSet<TReferenceRow> &TipeKamarFields()
{
    static const TFieldSet<TReferenceRow> set{
        QStringLiteral("tipekamar"),
        {
            {QStringLiteral("idtipekamar"), &TReferenceRow::id, QStringLiteral("Tipe Kamar"), 0, ffKey},
            {QStringLiteral("nama"), &TReferenceRow::nama, QStringLiteral("Nama Tipe Kamar"), 60, ffRequired},
            {QStringLiteral("jmlbed"), &TReferenceRow::jumlah, QStringLiteral("Jumlah Bed")},
        },
        {}};
    return set;
}

const TReferenceTable &TipeKamarTable()
{
    static const TReferenceTable table{miTipeKamar, &TipeKamarFields};
    return table;
}

const TFieldSet<TReferenceRow> &TempatKerjaFields()
{
    static const TFieldSet<TReferenceRow> set{
        QStringLiteral("tempatkerja"),
        {
            {QStringLiteral("idtempatkerja"), &TReferenceRow::id, QStringLiteral("Tempat Kerja"), 0, ffKey},
            {QStringLiteral("namatempatkerja"), &TReferenceRow::nama, QStringLiteral("Nama Perusahaan"), 30, ffRequired},
            {QStringLiteral("alamattempatkerja"), &TReferenceRow::alamat, QStringLiteral("Alamat"), 60},
            {QStringLiteral("telp"), &TReferenceRow::telp, QStringLiteral("Telp"), 20},
        },
        {}};
    return set;
}

const TReferenceTable &TempatKerjaTable()
{
    // The workplaces have no menu of their own, so their changes go by the rights of the pilgrim
    // menu.
    static const TReferenceTable table{miPeserta, &TempatKerjaFields};
    return table;
}

const TFieldSet<TReferenceRow> &JnsPaketFields()
{
    // Only this table maps `jenis`. ffNullIfEmpty marks it, so an empty kind of travel is stored
    // as NULL rather than an empty text.
    static const TFieldSet<TReferenceRow> set{
        QStringLiteral("jnspaket"),
        {
            {QStringLiteral("idjnspaket"), &TReferenceRow::id, QStringLiteral("Jenis Paket"), 0, ffKey},
            {QStringLiteral("nama"), &TReferenceRow::nama, QStringLiteral("Jenis paket perjalanan"), 20, ffRequired},
            {QStringLiteral("jenis"), &TReferenceRow::jenis, QStringLiteral("Jenis Perjalanan"), 50, ffNullIfEmpty},
        },
        {}};
    return set;
}

const TReferenceTable &JnsPaketTable()
{
    static const TReferenceTable table{miPaketPerjalanan, &JnsPaketFields};
    return table;
}

const TFieldSet<TReferenceRow> &InstansiFields()
{
    // Of the tables defined here, only this one requires a non-text column, the city id in idKota.
    // Its length is 0 because the id is not a text.
    static const TFieldSet<TReferenceRow> set{
        QStringLiteral("instansi"),
        {
            {QStringLiteral("idinstansi"), &TReferenceRow::id, QStringLiteral("Instansi"), 0, ffKey},
            {QStringLiteral("nama"), &TReferenceRow::nama, QStringLiteral("Nama Instansi"), 60, ffRequired},
            {QStringLiteral("idkota"), &TReferenceRow::idKota, QStringLiteral("Nama Kota"), 0, ffRequired},
            {QStringLiteral("alamat"), &TReferenceRow::alamat, QStringLiteral("Alamat"), 150},
            {QStringLiteral("telp"), &TReferenceRow::telp, QStringLiteral("No Telp"), 15},
        },
        {}};
    return set;
}

const TReferenceTable &InstansiTable()
{
    // Numbered as the institutions always were, so that two workstations
    // adding at once never share a key.
    static const TReferenceTable table{miPermohonanPaspor, &InstansiFields, true};
    return table;
}

const TFieldSet<TReferenceRow> &BankFields()
{
    static const TFieldSet<TReferenceRow> set{
        QStringLiteral("bank"),
        {
            {QStringLiteral("idbank"), &TReferenceRow::id, QStringLiteral("Bank"), 0, ffKey},
            {QStringLiteral("nama"), &TReferenceRow::nama, QStringLiteral("Nama Bank"), 60, ffRequired},
        },
        {}};
    return set;
}

const TReferenceTable &BankTable()
{
    static const TReferenceTable table{miBank, &BankFields};
    return table;
}

const TFieldSet<TReferenceRow> &PekerjaanFields()
{
    static const TFieldSet<TReferenceRow> set{
        QStringLiteral("pekerjaan"),
        {
            {QStringLiteral("idpekerjaan"), &TReferenceRow::id, QStringLiteral("Pekerjaan"), 0, ffKey},
            {QStringLiteral("nama"), &TReferenceRow::nama, QStringLiteral("Nama Pekerjaan"), 60, ffRequired},
        },
        {}};
    return set;
}

const TReferenceTable &PekerjaanTable()
{
    static const TReferenceTable table{miPekerjaan, &PekerjaanFields};
    return table;
}

const TFieldSet<TReferenceRow> &KotaTujuanFields()
{
    static const TFieldSet<TReferenceRow> set{
        QStringLiteral("kotatujuan"),
        {
            {QStringLiteral("idkotatujuan"), &TReferenceRow::id, QStringLiteral("Kota Tujuan"), 0, ffKey},
            {QStringLiteral("nama"), &TReferenceRow::nama, QStringLiteral("Nama Kota tujuan perjalanan"), 60, ffRequired},
        },
        {}};
    return set;
}

const TReferenceTable &KotaTujuanTable()
{
    static const TReferenceTable table{miKotaTujuan, &KotaTujuanFields};
    return table;
}

const TFieldSet<TReferenceRow> &SyaratFields()
{
    static const TFieldSet<TReferenceRow> set{
        QStringLiteral("syarat"),
        {
            {QStringLiteral("idsyarat"), &TReferenceRow::id, QStringLiteral("Syarat"), 0, ffKey},
            {QStringLiteral("nama"), &TReferenceRow::nama, QStringLiteral("Nama Syarat"), 60, ffRequired},
        },
        {}};
    return set;
}

const TReferenceTable &SyaratTable()
{
    static const TReferenceTable table{miPersyaratan, &SyaratFields};
    return table;
}

QVariant SaveReferenceRow(TKxConnection &connection, const TReferenceTable &table, const TReferenceRow &row)
{
    // A null id asks for the insert right. Any other id asks for the edit right, whether or not a
    // row with that id is stored.
    RequireRight(table.menuIndex, row.id.isNull() ? rmInsert : rmEdit);
    const TFieldSet<TReferenceRow> &fields = table.fields();
    // The row is worked on as a copy, so the caller's row keeps its untrimmed texts.
    TReferenceRow in = row;
    // All four texts are trimmed for every table. Members the table's set does not name are
    // trimmed too, but they are never written.
    for (QString *text : {&in.nama, &in.alamat, &in.telp, &in.jenis})
        *text = text->trimmed();
    // The checks run after trimming, so the required and length checks see the trimmed text.
    ValidateFields(in, fields);
    // Tables without a count leave jumlah at its default of 0, so this check passes for them. The
    // column is named only when the set has jmlbed, and is empty otherwise.
    Check(in.jumlah >= 0, QStringLiteral("Jumlah tidak boleh kurang dari 0"),
          fields.find(QStringLiteral("jmlbed")) ? QStringLiteral("jmlbed") : QString());
    TKxSQL values;
    // The column values are built once, outside the transaction, from the trimmed row.
    SetColumns(values, in, fields);
    const QString key = fields.key()->column;
    return QVariant(InTransactionWithNewKey(connection, [&](TKxConnection &tx) {
        // The highest-plus-one numbering applies only to a new row of a table that asks for it. An
        // edited institution and every other table go through UpsertById with the row's id.
        if (table.highestPlusOne && in.id.isNull()) {
            const qint64 id = NextKey(tx, fields.table, key);
            // The insert is built on a copy, so `values` itself never gains the key column.
            TKxSQL insert = values;
            insert.TableName = fields.table;
            // The key is set as number text, e.g. a highest key of 41 gives 42.
            insert.Set(key, QString::number(id));
            tx.exec(insert.InsertText());
            return id;
        }
        return TKxSQL::UpsertById(tx, fields.table, key, in.id, values);
    }));
}

void DeleteReferenceRow(TKxConnection &connection, const TReferenceTable &table, const QVariant &id)
{
    RequireRight(table.menuIndex, rmDelete);
    const TFieldSet<TReferenceRow> &fields = table.fields();
    connection.inTransaction([&](TKxConnection &tx) {
        // The id goes through toLongLong before it enters the statement. An id of 12 on the bank
        // table gives "delete from bank where idbank = 12", and an id that does not read as a
        // number becomes 0.
        tx.exec(QStringLiteral("delete from %1 where %2 = %3").arg(fields.table, fields.key()->column).arg(id.toLongLong()));
    });
}

TReferenceRow LoadReferenceRow(TKxConnection &connection, const TReferenceTable &table, const QVariant &id)
{
    const TFieldSet<TReferenceRow> &fields = table.fields();
    // select * returns every column. ReadFields is given hasField, so a member whose column is
    // absent keeps its default value.
    const auto stored = connection.select(
        QStringLiteral("select * from %1 where %2 = %3").arg(fields.table, fields.key()->column).arg(id.toLongLong()));
    // An id matching no row is refused with the not-found message before any field is read.
    Check(!stored->isEmpty(), NotFoundMessage());
    TReferenceRow row;
    ReadFields(row, fields, [&](const QString &c) { return stored->hasField(c); },
               [&](const QString &c) { return stored->valueAt(0, stored->requireField(c)); });
    return row;
}
