/*
 * Builds the query for one savings row's printed slip and registers it under the savings document
 * kind.
 */
#include "savings/SavingsDocuments.h"

#include "reports/DocumentSql.h"
#include "units/DocumentNumbers.h"

#include <QVariant>

QString TabunganDocumentSql(qint64 idTabungan)
{
    // The payment link is tested first, so a row tied to a registration payment is titled as a use
    // whatever its sign; otherwise a negative amount is a withdrawal. Amounts print as absolute
    // values: nominal -250 at kurs 2 gives jumlah 250 and jumlahacuan 500. The balance sums the
    // same pilgrim's rows in the same currency up to this row, and rows with equal timestamps are
    // ordered by id. The first arg fills %1 with the id, and the second fills %2 and %3 with the
    // phone expressions.
    return QStringLiteral(
               "select t.*, abs(t.nominal) jumlah, abs(t.nominal) * t.kurs jumlahacuan, "
               "case when t.idpendaftarbayar is not null then 'PEMAKAIAN TABUNGAN' when t.nominal < 0 then 'PENARIKAN TABUNGAN' "
               "else 'SETORAN TABUNGAN' end judul, "
               "ps.nama namapeserta, ps.alamat, ps.noktp, %2, %3, k.nama namakaryawan, py.nama namapenyimpan, mu.namauang, "
               "pb.nomor nomorbayar, pd.nomor nopendaftaran, pt.nama namapaket, "
               // The balance this row left: the rows of its currency up to it.
               "(select ifnull(sum(x.nominal), 0) from tabunganpeserta x where x.idpeserta = t.idpeserta "
               "and x.kodeuang = t.kodeuang and (x.tanggal < t.tanggal or (x.tanggal = t.tanggal "
               "and x.idtabunganpeserta <= t.idtabunganpeserta))) saldo "
               "from tabunganpeserta t left join peserta ps on ps.idpeserta = t.idpeserta "
               "left join karyawan k on k.idkaryawan = t.idkaryawan left join penyimpan py on py.idpenyimpan = t.idpenyimpan "
               "left join matauang mu on mu.kodeuang = t.kodeuang "
               "left join pendaftarbayar pb on pb.idpendaftarbayar = t.idpendaftarbayar "
               "left join pendaftaran pd on pd.idpendaftaran = pb.idpendaftaran "
               "left join pakettravel pt on pt.idpakettravel = pd.idpakettravel where t.idtabunganpeserta = %1")
        .arg(idTabungan)
        .arg(DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("telp")),
             DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("hp")));
}

void RegisterSavingsDocuments()
{
    // The document key is read as the 64-bit savings row id.
    RegisterDocumentSql(dkTabunganPeserta, [](const QVariant &key) { return TabunganDocumentSql(key.toLongLong()); });
}
