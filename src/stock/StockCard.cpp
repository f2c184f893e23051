#include "stock/StockCard.h"

#include "reports/ReportMemoryTable.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

#include <functional>
#include <map>

namespace {

using DateCondition = std::function<QString(const QString &column)>;

// Every goods movement as a signed change (positive: goods came in), with
// the document's date, its label, its source (for a steady order of
// movements at the same moment) and its key. dated(column) restricts a
// source by its date column; items restricts idbarang ("= 5", or empty).
QString movementsSql(const DateCondition &dated, const QString &items)
{
    const auto item = [&](const char *column) {
        return items.isEmpty() ? QString() : QStringLiteral(" and %1 %2").arg(QLatin1String(column), items);
    };
    return QStringLiteral(
               "select d.idbarang, h.tanggal, d.qty as perubahan, 'Input Stok' as transaksi, 1 as sumber, "
               "h.idinputstok as nomor from inputstokdtl d join inputstok h on h.idinputstok = d.idinputstok "
               "where d.qty <> 0 and %1%2 "
               "union all select d.idbarang, h.tanggal, d.qty, 'Stock Opname', 2, h.idstockopn "
               "from stockopndtl d join stockopn h on h.idstockopn = d.idstockopn where d.qty <> 0 and %3%4 "
               "union all select f.idbarang, p.tanggal, -f.qtylangsung, concat('Pendaftaran ', ifnull(ps.nama, '')), "
               "3, p.idpendaftaran from pendaftarfasilitas f join pendaftaran p on p.idpendaftaran = f.idpendaftaran "
               "left join peserta ps on ps.idpeserta = p.idpeserta where f.qtylangsung <> 0 and %5%6 "
               "union all select d.idbarang, h.tanggal, -d.qtydiberikan, "
               "concat('Pemberian Fasilitas ', ifnull(ps.nama, '')), 4, h.idpemberianfasilitas "
               "from pemberianfasilitasdtl d join pemberianfasilitas h "
               "on h.idpemberianfasilitas = d.idpemberianfasilitas left join peserta ps on ps.idpeserta = h.idpeserta "
               "where d.qtydiberikan <> 0 and %7%8")
        .arg(dated(QStringLiteral("h.tanggal")), item("d.idbarang"), dated(QStringLiteral("h.tanggal")),
             item("d.idbarang"), dated(QStringLiteral("p.tanggal")), item("f.idbarang"),
             dated(QStringLiteral("h.tanggal")), item("d.idbarang"));
}

// The net change per item of the movements the condition selects.
std::map<qint64, Decimal> netChanges(TKxConnection &connection, const DateCondition &dated, const QString &items)
{
    std::map<qint64, Decimal> net;
    const auto rows = connection.select(
        QStringLiteral("select m.idbarang, sum(m.perubahan) from (%1) m group by m.idbarang")
            .arg(movementsSql(dated, items)));
    for (int r = 0; r < rows->recordCount(); ++r)
        net[rows->valueAt(r, 0).toLongLong()] = rows->decimalAt(r, 1);
    return net;
}

struct Item
{
    qint64 id;
    QString nama;
    Decimal stok;
    bool hasStok;
};

} // namespace

