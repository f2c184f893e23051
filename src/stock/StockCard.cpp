#include "stock/StockCard.h"

#include "reports/ReportMemoryTable.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxRowStream.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>

namespace {

using DateCondition = std::function<QString(const QString &column)>;

// The sources of goods movements, in the order of their selects.
enum MovementSource { msInputStok = 1, msStockOpname, msPendaftaran, msPemberianFasilitas };

// Every goods movement as a signed change (positive: goods came in), with
// the document's date, its key (for a steady order of movements at the
// same moment) and, for a pilgrim's hand-out, the pilgrim's name: one
// select per source, in the order of MovementSource. dated(column)
// restricts a source by its date column; items restricts idbarang ("= 5",
// or empty).
QStringList movementSelects(const DateCondition &dated, const QString &items)
{
    const auto item = [&](const char *column) {
        return items.isEmpty() ? QString() : QStringLiteral(" and %1 %2").arg(QLatin1String(column), items);
    };
    return {
        QStringLiteral("select d.idbarang, h.tanggal, d.qty as perubahan, h.idinputstok as nomor, '' as nama "
                       "from inputstokdtl d join inputstok h on h.idinputstok = d.idinputstok where d.qty <> 0 and %1%2")
            .arg(dated(QStringLiteral("h.tanggal")), item("d.idbarang")),
        QStringLiteral("select d.idbarang, h.tanggal, d.qty as perubahan, h.idstockopn as nomor, '' as nama "
                       "from stockopndtl d join stockopn h on h.idstockopn = d.idstockopn where d.qty <> 0 and %1%2")
            .arg(dated(QStringLiteral("h.tanggal")), item("d.idbarang")),
        QStringLiteral("select f.idbarang, p.tanggal, -f.qtylangsung as perubahan, p.idpendaftaran as nomor, "
                       "ifnull(ps.nama, '') as nama from pendaftarfasilitas f join pendaftaran p on p.idpendaftaran = "
                       "f.idpendaftaran left join peserta ps on ps.idpeserta = p.idpeserta where f.qtylangsung <> 0 and %1%2")
            .arg(dated(QStringLiteral("p.tanggal")), item("f.idbarang")),
        QStringLiteral("select d.idbarang, h.tanggal, -d.qtydiberikan as perubahan, h.idpemberianfasilitas as nomor, "
                       "ifnull(ps.nama, '') as nama from pemberianfasilitasdtl d join pemberianfasilitas h "
                       "on h.idpemberianfasilitas = d.idpemberianfasilitas left join peserta ps on ps.idpeserta = h.idpeserta "
                       "where d.qtydiberikan <> 0 and %1%2")
            .arg(dated(QStringLiteral("h.tanggal")), item("d.idbarang")),
    };
}

// What the card says of a movement of the source: the pilgrim's name
// follows the hand-outs' label.
QString movementLabel(int source, const QString &nama)
{
    switch (source) {
    case msInputStok:
        return QStringLiteral("Input Stok");
    case msStockOpname:
        return QStringLiteral("Stock Opname");
    case msPendaftaran:
        return QStringLiteral("Pendaftaran ") + nama;
    default:
        return QStringLiteral("Pemberian Fasilitas ") + nama;
    }
}

// The net change per item of the movements the condition selects.
std::map<qint64, Decimal> netChanges(TKxConnection &connection, const DateCondition &dated, const QString &items)
{
    std::map<qint64, Decimal> net;
    const auto rows = connection.select(
        QStringLiteral("select m.idbarang, sum(m.perubahan) perubahan from (%1) m group by m.idbarang")
            .arg(movementSelects(dated, items).join(QStringLiteral(" union all "))));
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
    int sumber;        // MovementSource
    qint64 nomor;
    Decimal change;
    int label;         // in the card's shared labels
};

// A label made once and shared by its rows: half the card says "Input
// Stok" or "Stock Opname", and a pilgrim's hand-outs repeat theirs.
class LabelPool
{
public:
    int of(int source, std::string_view nama)
    {
        auto &bySource = m_index[std::size_t(source)];
        auto found = bySource.find(nama);
        if (found == bySource.end()) {
            m_labels.push_back(movementLabel(source, QString::fromUtf8(nama.data(), qsizetype(nama.size()))));
            found = bySource.emplace(std::string(nama), int(m_labels.size()) - 1).first;
        }
        return found->second;
    }
    const QString &text(int label) const { return m_labels[std::size_t(label)]; }

private:
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::array<std::unordered_map<std::string, int, Hash, std::equal_to<>>, msPemberianFasilitas + 1> m_index;   // by source
    std::vector<QString> m_labels;
};

// The movements by item rank, and within an item by time, source and
// document: the items counted out into their places first, then each
// item's few hundred movements sorted.
void sortMoves(std::vector<Move> &moves, std::size_t items)
{
    std::vector<std::size_t> start(items + 1, 0);
    for (const Move &move : moves)
        ++start[std::size_t(move.rank) + 1];
    for (std::size_t i = 1; i <= items; ++i)
        start[i] += start[i - 1];
    std::vector<Move> placed(moves.size());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (Move &move : moves)
        placed[next[std::size_t(move.rank)]++] = std::move(move);
    for (std::size_t i = 0; i < items; ++i)
        std::sort(placed.begin() + qsizetype(start[i]), placed.begin() + qsizetype(start[i + 1]), [](const Move &a, const Move &b) {
            return std::tie(a.when, a.sumber, a.nomor) < std::tie(b.when, b.sumber, b.nomor);
        });
    moves = std::move(placed);
}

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

// A moment made once and shared by its movements: a receipt's ten lines
// share theirs, and making a local time costs a look at the time zone.
class DatePool
{
public:
    const QDateTime &of(qint64 key)
    {
        auto found = m_dates.find(key);
        if (found == m_dates.end())
            found = m_dates.emplace(key, fromTimeKey(key)).first;
        return found->second;
    }

private:
    std::unordered_map<qint64, QDateTime> m_dates;
};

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

