// The registration list ("Data Pendaftaran") over 50,000 direct
// registrations with 40,000 payments: opening it over every date and one
// pass of a status filter, each up to the first painted grid, against the
// command-line client reading the same statement. The bound: within 1.5
// times the client.
#include "BenchSupport.h"
#include "SchemaFixture.h"
#include "forms/DataGrid.h"
#include "forms/Glyphs.h"
#include "followup/FormDataPendaftaran.h"
#include "registration/RegistrationList.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>

namespace {

// Sets both the number of participants and the number of registrations, one participant per
// registration with the same id; the query string below reads it as seq_1_to_50000.
constexpr int Registrations = 50000;

// Fills the tables with plain SQL rather than the application's save path. Foreign key checks are
// off so that rows can refer to ids, such as idjnspaket 1 or iduser 1, that fill does not insert
// itself.
void fill(TestDatabase &db)
{
    db.exec("set foreign_key_checks = 0");
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K01', 'BUDI')");
    db.exec("insert into pakettravel (idpakettravel, nama, kodeuang, harga, idjnspaket, blnthnberangkat) "
            "select seq, concat('PAKET UMROH ', seq), 'USD', 2000, 1, '2027-01-01' + interval seq month from seq_1_to_24");
    db.exec(QStringLiteral("insert into peserta (idpeserta, noktp, nama, alamat, nip, pekerjaan) select seq, concat('K', seq), "
                           "concat('PESERTA ', seq), concat('Jl. Merdeka ', seq), '', 'Wiraswasta' from seq_1_to_%1")
                .arg(Registrations));
    // Each registration points at package seq mod 24 + 1 and copies that package's departure
    // month, so the two agree. Worked for seq 15: tanggal 2025-01-01 03:15, nomor D00000015,
    // package 16, lunas 1, statuspaspor 1, statusfasilitas 1.
    db.exec(QStringLiteral("insert into pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, idpakettravel, "
                           "blnthnberangkat, kodeuangpaket, lunas, statuspaspor, statusfasilitas) select seq, '2025-01-01' + "
                           "interval (seq * 13) minute, concat('D', lpad(seq, 8, '0')), seq, 1, 1, seq mod 24 + 1, "
                           "'2027-01-01' + interval (seq mod 24 + 1) month, 'USD', seq mod 3 = 0, seq mod 2, seq mod 5 = 0 "
                           "from seq_1_to_%1").arg(Registrations));
    // Spreads the 40,000 payments over registrations 1 to 25,000. Seq 1 to 25,000 give each of
    // them a first payment with seq 0; seq 25,001 to 40,000 give registrations 1 to 15,000 a
    // second payment with seq 1. Registrations above 25,000 have none.
    db.exec("insert into pendaftarbayar (idpendaftarbayar, idpendaftaran, seq, idpeserta, nomor, tanggal, idkaryawan, iduser, "
            "kodeuang, nominal) select seq, (seq - 1) mod 25000 + 1, (seq - 1) div 25000, (seq - 1) mod 25000 + 1, "
            "concat('B', seq), '2025-02-01', 1, 1, 'USD', 500 from seq_1_to_40000");
    db.exec("set foreign_key_checks = 1");
    // Refreshes the optimizer's statistics after the bulk insert, so the timed statements are
    // planned on the real row counts.
    db.exec("analyze table pendaftaran, peserta, pakettravel, pendaftarbayar");
}

void paint(TfrmDataPendaftaran &form)
{
    // Grabbing the viewport paints the grid at once, so the time covers the painted grid and does
    // not stop at the end of the read.
    form.dbgDaftar->viewport()->grab();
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
    TestDatabase db(QStringLiteral("bench_registrationlist"));
    CreateFullSchema(db);
    fill(db);
    CurrentUser.userId = 1;
    CurrentUser.rights.fill(31);

    TfrmDataPendaftaran form;
    // A fixed size keeps the number of painted rows the same from run to run.
    form.resize(1366, 700);
    form.show();
    form.cmbTampilkan->setCurrentIndex(1);   // "Abaikan tanggal": every registration
    // This first open and paint are not timed; they warm up both the form and the server.
    form.openList();
    paint(form);

    // The server first finishes what filling left it (purge, page
    // writing); then the list and the client take turns, best of five
    // each, so that a busy moment weighs on both.
    WaitForIdleServer(db.connection());
    form.cmbPembayaran->setCurrentIndex(scAbaikan);
    // The client's statement is built from the form's own filter, so both sides read the same SQL.
    const QString allSql = PendaftaranListSql(form.filter());
    double openMs = 1e100;
    double clientAll = 1e100;
    for (int i = 0; i < 5; ++i) {
        // Each pass sets the combo again before triggering, so every timed open sends the same
        // unfiltered statement. The client runs right after, and the lowest of the five passes is
        // kept on each side.
        openMs = std::min(openMs, BestMs(1, [&] {
                              form.cmbPembayaran->setCurrentIndex(scAbaikan);
                              form._Filter->trigger();
                              paint(form);
                          }));
        clientAll = std::min(clientAll, BestMs(1, [&] {
                                 RunClientQuery(TestDatabase::host(), TestDatabase::port(), TestDatabase::user(),
                                                TestDatabase::password(), db.name(), allSql);
                             }));
    }
    const int rows = form.qryDaftar->recordCount();

    // One status filter: the statement changes, the list is read again.
    double filterMs = 1e100;
    for (int i = 0; i < 3; ++i) {
        // Going back to the unfiltered list first, untimed, means the timed trigger really changes
        // the statement and does not reuse the filtered result.
        form.cmbPembayaran->setCurrentIndex(scAbaikan);
        form._Filter->trigger();
        QElapsedTimer timer;
        timer.start();
        form.cmbPembayaran->setCurrentIndex(scBelum);
        form._Filter->trigger();
        paint(form);
        filterMs = std::min(filterMs, timer.nsecsElapsed() / 1e6);
    }
    const int filtered = form.qryDaftar->recordCount();
    // The statement is read after the loop, while the form still holds the scBelum filter, so the
    // client runs the filtered query.
    const QString filterSql = PendaftaranListSql(form.filter());
    const double clientFilter = BestMs(3, [&] {
        RunClientQuery(TestDatabase::host(), TestDatabase::port(), TestDatabase::user(), TestDatabase::password(), db.name(),
                       filterSql);
    });

    Figure("registration_list_rows", rows, "rows");
    Figure("registration_list_open_50k_ms", openMs, "ms");
    Figure("client_registration_list_50k_ms", clientAll, "ms");
    // A ratio above 1 means the list took longer than the client on the same statement.
    Figure("registration_list_open_50k_ratio", openMs / clientAll, "x");
    Figure("registration_list_filtered_rows", filtered, "rows");
    Figure("registration_list_filter_ms", filterMs, "ms");
    Figure("client_registration_list_filter_ms", clientFilter, "ms");
    Figure("registration_list_filter_ratio", filterMs / clientFilter, "x");
    return 0;
}
