/*
 * Splits the pilgrim register into pages of PesertaPageSize rows ordered by id and turns a page
 * into an id-range condition for the list query. Page counts come from count(*) by ceiling
 * division. PesertaPage reads the count and the page's boundary ids in one select. PesertaPageOf
 * and PesertaPageOfId find the page that holds a pilgrim by counting the ids up to it.
 */
#include "pilgrims/PesertaPaging.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

namespace {

// Returns 0 for no row or a null value, such as min() over no matching rows; PesertaPageOf reads
// that 0 as "not found".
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
    // Ceiling division with a floor of 1: 0 pilgrims gives 1 page, 100 gives 1 and 101 gives 2.
    return int(std::max<qint64>(1, (pilgrims + PesertaPageSize - 1) / PesertaPageSize));
}

int PesertaPageCount(TKxConnection &connection)
{
    return PesertaPageCount(firstValue(connection, QStringLiteral("select count(*) from peserta")));
}

TPesertaPage PesertaPage(TKxConnection &connection, int page, const QString &alias)
{
    page = std::max(page, 1);
    // The count and both bounds in one round trip; an offset past the end
    // gives no bound, which is what the last page wants.
    const QString bound = QStringLiteral("(select idpeserta from peserta order by idpeserta limit %1, 1)");
    // For page 3, the lower bound is the id at offset 200 (the 201st row) and the upper bound is
    // the id at offset 299; the offsets are computed in qint64.
    const auto row = connection.select(
        QStringLiteral("select (select count(*) from peserta) jumlah, %1 dari, %2 sampai")
            .arg(page > 1 ? bound.arg(qint64(page - 1) * PesertaPageSize) : QStringLiteral("null"),
                 bound.arg(qint64(page) * PesertaPageSize - 1)));
    TPesertaPage result;
    const TKxRowReader in(*row);
    result.pageCount = PesertaPageCount(in.integer(0, "jumlah"));
    if (page > result.pageCount)   // past the end (rows deleted meanwhile): the last page
        return PesertaPage(connection, result.pageCount, alias);
    result.page = page;
    if (!in.isNull(0, "dari"))
        result.condition += QStringLiteral(" and %1.idpeserta >= %2").arg(alias).arg(in.integer(0, "dari"));
    // The last page keeps no upper bound even when one was read, so rows added beyond it still
    // show.
    if (page < result.pageCount && !in.isNull(0, "sampai"))
        result.condition += QStringLiteral(" and %1.idpeserta <= %2").arg(alias).arg(in.integer(0, "sampai"));
    return result;
}

int PesertaPageOfId(TKxConnection &connection, qint64 idPeserta)
{
    const qint64 before = firstValue(
        connection, QStringLiteral("select count(*) from peserta where idpeserta <= %1").arg(idPeserta));
    // The count of ids up to and including this one is the pilgrim's position: position 150 gives
    // (150+99)/100 = page 2.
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
    // The backslash is escaped first, because escaping it after the wildcards would double the
    // backslashes just added. For example, "50%_a" becomes "50\%\_a".
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QStringLiteral(" and %1.nama like %2").arg(alias, QuoteStr(QLatin1Char('%') + pattern + QLatin1Char('%')));
}
