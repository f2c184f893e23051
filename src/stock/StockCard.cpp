#include "stock/StockCard.h"

#include "reports/ReportMemoryTable.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>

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
        QStringLiteral("select m.idbarang, sum(m.perubahan) perubahan from (%1) m group by m.idbarang")
            .arg(movementsSql(dated, items)));
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r)
        net[in.integer(r, "idbarang")] = in.decimal(r, "perubahan");
    return net;
}

struct Item
{
    qint64 id;
    QString nama;
    Decimal stok;
    bool hasStok;
};

// One movement as read: its date as a number (yyyyMMddHHmmss) for sorting
// and comparing without making a QDateTime of every row.
struct Move
{
    int rank;          // the item's place in name order
    qint64 when;
    int sumber;
    qint64 nomor;
    Decimal change;
    int row;           // the row of the result, for its date and label
};

qint64 digits(std::string_view text, std::size_t from, std::size_t count)
{
    qint64 value = 0;
    for (std::size_t i = from; i < from + count && i < text.size(); ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// "yyyy-MM-dd HH:mm:ss" as yyyyMMddHHmmss.
qint64 timeKey(std::string_view text)
{
    return ((((digits(text, 0, 4) * 100 + digits(text, 5, 2)) * 100 + digits(text, 8, 2)) * 100 + digits(text, 11, 2))
                * 100
            + digits(text, 14, 2))
               * 100
        + digits(text, 17, 2);
}

qint64 timeKey(const QDateTime &value)
{
    return timeKey(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString());
}

QDateTime fromTimeKey(qint64 key)
{
    const int second = int(key % 100);
    const int minute = int(key / 100 % 100);
    const int hour = int(key / 10000 % 100);
    const int day = int(key / 1000000 % 100);
    const int month = int(key / 100000000 % 100);
    const int year = int(key / 10000000000);
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

qint64 integer(std::string_view text)
{
    qint64 value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

std::vector<TStockCardRow> BuildStockCard(TKxConnection &connection, const QDate &from, const QDate &to,
                                          qint64 idBarang)
{
    const QDateTime start(from, QTime(0, 0));
    const QDateTime end(to.addDays(1), QTime(0, 0));
    const QString items = idBarang > 0 ? QStringLiteral("= %1").arg(idBarang) : QString();

    // The goods in name order; their order is the card's.
    std::vector<Item> goods;
    std::unordered_map<qint64, int> rankOf;
    bool someWithoutStok = false;
    const auto itemRows = connection.select(
        QStringLiteral("select b.idbarang, b.nama, ifnull(s.qty, 0) stok, s.idbarang is not null adastok from barang b "
                       "left join stok s on s.idbarang = b.idbarang%1 order by b.nama, b.idbarang")
            .arg(idBarang > 0 ? QStringLiteral(" where b.idbarang = %1").arg(idBarang) : QString()));
    const TKxRowReader itemsIn(*itemRows);
    for (int r = 0; r < itemsIn.count(); ++r) {
        goods.push_back({itemsIn.integer(r, "idbarang"), itemsIn.text(r, "nama"), itemsIn.decimal(r, "stok"),
                         itemsIn.intValue(r, "adastok") != 0});
        rankOf.emplace(goods.back().id, r);
        someWithoutStok = someWithoutStok || !goods.back().hasStok;
    }

    // Every movement from the start of the range on, in one unsorted read:
    // those after the range only count for the opening balances.
    const QString startLiteral = QuoteDateTime(start);
    const auto onOrAfter = [&](const QString &column) { return QStringLiteral("%1 >= %2").arg(column, startLiteral); };
    const auto moves = connection.select(movementsSql(onOrAfter, items));
    const qint64 endKey = timeKey(end);
    std::map<qint64, Decimal> later;
    std::vector<Move> shown;
    shown.reserve(std::size_t(moves->recordCount()));
    // The movements are read raw, a row at a time (a card of 100,000
    // movements): their columns are found once.
    const TKxRowReader movesIn(*moves);
    const int cBarang = movesIn.column("idbarang"), cTanggal = movesIn.column("tanggal"),
              cPerubahan = movesIn.column("perubahan"), cTransaksi = movesIn.column("transaksi"),
              cSumber = movesIn.column("sumber"), cNomor = movesIn.column("nomor");
    for (int r = 0; r < moves->recordCount(); ++r) {
        const qint64 item = integer(moves->rawAt(r, cBarang));
        const Decimal change = Decimal::fromText(moves->rawAt(r, cPerubahan));
        later[item] += change;
        const qint64 when = timeKey(moves->rawAt(r, cTanggal));
        const auto rank = rankOf.find(item);
        if (when < endKey && rank != rankOf.end())
            shown.push_back({rank->second, when, int(integer(moves->rawAt(r, cSumber))), integer(moves->rawAt(r, cNomor)), change, r});
    }
    std::sort(shown.begin(), shown.end(), [](const Move &a, const Move &b) {
        return std::tie(a.rank, a.when, a.sumber, a.nomor) < std::tie(b.rank, b.when, b.sumber, b.nomor);
    });
    std::map<qint64, Decimal> earlier;
    if (someWithoutStok) {
        const auto before = [&](const QString &column) { return QStringLiteral("%1 < %2").arg(column, startLiteral); };
        earlier = netChanges(connection, before, items);
    }

    // A label is made once and shared by its rows: half the card says
    // "Input Stok" or "Stock Opname", and a pilgrim's hand-outs repeat theirs.
    std::unordered_map<std::string_view, QString> labels;
    const auto labelOf = [&](int row) -> const QString & {
        const std::string_view raw = moves->rawAt(row, cTransaksi);
        auto it = labels.find(raw);
        if (it == labels.end())
            it = labels.emplace(raw, QString::fromUtf8(raw.data(), qsizetype(raw.size()))).first;
        return it->second;
    };

    std::vector<TStockCardRow> card;
    card.reserve(shown.size() + goods.size());
    std::size_t m = 0;
    for (int rank = 0; rank < int(goods.size()); ++rank) {
        const Item &item = goods[std::size_t(rank)];
        const bool moved = m < shown.size() && shown[m].rank == rank;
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
        opening.tanggal = start;
        opening.idBarang = item.id;
        opening.namaBarang = item.nama;
        opening.saldoAwal = balance;
        opening.saldoAkhir = balance;
        opening.transaksi = QStringLiteral("Saldo Awal");
        card.push_back(opening);
        for (; m < shown.size() && shown[m].rank == rank; ++m) {
            const Move &move = shown[m];
            TStockCardRow row;
            row.id = int(card.size()) + 1;
            row.tanggal = fromTimeKey(move.when);
            row.idBarang = item.id;
            row.namaBarang = item.nama;
            row.saldoAwal = balance;
            row.qtyMasuk = move.change.isNegative() ? Decimal() : move.change;
            row.qtyKeluar = move.change.isNegative() ? -move.change : Decimal();
            balance += move.change;
            row.saldoAkhir = balance;
            row.transaksi = labelOf(move.row);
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
