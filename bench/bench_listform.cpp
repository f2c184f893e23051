// The list form over 100,000 pilgrims (every column of the pilgrim table):
// opening it up to the first painted grid against the command-line client
// printing the same query, one pass of the search filter against Qt's own
// QSortFilterProxyModel filtering the same model, sorting by a column, and
// the memory of the open list.

#include "BenchSupport.h"
#include "PilgrimData.h"
#include "SchemaFixture.h"
#include "forms/DataGrid.h"
#include "forms/FormData.h"
#include "forms/Glyphs.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"

#include <QApplication>
#include <QProcess>
#include <QSortFilterProxyModel>

namespace {

class TfrmDataPesertaBench : public TfrmData
{
public:
    TfrmDataPesertaBench()
    {
        SetTitle(QStringLiteral("Data Peserta"));
        SetSQL(QStringLiteral("select * from peserta"));
        SetMenuIndex(4);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (!TestDatabase::serverConfigured()) {
        std::fprintf(stderr, "No server: run through scripts/bench.sh\n");
        return 1;
    }
    InitIconTheme();
    TestDatabase db(QStringLiteral("bench_list"));
    CreateFullSchema(db);
    const int rows = 100000;
    FillPilgrims(db, rows);
    CurrentUser.userId = 1;
    CurrentUser.rights.fill(31);

    // Warm the server's buffers once, as a user's second opening would.
    KxDB->OpenReadOnlyQuery(QStringLiteral("select * from peserta"));

    // Qt's own first-use costs (fonts, style, icons) are paid by a small
    // list first, so that the figure below is the list's own.
    {
        TfrmDataPesertaBench warm;
        warm.SetSQL(QStringLiteral("select * from peserta limit 10"));
        warm.resize(1366, 700);
        warm.show();
        warm.openList();
        warm.dbgDaftar->viewport()->grab();
    }
    // Memory of one opening, before the timed runs reuse the heap.
    const qint64 before = ResidentBytes();
    auto first = std::make_unique<TfrmDataPesertaBench>();
    first->resize(1366, 700);
    first->show();
    first->openList();
    first->dbgDaftar->viewport()->grab();
    const qint64 rssGrowth = ResidentBytes() - before;
    first.reset();

    std::unique_ptr<TfrmDataPesertaBench> form;
    const double openMs = BestMs(3, [&] {
        form.reset();
        form = std::make_unique<TfrmDataPesertaBench>();
        form->resize(1366, 700);
        form->show();
        form->openList();
        form->dbgDaftar->viewport()->grab();   // the first painted grid
    });
    TKxDataset *ds = form->qryDaftar;

    const double cliMs = BestMs(3, [&] {
        RunClientQuery(TestDatabase::host(), TestDatabase::port(), TestDatabase::user(), TestDatabase::password(),
                       db.name(), QStringLiteral("select * from peserta"));
    });

    ds->setFiltered(true);
    const double filterMs = BestMs(5, [&] {
        ds->setFilterKeyword(QStringLiteral("budi"));
        ds->setFilterKeyword(QStringLiteral("siti santoso 1"));
    }) / 2;
    const int matched = ds->recordCount();
    ds->setFilterKeyword(QString());
    ds->setFiltered(false);

    // Qt's way: a proxy over the grid's model, every column's shown text
    // compared without case.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(form->dbgDaftar->datasetModel());
    proxy.setFilterKeyColumn(-1);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    double proxyMs = 1e100;
    for (int run = 0; run < 2; ++run) {
        proxy.setFilterFixedString(QString());
        proxyMs = std::min(proxyMs, BestMs(1, [&] {
                               proxy.setFilterFixedString(QStringLiteral("budi"));
                               proxy.setFilterFixedString(QStringLiteral("siti santoso 1"));
                           }) / 2);
    }
    proxy.setSourceModel(nullptr);
    const double sortTextMs = BestMs(3, [&] { ds->sortBy(ds->fieldIndex(QStringLiteral("nama")), true); });
    const double sortDateMs = BestMs(3, [&] { ds->sortBy(ds->fieldIndex(QStringLiteral("tgllahir")), false); });
    const double sortNumberMs = BestMs(3, [&] { ds->sortBy(ds->fieldIndex(QStringLiteral("idpeserta")), false); });

    Figure("list_rows", ds->recordCount(), "rows");
    Figure("list_columns", ds->fieldCount(), "columns");
    Figure("list_open_100k_ms", openMs, "ms");
    Figure("cli_batch_quick_100k_ms", cliMs, "ms");
    Figure("list_open_100k_ratio", openMs / cliMs, "x");
    Figure("search_filter_pass_ms", filterMs, "ms");
    Figure("search_filter_matched_rows", matched, "rows");
    Figure("search_filter_proxy_model_ms", proxyMs, "ms");
    Figure("search_filter_vs_proxy_ratio", filterMs / proxyMs, "x");
    Figure("sort_text_column_ms", sortTextMs, "ms");
    Figure("sort_date_column_ms", sortDateMs, "ms");
    Figure("sort_number_column_ms", sortNumberMs, "ms");
    Figure("list_raw_data_bytes", double(ds->rawDataSize()), "B");
    Figure("list_dataset_bytes", double(ds->memoryUsage()), "B");
    Figure("list_memory_ratio", double(ds->memoryUsage()) / double(ds->rawDataSize()), "x");
    Figure("list_rss_growth_ratio", double(rssGrowth) / double(ds->rawDataSize()), "x");
    return 0;
}
