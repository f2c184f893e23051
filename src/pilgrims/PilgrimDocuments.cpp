#include "pilgrims/PilgrimDocuments.h"

#include "reports/DocumentSql.h"

#include <QVariant>

QString PesertaCardSql(qint64 participant, int years)
{
    return QStringLiteral(
               "select p.*, kt.nama namakota, kl.nama tptlahir, pp.nomor nopaspor, lpad(p.idpeserta, 11, '0') barcode, "
               "date_add(curdate(), interval %2 year) tglberlaku "
               "from peserta p left join kota kt on kt.idkota = p.idkota left join kota kl on kl.idkota = p.idkotalahir "
               "left join paspor pp on pp.idpaspor = %3 "
               "where p.idpeserta = %1")
        .arg(participant)
        .arg(years)
        .arg(DocumentSql::latest(QStringLiteral("paspor"), QStringLiteral("p.idpeserta")));
}

QString PesertaPersonalDataSql(qint64 participant)
{
    // The participant's columns come first, so that the names the four
    // tables share (nama, tgllahir, alamat) read as the participant's; the
    // package's and the heirs' have names of their own at the end. A
    // participant not (yet) registered still has personal data to print:
    // the registration is joined, never required.
    return QStringLiteral(
               "select ps.*, pd.*, pt.*, pw.*, ps.nama namapeserta, pt.nama namapaket, pw.nama namawaris, "
               "pw.hubungan hubunganwaris, pw.tgllahir tgllahirwaris, pw.keterangan keteranganwaris, "
               "kt.nama kotatinggal, kl.nama kotalahir, tk.nama tipekamar, vs.nomor novisa, vs.nama namavisa, "
               "pp.nomor nopaspor, pp.nama namapaspor "
               "from peserta ps "
               "left join pendaftaran pd on pd.idpendaftaran = (select x.idpendaftaran from pendaftaran x where x.idpeserta = ps.idpeserta "
               "order by x.nomor desc limit 1) "
               "left join pakettravel pt on pt.idpakettravel = pd.idpakettravel "
               "left join pendaftarwaris pw on pw.idpendaftaran = pd.idpendaftaran "
               "left join kota kt on kt.idkota = ps.idkota left join kota kl on kl.idkota = ps.idkotalahir "
               "left join tipekamar tk on tk.idtipekamar = pd.idtipekamar "
               "left join visa vs on vs.idvisa = %2 left join paspor pp on pp.idpaspor = %3 "
               "where ps.idpeserta = %1 order by pw.idx")
        .arg(participant)
        .arg(DocumentSql::latest(QStringLiteral("visa"), QStringLiteral("ps.idpeserta")), DocumentSql::latest(QStringLiteral("paspor"), QStringLiteral("ps.idpeserta")));
}

void RegisterPilgrimDocuments()
{
    RegisterDocumentSql(dkMemberCard, [](const QVariant &key) {
        qint64 participant = 0;
        int years = 0;
        // A key without years (or a bare id) still prints, with no extra year.
        if (!DocumentSql::splitCardKey(key, &participant, &years))
            participant = key.toString().section(QLatin1Char('|'), 0, 0).toLongLong();
        return PesertaCardSql(participant, years);
    });
    RegisterDocumentSql(dkIDCard, [](const QVariant &key) { return PesertaCardSql(key.toLongLong(), 5); });
    RegisterDocumentSql(dkDataPribadi, [](const QVariant &key) { return PesertaPersonalDataSql(key.toLongLong()); });
}
