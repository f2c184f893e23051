/*
 * Builds the SQL text of each printed document about registrations, payments, cancellations,
 * facilities and letters, and registers a builder for each document kind and named dataset. Each
 * registered lambda turns the document key into an id (or, for the SiskoPatuh list, into condition
 * text) and calls one of the statement functions. Those functions splice ids, quoted literals and
 * DocumentSql column expressions into a fixed statement with QString::arg. Two kinds also read
 * values the calling screen left on KxDB at the moment the statement is built. The invoice kind
 * fills its work tables while producing its costs dataset, and its other datasets read those
 * tables.
 */
#include "registration/RegistrationDocuments.h"

#include "reports/DocumentSql.h"
#include "registration/InvoiceTables.h"
#include "units/KxDB.h"
#include "units/SqlLiterals.h"

#include <QVariant>

namespace {

// QVariant::toLongLong yields 0 for a null key or one that doesn't convert, so such a key reaches
// the statements below as the id 0.
qint64 documentKeyId(const QVariant &key)
{
    return key.toLongLong();
}

// The values the calling screen leaves on the connection module.
QString letterNumber()
{
    // Read each time a letter statement is built, not at registration; without the module the
    // letter number is a null string.
    return KxDB ? KxDB->PrintLetterNumber : QString();
}

// Both pointers must be valid. Each date is the date part of the module's value, and both stay
// invalid QDate values when the module is absent.
void printPeriod(QDate *from, QDate *to)
{
    *from = KxDB ? KxDB->PrintPeriodFrom.date() : QDate();
    *to = KxDB ? KxDB->PrintPeriodTo.date() : QDate();
}

} // namespace

// Gives one row per cancellation of the registration. The inner join drops a cancellation whose
// registration is gone, while the left joins keep the row with null names when the participant,
// employee or package is missing.
QString CancellationDocumentSql(qint64 registration)
{
    return QStringLiteral(
               "select pb.*, pd.idpeserta, pd.idpakettravel, pd.blnthnberangkat, ps.nama namapeserta, ps.alamat, "
               "k.nama namakaryawan, pt.nama namapaket "
               "from pembatalan pb join pendaftaran pd on pd.idpendaftaran = pb.idpendaftaran "
               "left join peserta ps on ps.idpeserta = pd.idpeserta left join karyawan k on k.idkaryawan = pb.idkaryawan "
               "left join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
               "where pb.idpendaftaran = %1")
        .arg(registration);
}

QString FacilityHandoverDocumentSql(qint64 handover)
{
    // The id fills %1 in the first arg call, and the participant's telp and hp expressions from
    // DocumentSql::phone fill %2 and %3 in the second. pernahdiberikan subtracts this handover's
    // quantity from the registration's total given for the item, e.g. 5 given in all with 2 now
    // shows 3. Rows follow the handover's detail order.
    return QStringLiteral(
               "select pf.tanggal, pf.nomor, pd.idpakettravel, pt.nama namapaket, ps.nama namapeserta, ps.alamat, %2, %3, "
               "b.nama namabarang, rf.idbarang, rf.qty, rf.qtyfasilitas, "
               "ifnull(rf.qtydiberikan, 0) - d.qtydiberikan pernahdiberikan, d.qtydiberikan, ifnull(k.nama, '') namakaryawan "
               "from pemberianfasilitasdtl d "
               "join pemberianfasilitas pf on pf.idpemberianfasilitas = d.idpemberianfasilitas "
               "left join karyawan k on k.idkaryawan = pf.idkaryawan "
               "join barang b on b.idbarang = d.idbarang "
               "join pendaftaran pd on pd.idpendaftaran = pf.idpendaftaran "
               "left join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
               "left join peserta ps on ps.idpeserta = pd.idpeserta "
               "left join pendaftarfasilitas rf on rf.idpendaftaran = pf.idpendaftaran and rf.idbarang = d.idbarang "
               "where d.idpemberianfasilitas = %1 order by d.idx")
        .arg(handover)
        .arg(DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("telp")), DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("hp")));
}

