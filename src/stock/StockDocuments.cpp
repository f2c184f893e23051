/*
 * Helpers the stock documents share: a new document's date literal and refusals that name their
 * line.
 */
#include "stock/StockDocuments.h"

#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

QString DocumentDateLiteral(const QDateTime &tanggal)
{
    return tanggal.isValid() ? QuoteDateTime(tanggal) : QStringLiteral("now()");
}

void CheckLine(int number, const std::function<void()> &checks)
{
    try {
        checks();
    } catch (const EValidation &e) {
        // The field of the refusal is kept.
        throw EValidation(QStringLiteral("%1 (baris %2)").arg(e.message()).arg(number), e.field());
    }
}
