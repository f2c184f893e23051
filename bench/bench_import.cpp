// A partner's sheet of 1,000 pilgrims (each with a passport): read and
// previewed against the register, and imported with a registration each
// on one package, against the command-line client writing the same rows
// (the insert, update and delete statements the import sent) as one script
// in one transaction, in the same run. The aims: the preview within 1 s,
// the import within 2 times the client.

#include "BenchSupport.h"
#include "SchemaFixture.h"
#include "../tests/imports/SheetFiles.h"
#include "imports/PesertaImport.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/StatementTrace.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

namespace {

// The number of sheet rows, and also the count of new pilgrims the preview and the import must
// report and of registrations the replayed script must leave.
constexpr int Pilgrims = 1000;

// Reference rows the sheet and the options refer to: employee 1, package 1 with a quota of 1200
// (more than the 1000 registrations), the cities BANDUNG and BOGOR that appear as birthplaces, and
// three items with stock and per-gender facilities.
void seed(TestDatabase &db)
{
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K01', 'Rina Marlina')");
    // The on-duplicate clause lets this run when the currency rows already exist after the schema
    // is created; only kursjual is updated then.
    db.exec("insert into matauang (kodeuang, namauang, acuan, kursbeli, kursjual) values ('IDR', 'Rupiah', 1, 1, 1), "
            "('USD', 'US Dollar', 0, 15000, 15000) on duplicate key update kursjual = values(kursjual)");
    db.exec("insert into propinsi (idpropinsi, nama) values (32, 'JAWA BARAT')");
    db.exec("insert into kota (idkota, nama, idpropinsi) values (1, 'BANDUNG', 32), (2, 'BOGOR', 32)");
    db.exec("insert into jnspaket (idjnspaket, nama, jenis) values (1, 'Umroh Reguler', 'umroh')");
    db.exec("insert into tipekamar (idtipekamar, nama, jmlbed) values (1, 'Quad', 4)");
    db.exec("insert into pakettravel (idpakettravel, nama, kodeuang, harga, idjnspaket, quota, blnthnberangkat, bulanke, idtipekamar) "
            "values (1, 'UMROH MARET', 'USD', 2000, 1, 1200, '2027-03-01', 3, 1)");
    db.exec("insert into barang (idbarang, nama) values (1, 'Koper'), (2, 'Kain Ihram'), (3, 'Mukena')");
    db.exec("insert into stok (idbarang, qty) values (1, 5000), (2, 5000), (3, 5000)");
    db.exec("insert into fasilitas (idpakettravel, idx, idbarang, qty, untuk) values (1, 1, 1, 1, 'semua'), "
            "(1, 2, 2, 2, 'laki-laki'), (1, 3, 3, 1, 'perempuan')");
}

// Header in row 0, pilgrims in rows 1 to 1000. Each NIK, passport and phone is distinct: for i = 1
// the NIK is 3273100000000001, the passport C1000001 and the birth date 1951-02-02; rows with i %
// 3 == 0 are born in BOGOR and odd rows are L.
QString writeSheet(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("jamaah1000.xlsx"));
    TestWorkbook book(path);
    book.sheet("Jamaah");
    book.row(0, {QStringLiteral("No"), QStringLiteral("Nama Lengkap"), QStringLiteral("NIK"), QStringLiteral("Tempat Lahir"),
                 QStringLiteral("Tgl Lahir"), QStringLiteral("L/P"), QStringLiteral("Alamat"), QStringLiteral("No HP"),
                 QStringLiteral("No Paspor"), QStringLiteral("Tgl Paspor"), QStringLiteral("Berlaku"), QStringLiteral("Kantor Imigrasi")});
    for (int i = 1; i <= Pilgrims; ++i)
        book.row(i, {i, QStringLiteral("Jamaah Nomor %1").arg(i), QStringLiteral("3273%1").arg(100000000000LL + i),
                     i % 3 ? QStringLiteral("BANDUNG") : QStringLiteral("BOGOR"), QDate(1950 + i % 40, 1 + i % 12, 1 + i % 28),
                     i % 2 ? QStringLiteral("L") : QStringLiteral("P"), QStringLiteral("Jl. Asia Afrika No. %1, Bandung").arg(i),
                     QStringLiteral("+62 812 %1").arg(10000000 + i), QStringLiteral("C%1").arg(1000000 + i), QDate(2025, 1, 2),
                     QDate(2035, 1, 1), QStringLiteral("BANDUNG")});
    return path;
}

// Back to the state before the import: the same ids, numbers and stock again.
void undo(TestDatabase &db)
{
    // With checks off, parent and child tables can be emptied in the listed order without key
    // errors. Checks are turned back on at 325.
    db.exec("set foreign_key_checks = 0");
    for (const char *table : {"pendaftarfasilitas", "pendaftarbiaya", "pendaftarbiayalain", "pendaftarwaris", "pendaftaran",
                              "paspor", "peserta"}) {
        db.exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        db.exec(QStringLiteral("alter table %1 auto_increment = 1").arg(QLatin1String(table)));
    }
    db.exec("set foreign_key_checks = 1");
    // The registrations' audit rows go with them: the next import, and the
    // client replaying it, begin their documents' chains afresh.
    db.exec("delete from auditlog");
    db.exec("delete from setting where nama like 'imporpeta.%'");
    db.exec("update stok set qty = 5000");
    db.exec("update nota set nomor = 0 where id = 3");
}

