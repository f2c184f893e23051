// A registration with three cost lines, two facilities and an heir, saved
// with its down payment through the services, against the very statements
// they sent replayed as one script through the command-line client in the
// same run: the median time of each, their ratio, and the round trips the
// two saves took; then the same save over a link with 50 ms round trips (a
// delay relay on loopback), as an office far from its server has it.

#include "BenchSupport.h"
#include "DelayProxy.h"
#include "RegistrationBenchData.h"
#include "SchemaFixture.h"
#include "payments/PaymentService.h"
#include "registration/RegistrationService.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/StatementTrace.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

namespace {

// Back to the state before a save: the same ids, numbers and stock again.
void undo(TestDatabase &db)
{
    db.exec("delete from pendaftarbayar");
    db.exec("delete from pendaftaran");
    db.exec("delete from auditlog");
    db.exec("update stok set qty = 100");
    db.exec("update nota set nomor = 0 where id in (3, 4)");
    db.exec("alter table pendaftaran auto_increment = 1");
    db.exec("alter table pendaftarbayar auto_increment = 1");
}

// The registration and its down payment, each in its own unit of work.
void saveWithDownPayment(TKxConnection &connection)
{
    const TSavedPendaftaran saved = SavePendaftaran(connection, RegistrationBenchInput());
    TPembayaranInput dp;
    dp.idInduk = saved.id;
    dp.tanggal = QDateTime(QDate(2026, 12, 10), QTime(9, 35));
    dp.nomorUsulan = dp.nomor = QStringLiteral("A00000001");
    dp.idKaryawan = 1;
    dp.idPenyimpan = 1;
    dp.nominal = Decimal(10000000);
    dp.uangMuka = true;
    SavePembayaran(connection, lkPendaftaran, dp);
}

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
    TestDatabase db(QStringLiteral("bench_registration"));
    CreateFullSchema(db);
    SeedRegistrationBench(db);
    db.exec("update user set idkaryawan = 1 where iduser = 1");
    ActAsAdministrator();
    TKxConnection &connection = *KxDB->FDBCon;

    const int runs = 21;
    std::vector<double> service, client;
    quint64 roundTrips = 0;
    for (int run = 0; run < runs; ++run) {
        QStringList statements;
        QStringList traced;   // the statements under a header per round trip
        const quint64 before = RoundTripsSent();
        quint64 lastTrip = before;
        SetStatementTrace([&](const QByteArray &sql) {
            statements << QString::fromUtf8(sql);
            if (RoundTripsSent() != lastTrip) {
                lastTrip = RoundTripsSent();
                traced << QStringLiteral("-- trip %1").arg(lastTrip - before);
            }
            traced << QString::fromUtf8(sql);
        });
        QElapsedTimer timer;
        timer.start();
        saveWithDownPayment(connection);
        service.push_back(timer.nsecsElapsed() / 1e6);
        roundTrips = RoundTripsSent() - before;
        SetStatementTrace(nullptr);
        // JELAVA_BENCH_TRACE=1 shows what one save sends, under a header
        // per round trip (a trip without statements is a ping).
        if (run == 0 && qEnvironmentVariableIsSet("JELAVA_BENCH_TRACE"))
            for (const QString &line : std::as_const(traced))
                std::fprintf(stderr, "%s\n", qPrintable(line));
        undo(db);
        client.push_back(BestMs(1, [&] {
            RunClientQuery(TestDatabase::host(), TestDatabase::port(), TestDatabase::user(), TestDatabase::password(), db.name(),
                           statements.join(QStringLiteral(";\n")));
        }));
        if (db.connection().select(QStringLiteral("select count(*) from pendaftarbayar"))->valueAt(0, 0).toInt() != 1) {
            std::fprintf(stderr, "The replayed script did not save the payment\n");
            return 1;
        }
        undo(db);
    }
    // The far office: 25 ms each way, a round trip of 50 ms. Its
    // connection is opened once, as a workstation's is.
    DelayProxy relay(TestDatabase::port(), std::chrono::milliseconds(25));
    std::unique_ptr<TKxConnection> far = db.openSecondConnection(TestDatabase::Server::Same);
    far->close();
    far->HostName = QStringLiteral("127.0.0.1");
    far->Port = relay.port();
    far->open();
    std::vector<double> farMs;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        saveWithDownPayment(*far);
        farMs.push_back(timer.nsecsElapsed() / 1e6);
        undo(db);
    }
    far.reset();

    const double serviceMs = median(service);
    const double clientMs = median(client);
    Figure("registration_dp_save_ms", serviceMs, "ms");
    Figure("registration_dp_client_ms", clientMs, "ms");
    Figure("registration_dp_save_ratio", serviceMs / clientMs, "x");
    Figure("registration_dp_round_trips", double(roundTrips), "trips");
    Figure("registration_dp_50ms_link_s", median(farMs) / 1000, "s");
    return 0;
}
