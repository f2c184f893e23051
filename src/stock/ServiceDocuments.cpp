/*
 * Builds the statements of the two printed service documents and registers them by document kind,
 * so the document layer can ask for a statement by kind and key. Each statement reads one stored
 * row and joins the service, its supplier company and the cash holder for the names it prints.
 */
#include "stock/ServiceDocuments.h"

#include "reports/DocumentSql.h"
#include "units/DocumentNumbers.h"

#include <QVariant>

// Traced: masuk 500000, keluar 0 gives kaskeluar 500000, kasmasuk 0, nominal 500000, "Setoran
// deposit"; masuk 0, keluar -200000 gives kasmasuk 200000, nominal 200000, "Penarikan deposit".
// Entry 42 is numbered M00000042.
QString DepositLayananDocumentSql(qint64 idDeposit)
{
    // `keluar` is stored negative: the slip shows what left the cash holder
    // (money into the deposit) and what came back to it.
    return QStringLiteral(
               "select d.*, concat('M', lpad(d.iddepositlayanan, 8, '0')) nomor, l.namalayanan, l.jenislayanan, "
               "l.nominaldeposit saldodeposit, pr.namaprsh, k.nama namakaryawan, py.nama namapenyimpan, "
               "d.masuk kaskeluar, abs(d.keluar) kasmasuk, abs(d.masuk + d.keluar) nominal, "
               "if(d.masuk > 0, 'Setoran deposit', 'Penarikan deposit') jenismutasi, "
               "terbilang(abs(d.masuk + d.keluar)) terbilang "
               "from lananandeposit d left join layanan l on l.idlayanan = d.idlayanan "
               "left join perusahaan pr on pr.idprsh = l.idperushpenyedia left join karyawan k on k.idkaryawan = d.idkaryawan "
               "left join penyimpan py on py.idpenyimpan = d.idpenyimpan where d.iddepositlayanan = %1")
        .arg(idDeposit);
}

QString LayananBeliDocumentSql(qint64 idLayananBeli)
{
    // total is in the purchase's own currency and totalacuan multiplies it by the stored rate: 3
    // units at 150 with kurs 16000 give 450 and 7200000; terbilang spells the former.
    return QStringLiteral(
               "select b.*, l.namalayanan, l.satuan, l.jenislayanan, pr.namaprsh, pr.alamatprsh, py.nama namapenyimpan, "
               "b.jumlah * b.hargabeli total, b.jumlah * b.hargabeli * b.kurs totalacuan, m.namauang, "
               "terbilang(b.jumlah * b.hargabeli) terbilang "
               "from layananbeli b left join layanan l on l.idlayanan = b.idlayanan "
               "left join perusahaan pr on pr.idprsh = l.idperushpenyedia left join penyimpan py on py.idpenyimpan = b.idpenyimpan "
               "left join matauang m on m.kodeuang = b.kodeuang where b.idlayananbeli = %1")
        .arg(idLayananBeli);
}

void RegisterServiceDocuments()
{
    // A key that doesn't convert to a number gives 0, so the statement matches no row.
    RegisterDocumentSql(dkMutasiKas, [](const QVariant &key) { return DepositLayananDocumentSql(key.toLongLong()); });
    RegisterDocumentSql(dkLayananBeli, [](const QVariant &key) { return LayananBeliDocumentSql(key.toLongLong()); });
}
