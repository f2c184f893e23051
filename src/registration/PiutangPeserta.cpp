/*
 * Builds the shared from-and-where text of the direct registrations that owe.
 */
#include "registration/PiutangPeserta.h"

QString PiutangPesertaOwnersSql(const QVariant &idPaket, bool tampilkanLunas)
{
    QString condition;
    if (!idPaket.isNull())
        condition += QStringLiteral(" and (p.idpakettravel=%1)").arg(idPaket.toLongLong());
    if (!tampilkanLunas)
        condition += QStringLiteral(" and (p.lunas=0)");
    return QStringLiteral("from pendaftaran p join peserta j on j.idpeserta = p.idpeserta "
                          "join pakettravel t on t.idpakettravel = p.idpakettravel "
                          "where p.idagen is null and p.batal = 0 "
                          "and exists (select 1 from pendaftarbiaya b where b.idpendaftaran = p.idpendaftaran)%1")
        .arg(condition);
}