// The client reading the script from its standard input (a script of a
// thousand registrations is far longer than one argument may be).
QString runClientScript(const QString &database, const QByteArray &script)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MYSQL_PWD"), TestDatabase::password());
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QStringLiteral("/dev/null"));
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"), QStringLiteral("-h"), TestDatabase::host(),
             QStringLiteral("-P"), QString::number(TestDatabase::port()), QStringLiteral("-u"), TestDatabase::user(),
             QStringLiteral("--batch"), database});
    p.write(script);
    p.closeWriteChannel();
    // The wait has no timeout. Standard error is returned so a failed replay can be reported at
    // 435.
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardError());
}

// Sorts its own copy. For the five values collected here it returns index 2, the middle one; for
// an even count it would return the upper of the two middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!TestDatabase::serverConfigured()) {
        std::fprintf(stderr, "No server: run through scripts/bench.sh\n");
        return 1;
    }
    TestDatabase db(QStringLiteral("bench_import"));
    CreateFullSchema(db);
    seed(db);
    db.exec("update user set idkaryawan = 1 where iduser = 1");
    ActAsAdministrator();
    TKxConnection &connection = *KxDB->FDBCon;
    QTemporaryDir dir;
    const QString file = writeSheet(dir);

    // Every row is registered on package 1 by employee 1 on 2026-12-12.
    TImportOptions options;
    TImportDaftar daftar;
    daftar.idPaket = 1;
    daftar.idKaryawan = 1;
    daftar.tanggal = QDate(2026, 12, 12);
    options.daftar = daftar;

    // The preview as the clerk waits for it: the file read, the columns
    // matched, every row checked against the register.
    std::vector<double> previews;
    // The file is read and mapped inside the timer, so the preview figure covers the whole wait. A
    // count of new rows other than 1000 ends the run.
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const TImportSource source = ReadImportSource(file);
        options.mapping = InitialMapping(connection, source, QVariant());
        const TImportResult preview = PreviewImport(connection, source, options);
        previews.push_back(timer.nsecsElapsed() / 1e6);
        if (preview.count(TImportStatus::Baru) != Pilgrims) {
            std::fprintf(stderr, "The preview found %d new pilgrims\n", preview.count(TImportStatus::Baru));
            return 1;
        }
    }

    // Read once, outside the timed loop, so the import figure excludes file reading.
    const TImportSource source = ReadImportSource(file);
    options.mapping = InitialMapping(connection, source, QVariant());
    std::vector<double> imports, clients;
    quint64 roundTrips = 0;
    // Five of each, the median: the machine's other work makes single runs vary.
    for (int run = 0; run < 5; ++run) {
        QStringList writes;
        // Matches statements that begin, after optional whitespace, with a write keyword in any
        // case, so selects are left out of the replay script. Being static, it is compiled once.
        static const QRegularExpression write(QStringLiteral("^\\s*(insert|update|delete|replace)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        // JELAVA_BENCH_TRACE=1 shows what the import sends, a round trip per entry.
        const bool trace = run == 0 && qEnvironmentVariableIsSet("JELAVA_BENCH_TRACE");
        SetStatementTrace([&](const QByteArray &sql) {
            const QString text = QString::fromUtf8(sql);
            if (trace)
                std::fprintf(stderr, "-- trip\n%s\n", sql.left(300).constData());
            if (write.match(text).hasMatch())
                writes << text;
        });
        // Trips are counted as a difference. Each run overwrites the value, so the figure at 448
        // comes from the last run: 3000 trips give 3 per row.
        const quint64 before = RoundTripsSent();
        QElapsedTimer timer;
        timer.start();
        const TImportResult done = RunImport(connection, source, options);
        imports.push_back(timer.nsecsElapsed() / 1e6);
        roundTrips = RoundTripsSent() - before;
        // Cleared right after the import, so later statements are not collected into writes.
        SetStatementTrace(nullptr);
        if (!done.committed || done.count(TImportStatus::Baru) != Pilgrims) {
            std::fprintf(stderr, "The import stored %d of %d pilgrims\n", done.count(TImportStatus::Baru), Pilgrims);
            return 1;
        }
        // The script is replayed against the same starting state that the import had.
        undo(db);
        // The captured writes joined into one script that runs as a single transaction, matching
        // the comparison the file describes.
        const QString script = QStringLiteral("start transaction;\n") + writes.join(QStringLiteral(";\n"))
                               + QStringLiteral(";\ncommit;");
        QString clientError;
        clients.push_back(BestMs(1, [&] { clientError = runClientScript(db.name(), script.toUtf8()); }));
        // Read through the test database's own connection. A count other than 1000 shows that the
        // script failed, and prints the client's errors.
        if (db.connection().select(QStringLiteral("select count(*) from pendaftaran"))->valueAt(0, 0).toInt() != Pilgrims) {
            std::fprintf(stderr, "The replayed script did not store the registrations: %s\n", qPrintable(clientError));
            return 1;
        }
        // Undone again so the next run's preview and import start from the seeded state.
        undo(db);
    }
    const double previewMs = median(previews);
    const double importMs = median(imports);
    const double clientMs = median(clients);
    Figure("import_preview_1000_ms", previewMs, "ms");
    // The preview median over 1 s: 420 ms gives 0.42, so a ratio above 1 means the aim was missed.
    Figure("import_preview_1000_ratio_to_1s", previewMs / 1000.0, "x");
    Figure("import_register_1000_ms", importMs, "ms");
    Figure("import_register_1000_client_ms", clientMs, "ms");
    Figure("import_register_1000_ratio", importMs / clientMs, "x");
    Figure("import_register_1000_round_trips_per_row", double(roundTrips) / Pilgrims, "trips");
    return 0;
}
