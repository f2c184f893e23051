#pragma once

#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// One line of a stock receipt: the goods and the quantity received.
struct TInputStokLine
{
    qint64 idBarang = 0;
    QString nama;          // shown in the grid, never written
    Decimal qty;
};

// A stock receipt ("Input Stok") as the receipt form saves it. Receipts are
// only created, never edited or deleted.
struct TInputStokInput
{
    QVariant id;           // always null: a receipt is saved once
    QDateTime tanggal;     // invalid: the server's clock
    QVariant idKaryawan;
    QString keterangan;
    std::vector<TInputStokLine> lines;
};

// The columns of `inputstok` and its lines `inputstokdtl` (the form, the
// statements and jelavactl's "stock receive").
const TFieldSet<TInputStokInput> &InputStokFields();
const TFieldSet<TInputStokLine> &InputStokLineFields();

// The refusals of a receipt, in this order: "Karyawan harus diisi",
// "Keterangan harus diisi", a line without goods ("Nama Barang harus diisi
// (baris n)"), "Jumlah harus diisi (baris n)" for a quantity of 0 or less,
// "<item> sudah ada pada baris n" for goods taken twice, and "Data masih
// kosong" for a receipt without lines. The field of the refusal names the
// grid's column ("inputstokdtl.qty").
void ValidateInputStok(const TInputStokInput &input);

// Saves the receipt in one transaction: the header (its key the insert's),
// the lines 1..n in their order, then the received quantities added to the
// stock through the stock service. Returns the receipt's id. Needs the
// insert right of the receipt menu.
qint64 SaveInputStok(TKxConnection &connection, const TInputStokInput &input);

// "Data masih kosong"
QString EmptyDocumentMessage();
// "<item> sudah ada pada baris <n>"
QString DuplicateItemMessage(const QString &item, int line);
