/*
 * Holds the checks and SQL pieces that the departure saves share: the entry right, a locked read
 * of the package row inside the caller's transaction, and the count of live registrations. It also
 * checks that listed registrations belong to given packages and provides text helpers for building
 * statements. Ids go into the statements as numbers through arg(), unquoted.
 */
#include "departure/DepartureRules.h"

#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/RowReader.h"

#include <QSet>

void RequireEntryRight(int menuIndex)
{
    if (!HasRight(menuIndex, rmInsert) && !HasRight(menuIndex, rmEdit))
        throw ENoRight(menuIndex);
}

TLockedPaket LockPaket(TKxConnection &tx, qint64 idPaket)
{
    const auto row = tx.select(QStringLiteral(
        "select idpakettravel, nama, quota, berangkat, blnthnberangkat, jadwalberangkat, jadwalpulang, "
        "pesawatberangkat, pesawatpulang from pakettravel where idpakettravel = %1 for update").arg(idPaket));
    // No row means the package id is unknown; the error names the field idpakettravel.
    if (row->isEmpty())
        throw EValidation(QStringLiteral("Data tidak ditemukan"), QStringLiteral("idpakettravel"));
    TLockedPaket p;
    p.id = idPaket;
    const TKxRowReader in(*row);
    p.nama = in.text(0, "nama");
    p.quota = in.intValue(0, "quota");
    // The flag is stored as a number, and any nonzero value counts as departed.
    p.berangkat = in.intValue(0, "berangkat") != 0;
    p.blnThnBerangkat = in.date(0, "blnthnberangkat");
    p.jadwalBerangkat = in.dateTime(0, "jadwalberangkat");
    p.jadwalPulang = in.dateTime(0, "jadwalpulang");
    p.pesawatBerangkat = in.text(0, "pesawatberangkat");
    p.pesawatPulang = in.text(0, "pesawatpulang");
    return p;
}

int CountPeserta(TKxConnection &connection, qint64 idPaket)
{
    const auto row = connection.select(
        QStringLiteral("select count(*) from pendaftaran where idpakettravel = %1 and batal = 0").arg(idPaket));
    // count(*) always returns exactly one row, so row 0 exists even for a package with no
    // registrations.
    return row->valueAt(0, 0).toInt();
}

void RequirePesertaOf(TKxConnection &connection, const std::vector<qint64> &idPaket,
                      const std::vector<qint64> &idPendaftaran)
{
    // An empty list passes without a query, so no empty IN () list is ever built.
    if (idPendaftaran.empty())
        return;
    QSet<qint64> live;
    // With no packages the set stays empty, and the loop below rejects the first id. Example: for
    // package 5 with registrations 10 and 11, where 11 is cancelled, the query returns only 10,
    // and 11 raises the error.
    if (!idPaket.empty()) {
        const auto rows = connection.select(
            QStringLiteral("select idpendaftaran from pendaftaran where batal = 0 and idpakettravel in (%1) "
                           "and idpendaftaran in (%2)")
                .arg(IdList(idPaket), IdList(idPendaftaran)));
        for (int r = 0; r < rows->recordCount(); ++r)
            live.insert(rows->valueAt(r, 0).toLongLong());
    }
    for (qint64 id : idPendaftaran)
        if (!live.contains(id))
            throw EValidation(
                QStringLiteral("Pendaftaran %1 bukan peserta paket ini, atau sudah dibatalkan").arg(id),
                QStringLiteral("idpendaftaran"));
}

QString PaketFlightColumn(const char *leg, const char *column, const char *alias)
{
    // Among the non-transit rows of the leg, the one with the lowest idpakettravelmaskapai wins;
    // with none, the column is null. The leg goes between quotes as %1.
    return QStringLiteral("(select %2 from pakettravelmaskapai pm left join maskapai m on m.idmaskapai = pm.idmaskapai "
                          "where pm.idpakettravel = j.idpakettravel and pm.transit = 0 and pm.status = '%1' "
                          "order by pm.idpakettravelmaskapai limit 1) %3")
        .arg(QLatin1String(leg), QLatin1String(column), QLatin1String(alias));
}

QString IdList(const std::vector<qint64> &ids)
{
    QStringList texts;
    texts.reserve(qsizetype(ids.size()));
    for (qint64 id : ids)
        texts << QString::number(id);
    // An empty vector gives an empty text.
    return texts.join(QStringLiteral(", "));
}

QString FitColumn(const QString &text, int width)
{
    // Trims before cutting, so "  abcdef " at width 3 gives "abc", not "  a".
    return text.trimmed().left(width);
}
