/*
 * Supplies the statement behind the printed check receipt and registers it under the check's
 * document kind.
 */
#include "medical/MedicalDocuments.h"

#include "reports/DocumentSql.h"
#include "units/DocumentNumbers.h"

#include <QVariant>

QString CekMedisDocumentSql(qint64 idCekMedis)
{
    // The joins are left joins, so the check's row still comes back with nulls where a linked row
    // is missing. Sisa here is plain biaya - bayar and can go negative, unlike the form's balance.
    // The first arg fills %1 with the key, and the helpers fill %2 to %4.
    return QStringLiteral(
               "select c.*, c.biaya - c.bayar sisa, pd.nomor nomorpendaftaran, ps.nama namapeserta, ps.alamat, ps.noktp, "
               "ps.tgllahir, ps.jnskelamin, %2, %3, %4, pt.nama namapaket, ifnull(pt.jadwalberangkat, pt.blnthnberangkat) berangkat, "
               "k.nama namakaryawan, py.nama namapenyimpan "
               "from cekmedis c left join pendaftaran pd on pd.idpendaftaran = c.idpendaftaran "
               "left join peserta ps on ps.idpeserta = c.idpeserta left join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
               "left join karyawan k on k.idkaryawan = c.idkaryawan left join penyimpan py on py.idpenyimpan = c.idpenyimpan "
               "where c.idcekmedis = %1")
        .arg(idCekMedis)
        .arg(DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("telp")),
             DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("hp")), DocumentSql::ages(QStringLiteral("ps.tgllahir")));
}

void RegisterMedicalDocuments()
{
    // The registered statement receives the key as a QVariant and reads it as a 64-bit integer.
    RegisterDocumentSql(dkCekMedis, [](const QVariant &key) { return CekMedisDocumentSql(key.toLongLong()); });
}
