// The passport application list over 50,000 applications of two years,
// against the command-line client reading the same rows with the same
// statement: opening on a month (the list's default period) up to the
// first painted grid with its footer, a period of the whole two years,
// the period moved to another month (the "Filter" of the option panel),
// and the employee filter on the rows read. The bound is 1.5 times the
// client. The period is read as a range of the indexed date column; the
// date cast the older statement used is measured beside it.

#include "BenchSupport.h"
#include "PilgrimData.h"
#include "SchemaFixture.h"
#include "documents/FormDataPermohonan.h"
#include "forms/DataGrid.h"
#include "forms/Glyphs.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"

#include <QApplication>

namespace {

// Best of several runs: the figures compare best cases, which a busy
// machine disturbs least.
constexpr int Runs = 9;

double clientMs(TestDatabase &db, const QString &statement)
{
    return BestMs(Runs, [&] {
        RunClientQuery(TestDatabase::host(), TestDatabase::port(), TestDatabase::user(), TestDatabase::password(),
                       db.name(), statement);
    });
}

// Two years of applications, every employee of five, across the day.
void fillApplications(TestDatabase &db, int rows)
{
    db.exec("insert into karyawan (idkaryawan, kode, nama) select seq, concat('K', seq), concat('Karyawan ', seq) "
            "from seq_1_to_5");
    db.exec(QStringLiteral(
                "insert into permohonanpaspor (idpermohonanpaspor, tanggal, idkaryawan, iduser, nomor, idpeserta, "
                "perkiraanbiaya, biaya, dp, bayar, lunas, statuspermohonan) "
                "select seq, '2024-01-01 08:00:00' + interval (seq * 730 div %1) day + interval (seq % 600) minute, "
                "1 + seq % 5, 1, concat('P', lpad(seq, 8, '0')), 1 + seq % 20000, 1500000, "
                "if(seq % 4 = 0, 1450000, 0), if(seq % 3 = 0, 0, 500000), if(seq % 4 = 0, 1450000, 0), "
                "seq % 4 = 0, 1 + seq % 4 from seq_1_to_%1")
                .arg(rows));
}

std::unique_ptr<TfrmDataPermohonanPaspor> openList(const QDate &from, const QDate &to)
{
    auto form = std::make_unique<TfrmDataPermohonanPaspor>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(1366, 700);
    form->setRange(from, to);
    form->show();
    form->trigger(form->_Filter);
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
    TestDatabase db(QStringLiteral("bench_documents"));
    CreateFullSchema(db);
    FillPilgrims(db, 20000);
    const int rows = 50000;
    fillApplications(db, rows);
    db.exec("analyze table permohonanpaspor, peserta, karyawan");
    CurrentUser.userId = 1;
    CurrentUser.levelId = 1;
    CurrentUser.rights.fill(31);

    // Warm the server's buffers and Qt's first-use costs.
    KxDB->OpenReadOnlyQuery(QStringLiteral("select * from permohonanpaspor"));
    openList(QDate(2024, 1, 1), QDate(2025, 12, 31));

    struct Period
    {
        const char *name;
        QDate from;
        QDate to;
    };
    const Period month{"month", QDate(2025, 3, 1), QDate(2025, 3, 31)};
    const Period all{"two_years", QDate(2024, 1, 1), QDate(2025, 12, 31)};

    Figure("documents_applications", rows, "rows");
    for (const Period &p : {month, all}) {
        std::unique_ptr<TfrmDataPermohonanPaspor> form;
        const double openMs = BestMs(Runs, [&] {
            form.reset();
            form = openList(p.from, p.to);
        });
        const QString sql = form->qryDaftar->expandedSql();
        const double cliMs = clientMs(db, sql);
        const QString name = QStringLiteral("documents_list_open_%1").arg(QLatin1String(p.name));
        Figure(qPrintable(name + QStringLiteral("_rows")), form->qryDaftar->recordCount(), "rows");
        Figure(qPrintable(name + QStringLiteral("_ms")), openMs, "ms");
        Figure(qPrintable(QStringLiteral("cli_") + name.mid(10) + QStringLiteral("_ms")), cliMs, "ms");
        Figure(qPrintable(name + QStringLiteral("_ratio")), openMs / cliMs, "x");

        // The employee filter works on the rows read; the client reads
        // the narrower rows from the server.
        const double employeeMs = BestMs(Runs, [&] {
            form->setKaryawanFilter(3, QStringLiteral("Karyawan 3"));
            form->dbgDaftar->viewport()->grab();
            form->setKaryawanFilter(QVariant(), QString());
        }) / 2;
        const double cliEmployeeMs = clientMs(db, form->BaseSQL() + form->periodCondition()
                                                      + QStringLiteral(" and p.idkaryawan = 3 order by p.tanggal, "
                                                                       "p.idpermohonanpaspor"));
        const QString filter = QStringLiteral("documents_list_employee_%1").arg(QLatin1String(p.name));
        Figure(qPrintable(filter + QStringLiteral("_ms")), employeeMs, "ms");
        Figure(qPrintable(QStringLiteral("cli_employee_%1_ms").arg(QLatin1String(p.name))), cliEmployeeMs, "ms");
        Figure(qPrintable(filter + QStringLiteral("_ratio")), employeeMs / cliEmployeeMs, "x");
    }

    // Moving the open list to another month.
    auto form = openList(month.from, month.to);
    bool april = false;
    const double periodMs = BestMs(Runs, [&] {
        april = !april;
        form->setRange(april ? QDate(2025, 4, 1) : month.from, april ? QDate(2025, 4, 30) : month.to);
        form->trigger(form->_Filter);
        form->dbgDaftar->viewport()->grab();
    });
    const double cliPeriodMs = clientMs(db, form->qryDaftar->expandedSql());
    Figure("documents_list_period_change_ms", periodMs, "ms");
    Figure("cli_period_change_ms", cliPeriodMs, "ms");
    Figure("documents_list_period_change_ratio", periodMs / cliPeriodMs, "x");

    // The same month through the date cast of the older statement, which
    // no index serves, against the range the list sends.
    const QString base = form->BaseSQL();
    const double rangeMs = clientMs(db, base + form->periodCondition());
    const double castMs = clientMs(db, base + QStringLiteral(" and cast(p.tanggal as date) between '2025-04-01' and '2025-04-30'"));
    Figure("cli_month_range_ms", rangeMs, "ms");
    Figure("cli_month_cast_ms", castMs, "ms");
    Figure("documents_month_cast_vs_range_ratio", castMs / rangeMs, "x");
    return 0;
}