QString FacilityReceiptDocumentSql(qint64 registration)
{
    // The qtylangsung > 0 test sits in the inner join, so only items handed over directly at
    // registration produce rows, and a registration with none produces no rows at all.
    return QStringLiteral(
               "select pd.tanggal, pd.nomor, pd.blnthnberangkat, pd.idpakettravel, pt.nama namapaket, ps.nama namapeserta, "
               "ps.alamat, %2, %3, pf.*, b.nama namabarang, ifnull(k.nama, '') namakaryawan "
               "from pendaftaran pd join pendaftarfasilitas pf on pf.idpendaftaran = pd.idpendaftaran and pf.qtylangsung > 0 "
               "left join karyawan k on k.idkaryawan = pd.idkaryawan "
               "left join barang b on b.idbarang = pf.idbarang left join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
               "left join peserta ps on ps.idpeserta = pd.idpeserta "
               "where pd.idpendaftaran = %1 order by pf.idx")
        .arg(registration)
        .arg(DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("telp")), DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("hp")));
}

QString HandedDocumentsSql(qint64 registration)
{
    // Lists only the requirement documents marked as handed in (diserahkan = 1), in their stored
    // order, each with its requirement name and the participant's phone columns.
    return QStringLiteral(
               "select dk.*, s.nama namasyarat, pd.nomor, ps.nama namapeserta, ps.alamat, %2, %3, ifnull(k.nama, '') namakaryawan "
               "from pendaftardokumen dk join pendaftaran pd on pd.idpendaftaran = dk.idpendaftaran "
               "left join karyawan k on k.idkaryawan = pd.idkaryawan "
               "left join syarat s on s.idsyarat = dk.idsyarat left join peserta ps on ps.idpeserta = pd.idpeserta "
               "where dk.idpendaftaran = %1 and dk.diserahkan = 1 order by dk.idx")
        .arg(registration)
        .arg(DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("telp")), DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("hp")));
}

QString LetterDocumentSql(qint64 registration, bool partner, const QString &letterNumber)
{
    // The partner flag decides the agent test: true gives "pd.idagen is not null" and false gives
    // "pd.idagen is null", so asking for the wrong kind of letter returns no row. The letter
    // number goes through QuoteStr and comes back as nosuket. Both values fill in one arg pass, so
    // a percent sign in the number is not read as a placeholder. The subqueries count installments
    // with seq above 0 and pick the latest payment id.
    return QStringLiteral(
               "select pd.idpendaftaran, pd.tanggal, pd.nomor, pd.blnthnberangkat, pd.idpeserta, ps.nama namapeserta, "
               "pd.idpakettravel, pt.nama namapaket, pd.lunas, pd.batal, pd.posted, pd.statusberangkat, pd.statusjadwal, "
               "pd.statuspaspor, pd.statuscekmedis, pd.statusfasilitas, pd.pembimbing, "
               "(select count(*) from pendaftarbayar x where x.idpendaftaran = pd.idpendaftaran and x.seq > 0) sudahangsur, "
               "a.nama namaagen, "
               "(select max(y.idpendaftarbayar) from pendaftarbayar y where y.idpendaftaran = pd.idpendaftaran) idpendaftarbayar, "
               "pt.jadwalberangkat, pt.jadwalpulang, ps.pekerjaan, ps.nip, ps.alamat, %3 nosuket, ps.noktp "
               "from pendaftaran pd left join peserta ps on ps.idpeserta = pd.idpeserta "
               "left join pakettravel pt on pt.idpakettravel = pd.idpakettravel left join agen a on a.idagen = pd.idagen "
               "where pd.idpendaftaran = %1 and pd.idagen is %2null")
        .arg(registration)
        .arg(partner ? QStringLiteral("not ") : QString(), QuoteStr(letterNumber));
}

