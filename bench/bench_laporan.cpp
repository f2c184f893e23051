// "Piutang per Peserta" of "Laporan Customer Service" over 100,000
// registrations: the time until the embedded preview shows the first page,
// as the form prepares and previews it, against the command-line client
// running the report's statement; then the time until every page is there
// (laid out while the first ones are shown). Memory at the end.

#include "BenchSupport.h"
#include "SchemaFixture.h"
#include "TestDatabase.h"
#include "reports/ReportPreview.h"
#include "reports/TKxReport.h"
#include "agencyreports/LapCSData.h"
#include "agencyreports/LapCatalogue.h"
#include "agencyreports/LapPreparation.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"

#include <QApplication>
#include <QWidget>

namespace {

// Participants, 40 packages and one registration per participant with its
// rupiah cost line: a fifth settled, one in fifty cancelled.
void fill(TestDatabase &db, int registrations)
{
    db.exec("set foreign_key_checks = 0");
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K01', 'Kasir')");
    db.exec("insert into jnspaket (idjnspaket, nama) values (1, 'Umroh')");
    db.exec("insert into pakettravel (idpakettravel, nama, kodeuang, harga, idjnspaket, blnthnberangkat, jadwalberangkat) "
            "select seq, concat('Umroh Gelombang ', seq), 'IDR', 35000000, 1, '2025-03-01', '2025-03-15 08:00:00' from seq_1_to_40");
    db.exec(QStringLiteral("insert into peserta (idpeserta, noktp, nama, alamat, telp, hp) select seq, concat('3273', lpad(seq, 12, '0')), "
                           "concat(elt(1 + seq mod 7, 'Ahmad', 'Siti', 'Budi', 'Dewi', 'Hasan', 'Nur', 'Rahmat'), ' ', "
                           "elt(1 + seq mod 5, 'Fauzan', 'Aminah', 'Saputra', 'Lestari', 'Hidayat'), ' ', seq), "
                           "'Jl. Soekarno-Hatta', '022-7563210', concat('0812', seq) from seq_1_to_%1")
                .arg(registrations));
    db.exec(QStringLiteral("insert into pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, idpakettravel, "
                           "blnthnberangkat, kodeuangpaket, kurspaket, biayapaket, lunas, batal) select seq, "
                           "'2025-01-01' + interval (seq mod 59) day, concat('D', lpad(seq, 8, '0')), seq, 1, 1, 1 + seq mod 40, "
                           "'2025-03-01', 'IDR', 1, 35000000, seq mod 5 = 0, seq mod 50 = 7 from seq_1_to_%1")
                .arg(registrations));
    db.exec(QStringLiteral("insert into pendaftarbiaya (idpendaftaran, kodeuang, biaya, bayar) select seq, 'IDR', 35000000, "
                           "if(seq mod 5 = 0, 35000000, 1000000 * (seq mod 30)) from seq_1_to_%1")
                .arg(registrations));
    db.exec("set foreign_key_checks = 1");
    db.exec("analyze table pendaftaran, pendaftarbiaya, peserta, pakettravel");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!TestDatabase::serverConfigured()) {
        std::fprintf(stderr, "No test server: run scripts/testserver.sh start and export its variables\n");
        return 1;
    }
    const int registrations = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    TestDatabase db(QStringLiteral("bench_laporan"));
    CreateFullSchema(db);
    fill(db, registrations);
    CompanySetting[cpNama] = QStringLiteral("PT Jelava Wisata Madani");
    CurrentUser.displayName = QStringLiteral("Kasir");
    ActAsAdministrator();

    const TLapEntry &entry = *FindLapEntry(lfCS, 7);
    TLapInput in;
    in.dari = QDate(2025, 3, 1);
    in.sampai = QDate(2025, 3, 31);
    const QString sql = entry.build(db.connection(), in).sql;

    const double clientMs = BestMs(3, [&] {
        RunClientQuery(TestDatabase::host(), TestDatabase::port(), TestDatabase::user(), TestDatabase::password(), db.name(), sql);
    });
    Figure("piutang_rows", KxDB->GetValue(QStringLiteral("select count(*) from (%1) x").arg(sql), vkInteger).toInt(), "rows");
    Figure("piutang_client_statement_ms", clientMs, "ms");

    // As "Pratinjau" does it: the preparation (the company row and the
    // statement read into a dataset), then the preview embedded in the
    // form's panel, which shows the first page as soon as it is laid out
    // and the rest as it comes.
    QWidget panel;
    panel.resize(1000, 700);
    panel.show();
    // The preparation alone, best of three as the client's figure.
    const double prepareMs = BestMs(3, [&] { PrepareLap(db.connection(), entry, in, TLapContext::of(entry)); });
    QElapsedTimer t;
    t.start();
    const TLapPrepared p = PrepareLap(db.connection(), entry, in, TLapContext::of(entry));
    double firstMs = 0;
    TKxReport report;
    report.PreviewIn = &panel;
    report.FileName = p.templatePath;
    report.Alias = p.alias;
    report.SetDataSource(p.rows);
    report.AddDataSource(p.company, QStringLiteral("Company"));
    report.SetVariables(p.variableNames, p.variableValues);
    report.OnPreview = [&](TKxReport &) { firstMs = t.nsecsElapsed() / 1e6; };
    const qint64 beforeLayout = ResidentBytes();
    report.Preview();
    const double wholeMs = t.nsecsElapsed() / 1e6;
    const int pages = report.PreviewWindow() ? report.PreviewWindow()->document()->pageCount() : 0;
    Figure("piutang_prepare_ms", prepareMs, "ms");
    Figure("piutang_prepare_vs_client_ratio", prepareMs / clientMs, "x");
    Figure("piutang_first_page_shown_ms", firstMs, "ms");
    Figure("piutang_first_page_vs_client_ratio", firstMs / clientMs, "x");
    Figure("piutang_pages", pages, "pages");
    Figure("piutang_all_pages_shown_ms", wholeMs, "ms");
    Figure("piutang_all_pages_vs_client_ratio", wholeMs / clientMs, "x");
    Figure("piutang_rss_before_layout_mb", beforeLayout / 1048576.0, "MB");
    Figure("rss_mb", ResidentBytes() / 1048576.0, "MB");
    Figure("piutang_rss_mb", ResidentBytes() / 1048576.0, "MB");
    return 0;
}
