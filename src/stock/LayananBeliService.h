#pragma once

#include "units/Decimal.h"
#include "units/DocumentNumbers.h"
#include "units/FieldDescriptor.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class TKxConnection;

// A purchase of a travel service ("Beli Layanan"): how many units at what
// unit cost, in which currency (its selling rate stored beside it), paid
// through which cash holder. A purchase moves neither the service's
// `stok` nor its deposit; it is numbered (document kind 25 "Layanan Beli")
// and waits unposted (`posted` 0) until the accounting link posts it.
struct TLayananBeliInput
{
    QVariant id;             // null for a new purchase
    QString nomor;           // empty: the next number of kind 25
    QDateTime tanggal;       // invalid: the server's clock
    QVariant idLayanan;
    int jumlah = 1;
    Decimal hargaBeli;       // "Biaya Satuan"
    QString kodeUang;
    QVariant idPenyimpan;    // "Dibayar via"
    // The version of the stored purchase the form loaded (`versi`); -1
    // when nothing was loaded to compare.
    int versi = -1;
};

// The columns of `layananbeli` (jelavactl "service-purchase save").
const TFieldSet<TLayananBeliInput> &LayananBeliFields();

// Where the purchases keep their numbers.
TDocumentNumberTarget LayananBeliNumbers();

// The list's statement ("Data Layanan Beli"); conditions follow it.
QString LayananBeliListSql();

// The refusals in this order: "Layanan harus diisi", "Jumlah" a whole
// number of at least 1, "Biaya Satuan harus diisi" for 0 (and not
// negative), "Kode Uang harus diisi", "Dibaya via harus diisi".
void ValidateLayananBeli(const TLayananBeliInput &input);

struct TSavedLayananBeli
{
    qint64 id = 0;
    QString nomor;
};

// Saves the purchase in one transaction: the number taken inside it
// (`proposed` is what the form showed; see TakeDocumentNumber), the rate
// the currency's selling rate, `posted` 0. A posted purchase is refused
// ("Data sudah diposting ke akuntansi, tidak bisa diubah"). Needs the
// insert or edit right of the purchase menu.
TSavedLayananBeli SaveLayananBeli(TKxConnection &connection, const TLayananBeliInput &input,
                                  const QString &proposed = QString());

// Deletes an unposted purchase (a posted one is refused). Needs the view
// right of the purchase menu and the delete right its list's buttons follow.
void DeleteLayananBeli(TKxConnection &connection, qint64 idLayananBeli);

// The stored purchase.
TLayananBeliInput LoadLayananBeli(TKxConnection &connection, qint64 idLayananBeli);

// "Data sudah diposting ke akuntansi, tidak bisa diubah"
QString PostedMessage();