QString SiskopatuhCondition(const QDate &from, const QDate &to, qint64 package, qint64 partner)
{
    // Builds the text SiskopatuhDocumentSql places after "where true", so each piece starts with "
    // and ". Casting the timestamp to a date makes the range cover all of the last day, e.g. a
    // registration at 15:00 on the to-date matches. Only ids above 0 add a package or agent test;
    // 0 or a negative id leaves that part open.
    QString condition = QStringLiteral(" and cast(pd.tanggal as date) between %1 and %2 ")
                            .arg(QuoteDateSQL(from), QuoteDateSQL(to));
    if (package > 0)
        condition += QStringLiteral(" and pd.idpakettravel = %1 ").arg(package);
    if (partner > 0)
        condition += QStringLiteral(" and pd.idagen = %1 ").arg(partner);
    return condition;
}

QString SiskopatuhDocumentSql(const QString &condition, const QDate &from, const QDate &to)
{
    // The condition fills %1 after "where true", so an empty condition selects every registration
    // that has a participant. All six values go in one arg pass, so placeholders inside the
    // condition text stay untouched. %2 and %3 repeat the period as quoted yyyy-MM-dd text in tgl1
    // and tgl2. %4 to %6 are the DocumentSql::latest expressions for the participant's passport,
    // visa and insurance. sebutan tests jnskelamin's enum index first: 1 gives TUAN, an unmarried
    // status NONA, anything else NYONYA.
    return QStringLiteral(
               "select case when ps.jnskelamin + 0 = 1 then 'TUAN' when upper(ps.statusnikah) = 'BELUM NIKAH' then 'NONA' "
               "else 'NYONYA' end sebutan, ps.nama, ps.namaayah, 'KTP' jenisidentitas, ps.noktp noidentitas, "
               "pp.nama namapaspor, pp.nomor nopaspor, pp.tanggal tgldikeluarkan, kp.nama kotapaspor, kl.nama tempatlahir, "
               "ps.tgllahir, ps.alamat, pr.nama propinsi, kt.nama kabupaten, kc.nama kecamatan, kh.nama kelurahan, "
               "ps.telp notelp, ps.hp nohp, ps.kewarganegaraan, upper(ps.statusnikah) statuspernikahan, "
               "upper(ps.pendidikan) pendidikan, upper(ps.pekerjaan) pekerjaan, vs.provider provide, vs.nomor novisa, "
               "vs.tanggal tglvisa, vs.tglberlaku tglakhirvisa, asr.provider namaasuransi, asr.nomor nopolis, "
               "(select max(u.tanggal) from urusasuransi u where u.idasuransi = asr.idasuransi) tglinputpolis, "
               "asr.tanggal tglasuransi, asr.tglberlaku tglakhirasuransi, ps.nobpjs, "
               // The medical check the registration keeps, with the vaccination
               // of its latest check.
               "if(pd.statuscekmedis = 1, 'SUDAH', 'BELUM') cekmedis, "
               "(select c.vaksin from cekmedis c where c.idpendaftaran = pd.idpendaftaran "
               "order by c.tanggal desc, c.idcekmedis desc limit 1) vaksin, %2 tgl1, %3 tgl2 "
               "from pendaftaran pd join peserta ps on ps.idpeserta = pd.idpeserta "
               "left join paspor pp on pp.idpaspor = %4 left join kota kp on kp.idkota = pp.idkota "
               "left join kota kl on kl.idkota = ps.idkotalahir left join kota kt on kt.idkota = ps.idkota "
               "left join propinsi pr on pr.idpropinsi = ps.idpropinsi "
               "left join kecamatan kc on kc.idkecamatan = ps.idkecamatan and kc.idkota = ps.idkota "
               "left join kelurahan kh on kh.idkelurahan = ps.idkelurahan and kh.idkecamatan = ps.idkecamatan "
               "left join visa vs on vs.idvisa = %5 left join asuransi asr on asr.idasuransi = %6 "
               "where true %1 order by pd.idpakettravel, ps.nama")
        .arg(condition, QuoteStr(from.toString(QStringLiteral("yyyy-MM-dd"))), QuoteStr(to.toString(QStringLiteral("yyyy-MM-dd"))),
             DocumentSql::latest(QStringLiteral("paspor"), QStringLiteral("ps.idpeserta")), DocumentSql::latest(QStringLiteral("visa"), QStringLiteral("ps.idpeserta")),
             DocumentSql::latest(QStringLiteral("asuransi"), QStringLiteral("ps.idpeserta")));
}