    // Every movement from the start of the range on, read as the server
    // sends it: those after the range only count for the opening balances.
    const QString startLiteral = QuoteDateTime(start);
    const auto onOrAfter = [&](const QString &column) { return QStringLiteral("%1 >= %2").arg(column, startLiteral); };
    const qint64 endKey = timeKey(end);
    std::vector<Decimal> later(goods.size());
    std::vector<Move> shown;
    LabelPool labels;
    {
        TKxRowStream moves(connection, movementSelects(onOrAfter, items));
        while (moves.nextResult()) {
            const int sumber = moves.result() + 1;
            const int cBarang = moves.column("idbarang"), cTanggal = moves.column("tanggal"),
                      cPerubahan = moves.column("perubahan"), cNomor = moves.column("nomor"), cNama = moves.column("nama");
            while (moves.nextRow()) {
                const auto rank = rankOf.find(integer(moves.raw(cBarang)));
                if (rank == rankOf.end())
                    continue;
                const Decimal change = Decimal::fromText(moves.raw(cPerubahan));
                later[std::size_t(rank->second)] += change;
                const qint64 when = timeKey(moves.raw(cTanggal));
                if (when < endKey)
                    shown.push_back({rank->second, when, sumber, integer(moves.raw(cNomor)), change,
                                     labels.of(sumber, moves.raw(cNama))});
            }
        }
    }
    sortMoves(shown, goods.size());
    std::map<qint64, Decimal> earlier;
    if (someWithoutStok) {
        const auto before = [&](const QString &column) { return QStringLiteral("%1 < %2").arg(column, startLiteral); };
        earlier = netChanges(connection, before, items);
    }

    DatePool dates;
    std::vector<TStockCardRow> card;
    card.reserve(shown.size() + goods.size());
    std::size_t m = 0;
    for (int rank = 0; rank < int(goods.size()); ++rank) {
        const Item &item = goods[std::size_t(rank)];
        const bool moved = m < shown.size() && shown[m].rank == rank;
        Decimal balance;
        if (item.hasStok) {
            balance = item.stok - later[std::size_t(rank)];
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
            row.tanggal = dates.of(move.when);
            row.idBarang = item.id;
            row.namaBarang = item.nama;
            row.saldoAwal = balance;
            row.qtyMasuk = move.change.isNegative() ? Decimal() : move.change;
            row.qtyKeluar = move.change.isNegative() ? -move.change : Decimal();
            balance += move.change;
            row.saldoAkhir = balance;
            row.transaksi = labels.text(move.label);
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
