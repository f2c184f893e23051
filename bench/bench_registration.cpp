// A registration with three cost lines, two facilities and an heir, saved
// with its down payment through the services, against the very statements
// they sent replayed as one script through the command-line client in the
// same run: the median time of each, their ratio, and the round trips the
// two saves took; then the same save over a link with 50 ms round trips (a
// delay relay on loopback), as an office far from its server has it.

#include "BenchSupport.h"
#include "DelayProxy.h"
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

void seed(TestDatabase &db)
{
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K01', 'Rina Marlina')");
    db.exec("insert into matauang (kodeuang, namauang, acuan, kursbeli, kursjual) values ('USD', 'US Dollar', 0, 15000, 15000), "
            "('SAR', 'Saudi Riyal', 0, 4000, 4000)");
    db.exec("insert into kota (idkota, nama) values (1, 'BANDUNG')");
    db.exec("insert into peserta (idpeserta, noktp, nama, jnskelamin) values (1, '3273010101', 'AHMAD FAUZI', 'Laki-laki')");
    db.exec("insert into jnspaket (idjnspaket, nama, jenis) values (1, 'Umroh Reguler', 'umroh')");
    db.exec("insert into tipekamar (idtipekamar, nama, jmlbed) values (1, 'Quad', 4)");
    db.exec("insert into pakettravel (idpakettravel, nama, kodeuang, harga, idjnspaket, quota, blnthnberangkat, idtipekamar) "
            "values (1, 'UMROH MARET', 'USD', 2000, 1, 45, '2027-03-01', 1)");
    db.exec("insert into barang (idbarang, nama) values (1, 'Koper'), (2, 'Kain Ihram')");
    db.exec("insert into stok (idbarang, qty) values (1, 100), (2, 100)");
    db.exec("insert into biayalain (idbiayalain, nama, kodeuang, nominal, jenis) values (1, 'Visa', 'USD', 150, 0), "
            "(2, 'Perlengkapan', 'IDR', 1500000, 0), (3, 'Diskon', 'USD', 100, 1)");
    db.exec("insert into penyimpan (idpenyimpan, jenis, kodeuang, nama) values (1, 1, 'IDR', 'Brankas IDR')");
}

TPendaftaranInput registration()
{
    TPendaftaranInput in;
    in.tanggal = QDateTime(QDate(2026, 12, 10), QTime(9, 30));
    in.nomorUsulan = in.nomor = QStringLiteral("D00000001");
    in.idKaryawan = 1;
    in.idPeserta = 1;
    in.idPaketTravel = 1;
    in.idTipeKamar = 1;
    in.blnThnBerangkat = QDate(2027, 3, 1);
    in.kodeUangPaket = QStringLiteral("USD");
    in.biayaPaket = Decimal(2000);
    in.kursPaket = Decimal(15000);
    in.biayaLain = {{qint64(1), QString(), QStringLiteral("USD"), Decimal(150), Decimal(), Decimal(15000), 0},
                    {qint64(2), QString(), QStringLiteral("IDR"), Decimal(1500000), Decimal(), Decimal(1), 0},
                    {qint64(3), QString(), QStringLiteral("USD"), Decimal(), Decimal(100), Decimal(15000), 1}};
    in.fasilitas = {{qint64(1), QString(), Decimal(1), Decimal(1), Decimal(1), Decimal(), Decimal()},
                    {qint64(2), QString(), Decimal(2), Decimal(2), Decimal(2), Decimal(), Decimal()}};
    in.waris = {{QStringLiteral("Hendra Gunawan"), QDate(1978, 3, 2), QStringLiteral("Anak"), QString()}};
    return in;
}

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
    const TSavedPendaftaran saved = SavePendaftaran(connection, registration());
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
    seed(db);
    db.exec("update user set idkaryawan = 1 where iduser = 1");
    ActAsAdministrator();
    TKxConnection &connection = *KxDB->FDBCon;

    const int runs = 21;
    std::vector<double> service, client;
    quint64 roundTrips = 0;
    for (int run = 0; run < runs; ++run) {
        QStringList statements;
        SetStatementTrace([&](const QByteArray &sql) { statements << QString::fromUtf8(sql); });
        const quint64 before = RoundTripsSent();
        QElapsedTimer timer;
        timer.start();
        saveWithDownPayment(connection);
        service.push_back(timer.nsecsElapsed() / 1e6);
        roundTrips = RoundTripsSent() - before;
        SetStatementTrace(nullptr);
        // JELAVA_BENCH_TRACE=1 shows what one save sends, a round trip per
        // entry.
        if (run == 0 && qEnvironmentVariableIsSet("JELAVA_BENCH_TRACE"))
            for (const QString &statement : statements)
                std::fprintf(stderr, "-- trip\n%s\n", qPrintable(statement));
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
