// Fetching 100,000 rows of 30 columns into a dataset, against the
// command-line client printing the same query to /dev/null; then reading
// them by column number and by column name.

#include "BenchSupport.h"
#include "TestDatabase.h"
#include "units/KxDB.h"
#include "units/RowReader.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

// Builds table t with an int primary key id and 30 columns whose type cycles with c % 5 (int,
// varchar(60), decimal(19,4), datetime, varchar(20)), then fills it in one insert-select over
// seq_1_to_N, which yields one row per number from 1 to rows.
void createTable(TestDatabase &db, int rows)
{
    QStringList columns;
    QStringList values;
    for (int c = 0; c < 30; ++c) {
        switch (c % 5) {
        case 0:
            columns << QStringLiteral("c%1 int").arg(c);
            // Multiplication and modulo bind left to right, so column c5 (c + 1 = 6) gets (seq *
            // 6) % 100000: for seq 20000 that is 120000 % 100000 = 20000.
            values << QStringLiteral("seq * %1 % 100000").arg(c + 1);
            break;
        case 1:
            columns << QStringLiteral("c%1 varchar(60)").arg(c);
            values << QStringLiteral("concat('Nama Peserta ', seq % 977, ' bin ', seq % 13)");
            break;
        case 2:
            columns << QStringLiteral("c%1 decimal(19,4)").arg(c);
            values << QStringLiteral("seq * 1234.5");
            break;
        case 3:
            columns << QStringLiteral("c%1 datetime").arg(c);
            values << QStringLiteral("'2024-01-01' + interval (seq % 5000) minute");
            break;
        default:
            columns << QStringLiteral("c%1 varchar(20)").arg(c);
            // One row in seven is null here, so the isNull reads below see both outcomes.
            values << QStringLiteral("if(seq % 7 = 0, null, concat('KOTA', seq % 50))");
        }
    }
    // The table has 31 columns, id and c0 to c29, so a column's number is its name's number plus
    // one.
    db.exec(QStringLiteral("create table t (id int primary key, %1) engine=InnoDB").arg(columns.join(", ")));
    // The first arg fills %1 with the value list; %2 then becomes the lowest marker and takes the
    // row count.
    db.exec(QStringLiteral("insert into t select seq, %1 from seq_1_to_%2").arg(values.join(", ")).arg(rows));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!TestDatabase::serverConfigured()) {
        std::fprintf(stderr, "No server: run through scripts/bench.sh\n");
        return 1;
    }
    TestDatabase db(QStringLiteral("bench_fetch"));
    createTable(db, 100000);
    const QString sql = QStringLiteral("select * from t");

    // Resident memory is sampled before the three fetches. reset() frees the previous dataset
    // before the next is opened, so only the last dataset remains when growth is read at 216.
    const qint64 before = ResidentBytes();
    std::unique_ptr<TKxDataset> kept;
    const double fetchMs = BestMs(3, [&] {
        kept.reset();
        kept = KxDB->OpenReadOnlyQuery(sql);
    });
    const qint64 rssGrowth = ResidentBytes() - before;

    const double cliMs = BestMs(3, [&] {
        RunClientQuery(TestDatabase::host(), TestDatabase::port(), TestDatabase::user(), TestDatabase::password(),
                       db.name(), sql);
    });

    Figure("fetch_100k_rows", kept->recordCount(), "rows");
    Figure("fetch_100k_ms", fetchMs, "ms");
    Figure("cli_batch_quick_100k_ms", cliMs, "ms");
    Figure("fetch_100k_ratio", fetchMs / cliMs, "x");
    Figure("fetch_raw_data_bytes", double(kept->rawDataSize()), "B");
    Figure("fetch_dataset_bytes", double(kept->memoryUsage()), "B");
    // The dataset's own memory count over the raw bytes it holds: 60 MB held for 40 MB of data
    // gives 1.5.
    Figure("fetch_memory_ratio", double(kept->memoryUsage()) / double(kept->rawDataSize()), "x");
    // Process growth measured against the same raw size, so allocator overhead outside the
    // dataset's own count shows here.
    Figure("fetch_rss_growth_ratio", double(rssGrowth) / double(kept->rawDataSize()), "x");

    // Reading six columns of every row as the services do, by column
    // number and by name: the names are found once per result, so the
    // reading costs the same.
    qint64 sink = 0;
    const TKxDataset &rows = *kept;
    // Columns 0, 2, 3, 4, 5 and 10 are id, c1, c2, c3, c4 and c9, the same six that the by-name
    // loop reads, so both loops do the same work.
    const double byNumberMs = BestMs(5, [&] {
        for (int r = 0; r < rows.recordCount(); ++r)
            sink += rows.valueAt(r, 0).toLongLong() + rows.textAt(r, 2).size() + rows.decimalAt(r, 3).toInt64()
                    + rows.valueAt(r, 4).toDateTime().date().day() + rows.textAt(r, 5).size() + (rows.isNullAt(r, 10) ? 1 : 0);
    });
    const double byNameMs = BestMs(5, [&] {
        // The reader is built inside the timed lambda, so its name lookups are counted once per
        // run.
        const TKxRowReader in(rows);
        for (int r = 0; r < in.count(); ++r)
            sink += in.integer(r, "id") + in.text(r, "c1").size() + in.decimal(r, "c2").toInt64()
                    + in.dateTime(r, "c3").date().day() + in.text(r, "c4").size() + (in.isNull(r, "c9") ? 1 : 0);
    });
    Figure("read_100k_by_number_ms", byNumberMs, "ms");
    Figure("read_100k_by_name_ms", byNameMs, "ms");
    Figure("read_by_name_vs_number_ratio", byNameMs / byNumberMs, "x");
    // Kept, so that the reading is not optimised away.
    [[maybe_unused]] static volatile qint64 readSum;
    // Storing into a static volatile makes sink's value observable, so neither loop can be
    // dropped.
    readSum = sink;
    return 0;
}
