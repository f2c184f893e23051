// The departure work of a large group: the rooming list of 450 pilgrims
// over 12 nights (three stays) built and saved, against the command-line
// client inserting the same 5,400 rows in one statement; and the manifest
// of 450 pilgrims saved and printed to PDF from its kind's columns, with
// its ratio to the report engine's 2,000-row manifest document of the same
// run. The bounds: rooming built and saved within 1 s, the manifest to PDF
// within 2 s.

#include "BenchSupport.h"
#include "PilgrimData.h"
#include "SchemaFixture.h"
#include "../tests/reports/ReportSampleData.h"
#include "departure/ManifestPrint.h"
#include "departure/ManifestService.h"
#include "departure/RoomingService.h"
#include "reports/ReportExport.h"
#include "reports/ReportMemoryTable.h"
#include "reports/TKxReport.h"
#include "schema/SchemaUpgrade.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/ProgramEnv.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int Pilgrims = 450;
// The id of the single travel package that `fillGroup` inserts.
constexpr int Paket = 1;

// The checkout's folder, as CMake knows it (a path made from __FILE__ is
// relative when the compiler cache rewrote it, and then pointed elsewhere).
const QString SourceDir = QStringLiteral(JELAVA_SOURCE_DIR);

// Builds one group of 450 pilgrims. Passports and registrations come from the seq_1_to_450
// sequence, so pilgrim, passport and registration ids all run from 1 to 450 together. Province and
// city use `insert ignore`, so rows already present do not stop the fill.
void fillGroup(TestDatabase &db)
{
    db.exec("insert ignore into propinsi (idpropinsi, nama) values (32, 'JAWA BARAT')");
    db.exec("insert ignore into kota (idkota, nama, idpropinsi) values (1, 'BANDUNG', 32), (2, 'BOGOR', 32)");
    FillPilgrims(db, Pilgrims, true);
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K1', 'Petugas')");
    db.exec("insert into kotatujuan (idkotatujuan, nama) values (1, 'MAKKAH'), (2, 'MADINAH')");
    db.exec("insert into hotel (idhotel, nama, idkota) values (1, 'HILTON MAKKAH', 1), (2, 'MOVENPICK MADINAH', 2)");
    db.exec("insert into tipekamar (idtipekamar, nama, jmlbed) values (1, 'Double', 2), (2, 'Triple', 3), (3, 'Quad', 4)");
    db.exec("insert into matauang (kodeuang, namauang, acuan, kursbeli, kursjual) values ('USD', 'US Dollar', 0, 15000, 15000)");
    db.exec("insert into jnspaket (idjnspaket, nama) values (1, 'Umroh')");
    db.exec("insert into pakettravel (idpakettravel, nama, kodeuang, harga, idjnspaket, quota, blnthnberangkat, jadwalpulang) "
            "values (1, 'UMROH AKBAR', 'USD', 2500, 1, 500, '2027-03-01', '2027-03-14')");
    // Passport numbers run from C7000001 to C7000450.
    db.exec(QStringLiteral("insert into paspor (idpaspor, idpeserta, tanggal, nomor, tglberlaku, nama, idkota) "
                           "select seq, seq, '2024-01-10', concat('C', 7000000 + seq), '2029-01-10', "
                           "concat('JAMAAH ', seq), 1 from seq_1_to_%1").arg(Pilgrims));
    // The room type is 1 + seq % 3, so registrations 1, 2 and 3 get types 2, 3 and 1, and the
    // cycle repeats.
    db.exec(QStringLiteral("insert into pendaftaran (idpendaftaran, nomor, tanggal, idpeserta, idkaryawan, iduser, "
                           "idpakettravel, blnthnberangkat, kodeuangpaket, idtipekamar, idpaspor, statuspaspor, hubungan) "
                           "select seq, concat('D', seq), now(), seq, 1, 1, 1, '2027-03-01', 'USD', 1 + seq % 3, seq, 1, "
                           "'SENDIRI' from seq_1_to_%1").arg(Pilgrims));
    // Makkah four nights, Madinah four, Makkah four again.
    for (int night = 0; night < 12; ++night)
        db.exec(QStringLiteral("insert into jadwalhotel (idpakettravel, idx, tanggal, idhotel, idkota) values "
                               "(1, %1, '2027-03-02' + interval %2 day, %3, %4)")
                    .arg(night + 1)
                    .arg(night)
                    .arg(night >= 4 && night < 8 ? 2 : 1)
                    .arg(night >= 4 && night < 8 ? 2 : 1));
}

