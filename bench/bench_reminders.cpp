// The reminder panel and the overview over 100,000 registrations and
// 300,000 payments: the panel's reading (off the screen's thread, on a
// connection of its own, connect included) and its fill after the call,
// and the overview's figures, each against the command-line client
// running the very statements they sent, in the same run. The aims: the
// panel within 0.5 s, the overview within 1 s, each at most 1.5 times the
// client.

#include "BenchSupport.h"
#include "SchemaFixture.h"
#include "forms/Glyphs.h"
#include "reminders/Overview.h"
#include "reminders/ReminderLoader.h"
#include "reminders/ReminderPanelWidget.h"
#include "reminders/Reminders.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/StatementTrace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <algorithm>
#include <mutex>

namespace {

// Registrations cycle over 20,000 participants (1 + seq mod 20000), so each participant ends up
// with five registrations.
constexpr int Registrations = 100000;
constexpr int Payments = 300000;
constexpr int Packages = 200;

void seed(TestDatabase &db)
{
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K01', 'Rina Marlina')");
    db.exec("insert into matauang (kodeuang, namauang, acuan, kursbeli, kursjual) values ('USD', 'US Dollar', 0, 15000, 15000)");
    db.exec("insert into jnspaket (idjnspaket, nama, jenis) values (1, 'Umroh Reguler', 'umroh')");
    db.exec("insert into kota (idkota, nama) values (1, 'BANDUNG')");
    db.exec("insert into penyimpan (idpenyimpan, jenis, kodeuang, nama) values (1, 1, 'IDR', 'Brankas IDR'), (2, 1, 'USD', 'Brankas USD')");
    db.exec("insert into setting (nama, nilai) values ('aplikasi', concat('BatasPelunasan', char(127), '30', char(13), char(10)))");
    // Departures every other day from two months ago to ten months ahead.
    db.exec(QStringLiteral("insert into pakettravel (idpakettravel, nama, kodeuang, harga, idjnspaket, quota, blnthnberangkat, "
                           "jadwalpulang) select seq, concat('PAKET ', seq), 'USD', 2000, 1, 600, curdate() + interval (cast(seq as signed) * 2 - 60) day, "
                           "curdate() + interval (cast(seq as signed) * 2 - 48) day from seq_1_to_%1")
                .arg(Packages));
    db.exec("insert into peserta (idpeserta, noktp, nama, alamat) select seq, concat('32730', seq), concat('PESERTA ', seq), "
            "concat('Jl. Melati ', seq) from seq_1_to_20000");
    // Only participants 1 to 10,000 get a passport with the same id. Expiry falls on curdate +
    // (seq mod 900) days, so seq 900 expires today and seq 899 in 899 days.
    db.exec("insert into paspor (idpaspor, idpeserta, tanggal, nomor, tglberlaku, nama, idkota) select seq, seq, "
            "curdate() - interval 3 year, concat('C', seq), curdate() + interval (seq mod 900) day, concat('PESERTA ', seq), 1 "
            "from seq_1_to_10000");
    // The passport is set only when seq mod 20000 < 10000, that is, when the participant id is at
    // most 10,000, and it is then the passport with that same id. Worked for seq 5: participant 6,
    // passport 6, package 6, not paid up, dated five days ago. Seq 15,000 gives participant 15,001
    // and no passport.
    db.exec(QStringLiteral("insert into pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, idpakettravel, "
                           "blnthnberangkat, kodeuangpaket, kurspaket, biayapaket, idpaspor, lunas) select seq, "
                           "curdate() - interval (seq mod 500) day, concat('D', lpad(seq, 8, '0')), 1 + seq mod 20000, 1, 1, "
                           "1 + seq mod %2, curdate(), 'USD', 15000, 2000, if(seq mod 20000 < 10000, 1 + seq mod 20000, null), "
                           "if(seq mod 3 = 0, 1, 0) from seq_1_to_%1")
                .arg(Registrations)
                .arg(Packages));
    // A third paid up in both currencies, the rest owing something; a few with deposits.
    db.exec(QStringLiteral("insert into pendaftarbiaya (idpendaftaran, kodeuang, biaya, bayar, titipan, kursawal) "
                           "select seq, 'USD', 2050, if(seq mod 3 = 0, 2050, (seq mod 4) * 500), 0, 15000 from seq_1_to_%1 union all "
                           "select seq, 'IDR', 1500000, if(seq mod 3 = 0, 1500000, 0), if(seq mod 7 = 0, 250000, 0), 1 "
                           "from seq_1_to_%1")
                .arg(Registrations));
    // Three payments per registration over the last 400 days, one in fifty unposted.
    db.exec(QStringLiteral("insert into pendaftarbayar (idpendaftarbayar, seq, idpendaftaran, idpeserta, nomor, tanggal, idkaryawan, "
                           "iduser, kodeuang, kurs, nominal, idpenyimpan, kodeuangbiaya, posted, nojurnal) select seq, "
                           "(seq - 1) div %2, 1 + (seq - 1) mod %2, 1 + ((seq - 1) mod %2) mod 20000, concat('A', lpad(seq, 8, '0')), "
                           "curdate() - interval (seq mod 400) day + interval 9 hour, 1, 1, if(seq mod 2 = 0, 'USD', 'IDR'), "
                           "if(seq mod 2 = 0, 15000, 1), if(seq mod 2 = 0, 300, 500000), if(seq mod 2 = 0, 2, 1), '', "
                           "if(seq mod 50 = 0, 0, 1), if(seq mod 50 = 0, null, concat('JU', seq)) from seq_1_to_%1")
                .arg(Payments)
                .arg(Registrations));
    db.exec("analyze table pendaftaran, pendaftarbiaya, pendaftarbayar, pakettravel, paspor");
}

// Takes the upper middle element; callers always pass five values, so this is the third smallest.
// The vector must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString clientScript(const QStringList &statements)
{
    // Ends the last statement as well, so every statement in the script is terminated.
    return statements.join(QStringLiteral(";\n")) + QStringLiteral(";\n");
}

// The password goes through MYSQL_PWD, not the arguments. --no-defaults ignores option files,
// --protocol=TCP connects over TCP and not through a local socket, and --quick streams rows
// without buffering the whole result. Output is discarded, so only the reading is timed.
void runClient(const QString &database, const QString &script)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MYSQL_PWD"), TestDatabase::password());
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QStringLiteral("/dev/null"));
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"), QStringLiteral("-h"), TestDatabase::host(),
             QStringLiteral("-P"), QString::number(TestDatabase::port()), QStringLiteral("-u"), TestDatabase::user(),
             QStringLiteral("--batch"), QStringLiteral("--quick"), database});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    // Waits with no time limit. A failing script is only reported on stderr; the run carries on
    // and its time still counts.
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "client: %s\n", p.readAllStandardError().constData());
}

