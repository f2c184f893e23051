#include "partners/PiutangAgen.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"

namespace {

QString perCurrency(const QString &column, int ditotal, const QString &alias)
{
    return QStringLiteral("group_concat(if(pa.ditotal = %2 and pa.%1 <> 0, concat(pa.kodeuang, ' ', format(pa.%1, 0, 'id_ID')), null) "
                          "order by pa.kodeuang separator ', ') %3")
        .arg(column)
        .arg(ditotal)
        .arg(alias);
}

std::vector<TPembayaranMitra> payments(TKxConnection &connection, const QString &sql, bool peserta)
{
    const auto rows = connection.select(sql);
    std::vector<TPembayaranMitra> list;
    for (int r = 0; r < rows->recordCount(); ++r) {
        TPembayaranMitra p;
        p.id = rows->valueAt(r, 0).toLongLong();
        p.idInduk = rows->valueAt(r, 1).toLongLong();
        p.seq = rows->valueAt(r, 2).toInt();
        p.tanggal = rows->valueAt(r, 3).toDateTime();
        p.kodeUang = rows->textAt(r, 4);
        p.nominal = rows->decimalAt(r, 5);
        p.nomor = rows->textAt(r, 6);
        p.posted = rows->valueAt(r, 7).toInt() != 0;
        if (peserta)
            p.namaPeserta = rows->textAt(r, 8);
        list.push_back(p);
    }
    return list;
}

} // namespace

QString PiutangAgenSql()
{
    return QStringLiteral("select b.idbooking, pa.idagen, a.nama namaagen, ifnull(b.lunas, 0) lunas, pa.idpakettravel, "
                          "t.nama namapaket, b.kodeuang, b.biayapaket, "
                          "(select count(*) from pendaftaran p where p.idagen = pa.idagen and p.idpakettravel = pa.idpakettravel) "
                          "jmlpeserta, ")
           + perCurrency(QStringLiteral("piutang"), 0, QStringLiteral("piutangrincian")) + QStringLiteral(", ")
           + perCurrency(QStringLiteral("titipan"), 0, QStringLiteral("titipanrincian")) + QStringLiteral(", ")
           + perCurrency(QStringLiteral("piutang"), 1, QStringLiteral("piutangnonrincian")) + QStringLiteral(", ")
           + perCurrency(QStringLiteral("titipan"), 1, QStringLiteral("titipannonrincian"))
           + QStringLiteral(" from v_piutangagen pa left join booking b on b.idagen = pa.idagen and b.idpakettravel = pa.idpakettravel "
                            "left join pakettravel t on t.idpakettravel = pa.idpakettravel left join agen a on a.idagen = pa.idagen "
                            "group by pa.idagen, pa.idpakettravel order by a.nama, t.nama");
}

QString AgenWithBookingSql()
{
    return QStringLiteral(" left join booking b on b.idagen=a.idagen where b.idagen is not null group by b.idagen ");
}

std::vector<TPembayaranMitra> PembayaranPerPeserta(TKxConnection &connection, qint64 idAgen, qint64 idPaket)
{
    return payments(connection,
                    QStringLiteral("select y.idpendaftarbayar, y.idpendaftaran, y.seq, y.tanggal, y.kodeuang, y.nominal, y.nomor, "
                                   "ifnull(y.posted, 0), j.nama from pendaftarbayar y join pendaftaran p on p.idpendaftaran = y.idpendaftaran "
                                   "left join peserta j on j.idpeserta = p.idpeserta where p.idagen = %1 and p.idpakettravel = %2 "
                                   "and p.idbooking is null order by y.tanggal, y.seq, y.idpendaftarbayar")
                        .arg(idAgen)
                        .arg(idPaket),
                    true);
}

std::vector<TPembayaranMitra> PembayaranPerPaket(TKxConnection &connection, qint64 idAgen, qint64 idPaket)
{
    return payments(connection,
                    QStringLiteral("select y.idbookingbayar, y.idbooking, y.seq, y.tanggal, y.kodeuang, y.nominal, y.nomor, "
                                   "ifnull(y.posted, 0) from bookingbayar y join booking b on b.idbooking = y.idbooking "
                                   "where b.idagen = %1 and b.idpakettravel = %2 order by y.tanggal, y.seq, y.idbookingbayar")
                        .arg(idAgen)
                        .arg(idPaket),
                    false);
}