QString RecommendationDocumentSql(qint64 letterId)
{
    // Selects every column of the letter, participant, registration, package, employee,
    // institution and its city, then adds fixed aliases for a few of them. jlaki and jperempuan
    // are 1 or 0 from the enum index of jnskelamin. The key is matched against idsuratrekom.
    return QStringLiteral(
               "select pr.*, ps.*, pd.*, pt.*, k.*, i.*, kt.*, pr.tanggal, ps.nama namapeserta, ps.alamat, "
               "i.nama nama_instansi, kt.nama kotainstansi, pt.nama pakettravel, kl.nama tptlahir, "
               "ps.jnskelamin + 0 = 1 jlaki, ps.jnskelamin + 0 = 2 jperempuan "
               "from pendaftarrekom pr left join pendaftaran pd on pd.idpendaftaran = pr.idpendaftaran "
               "left join pakettravel pt on pt.idpakettravel = pd.idpakettravel left join karyawan k on k.idkaryawan = pr.idkaryawan "
               "left join peserta ps on ps.idpeserta = pd.idpeserta left join kota kl on kl.idkota = ps.idkotalahir "
               "left join instansi i on i.idinstansi = pr.idinstansi left join kota kt on kt.idkota = i.idkota "
               "where pr.idsuratrekom = %1")
        .arg(letterId);
}

