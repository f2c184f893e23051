/*
 * Turns a written yes/no attribute into a bool, gives the page area left inside the margins, and
 * looks up the size of a named paper.
 */
#include "reports/ReportTemplate.h"

bool ReportObject::flag(const QString &name, bool fallback) const
{
    // Blank or absent values give the fallback; only "true", "1" and "ya" (in any case, after
    // trimming) are true, so any other text, such as "tidak", is false even when the fallback is
    // true.
    const QString v = attribute(name).trimmed().toLower();
    if (v.isEmpty())
        return fallback;
    return v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("ya");
}

QRectF ReportPageSetup::printable() const
{
    // The paper from the origin, less the margins: A4 with the default margins 15, 12, 15, 12
    // gives 180 × 273 mm at (15, 12).
    return QRectF(QPointF(0, 0), size).marginsRemoved(margins);
}

bool ReportPageSetup::paperSize(const QString &name, QSizeF *size)
{
    struct Paper
    {
        const char *name;
        double width, height;
    };
    // Kuitansi is the 9.5 x 5.5 inch continuous form of receipt printers;
    // Kartu the ID-1 card size of member and identity cards.
    static const Paper papers[] = {
        {"A4", 210, 297}, {"A5", 148, 210}, {"F4", 215, 330}, {"Folio", 215, 330},
        {"Letter", 215.9, 279.4}, {"Kuitansi", 241.3, 139.7}, {"Kartu", 85.6, 53.98},
    };
    for (const Paper &p : papers) {
        // Names match in any case; on no match, size is left untouched.
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
            *size = QSizeF(p.width, p.height);
            return true;
        }
    }
    return false;
}
