/*
 * Builds the four grid columns of the facilities form and hands them to the line model, then
 * forbids adding or removing lines. "Nama Barang" has no setter, so it is read-only. Each setter
 * returns false to refuse an edit, leaving the line as it was.
 */
#include "pilgrims/FasilitasModel.h"

namespace {

std::vector<TLineColumn<TFasilitasLine>> fasilitasColumns()
{
    return {
        {QStringLiteral("Nama Barang"), [](const TFasilitasLine &l) { return QVariant(l.namaBarang); }},
        {QStringLiteral("Qty"), [](const TFasilitasLine &l) { return QVariant::fromValue(l.qty); },
         [](TFasilitasLine &l, const QVariant &v) {
             bool ok = false;
             const Decimal qty = LineDecimal(v, &ok);
             // A value LineDecimal cannot parse, or one below 0, is refused. A quantity of 0 is
             // accepted here and caught by ValidateFasilitas when the line is ticked.
             if (!ok || qty.isNegative())
                 return false;
             l.qty = qty;
             return true;
         },
         TLineFormat::Quantity, QStringLiteral("fasilitas.qty")},
        {QStringLiteral("Fasilitas"), [](const TFasilitasLine &l) { return QVariant(l.fasilitas); },
         [](TFasilitasLine &l, const QVariant &v) {
             l.fasilitas = v.toBool();
             return true;
         },
         TLineFormat::Check},
        {QStringLiteral("Untuk"), [](const TFasilitasLine &l) { return QVariant(l.untuk); },
         [](TFasilitasLine &l, const QVariant &v) {
             // Only the exact texts of UntukList are accepted, so "Semua" is refused.
             if (!UntukList().contains(v.toString()))
                 return false;
             l.untuk = v.toString();
             return true;
         },
         TLineFormat::Text, QStringLiteral("fasilitas.untuk")},
    };
}

} // namespace

TFasilitasModel::TFasilitasModel(QObject *parent)
    : TLineModel<TFasilitasLine>(fasilitasColumns(), parent)
{
    setLinesEditable(false);
}