// The best of five runs of `fn`, each after `prepare` (not timed): the
// machine is shared, the best run is the one least disturbed.
template <class P, class F>
double BestAfter(P &&prepare, F &&fn)
{
    // Starts at 1e100 so that the first run always replaces it. `prepare` runs outside the
    // `BestMs` call and so is not timed.
    double best = 1e100;
    for (int i = 0; i < 5; ++i) {
        prepare();
        best = std::min(best, BestMs(1, fn));
    }
    return best;
}

// The same rows as one INSERT through the client, read from a file, into
// the emptied table.
double clientInsertMs(TestDatabase &db, TKxConnection &con, const QString &sql)
{
    // The SQL goes into a file in a temporary folder that is removed when this function returns,
    // after the timed runs.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rooming.sql"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(sql.toUtf8());
    out.close();
    // The table is emptied before each client run, just as it is before each service save, so both
    // insert into an empty table.
    return BestAfter([&] { con.exec("delete from roominglist"); }, [&] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password reaches the client through MYSQL_PWD rather than the argument list.
        // `--no-defaults` keeps option files from changing the connection.
        env.insert(QStringLiteral("MYSQL_PWD"), TestDatabase::password());
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardInputFile(file);
        p.setStandardOutputFile(QStringLiteral("/dev/null"));
        p.start(QStringLiteral("mariadb"),
                {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"), QStringLiteral("-h"), TestDatabase::host(),
                 QStringLiteral("-P"), QString::number(TestDatabase::port()), QStringLiteral("-u"), TestDatabase::user(),
                 db.name()});
        p.waitForFinished(-1);
    });
}

// Turns the saved rooming rows into one multi-row INSERT through SQL `concat`. NULL room numbers
// and notes become empty strings.
QString roomingAsOneInsert(TKxConnection &con)
{
    const auto rows = con.select(QStringLiteral(
        "select concat('(', idpakettravel, ', ''', tanggal, ''', ', idpendaftaran, ', ', idhotel, ', ', idtipekamar, "
        "', ''', ifnull(nokamar, ''), ''', ''', ifnull(keterangan, ''), ''')') from roominglist"));
    QStringList values;
    for (int r = 0; r < rows->recordCount(); ++r)
        values << rows->textAt(r, 0);
    return QStringLiteral("insert into roominglist (idpakettravel, tanggal, idpendaftaran, idhotel, idtipekamar, "
                          "nokamar, keterangan) values %1;")
        .arg(values.join(QStringLiteral(", ")));
}