QString InstallmentDocumentSql(qint64 payment)
{
    // Template for the amount paid so far in one currency: the details of every payment of the
    // same registration with seq up to this payment's, inclusive. %1 is filled with the currency
    // column of the row it is compared with (z.kodeuang or pb.kodeuang) before the text is nested
    // below.
    const QString earlier = QStringLiteral(
        "(select sum(d.bayarkan) from pendaftarbayardtl d join pendaftarbayar y on y.idpendaftarbayar = d.idpendaftarbayar "
        "where y.idpendaftaran = pa.idpendaftaran and y.seq <= pa.seq and d.kodeuang = %1)");
    // Gives one row per cost currency of the registration (the inner join on pendaftarbiaya),
    // ordered by currency, with this payment's detail for that currency or 0. The second arg call
    // fills %2 to %11 in one pass. kurangbayar subtracts only this payment, while kurangbayarkode
    // subtracts everything paid up to it, e.g. a cost of 1000 with 300 paid before and 200 now
    // shows 800 and 500. inusd keeps USD, divides IDR by the USD selling rate, and is null for
    // other currencies or a zero rate.
    return QStringLiteral(
               "select pa.*, %2, %3, ps.nama namapeserta, ps.alamat, ps.noktp, if(ps.jnskelamin + 0 = 1, 1, 0) lakilaki, "
               "if(ps.jnskelamin + 0 = 2, 1, 0) perempuan, ps.tgllahir, kl.nama kotalahir, ps.pekerjaan, k.nama namakaryawan, "
               "pb.kodeuang kodeuangpb, pb.bayar bayarpb, pb.titipan titipanpb, pd.biayapaket biayapb, pb.biaya biayamatauang, "
               "ifnull(dt.bayarkan, 0) bayarkan, ifnull(dt.titipkan, 0) titipkan, pt.nama namapaket, "
               "ifnull((select group_concat(concat(bl.nama, '(', l.kodeuang, ' ', %4, ')') order by l.idx separator '\\n') "
               "from pendaftarbiayalain l left join biayalain bl on bl.idbiayalain = l.idbiayalain "
               "where l.idpendaftaran = pa.idpendaftaran), '') keteranganbiayalain, "
               "b.nama namabank, terbilang(pa.nominal) terbilangbayarkan, mn.namauang, "
               "if(pa.jnsbayar + 0 = 1, 1, 0) tunai, if(pa.jnsbayar + 0 = 2, 1, 0) transfer, if(pa.jnsbayar + 0 = 3, 1, 0) cek, "
               "m.kursjual, case pa.kodeuang when 'USD' then pa.nominal when 'IDR' then pa.nominal / nullif(m.kursjual, 0) end inusd, "
               "%5 rincianbayar, %6 bayarsebelum, "
               "concat(pb.kodeuang, '   ', %7) kurangbayar, "
               "(select group_concat(concat(z.kodeuang, '   ', %8) order by z.kodeuang separator '\\n') "
               "from pendaftarbiaya z where z.idpendaftaran = pa.idpendaftaran) kurangbayartotal, "
               "concat(pb.kodeuang, '   ', %9) kurangbayarkode, "
               "pp.nomor nopaspor, pp.nama namapaspor, kp.nama kotapaspor, pp.tanggal tglpaspor, pp.tglberlaku, %10, "
               "pt.harga hargapaketasli, pt.kodeuang kodeuanghargapaketasli, pd.kurspaket, pt.harga * pd.kurspaket hargapaketrupiah, "
               "jp.nama jenispaket, a.nama nama_agen, ja.nama jenis_agen, pt.jadwalberangkat, pd.blnthnberangkat bulanberangkat, "
               "k.nama karyawanlogin, "
               "if(pa.jnsbayar + 0 <> 1, py.nama, '') penyimpan "
               "from pendaftarbayar pa join pendaftaran pd on pd.idpendaftaran = pa.idpendaftaran "
               "join pendaftarbiaya pb on pb.idpendaftaran = pa.idpendaftaran "
               "left join pendaftarbayardtl dt on dt.idpendaftarbayar = pa.idpendaftarbayar and dt.kodeuang = pb.kodeuang "
               "left join peserta ps on ps.idpeserta = pd.idpeserta left join kota kl on kl.idkota = ps.idkotalahir "
               "left join karyawan k on k.idkaryawan = pa.idkaryawan left join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
               "left join jnspaket jp on jp.idjnspaket = pt.idjnspaket left join bank b on b.idbank = pa.idbank "
               "left join matauang mn on mn.kodeuang = pa.kodeuang left join matauang m on m.kodeuang = 'USD' "
               "left join paspor pp on pp.idpaspor = %11 left join kota kp on kp.idkota = pp.idkota "
               "left join agen a on a.idagen = pd.idagen left join jnsagen ja on ja.idjnsagen = a.idjnsagen "
               "left join penyimpan py on py.idpenyimpan = pa.idpenyimpan "
               "where pa.idpendaftarbayar = %1 order by pb.kodeuang")
        .arg(payment)
        .arg(DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("hp")), DocumentSql::phone(QStringLiteral("ps"), QStringLiteral("telp")),
             DocumentSql::amountText(QStringLiteral("l.biaya - l.potongan")),
             DocumentSql::paymentList(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftaran"), QStringLiteral("pa.idpendaftaran"),
                         QStringLiteral(" and y.seq <= pa.seq")),
             DocumentSql::paymentList(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftaran"), QStringLiteral("pa.idpendaftaran"),
                         QStringLiteral(" and y.seq < pa.seq")),
             DocumentSql::amountText(QStringLiteral("pb.biaya - ifnull(dt.bayarkan, 0)")),
             DocumentSql::amountText(QStringLiteral("z.biaya - ifnull(%1, 0)").arg(earlier.arg(QStringLiteral("z.kodeuang")))),
             DocumentSql::amountText(QStringLiteral("pb.biaya - ifnull(%1, 0)").arg(earlier.arg(QStringLiteral("pb.kodeuang")))),
             DocumentSql::ages(QStringLiteral("ps.tgllahir")), DocumentSql::latest(QStringLiteral("paspor"), QStringLiteral("pa.idpeserta")));
}

QString ReceiptCostsSql(qint64 payment)
{
    // One row per other cost of the payment's registration, net of its discount. The payment id
    // only leads to the registration, so every payment of the same registration gives the same
    // rows.
    return QStringLiteral("select bl.nama, l.biaya - l.potongan biaya, pb.idpendaftarbayar, l.kodeuang kodebiayalain "
                          "from pendaftarbayar pb join pendaftarbiayalain l on l.idpendaftaran = pb.idpendaftaran "
                          "left join biayalain bl on bl.idbiayalain = l.idbiayalain "
                          "where pb.idpendaftarbayar = %1 order by l.idx")
        .arg(payment);
}