std::vector<TStockCardRow> BuildStockCard(TKxConnection &connection, const QDate &from, const QDate &to,
                                          qint64 idBarang)
{
    const QString start = QuoteDateTime(QDateTime(from, QTime(0, 0)));
    const QString end = QuoteDateTime(QDateTime(to.addDays(1), QTime(0, 0)));
    const QString items = idBarang > 0 ? QStringLiteral("= %1").arg(idBarang) : QString();

    std::vector<Item> goods;
    bool someWithoutStok = false;
    const auto itemRows = connection.select(
        QStringLiteral("select b.idbarang, b.nama, ifnull(s.qty, 0), s.idbarang is not null from barang b "
                       "left join stok s on s.idbarang = b.idbarang%1 order by b.nama, b.idbarang")
            .arg(idBarang > 0 ? QStringLiteral(" where b.idbarang = %1").arg(idBarang) : QString()));
    for (int r = 0; r < itemRows->recordCount(); ++r) {
        goods.push_back({itemRows->valueAt(r, 0).toLongLong(), itemRows->textAt(r, 1), itemRows->decimalAt(r, 2),
                         itemRows->valueAt(r, 3).toInt() != 0});
        someWithoutStok = someWithoutStok || !goods.back().hasStok;
    }

    const auto onOrAfter = [&](const QString &column) { return QStringLiteral("%1 >= %2").arg(column, start); };
    const auto before = [&](const QString &column) { return QStringLiteral("%1 < %2").arg(column, start); };
    const auto inRange = [&](const QString &column) {
        return QStringLiteral("%1 >= %2 and %1 < %3").arg(column, start, end);
    };
    const std::map<qint64, Decimal> later = netChanges(connection, onOrAfter, items);
    std::map<qint64, Decimal> earlier;
    if (someWithoutStok)
        earlier = netChanges(connection, before, items);

    // The range's movements in card order; the items come in the same
    // order (both sorted by name and key, the movements joined to their
    // item), so one pass walks both.
    const auto moves = connection.select(
        QStringLiteral("select m.idbarang, m.tanggal, m.perubahan, m.transaksi from (%1) m "
                       "join barang b on b.idbarang = m.idbarang "
                       "order by b.nama, m.idbarang, m.tanggal, m.sumber, m.nomor")
            .arg(movementsSql(inRange, items)));

    std::vector<TStockCardRow> card;
    card.reserve(std::size_t(moves->recordCount() + int(goods.size())));
    const QDateTime openingDate(from, QTime(0, 0));
    int m = 0;
    const int moveCount = moves->recordCount();
    for (const Item &item : goods) {
        const bool moved = m < moveCount && moves->valueAt(m, 0).toLongLong() == item.id;
        Decimal balance;
        if (item.hasStok) {
            const auto after = later.find(item.id);
            balance = item.stok - (after == later.end() ? Decimal() : after->second);
        } else {
            const auto past = earlier.find(item.id);
            if (past == earlier.end() && !moved)
                continue;   // never had stock up to the end of the range
            balance = past == earlier.end() ? Decimal() : past->second;
        }
        TStockCardRow opening;
        opening.id = int(card.size()) + 1;
        opening.tanggal = openingDate;
        opening.idBarang = item.id;
        opening.namaBarang = item.nama;
        opening.saldoAwal = balance;
        opening.saldoAkhir = balance;
        opening.transaksi = QStringLiteral("Saldo Awal");
        card.push_back(opening);
        for (; m < moveCount && moves->valueAt(m, 0).toLongLong() == item.id; ++m) {
            const Decimal change = moves->decimalAt(m, 2);
            TStockCardRow row;
            row.id = int(card.size()) + 1;
            row.tanggal = moves->valueAt(m, 1).toDateTime();
            row.idBarang = item.id;
            row.namaBarang = item.nama;
            row.saldoAwal = balance;
            row.qtyMasuk = change.isNegative() ? Decimal() : change;
            row.qtyKeluar = change.isNegative() ? -change : Decimal();
            balance += change;
            row.saldoAkhir = balance;
            row.transaksi = moves->textAt(m, 3);
            card.push_back(row);
        }
    }
    return card;
}

std::shared_ptr<ReportMemoryTable> StockCardTable(const std::vector<TStockCardRow> &rows)
{
    auto table = std::make_shared<ReportMemoryTable>();
    table->addColumn(QStringLiteral("id"), ReportFieldType::Integer);
    table->addColumn(QStringLiteral("tanggal"), ReportFieldType::DateTime);
    table->addColumn(QStringLiteral("idbarang"), ReportFieldType::Integer);
    table->addColumn(QStringLiteral("namabarang"), ReportFieldType::Text);
    table->addColumn(QStringLiteral("saldoawal"), ReportFieldType::Decimal);
    table->addColumn(QStringLiteral("qtymasuk"), ReportFieldType::Decimal);
    table->addColumn(QStringLiteral("qtykeluar"), ReportFieldType::Decimal);
    table->addColumn(QStringLiteral("saldoakhir"), ReportFieldType::Decimal);
    table->addColumn(QStringLiteral("transaksi"), ReportFieldType::Text);
    for (const TStockCardRow &row : rows)
        table->addRow({QVariant::fromValue(qint64(row.id)), row.tanggal, QVariant::fromValue(row.idBarang),
                       row.namaBarang, QVariant::fromValue(row.saldoAwal), QVariant::fromValue(row.qtyMasuk),
                       QVariant::fromValue(row.qtyKeluar), QVariant::fromValue(row.saldoAkhir), row.transaksi});
    return table;
}
