/*
 * Sets up the rate window's columns: the currency code, shown only, and the selling rate. The
 * rate's setter parses the entry as a decimal, refuses what doesn't parse and keeps the value
 * rounded to two places.
 */
#include "masters/KursModel.h"

TKursModel::TKursModel(QObject *parent)
    : TLineModel<TKursRow>(
          {
              {QStringLiteral("Mata Uang"), [](const TKursRow &r) { return QVariant(r.kodeUang); }},
              {QStringLiteral("Kurs Jual"), [](const TKursRow &r) { return QVariant::fromValue(r.kursJual); },
               [](TKursRow &r, const QVariant &v) {
                   bool ok = false;
                   const Decimal rate = LineDecimal(v, &ok);
                   if (!ok)
                       return false;
                   r.kursJual = rate.rounded(2);
                   return true;
               },
               TLineFormat::Rate, QStringLiteral("matauang.kursjual"), {}, QStringLiteral(",0.00")},
          },
          parent)
{
    // Lines can't be added or removed, and the rate starts locked until setEditable opens it.
    setLinesEditable(false);
    setReadOnly(true);
}