QString ReceiptFacilitiesSql(qint64 payment)
{
    // Same pattern for the registration's facilities: quantity and the male and female counts per
    // item, in facility order, with a null name when the item row is missing.
    return QStringLiteral("select pf.idpendaftaran, b.nama, pf.qty, pf.laki, pf.perempuan "
                          "from pendaftarbayar pb join pendaftarfasilitas pf on pf.idpendaftaran = pb.idpendaftaran "
                          "left join barang b on b.idbarang = pf.idbarang "
                          "where pb.idpendaftarbayar = %1 order by pf.idx")
        .arg(payment);
}

// Each call binds a document kind, or a kind and a dataset name, to a lambda that builds the
// statement from the key when it is requested. Any KxDB value a statement uses is therefore the
// one current at that moment.
void RegisterRegistrationDocuments()
{
    RegisterDocumentDataset(dkPendaftaran, QStringLiteral("BiayaLain"), [](const QVariant &key) { return ReceiptCostsSql(documentKeyId(key)); });
    RegisterDocumentDataset(dkPendaftaran, QStringLiteral("Perlengkapan"), [](const QVariant &key) { return ReceiptFacilitiesSql(documentKeyId(key)); });
    RegisterDocumentSql(dkPembatalan, [](const QVariant &key) { return CancellationDocumentSql(documentKeyId(key)); });
    RegisterDocumentSql(dkPemberianFasilitas, [](const QVariant &key) { return FacilityHandoverDocumentSql(documentKeyId(key)); });
    RegisterDocumentSql(dkTandaTerima, [](const QVariant &key) { return FacilityReceiptDocumentSql(documentKeyId(key)); });
    RegisterDocumentSql(dkDokumen, [](const QVariant &key) { return HandedDocumentsSql(documentKeyId(key)); });
    // The invoice: its main statement rebuilds the payments table of the
    // connection, the first of its datasets the four invoice tables.
    RegisterDocumentSql(dkInvoice, [](const QVariant &key) { return InvoiceTables::buildPaymentTable(documentKeyId(key)); });
    // Runs InvoiceTables::build for the key before returning the costs statement, so this dataset
    // is the one that fills the invoice tables.
    RegisterDocumentDataset(dkInvoice, QStringLiteral("BiayaLain"), [](const QVariant &key) {
        InvoiceTables::build(documentKeyId(key));
        return InvoiceTables::costsSql();
    });
    // These three ignore their key; their statements read the tables InvoiceTables::build filled,
    // so they reflect the invoice built last.
    RegisterDocumentDataset(dkInvoice, QStringLiteral("Potongan"), [](const QVariant &) { return InvoiceTables::discountsSql(); });
    RegisterDocumentDataset(dkInvoice, QStringLiteral("Angsuran"), [](const QVariant &) { return InvoiceTables::paymentsSql(); });
    RegisterDocumentDataset(dkInvoice, QStringLiteral("Kewajiban"), [](const QVariant &) { return InvoiceTables::obligationSql(); });
    // Both letter kinds share one statement and differ only in the agent test; the letter number
    // is read from the module on each call.
    RegisterDocumentSql(dkSuketCS, [](const QVariant &key) { return LetterDocumentSql(documentKeyId(key), false, letterNumber()); });
    RegisterDocumentSql(dkSuketAgen, [](const QVariant &key) { return LetterDocumentSql(documentKeyId(key), true, letterNumber()); });
    // The key here is condition text, not an id, and is passed on unchanged. The period read from
    // the module only fills the tgl1 and tgl2 columns.
    RegisterDocumentSql(dkSiskoPatuh, [](const QVariant &key) {
        QDate from, to;
        printPeriod(&from, &to);
        return SiskopatuhDocumentSql(key.toString(), from, to);
    });
    RegisterDocumentSql(dkSuratRekom, [](const QVariant &key) { return RecommendationDocumentSql(documentKeyId(key)); });
    RegisterDocumentSql(dkDetailAngsuran, [](const QVariant &key) { return InstallmentDocumentSql(documentKeyId(key)); });
}
