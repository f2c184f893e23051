/*
 * Saves and deletes goods items under the goods menu's rights, each in its own transaction. The
 * field set drives both validation and the column values written, and the list statement joins
 * each item to its stock.
 */
#include "stock/BarangService.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

const TFieldSet<TBarangInput> &BarangFields()
{
    static const TFieldSet<TBarangInput> set{
        QStringLiteral("barang"),
        {
            {QStringLiteral("idbarang"), &TBarangInput::id, QStringLiteral("Barang"), 0, ffKey},
            {QStringLiteral("nama"), &TBarangInput::nama, QStringLiteral("Nama Barang"), 60, ffRequired},
        },
        {}};
    return set;
}

QString BarangListSql()
{
    return QStringLiteral("select b.*, ifnull(s.qty, 0) qty from barang b left join stok s on s.idbarang = b.idbarang");
}

QString BarangExistsMessage()
{
    return QStringLiteral("Nama Barang sudah ada");
}

qint64 SaveBarang(TKxConnection &connection, const TBarangInput &input)
{
    // A null id means a new item, so the insert right is checked; any other id needs the edit
    // right.
    RequireRight(miBarang, input.id.isNull() ? rmInsert : rmEdit);
    TBarangInput in = input;
    in.nama = in.nama.trimmed();
    ValidateFields(in, BarangFields());
    TKxSQL values;
    SetColumns(values, in, BarangFields());
    return connection.inTransaction([&](TKxConnection &tx) {
        // When an item is edited, its own row is excluded, so saving it with an unchanged name is
        // not taken as a duplicate.
        const QString other = in.id.isNull() ? QString()
                                             : QStringLiteral(" and idbarang <> %1").arg(in.id.toLongLong());
        const auto same = tx.select(
            QStringLiteral("select idbarang from barang where nama = %1%2").arg(QuoteStr(in.nama), other));
        // Raises on the "nama" field when another item already holds the name, before anything is
        // written.
        Check(same->isEmpty(), BarangExistsMessage(), QStringLiteral("nama"));
        return TKxSQL::UpsertById(tx, QStringLiteral("barang"), QStringLiteral("idbarang"), in.id, values);
    });
}

void DeleteBarang(TKxConnection &connection, qint64 idBarang)
{
    RequireRight(miBarang, rmDelete);
    connection.inTransaction([idBarang](TKxConnection &tx) {
        tx.exec(QStringLiteral("delete from barang where idbarang = %1").arg(idBarang));
    });
}
