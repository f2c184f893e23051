#include "pilgrims/PesertaPaging.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

namespace {

qint64 firstValue(TKxConnection &connection, const QString &sql)
{
    const auto row = connection.select(sql);
    if (row->isEmpty() || row->isNullAt(0, 0))
        return 0;
    return row->valueAt(0, 0).toLongLong();
}

} // namespace

int PesertaPageCount(qint64 pilgrims)
{
    return int(std::max<qint64>(1, (pilgrims + PesertaPageSize - 1) / PesertaPageSize));
}

int PesertaPageCount(TKxConnection &connection)
{
    return PesertaPageCount(firstValue(connection, QStringLiteral("select count(*) from peserta")));
}

QString PesertaPageCondition(TKxConnection &connection, int page, int pageCount, const QString &alias)
{
    page = std::clamp(page, 1, std::max(pageCount, 1));
    // Both bounds in one round trip; an offset past the end (rows deleted
    // since the pages were counted) gives no bound.
    const QString bound = QStringLiteral("(select idpeserta from peserta order by idpeserta limit %1, 1)");
    const qint64 firstRow = qint64(page - 1) * PesertaPageSize;
    const qint64 lastRow = qint64(page) * PesertaPageSize - 1;
    const auto row = connection.select(QStringLiteral("select %1, %2")
                                           .arg(page > 1 ? bound.arg(firstRow) : QStringLiteral("null"),
                                                page < pageCount ? bound.arg(lastRow) : QStringLiteral("null")));
    QString condition;
    if (!row->isNullAt(0, 0))
        condition += QStringLiteral(" and %1.idpeserta >= %2").arg(alias).arg(row->valueAt(0, 0).toLongLong());
    if (!row->isNullAt(0, 1))
        condition += QStringLiteral(" and %1.idpeserta <= %2").arg(alias).arg(row->valueAt(0, 1).toLongLong());
    return condition;
}

int PesertaPageOfId(TKxConnection &connection, qint64 idPeserta)
{
    const qint64 before = firstValue(
        connection, QStringLiteral("select count(*) from peserta where idpeserta <= %1").arg(idPeserta));
    return PesertaPageCount(before);
}

int PesertaPageOf(TKxConnection &connection, const QString &text)
{
    if (text.trimmed().isEmpty())
        return 1;
    const qint64 id = firstValue(connection, QStringLiteral("select min(idpeserta) from peserta "
                                                            "where noktp = %1 or nama = %1")
                                                 .arg(QuoteStr(text.trimmed())));
    return id > 0 ? PesertaPageOfId(connection, id) : 1;
}

QString PesertaNameCondition(const QString &text, const QString &alias)
{
    // The pattern's own escapes first (backslash, then the wildcards), so
    // that what the user typed is matched as it stands; then the literal's.
    QString pattern = text.trimmed();
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QStringLiteral(" and %1.nama like %2").arg(alias, QuoteStr(QLatin1Char('%') + pattern + QLatin1Char('%')));
}
