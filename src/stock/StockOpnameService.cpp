/*
 * Builds the grids for an opening balance (items with no `stok` row) and a stock take (items with
 * one), validates a filled grid and saves it. Each grid line starts with counted equal to
 * recorded, so only lines the user changes have a nonzero difference, and both validation and save
 * go by that difference. The save inserts the header, then one detail row per changed line, then
 * hands the differences to TStockChanges and ApplyStockChanges in the same transaction, so a stock
 * refusal rolls back the whole document. The opening and stock-take field sets share one header
 * and differ only in their line columns.
 */
#include "stock/StockOpnameService.h"

#include "access/MenuIndex.h"
#include "stock/InputStokService.h"
#include "stock/StockDocuments.h"
#include "stock/StockMovement.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxSQL.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <map>

namespace {

// Upper bound for a counted quantity in validation, taken from DecimalColumnLimit with 19 and 4.
const Decimal MaxCountedQty = DecimalColumnLimit(19, 4);

std::vector<TStockOpnLine> readLines(TKxConnection &connection, const QString &sql)
{
    std::vector<TStockOpnLine> lines;
    const auto rows = connection.select(sql);
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r) {
        TStockOpnLine line;
        line.idBarang = in.integer(r, "idbarang");
        line.nama = in.text(r, "nama");
        line.qtyStok = in.decimal(r, "qty");
        // Counted starts equal to recorded, so a line the user leaves alone has selisih 0: it does
        // not count as a change in ValidateStockOpname and is not saved.
        line.qtyReal = line.qtyStok;
        lines.push_back(line);
    }
    return lines;
}

// Both document kinds share this header; only the line set passed in differs, through DetailOf.
TFieldSet<TStockOpnInput> headerFields(const TFieldSet<TStockOpnLine> &(*lines)())
{
    return TFieldSet<TStockOpnInput>{
        QStringLiteral("stockopn"),
        {
            {QStringLiteral("idstockopn"), &TStockOpnInput::id, QStringLiteral("Stock opname"), 0, ffKey},
            {QStringLiteral("tanggal"), &TStockOpnInput::tanggal, QStringLiteral("Tanggal")},
            {QStringLiteral("idkaryawan"), &TStockOpnInput::idKaryawan, QStringLiteral("Karyawan"), 0, ffRequired},
        },
        {DetailOf(&TStockOpnInput::lines, lines)}};
}

} // namespace

const TFieldSet<TStockOpnLine> &StockOpeningLineFields()
{
    static const TFieldSet<TStockOpnLine> set{
        QStringLiteral("stockopndtl"),
        {
            {QStringLiteral("idbarang"), &TStockOpnLine::idBarang, QStringLiteral("Nama Barang"), 0, ffRequired},
            {QStringLiteral("nama"), &TStockOpnLine::nama, QStringLiteral("Nama Barang"), 0, ffNoWrite},
            {QStringLiteral("qty"), &TStockOpnLine::qtyReal, QStringLiteral("Qty Real")},
        },
        {}};
    return set;
}

const TFieldSet<TStockOpnLine> &StockAdjustLineFields()
{
    static const TFieldSet<TStockOpnLine> set{
        QStringLiteral("stockopndtl"),
        {
            {QStringLiteral("idbarang"), &TStockOpnLine::idBarang, QStringLiteral("Nama Barang"), 0, ffRequired},
            {QStringLiteral("nama"), &TStockOpnLine::nama, QStringLiteral("Nama Barang"), 0, ffNoWrite},
            {QStringLiteral("qty_stok"), &TStockOpnLine::qtyStok, QStringLiteral("Qty Stok"), 0, ffNoWrite},
            {QStringLiteral("qty_real"), &TStockOpnLine::qtyReal, QStringLiteral("Qty Real"), 0, ffNoWrite},
            {QStringLiteral("keterangan"), &TStockOpnLine::keterangan, QStringLiteral("Keterangan"), 30},
        },
        {}};
    return set;
}

const TFieldSet<TStockOpnInput> &StockOpeningFields()
{
    static const TFieldSet<TStockOpnInput> set = headerFields(&StockOpeningLineFields);
    return set;
}

const TFieldSet<TStockOpnInput> &StockAdjustFields()
{
    static const TFieldSet<TStockOpnInput> set = headerFields(&StockAdjustLineFields);
    return set;
}

QString AllOpenedMessage()
{
    return QStringLiteral("Semua item sudah pernah dilakukan saldo awal");
}

int CountItemsWithoutOpening(TKxConnection &connection)
{
    const auto row = connection.select(QStringLiteral(
        "select count(i.idbarang) from barang i left join stok s on s.idbarang = i.idbarang where s.idbarang is null"));
    return row->isEmpty() ? 0 : row->valueAt(0, 0).toInt();
}

std::vector<TStockOpnLine> LoadSaldoAwalLines(TKxConnection &connection)
{
    // The left join with `s.idbarang is null` keeps only items with no `stok` row; both quantities
    // start at 0, and ordering by id after name keeps items of equal name in a fixed order.
    return readLines(connection, QStringLiteral("select i.idbarang, i.nama, 0 qty from barang i "
                                                "left join stok s on s.idbarang = i.idbarang "
                                                "where s.idbarang is null order by i.nama, i.idbarang"));
}

