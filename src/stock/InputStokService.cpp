/*
 * Validates and saves stock receipts, which are only ever inserted. The two static field sets
 * describe the `inputstok` header and its `inputstokdtl` lines, and both validation and column
 * writing use them. SaveInputStok checks the insert right, copies and normalises the input and
 * runs ValidateInputStok before any statement is sent. Inside one transaction it then writes the
 * header, every line, the stock increase and the audit record, in that order.
 */
#include "stock/InputStokService.h"

#include "access/MenuIndex.h"
#include "stock/StockDocuments.h"
#include "stock/StockMovement.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

#include <map>

namespace {

const Decimal MaxStockInputQty = DecimalColumnLimit(19, 4);

} // namespace

const TFieldSet<TInputStokLine> &InputStokLineFields()
{
    // A function-local static, built on the first call and returned by reference afterwards; the
    // `nama` column carries ffNoWrite, unlike the other two.
    static const TFieldSet<TInputStokLine> set{
        QStringLiteral("inputstokdtl"),
        {
            {QStringLiteral("idbarang"), &TInputStokLine::idBarang, QStringLiteral("Nama Barang"), 0, ffRequired},
            {QStringLiteral("nama"), &TInputStokLine::nama, QStringLiteral("Nama Barang"), 0, ffNoWrite},
            {QStringLiteral("qty"), &TInputStokLine::qty, QStringLiteral("Jumlah")},
        },
        {}};
    return set;
}

const TFieldSet<TInputStokInput> &InputStokFields()
{
    static const TFieldSet<TInputStokInput> set{
        QStringLiteral("inputstok"),
        {
            {QStringLiteral("idinputstok"), &TInputStokInput::id, QStringLiteral("Input stok"), 0, ffKey},
            {QStringLiteral("tanggal"), &TInputStokInput::tanggal, QStringLiteral("Tanggal")},
            {QStringLiteral("idkaryawan"), &TInputStokInput::idKaryawan, QStringLiteral("Karyawan"), 0, ffRequired},
            {QStringLiteral("keterangan"), &TInputStokInput::keterangan, QStringLiteral("Keterangan"), 60,
             ffRequired},
        },
        {DetailOf(&TInputStokInput::lines, &InputStokLineFields)}};
    return set;
}

QString EmptyDocumentMessage()
{
    return QStringLiteral("Data masih kosong");
}

QString DuplicateItemMessage(const QString &item, int line)
{
    return QStringLiteral("%1 sudah ada pada baris %2").arg(item.isEmpty() ? QStringLiteral("Barang") : item).arg(line);
}

void ValidateInputStok(const TInputStokInput &in)
{
    Required(in.idKaryawan, QStringLiteral("Karyawan"), QStringLiteral("idkaryawan"));
    Required(in.keterangan, QStringLiteral("Keterangan"), QStringLiteral("keterangan"));
    ValidateFields(in, InputStokFields());
    // Maps each item id to the line number where it first appeared.
    std::map<qint64, int> seen;
    int number = 0;
    for (const TInputStokLine &line : in.lines) {
        // `number` is incremented before the call, so lines are numbered from 1 in the order of
        // `in.lines`.
        CheckLine(++number, [&] {
            const QString qty = QStringLiteral("inputstokdtl.qty");
            // Zero and negative quantities are both refused here.
            Check(line.qty > Decimal(), QStringLiteral("Jumlah harus diisi"), qty);
            AtMost(line.qty, MaxStockInputQty, QStringLiteral("Jumlah"), qty);
            const auto [first, added] = seen.emplace(line.idBarang, number);
            Check(added, DuplicateItemMessage(line.nama, first->second), QStringLiteral("inputstokdtl.idbarang"));
        });
    }
    // Checked after the loop, so this refusal only comes for a receipt with no lines at all.
    Check(!in.lines.empty(), EmptyDocumentMessage(), QStringLiteral("inputstokdtl.idbarang"));
}

qint64 SaveInputStok(TKxConnection &connection, const TInputStokInput &input)
{
    RequireRight(miInputStok, rmInsert);
    // Works on a copy; clearing the id makes every save an insert, whatever the caller passed.
    TInputStokInput in = input;
    in.id = QVariant();
    // Trimmed before validation, so a remark of only spaces fails the Required check.
    in.keterangan = in.keterangan.trimmed();
    ValidateInputStok(in);
    return connection.inTransaction([&](TKxConnection &tx) {
        TKxSQL header;
        // Only these two columns come from the field set; `tanggal` and `iduser` are set by the
        // next two lines instead.
        SetColumns(header, in, InputStokFields(), {QStringLiteral("idkaryawan"), QStringLiteral("keterangan")});
        header.Set(QStringLiteral("tanggal"), DocumentDateLiteral(in.tanggal));
        header.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
        // The lines go under the key the insert produced: a key read as the
        // highest plus one could be taken by another workstation meanwhile.
        const qint64 id = TKxSQL::UpsertById(tx, QStringLiteral("inputstok"), QStringLiteral("idinputstok"),
                                             QVariant(), header);
        // All lines go in one multi-row insert; `idx` numbers them 1..n in input order under the
        // new id.
        TKxSQL lines;
        lines.TableName = QStringLiteral("inputstokdtl");
        lines.Fields = {QStringLiteral("idinputstok"), QStringLiteral("idx"), QStringLiteral("idbarang"),
                        QStringLiteral("qty")};
        TStockChanges stock;
        int idx = 0;
        for (const TInputStokLine &line : in.lines) {
            lines.AddRow({QString::number(id), QString::number(++idx), QString::number(line.idBarang),
                          FloatToSQL(line.qty)});
            // Quantities are collected per item and applied to stock only after the line insert.
            stock.add(line.idBarang, line.qty);
        }
        tx.exec(lines.InsertText());
        ApplyStockChanges(tx, stock);
        // Audited with `inputstokdtl` as its detail table and recorded last, after the lines and
        // stock are written.
        TAuditedRow(tx, QStringLiteral("inputstok"), QStringLiteral("idinputstok"), {QStringLiteral("inputstokdtl")})
            .record(aaTambah, id);
        return id;
    });
}
