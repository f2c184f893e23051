// The stock card over 200 goods and 100,000 movements (receipt lines,
// stock-take lines, registration hand-outs and facility handovers, spread
// over two years), against the command-line client reading the same
// movements. The bound: the whole card within 1 s. Also the card of one
// month, and the card handed to the report as its in-memory table.

#include "BenchSupport.h"
#include "SchemaFixture.h"
#include "reports/ReportMemoryTable.h"
#include "stock/StockCard.h"
#include "units/KxDB.h"

#include <QGuiApplication>
#include <algorithm>

namespace {

// Fills a test database with goods and four kinds of stock movement, then times BuildStockCard
// over the whole range against the command-line client running the Movements union, and reports
// the rows, both times and their ratio. It then times the card of one month, the card with a
// fourth argument of 17, and StockCardTable over a card built once. fill only inserts rows, so
// CreateFullSchema must run first. Goods bounds every idbarang the fill makes to 1..200 through
// "mod Goods + 1".
constexpr int Goods = 200;
// Each kind reaches 25,000 lines: 2,500 receipts and 2,500 stock-takes of 10 lines each, and
// 12,500 registrations and 12,500 handovers of 2 lines each.
constexpr int LinesPerKind = 25000;   // four kinds: 100,000 movements

// The movements as the card reads them, for the client's baseline.
const char *const Movements =
    "select d.idbarang, h.tanggal, d.qty, 'Input Stok' from inputstokdtl d join inputstok h using (idinputstok) "
    "union all select d.idbarang, h.tanggal, d.qty, 'Stock Opname' from stockopndtl d join stockopn h using (idstockopn) "
    "union all select f.idbarang, p.tanggal, -f.qtylangsung, concat('Pendaftaran ', ps.nama) from pendaftarfasilitas f "
    "join pendaftaran p using (idpendaftaran) left join peserta ps on ps.idpeserta = p.idpeserta "
    "union all select d.idbarang, h.tanggal, -d.qtydiberikan, concat('Pemberian Fasilitas ', ps.nama) "
    "from pemberianfasilitasdtl d join pemberianfasilitas h using (idpemberianfasilitas) "
    "left join peserta ps on ps.idpeserta = h.idpeserta";

void fill(TestDatabase &db)
{
    db.exec("set foreign_key_checks = 0");
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K01', 'BUDI')");
    // seq_1_to_N yields the rows 1..N, so each statement makes its rows in one pass; here seq 7
    // becomes 'Barang 007'.
    db.exec(QStringLiteral("insert into barang (idbarang, nama) select seq, concat('Barang ', lpad(seq, 3, '0')) "
                           "from seq_1_to_%1").arg(Goods));
    db.exec(QStringLiteral("insert into stok (idbarang, qty) select seq, 1000 from seq_1_to_%1").arg(Goods));
    db.exec("insert into peserta (idpeserta, noktp, nama) select seq, concat('K', seq), concat('PESERTA ', seq) "
            "from seq_1_to_12500");
    // Dates over two years, a document every hour or so.
    const QString when = QStringLiteral("'2024-01-01' + interval (seq * 61) minute");
    // Header seq n is dated n * 61 minutes after the start: seq 1 at 01:01 and seq 2 at 02:02 on
    // 2024-01-01.
    db.exec(QStringLiteral("insert into inputstok (idinputstok, tanggal, idkaryawan, iduser, keterangan) "
                           "select seq, %1, 1, 1, 'Kiriman' from seq_1_to_2500").arg(when));
    // Ten lines per receipt with distinct goods, since l * 13 for l = 1..10 stays below 200; h =
    // 1, l = 1 gives (7 + 13) mod 200 + 1 = 21.
    db.exec(QStringLiteral("insert into inputstokdtl (idinputstok, idx, idbarang, qty) select h.seq, l.seq, "
                           "(h.seq * 7 + l.seq * 13) mod %1 + 1, 5 from seq_1_to_2500 h join seq_1_to_10 l")
                .arg(Goods));
    // Each stock-take lands 30 minutes after the receipt with the same number, so the two kinds
    // interleave in time.
    db.exec(QStringLiteral("insert into stockopn (idstockopn, tanggal, idkaryawan, iduser, saldoawal) "
                           "select seq, %1 + interval 30 minute, 1, 1, 0 from seq_1_to_2500").arg(when));
    // Odd lines count one less and even lines one more; h = 1, l = 1 gives goods 19 with qty -1.
    db.exec(QStringLiteral("insert into stockopndtl (idstockopn, idbarang, qty, keterangan) select h.seq, "
                           "(h.seq + l.seq * 17) mod %1 + 1, if(l.seq mod 2, -1, 1), 'hitung' "
                           "from seq_1_to_2500 h join seq_1_to_10 l").arg(Goods));
    // Each registration takes its own pilgrim, seq n, five minutes apart.
    db.exec(QStringLiteral("insert into pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, "
                           "idpakettravel, blnthnberangkat, kodeuangpaket) select seq, '2024-01-01' + interval "
                           "(seq * 5) minute, concat('D', seq), seq, 1, 1, 1, '2026-01-01', 'USD' from seq_1_to_12500"));
    // Both lines of a registration name different goods, since l is 1 or 2.
    db.exec(QStringLiteral("insert into pendaftarfasilitas (idpendaftaran, idx, idbarang, qty, qtyfasilitas, "
                           "qtydiberikan, qtylangsung) select p.seq, l.seq, (p.seq * 3 + l.seq) mod %1 + 1, 1, 1, 1, 1 "
                           "from seq_1_to_12500 p join seq_1_to_2 l").arg(Goods));
    // Handover n belongs to registration n and the same pilgrim, starting a day later.
    db.exec(QStringLiteral("insert into pemberianfasilitas (idpemberianfasilitas, idpendaftaran, idpeserta, nomor, "
                           "tanggal, idkaryawan, iduser) select seq, seq, seq, concat('F', seq), '2024-01-02' + "
                           "interval (seq * 5) minute, 1, 1 from seq_1_to_12500"));
    db.exec(QStringLiteral("insert into pemberianfasilitasdtl (idpemberianfasilitas, idx, idbarang, qtydiberikan, "
                           "idpendaftaran) select h.seq, l.seq, (h.seq * 5 + l.seq) mod %1 + 1, 1, h.seq "
                           "from seq_1_to_12500 h join seq_1_to_2 l").arg(Goods));
    db.exec("set foreign_key_checks = 1");
    // Refreshes the tables' statistics after the bulk load, so the card's query is planned on the
    // real row counts.
    db.exec("analyze table inputstok, inputstokdtl, stockopn, stockopndtl, pendaftaran, pendaftarfasilitas, "
            "pemberianfasilitas, pemberianfasilitasdtl");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (!TestDatabase::serverConfigured()) {
        std::fprintf(stderr, "No server: run through scripts/bench.sh\n");
        return 1;
    }
    TestDatabase db(QStringLiteral("bench_stockcard"));
    CreateFullSchema(db);
    fill(db);
    TKxConnection &connection = *KxDB->FDBCon;
    const QDate from(2024, 1, 1);
    const QDate to(2025, 12, 31);

    // The card and the client take turns, and each keeps its best run: a
    // busy moment of the machine then weighs on both sides alike.
    std::size_t rows = 0;
    // Start far above any time, so the first run's time replaces it.
    double card = 1e300;
    double client = 1e300;
    // Five alternating rounds of one run each; the card keeps the row count of its last run.
    for (int run = 0; run < 5; ++run) {
        card = std::min(card, BestMs(1, [&] { rows = BuildStockCard(connection, from, to).size(); }));
        client = std::min(client, BestMs(1, [&] {
            RunClientQuery(TestDatabase::host(), TestDatabase::port(), TestDatabase::user(), TestDatabase::password(),
                           db.name(), QString::fromLatin1(Movements));
        }));
    }
    Figure("stock_card_rows", double(rows), "rows");
    Figure("stock_card_100k_ms", card, "ms");
    Figure("client_movements_100k_ms", client, "ms");
    // Above 1 means the card took longer than the client reading the same movements.
    Figure("stock_card_100k_ratio", card / client, "x");

    const double month = BestMs(3, [&] { BuildStockCard(connection, QDate(2025, 6, 1), QDate(2025, 6, 30)); });
    Figure("stock_card_one_month_ms", month, "ms");
    const double item = BestMs(3, [&] { BuildStockCard(connection, from, to, 17); });
    Figure("stock_card_one_item_ms", item, "ms");

    const auto card100k = BuildStockCard(connection, from, to);
    const double table = BestMs(3, [&] { StockCardTable(card100k); });
    Figure("stock_card_report_table_ms", table, "ms");
    return 0;
}