std::vector<TStockOpnLine> LoadPenyesuaianLines(TKxConnection &connection)
{
    // The inner join leaves out items with no `stok` row, so a stock take never touches an item
    // that lacks its opening balance.
    return readLines(connection, QStringLiteral("select i.idbarang, i.nama, s.qty from barang i "
                                                "join stok s on s.idbarang = i.idbarang "
                                                "order by i.nama, i.idbarang"));
}

void ValidateStockOpname(const TStockOpnInput &in)
{
    Required(in.idKaryawan, QStringLiteral("Karyawan"), QStringLiteral("idkaryawan"));
    ValidateFields(in, in.saldoAwal ? StockOpeningFields() : StockAdjustFields());
    std::map<qint64, int> seen;
    int number = 0;
    bool changed = false;
    for (const TStockOpnLine &line : in.lines) {
        CheckLine(++number, [&] {
            const QString real = QStringLiteral("stockopndtl.qty_real");
            NotNegative(line.qtyReal, QStringLiteral("Qty Real"), real);
            AtMost(line.qtyReal, MaxCountedQty, QStringLiteral("Qty Real"), real);
            // Only a stock take needs a remark, and only on a line whose difference is nonzero.
            if (!in.saldoAwal && !line.selisih().isZero())
                Required(line.keterangan, QStringLiteral("Keterangan"), QStringLiteral("stockopndtl.keterangan"));
            MaxLength(line.keterangan, 30, QStringLiteral("Keterangan"), QStringLiteral("stockopndtl.keterangan"));
            const auto [first, added] = seen.emplace(line.idBarang, number);
            Check(added, DuplicateItemMessage(line.nama, first->second), QStringLiteral("stockopndtl.idbarang"));
        });
        changed = changed || !line.selisih().isZero();
    }
    // Refused when every line has selisih 0, i.e. the grid was left as loaded.
    Check(changed, EmptyDocumentMessage(), QStringLiteral("stockopndtl.qty_real"));
}

qint64 SaveStockOpname(TKxConnection &connection, const TStockOpnInput &input)
{
    RequireRight(miPenyesuaianStok, rmInsert);
    TStockOpnInput in = input;
    // The id is cleared so the save always inserts a new document.
    in.id = QVariant();
    for (TStockOpnLine &line : in.lines) {
        // Remarks are trimmed before validation, so the length limit and the remark rule see the
        // trimmed text.
        line.keterangan = line.keterangan.trimmed();
        if (in.saldoAwal)
            line.qtyStok = Decimal();
    }
    ValidateStockOpname(in);
    return connection.inTransaction([&](TKxConnection &tx) {
        TKxSQL header;
        // The opening field set serves both kinds here because only header columns are written and
        // the header is shared.
        SetColumns(header, in, StockOpeningFields(), {QStringLiteral("idkaryawan")});
        header.Set(QStringLiteral("tanggal"), DocumentDateLiteral(in.tanggal));
        header.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
        header.Set(QStringLiteral("saldoawal"), in.saldoAwal ? QStringLiteral("1") : QStringLiteral("0"));
        // The lines go under the key the insert produced (see SaveInputStok).
        const qint64 id = TKxSQL::UpsertById(tx, QStringLiteral("stockopn"), QStringLiteral("idstockopn"),
                                             QVariant(), header);
        TKxSQL lines;
        lines.TableName = QStringLiteral("stockopndtl");
        lines.Fields = {QStringLiteral("idstockopn"), QStringLiteral("idbarang"), QStringLiteral("qty"),
                        QStringLiteral("keterangan")};
        TStockChanges stock;
        for (const TStockOpnLine &line : in.lines) {
            const Decimal selisih = line.selisih();
            // Unchanged lines get neither a detail row nor a stock change; validation guaranteed
            // at least one changed line, so the insert below has a row.
            if (selisih.isZero())
                continue;
            lines.AddRow({QString::number(id), QString::number(line.idBarang), FloatToSQL(selisih),
                          QuoteStr(line.keterangan)});
            if (in.saldoAwal) {
                stock.open(line.idBarang, selisih);
            } else {
                // A stock take with recorded 10 and counted 7 stores -3, expects 10 and adds -3;
                // if another save moved the stock away from 10 in between, ApplyStockChanges
                // refuses instead of ending at a wrong count.
                stock.expect(line.idBarang, line.qtyStok);
                stock.add(line.idBarang, selisih);
            }
        }
        tx.exec(lines.InsertText());
        // Runs after the detail insert; a refusal here raises and the transaction discards header
        // and lines.
        ApplyStockChanges(tx, stock);
        // The audit entry covers the header and its stockopndtl rows and is written last, once the
        // stock is accepted.
        TAuditedRow(tx, QStringLiteral("stockopn"), QStringLiteral("idstockopn"), {QStringLiteral("stockopndtl")})
            .record(aaTambah, id);
        return id;
    });
}
