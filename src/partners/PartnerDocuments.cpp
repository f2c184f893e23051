/*
 * Builds the SELECT text for the three printed partner documents, each with a numeric key spliced
 * into the statement. RegisterPartnerDocuments binds each document kind to its builder.
 */
#include "partners/PartnerDocuments.h"

#include "reports/DocumentSql.h"

// Returns one row per currency of the booking's costs, ordered by currency. The payment's detail
// is left-joined by currency, so a currency this payment did not touch shows 0. inusd keeps USD
// amounts as they are and divides IDR by the USD selling rate; for example, 1600000 IDR at a rate
// of 16000 gives 100. Any other currency, or a zero rate through nullif, gives null. %2 is the
// earlier-payments list built by DocumentSql::paymentList.
QString BookingInstallmentDocumentSql(qint64 payment)
{
    return QStringLiteral(
               "select bo.*, bb.kodeuang kodeuangpb, bb.biaya biayapb, bb.bayar bayarpb, bb.titipan titipanpb, "
               "ifnull(dt.bayarkan, 0) byr, ifnull(dt.titipkan, 0) titipkan, "
               // What the booking's earlier payments paid in the currency:
               // a reprint of an old receipt shows the figures of its day.
               "(select ifnull(sum(d0.bayarkan), 0) from bookingbayardtl d0 join bookingbayar b0 on b0.idbookingbayar = d0.idbookingbayar "
               "where b0.idbooking = bo.idbooking and d0.kodeuang = bb.kodeuang and b0.seq < bo.seq) sudahbayar, "
               "a.nama namaagen, a.alamat, pt.nama namapaket, "
               "'' keteranganbiayalain, b.nama namabank, terbilang(bo.nominal) terbilangbayarkan, mn.namauang, "
               "if(bo.jnsbayar + 0 = 1, 1, 0) tunai, if(bo.jnsbayar + 0 = 2, 1, 0) transfer, if(bo.jnsbayar + 0 = 3, 1, 0) cek, "
               "m.kursjual, case bo.kodeuang when 'USD' then bo.nominal when 'IDR' then bo.nominal / nullif(m.kursjual, 0) end inusd, "
               "%2 bayarsebelum "
               "from bookingbayar bo join booking bk on bk.idbooking = bo.idbooking "
               "join bookingbiaya bb on bb.idbooking = bo.idbooking "
               "left join bookingbayardtl dt on dt.idbookingbayar = bo.idbookingbayar and dt.kodeuang = bb.kodeuang "
               "left join agen a on a.idagen = bo.idagen left join pakettravel pt on pt.idpakettravel = bk.idpakettravel "
               "left join bank b on b.idbank = bo.idbank left join matauang mn on mn.kodeuang = bo.kodeuang "
               "left join matauang m on m.kodeuang = 'USD' "
               "where bo.idbookingbayar = %1 order by bb.kodeuang")
        .arg(payment)
        .arg(DocumentSql::paymentList(QStringLiteral("bookingbayar"), QStringLiteral("idbooking"), QStringLiteral("bo.idbooking"), QString()));
}

// Returns one row per payout line, ordered by idx. Missing fees count as 0, each row carries its
// own subtotal, and the total in words repeats on every row.
QString FeePayoutDocumentSql(qint64 payout)
{
    return QStringLiteral(
               "select f.id, f.nomor, f.tanggal, f.keterangan, f.total, d.idx, d.noref, d.memo, "
               "ifnull(d.nominalkaryawan, 0) nominalkaryawan, ifnull(d.nominalagen, 0) nominalagen, "
               "ifnull(d.nominalkaryawan, 0) + ifnull(d.nominalagen, 0) subtotal, k.nama namakaryawan, a.nama namaagen, "
               "ps.nama namapeserta, pt.nama namapaket, terbilang(f.total) terbilang "
               "from feemarketing f join feemarketingdtl d on d.id = f.id left join karyawan k on k.idkaryawan = d.idkaryawan "
               "left join agen a on a.idagen = d.idagen left join pendaftaran p on p.idpendaftaran = d.idpendaftaran "
               "left join peserta ps on ps.idpeserta = p.idpeserta left join pakettravel pt on pt.idpakettravel = p.idpakettravel "
               "where f.id = %1 order by d.idx")
        .arg(payout);
}

// A positive masuk makes the row MASUK, otherwise KELUAR with the keluar amount. nominalacuan is
// that amount times the stored rate; for example, 100 at a rate of 16000 gives 1600000. The saldo
// is the partner's nominaldeposit as read at print time.
QString PartnerDepositDocumentSql(qint64 deposit)
{
    return QStringLiteral(
               "select d.*, a.kode kodeagen, a.nama namaagen, a.alamat, a.nominaldeposit saldo, k.nama namakaryawan, "
               "py.nama namapenyimpan, m.namauang, if(d.masuk > 0, 'MASUK', 'KELUAR') arah, "
               "if(d.masuk > 0, d.masuk, d.keluar) nominal, (if(d.masuk > 0, d.masuk, d.keluar)) * d.kurs nominalacuan, "
               "terbilang(if(d.masuk > 0, d.masuk, d.keluar)) terbilang "
               "from agendeposit d left join agen a on a.idagen = d.idagen left join karyawan k on k.idkaryawan = d.idkaryawan "
               "left join penyimpan py on py.idpenyimpan = d.idpenyimpan left join matauang m on m.kodeuang = d.kodeuang "
               "where d.iddeposit = %1")
        .arg(deposit);
}

// Each key is read as a 64-bit integer before it is passed to its builder.
void RegisterPartnerDocuments()
{
    RegisterDocumentSql(dkAngsuranAgen, [](const QVariant &key) { return BookingInstallmentDocumentSql(key.toLongLong()); });
    RegisterDocumentSql(dkFeeMarketing, [](const QVariant &key) { return FeePayoutDocumentSql(key.toLongLong()); });
    RegisterDocumentSql(dkDepositMitra, [](const QVariant &key) { return PartnerDepositDocumentSql(key.toLongLong()); });
}