// A made-up manifest of `rows` rows. The values in each `addRow` follow the 14 columns in the
// order they were added.
std::shared_ptr<ReportMemoryTable> engineManifest(int rows)
{
    auto t = std::make_shared<ReportMemoryTable>();
    const std::pair<const char *, ReportFieldType> columns[] = {
        {"idpendaftaran", ReportFieldType::Integer}, {"jkelamin", ReportFieldType::Text}, {"tgllahir", ReportFieldType::Date},
        {"kotalahir", ReportFieldType::Text}, {"nama", ReportFieldType::Text}, {"nopaspor", ReportFieldType::Text},
        {"tglpaspor", ReportFieldType::Date}, {"tglberlaku", ReportFieldType::Date}, {"kotapaspor", ReportFieldType::Text},
        {"hubungan", ReportFieldType::Text}, {"ket", ReportFieldType::Text}, {"umurtahun", ReportFieldType::Integer},
        {"keterangan", ReportFieldType::Text}, {"keterangan_tanggal", ReportFieldType::Text}};
    for (const auto &[name, type] : columns)
        t->addColumn(QString::fromLatin1(name), type);
    // Sex alternates M and F. Birth years cycle 1960–1999, months 1–12 and days 1–28, so every
    // date exists. Ages cycle 20–69.
    for (int i = 0; i < rows; ++i)
        t->addRow({qint64(i + 1), i % 2 ? QStringLiteral("F") : QStringLiteral("M"), QDate(1960 + i % 40, 1 + i % 12, 1 + i % 28),
                   QStringLiteral("Bandung"), QStringLiteral("JAMAAH %1").arg(i + 1), QStringLiteral("C%1").arg(1000000 + i),
                   QDate(2024, 3, 11), QDate(2034, 3, 11), QStringLiteral("Kantor Imigrasi Kelas I Bandung"),
                   QStringLiteral("SENDIRI"), QString(), qint64(20 + i % 50), QStringLiteral("Umroh Akbar"),
                   QStringLiteral("10 Februari 2027 ( 10 DAYS )")});
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (!TestDatabase::serverConfigured()) {
        std::fprintf(stderr, "No server: run through scripts/bench.sh\n");
        return 1;
    }
    TestDatabase db(QStringLiteral("bench_departure"));
    CreateFullSchema(db);
    Schema::runLoginUpgrade(db.connection());
    fillGroup(db);
    CurrentUser.userId = 1;
    CurrentUser.employeeId = 1;
    CurrentUser.rights.fill(31);
    TKxConnection &con = *KxDB->FDBCon;
    QTemporaryDir dir;

    // ---- rooming list: build (the proposal) and save, 450 x 12 nights.
    std::vector<TRoomingLine> lines;
    const double buildMs = BestMs(3, [&] { lines = BuildRooming(con, Paket); });
    // Every three ids share a room: 1 and 2 get 100, while 3, 4 and 5 get 101.
    for (TRoomingLine &l : lines)
        l.noKamar = QString::number(100 + l.idPendaftaran.toLongLong() / 3);
    int nights = 0;
    // Each timed save starts on an emptied table. `nights` keeps the count from the last save.
    const double saveMs = BestAfter([&] { con.exec("delete from roominglist"); },
                                    [&] { nights = SaveRooming(con, Paket, lines); });
    // Saving over a saved list (every row updated) is the other common case.
    const double resaveMs = BestMs(5, [&] { SaveRooming(con, Paket, lines); });
    // Built from the rows just saved, so the client inserts exactly the same 5,400 rows.
    const QString insert = roomingAsOneInsert(con);
    const double clientMs = clientInsertMs(db, con, insert);
    // The client's last run left its own rows in the table, so the list is saved again through the
    // service.
    SaveRooming(con, Paket, lines);
    Figure("rooming_450x12_rows", nights, "rows");
    Figure("rooming_450x12_build_ms", buildMs, "ms");
    Figure("rooming_450x12_save_ms", saveMs, "ms");
    Figure("rooming_450x12_resave_ms", resaveMs, "ms");
    Figure("rooming_450x12_build_save_ms", buildMs + saveMs, "ms");
    Figure("rooming_client_insert_5400_ms", clientMs, "ms");
    // Above 1 the service is slower than the command-line client.
    Figure("rooming_save_vs_client_ratio", saveMs / clientMs, "x");

    // ---- manifest of 450 to PDF from the kind's columns.
    LoadSettings(&con);
    TManifestInput in;
    in.tanggal = QDateTime(QDate(2027, 2, 20), QTime(10, 0));
    in.idKaryawan = 1;
    in.keterangan = QStringLiteral("Manifest visa");
    in.idPaket = Paket;
    in.idJenis = 1;
    // The manifest lines are taken from the package's own listing of its pilgrims.
    in.lines = ManifestLinesOf(ListManifestPaket(con, Paket));
    std::vector<qint64> ids;
    // `ids` keeps what the last save returned, and that set is what gets printed.
    const double manifestSaveMs = BestMs(3, [&] { ids = SaveManifest(con, in); });
    ReportDocument doc;
    // Building, rendering and PDF export are timed together. `doc` is kept for the page count.
    const double pdfMs = BestMs(3, [&] {
        doc = RenderManifestPrint(BuildManifestPrint(con, ids));
        ReportExport::pdf(doc, dir.filePath(QStringLiteral("manifest450.pdf")));
    });
    Figure("manifest_450_save_ms", manifestSaveMs, "ms");
    Figure("manifest_450_pages", doc.pageCount(), "pages");
    Figure("manifest_450_pdf_ms", pdfMs, "ms");

    // The engine's 2,000-row manifest document, in this run.
    const QJsonObject company =
        ReportSampleData::read(SourceDir + QStringLiteral("/tests/reports/samples/Company.json"));
    const double engineMs = BestMs(3, [&] {
        TKxReport manifest;
        manifest.FileName = SourceDir + QStringLiteral("/report/NotaManifest.fr3");
        manifest.Alias = QStringLiteral("Nota");
        // This is a made-up table of 2,000 rows, while the service manifest has 450, so the ratio
        // compares unequal row counts.
        manifest.SetDataSource(engineManifest(2000));
        manifest.AddDataSource(ReportSampleData::table(company), QStringLiteral("Company"));
        ReportExport::pdf(manifest.BuildDocument(), dir.filePath(QStringLiteral("manifest2000.pdf")));
    });
    Figure("manifest_engine_2000_pdf_ms", engineMs, "ms");
    // For example, 900 ms against 1800 ms gives 0.5x.
    Figure("manifest_450_vs_engine_2000_ratio", pdfMs / engineMs, "x");
    return 0;
}
