// What the audit trail costs and how it reads at scale:
// - a registration with its down payment saved through the services with
//   the trail and without it (the trail switched off), alternately, the
//   median of each and their ratio (aim: at most 1.15x);
// - over a trail of 1,000,000 rows (JELAVA_BENCH_AUDIT_ROWS) in chains of
//   ten rows, one document's history read as the "Riwayat" window reads it
//   (aim: at most 50 ms) and every chain verified (aim: at most 30 s).

#include "BenchSupport.h"
#include "RegistrationBenchData.h"
#include "SchemaFixture.h"
#include "payments/PaymentService.h"
#include "registration/RegistrationService.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/SqlLiterals.h"
#include "units/StatementTrace.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

namespace {

// Times a registration and its down payment together, in milliseconds. The payment hangs on the
// registration just saved through `idInduk`.
double saveWithDownPayment(TKxConnection &connection)
{
    QElapsedTimer timer;
    timer.start();
    const TSavedPendaftaran saved = SavePendaftaran(connection, RegistrationBenchInput());
    TPembayaranInput dp;
    dp.idInduk = saved.id;
    dp.tanggal = QDateTime(QDate(2026, 12, 10), QTime(9, 35));
    // A fixed number can be used on every run because the undo step empties the payment table
    // between saves.
    dp.nomorUsulan = dp.nomor = QStringLiteral("A00000001");
    dp.idKaryawan = 1;
    dp.idPenyimpan = 1;
    dp.nominal = Decimal(10000000);
    dp.uangMuka = true;
    SavePembayaran(connection, lkPendaftaran, dp);
    return timer.nsecsElapsed() / 1e6;
}

// Returns the database to its seeded state so every save meets the same rows. Payments are deleted
// before their registrations. The stock goes back to 100 and `nomor` goes back to 0 on nota rows 3
// and 4. The auto-increments restart, so ids begin at 1 again.
void undoAuditBenchSave(TestDatabase &db)
{
    db.exec("delete from pendaftarbayar");
    db.exec("delete from pendaftaran");
    db.exec("delete from auditlog");
    db.exec("update stok set qty = 100");
    db.exec("update nota set nomor = 0 where id in (3, 4)");
    db.exec("alter table pendaftaran auto_increment = 1");
    db.exec("alter table pendaftarbayar auto_increment = 1");
}

// Takes a copy, so the caller's order is left alone. The middle index is size/2: with 100 values
// it takes the 51st smallest, the upper of the two middle ones.
double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A trail of `rows` rows in chains of ten (documents "1", "2", ...), each
// row hashed onto the one before it, as the program writes them.
void fillTrail(TKxConnection &connection, qint64 rows)
{
    const int perDocument = 10;
    // Rows are sent 4,000 to a statement, so 1,000,000 rows take 250 inserts.
    const int perStatement = 4000;
    QStringList values;
    QString previous;
    for (qint64 n = 0; n < rows; ++n) {
        // For example, n = 0..9 gives document 1 with seq 1..10, and n = 10 starts document 2 at
        // seq 1.
        const qint64 document = n / perDocument + 1;
        const int seq = int(n % perDocument) + 1;
        // Each document's chain starts fresh, so its first row is hashed onto an empty previous
        // value.
        if (seq == 1)
            previous.clear();
        TAuditRowContent row;
        row.seq = seq;
        row.time = QStringLiteral("2026-12-10 09:30:00");
        row.userId = 1;
        row.computer = QStringLiteral("KASIR-1");
        row.action = seq == 1 ? QStringLiteral("tambah") : QStringLiteral("ubah");
        row.table = QStringLiteral("pendaftaran");
        row.key = QString::number(document);
        row.number = QStringLiteral("D%1").arg(document, 8, 10, QLatin1Char('0'));
        // `before` repeats the previous row's `after` amount. For example, seq 3 goes from 2002 to
        // 2003, so each row records a change.
        if (seq > 1)
            row.before = QStringLiteral("{\"biayapaket\":\"%1.0000\"}").arg(2000 + seq - 1);
        row.after = QStringLiteral("{\"biayapaket\":\"%1.0000\",\"ketentuanlain\":\"Kamar dekat lift\"}").arg(2000 + seq);
        // Each digest covers the row and the hash before it, which links the chain. `previous`
        // must be updated in this order.
        const QString hash = AuditRowDigest(row, previous);
        previous = hash;
        // The order of these literals must match the column list in the insert below.
        const QStringList literals{QuoteStr(row.table), QuoteStr(row.key), QString::number(row.seq), QuoteStr(row.time),
                                   QString::number(row.userId), QuoteStr(row.computer), QuoteStr(row.action),
                                   QuoteStr(row.number), SqlLiteral(row.before), SqlLiteral(row.after), QuoteStr(hash)};
        values << QLatin1Char('(') + literals.join(QLatin1Char(',')) + QLatin1Char(')');
        // Flushes on a full batch or at the last row. For example, 10,005 rows go out as 4000,
        // 4000 and 2005.
        if (values.size() == perStatement || n + 1 == rows) {
            connection.exec(QStringLiteral("insert into auditlog (tabel, kunci, urut, waktu, iduser, komputer, aksi, nomor, "
                                           "sebelum, sesudah, `hash`) values %1")
                                .arg(values.join(QLatin1Char(','))));
            values.clear();
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!TestDatabase::serverConfigured()) {
        std::fprintf(stderr, "No server: run through scripts/bench.sh\n");
        return 1;
    }
    TestDatabase db(QStringLiteral("bench_audit"));
    CreateFullSchema(db);
    SeedRegistrationBench(db);
    db.exec("update user set idkaryawan = 1 where iduser = 1");
    ActAsAdministrator();
    TKxConnection &connection = *KxDB->FDBCon;

    // Warm up once each way, then alternate so that both meet the same
    // server state.
    std::vector<double> with, without;
    quint64 tripsWith = 0, tripsWithout = 0;
    // Even runs keep the trail and odd runs switch it off. Runs 0 and 1 are warm-ups and are not
    // recorded, which leaves 100 timings for each side.
    for (int run = 0; run < 202; ++run) {
        const bool off = run % 2 == 1;
        AuditTrailHooks().off = off;
        // JELAVA_BENCH_TRACE=1 shows what one save with the trail sends.
        if (run == 0 && qEnvironmentVariableIsSet("JELAVA_BENCH_TRACE"))
            SetStatementTrace([](const QByteArray &sql) { std::fprintf(stderr, "-- trip\n%s\n", sql.constData()); });
        // Trips are counted as the difference around one save. Each kind keeps only the count from
        // its last run.
        const quint64 trips = RoundTripsSent();
        const double ms = saveWithDownPayment(connection);
        // Cleared after every save, so only the first save's statements are ever printed.
        SetStatementTrace(nullptr);
        (off ? tripsWithout : tripsWith) = RoundTripsSent() - trips;
        if (run >= 2)
            (off ? without : with).push_back(ms);
        // The undo runs outside the timer. It also empties the trail, so the fill below starts on
        // an empty auditlog.
        undoAuditBenchSave(db);
    }
    // Switched back on so that the history and verify steps below run with the trail on.
    AuditTrailHooks().off = false;
    const double withMs = medianOf(with);
    const double withoutMs = medianOf(without);
    Figure("audit_registration_dp_with_trail_ms", withMs, "ms");
    Figure("audit_registration_dp_without_trail_ms", withoutMs, "ms");
    Figure("audit_registration_dp_ratio", withMs / withoutMs, "x");
    Figure("audit_registration_dp_round_trips_with_trail", double(tripsWith), "trips");
    Figure("audit_registration_dp_round_trips_without_trail", double(tripsWithout), "trips");

    // The variable overrides the default. Text that is not a number gives 0 rows.
    const qint64 rows = qEnvironmentVariableIsSet("JELAVA_BENCH_AUDIT_ROWS")
                            ? qEnvironmentVariable("JELAVA_BENCH_AUDIT_ROWS").toLongLong()
                            : 1000000;
    QElapsedTimer fill;
    fill.start();
    fillTrail(connection, rows);
    Figure("audit_fill_s", fill.nsecsElapsed() / 1e9, "s");
    // Picks a document from the middle. For example, 1,000,000 rows make 100,000 documents, so the
    // key is "50001".
    const QString key = QString::number(rows / 10 / 2 + 1);
    std::size_t shown = 0;
    const double historyMs = BestMs(5, [&] { shown = LoadAuditHistory(connection, QStringLiteral("pendaftaran"), key).size(); });
    // One document's history must be exactly its ten chain rows, otherwise the run fails with exit
    // code 1.
    if (shown != 10) {
        std::fprintf(stderr, "The history of document %s has %zu rows, not 10\n", qPrintable(key), shown);
        return 1;
    }
    Figure("audit_history_ms", historyMs, "ms");
    QElapsedTimer verify;
    verify.start();
    // Since the undo emptied auditlog, only the generated chains are verified here.
    const TAuditVerifyResult result = VerifyAuditTrail(connection);
    Figure("audit_verify_s", verify.nsecsElapsed() / 1e9, "s");
    Figure("audit_verify_rows", double(result.rows), "rows");
    if (!result.ok()) {
        std::fprintf(stderr, "The generated trail does not verify\n");
        return 1;
    }
    return 0;
}