// The statements a reading sends, in order (the trace runs on whatever
// thread sends them).
template <class F>
QStringList traced(F &&fn)
{
    QStringList statements;
    std::mutex lock;
    // The callback captures locals by reference, so it must be cleared before they go out of
    // scope. The mutex covers sends from several threads at once.
    SetStatementTrace([&](const QByteArray &sql) {
        std::lock_guard<std::mutex> guard(lock);
        statements << QString::fromUtf8(sql);
    });
    fn();
    SetStatementTrace(nullptr);
    return statements;
}

} // namespace

int main(int argc, char **argv)
{
    // A QApplication, not a core one, because the panel is a widget that is shown and painted.
    QApplication app(argc, argv);
    if (!TestDatabase::serverConfigured()) {
        std::fprintf(stderr, "No server: run through scripts/bench.sh\n");
        return 1;
    }
    InitIconTheme();
    TestDatabase db(QStringLiteral("bench_reminders"));
    CreateFullSchema(db);
    seed(db);
    ActAsAdministrator();
    // The date comes from the server because the seed dates are built with the server's curdate().
    const QDate today = KxDB->GetServerTime(&db.connection()).date();
    TReminderQuery query;
    query.tanggal = today;
    query.rights = CurrentUser.rights;
    // The account taken from the screen's connection lets the reader open a connection of its own.
    const TKxServerAccount account = TKxServerAccount::of(db.connection());

    // The reading the panel runs, on its own connection.
    std::size_t lineCount = 0;
    // This first reading is untimed; it records the statements for the client script and the
    // number of lines produced.
    const QStringList readingStatements = traced([&] { lineCount = LoadRemindersOnOwnConnection(account, db.name(), query).size(); });
    // With JELAVA_BENCH_DETAIL set: each statement's own time in the client.
    const auto detail = [&](const QStringList &statements) {
        if (!qEnvironmentVariableIsSet("JELAVA_BENCH_DETAIL"))
            return;
        for (const QString &sql : statements) {
            // Each statement runs in a separate client process, so every figure includes starting
            // the process and connecting.
            const double ms = BestMs(1, [&] { runClient(db.name(), clientScript({sql})); });
            std::fprintf(stderr, "%8.0f ms  %s\n", ms, qPrintable(sql.left(300)));
        }
    };
    detail(readingStatements);
    std::vector<double> readings, readingClients, fills, calls, overviews, overviewClients;
    // Reading and client alternate within each run, and the medians of five are compared.
    for (int run = 0; run < 5; ++run) {
        readings.push_back(BestMs(1, [&] { LoadRemindersOnOwnConnection(account, db.name(), query); }));
        readingClients.push_back(BestMs(1, [&] { runClient(db.name(), clientScript(readingStatements)); }));
    }

    // The panel after login: the call returns at once, the lines follow.
    TReminderPanelWidget panel;
    panel.resize(1366, 260);
    panel.show();
    for (int run = 0; run < 5; ++run) {
        // The spy exists before refresh, so it can see a signal emitted at any point after the
        // call.
        QSignalSpy loaded(&panel, &TReminderPanelWidget::loaded);
        QElapsedTimer clock;
        clock.start();
        panel.refresh();
        // The time until refresh returns; the time until the loaded signal arrives is recorded
        // just below from the same clock.
        calls.push_back(clock.nsecsElapsed() / 1e6);
        // wait runs the event loop for up to 30 s. Giving up counts as a failed run and ends the
        // program with 1.
        if (!loaded.wait(30000)) {
            std::fprintf(stderr, "The panel was not filled\n");
            return 1;
        }
        fills.push_back(clock.nsecsElapsed() / 1e6);
    }

    // The overview on the screen's connection.
    const TOverviewQuery overviewQuery = DefaultOverviewQuery(today);
    // Traced on the screen's own connection, the same one the timed runs use.
    const QStringList overviewStatements = traced([&] { LoadOverview(db.connection(), overviewQuery); });
    detail(overviewStatements);
    for (int run = 0; run < 5; ++run) {
        overviews.push_back(BestMs(1, [&] { LoadOverview(db.connection(), overviewQuery); }));
        overviewClients.push_back(BestMs(1, [&] { runClient(db.name(), clientScript(overviewStatements)); }));
    }

    const double readingMs = median(readings);
    const double readingClientMs = median(readingClients);
    const double overviewMs = median(overviews);
    const double overviewClientMs = median(overviewClients);
    Figure("reminder_lines", double(lineCount), "lines");
    Figure("reminder_reading_ms", readingMs, "ms");
    Figure("reminder_reading_client_ms", readingClientMs, "ms");
    Figure("reminder_reading_ratio", readingMs / readingClientMs, "x");
    Figure("reminder_panel_call_ms", median(calls), "ms");
    Figure("reminder_panel_filled_ms", median(fills), "ms");
    // A value above 1 means the filled panel missed the 0.5 s aim; overview_ratio_to_1s below
    // reads the same way against 1 s.
    Figure("reminder_panel_filled_ratio_to_500ms", median(fills) / 500.0, "x");
    Figure("overview_ms", overviewMs, "ms");
    Figure("overview_client_ms", overviewClientMs, "ms");
    Figure("overview_ratio", overviewMs / overviewClientMs, "x");
    Figure("overview_ratio_to_1s", overviewMs / 1000.0, "x");
    return 0;
}
