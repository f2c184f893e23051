// The pilgrim register over 100,000 pilgrims, against the command-line
// client running the same statements: opening the register (its page
// count, the bounds of page 1, the page and the current pilgrim's photo)
// up to the first painted grid, moving to the last page, and the name
// search; then, on the open page, one pass of the search box's filter,
// sorting by a column, and the memory of the page against its raw data and
// against the raw data of the whole register (which a list without pages
// would hold).
// The figures of the list form benchmark are the bounds: an opening within
// 1.5 times the client, a filter pass within 50 ms, a sort within 150 ms,
// memory within 2 times the raw data.

#include "BenchSupport.h"
#include "PilgrimData.h"
#include "SchemaFixture.h"
#include "forms/DataGrid.h"
#include "forms/Glyphs.h"
#include "pilgrims/FormDataPeserta.h"
#include "pilgrims/PesertaPaging.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"

#include <QApplication>

namespace {

double clientMs(TestDatabase &db, const QString &statements)
{
    return BestMs(3, [&] {
        RunClientQuery(TestDatabase::host(), TestDatabase::port(), TestDatabase::user(), TestDatabase::password(),
                       db.name(), statements);
    });
}

std::unique_ptr<TfrmDataPeserta> openRegister()
{
    auto form = std::make_unique<TfrmDataPeserta>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(1366, 700);
    form->show();
    form->openList();
    form->dbgDaftar->viewport()->grab();   // the first painted grid
    return form;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (!TestDatabase::serverConfigured()) {
        std::fprintf(stderr, "No server: run through scripts/bench.sh\n");
        return 1;
    }
    InitIconTheme();
    TestDatabase db(QStringLiteral("bench_pilgrims"));
    CreateFullSchema(db);
    db.exec("insert into propinsi (idpropinsi, nama) values (32, 'JAWA BARAT')");
    db.exec("insert into kota (idkota, nama, idpropinsi) values (1, 'BANDUNG', 32), (2, 'BOGOR', 32)");
    const int rows = 100000;
    FillPilgrims(db, rows, true);
    // Every hundredth pilgrim has a photo of a typical size.
    db.exec("update peserta set img = repeat('x', 40000) where idpeserta % 100 = 1");
    CurrentUser.userId = 1;
    CurrentUser.rights.fill(31);
    TKxConnection &con = *KxDB->FDBCon;

    // Warm the server's buffers and Qt's first-use costs once; the whole
    // register as the list would read it without pages is the measure of
    // what the pages save.
    KxDB->OpenReadOnlyQuery(QStringLiteral("select * from peserta"));
    std::unique_ptr<TfrmDataPeserta> warm = openRegister();
    const qint64 registerRawBytes = KxDB->OpenReadOnlyQuery(warm->BaseSQL())->rawDataSize();
    warm.reset();

    // Opening: what the register asks the server, and the same through the client.
    std::unique_ptr<TfrmDataPeserta> form;
    const double openMs = BestMs(3, [&] {
        form.reset();
        form = openRegister();
    });
    const QString pageSql = form->qryDaftar->expandedSql();
    const int pages = PesertaPageCount(con);
    const QString openStatements =
        QStringLiteral("select (select count(*) from peserta), null, (select idpeserta from peserta order by idpeserta "
                       "limit 99, 1); %1; select img from peserta where idpeserta = 1")
            .arg(pageSql);
    const double cliOpenMs = clientMs(db, openStatements);
    const double cliWholeTableMs = clientMs(db, QStringLiteral("select * from peserta"));

    // The last page: its bounds come from the furthest offset.
    double lastPageMs = 1e100;
    for (int run = 0; run < 3; ++run) {
        form->SetPage(1);
        lastPageMs = std::min(lastPageMs, BestMs(1, [&] {
            form->SetPage(pages);
            form->dbgDaftar->viewport()->grab();
        }));
    }
    const QString lastSql = form->qryDaftar->expandedSql();
    const double cliLastPageMs = clientMs(
        db, QStringLiteral("select (select count(*) from peserta), (select idpeserta from peserta order by idpeserta "
                           "limit %1, 1), (select idpeserta from peserta order by idpeserta limit %2, 1); %3; "
                           "select img from peserta where idpeserta = %4")
                .arg(qint64(pages - 1) * PesertaPageSize)
                .arg(qint64(pages) * PesertaPageSize - 1)
                .arg(lastSql)
                .arg(qint64(pages - 1) * PesertaPageSize + 1));

    // The name search over the whole register.
    const QString name = QStringLiteral("siti santoso 1");
    const double searchMs = BestMs(3, [&] {
        form->CariNama(name);
        form->dbgDaftar->viewport()->grab();
    });
    const int found = form->qryDaftar->recordCount();
    const double cliSearchMs = clientMs(db, form->qryDaftar->expandedSql());

    // On the open page: the search box, sorting, memory.
    form->SetPage(1);
    TKxDataset *ds = form->qryDaftar;
    ds->setFiltered(true);
    const double filterMs = BestMs(5, [&] {
        ds->setFilterKeyword(QStringLiteral("budi"));
        ds->setFilterKeyword(QStringLiteral("siti santoso 1"));
    }) / 2;
    ds->setFilterKeyword(QString());
    ds->setFiltered(false);
    const double sortTextMs = BestMs(3, [&] { ds->sortBy(ds->fieldIndex(QStringLiteral("nama")), true); });
    const double sortDateMs = BestMs(3, [&] { ds->sortBy(ds->fieldIndex(QStringLiteral("tgllahir")), false); });

    Figure("pilgrims_rows", rows, "rows");
    Figure("pilgrims_pages", pages, "pages");
    Figure("pilgrims_page_rows", ds->recordCount(), "rows");
    Figure("pilgrims_open_ms", openMs, "ms");
    Figure("cli_open_statements_ms", cliOpenMs, "ms");
    Figure("pilgrims_open_ratio", openMs / cliOpenMs, "x");
    Figure("cli_whole_table_ms", cliWholeTableMs, "ms");
    Figure("pilgrims_open_vs_whole_table_ratio", openMs / cliWholeTableMs, "x");
    Figure("pilgrims_last_page_ms", lastPageMs, "ms");
    Figure("cli_last_page_ms", cliLastPageMs, "ms");
    Figure("pilgrims_last_page_ratio", lastPageMs / cliLastPageMs, "x");
    Figure("pilgrims_name_search_ms", searchMs, "ms");
    Figure("pilgrims_name_search_rows", found, "rows");
    Figure("cli_name_search_ms", cliSearchMs, "ms");
    Figure("pilgrims_name_search_ratio", searchMs / cliSearchMs, "x");
    Figure("page_filter_pass_ms", filterMs, "ms");
    Figure("page_sort_text_ms", sortTextMs, "ms");
    Figure("page_sort_date_ms", sortDateMs, "ms");
    Figure("page_raw_data_bytes", double(ds->rawDataSize()), "B");
    Figure("page_dataset_bytes", double(ds->memoryUsage()), "B");
    Figure("page_memory_ratio", double(ds->memoryUsage()) / double(ds->rawDataSize()), "x");
    Figure("register_raw_data_bytes", double(registerRawBytes), "B");
    Figure("page_memory_vs_register_raw_ratio", double(ds->memoryUsage()) / double(registerRawBytes), "x");
    return 0;
}
