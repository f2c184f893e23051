#include "partners/PartnerDocuments.h"

#include "reports/DocumentSql.h"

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


void RegisterPartnerDocuments()
{
    RegisterDocumentSql(18, [](const QVariant &key) { return BookingInstallmentDocumentSql(key.toLongLong()); });
}
