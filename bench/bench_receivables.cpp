// The receivables list ("Data Piutang Peserta") over 50,000 registrations
// owing in two currencies, opened up to its first painted grid, against the
// command-line client reading the same rows with the same statement. The
// aim: within 1.5 times the client.

#include "BenchSupport.h"
#include "SchemaFixture.h"
#include "forms/DataGrid.h"
#include "forms/Glyphs.h"
#include "registration/FormDataPiutang.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"

#include <QApplication>

namespace {

void seed(TestDatabase &db, int registrations)
{
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K01', 'Rina Marlina')");
    db.exec("insert into matauang (kodeuang, namauang, acuan, kursbeli, kursjual) values ('USD', 'US Dollar', 0, 15000, 15000)");
    db.exec("insert into jnspaket (idjnspaket, nama, jenis) values (1, 'Umroh Reguler', 'umroh')");
    db.exec("insert into pakettravel (idpakettravel, nama, kodeuang, harga, idjnspaket, quota, blnthnberangkat) "
            "values (1, 'UMROH MARET', 'USD', 2000, 1, 45, '2027-03-01')");
    // 2,000 participants, each with 25 of the 50,000 registrations through 1 + seq mod 2000.
    db.exec("insert into peserta (idpeserta, noktp, nama, alamat) select seq, concat('32730', seq), concat('PESERTA ', seq), "
            "concat('Jl. Melati ', seq) from seq_1_to_2000");
    db.exec(QStringLiteral("insert into pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, idpakettravel, "
                           "blnthnberangkat, kodeuangpaket, kurspaket, biayapaket) select seq, "
                           "'2026-01-01' + interval (seq mod 300) day, concat('D', lpad(seq, 8, '0')), 1 + seq mod 2000, 1, 1, 1, "
                           "'2027-03-01', 'USD', 15000, 2000 from seq_1_to_%1")
                .arg(registrations));
    // Two cost lines per registration: USD 2,050 with at most 699 paid (seq mod 700), and IDR
    // 1,500,000 with nothing paid and a 250,000 titipan on every fifth. For example, registration
    // 700 has paid 0 dollars.
    db.exec(QStringLiteral("insert into pendaftarbiaya (idpendaftaran, kodeuang, biaya, bayar, titipan, kursawal) "
                           "select seq, 'USD', 2050, seq mod 700, 0, 15000 from seq_1_to_%1 union all "
                           "select seq, 'IDR', 1500000, 0, if(seq mod 5 = 0, 250000, 0), 1 from seq_1_to_%1")
                .arg(registrations));
}

std::unique_ptr<TfrmDataPiutang> openList()
{
    auto form = std::make_unique<TfrmDataPiutang>();
    // Keeping the widget after closing leaves its deletion to the unique_ptr alone.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(1366, 700);
    form->show();
    form->openList();
    // Grabbing the viewport paints the grid, so the timing ends at the first painted grid.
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
    TestDatabase db(QStringLiteral("bench_receivables"));
    CreateFullSchema(db);
    const int rows = 50000;
    seed(db, rows);
    ActAsAdministrator();

    // One statement serves the warm-up, the form's list and the client's run, so the comparison
    // reads the same rows.
    const QString sql = TfrmDataPiutang::ListSql(true, QVariant(), false);
    // Warm the server's buffers and Qt's first use once.
    KxDB->OpenReadOnlyQuery(sql);
    // A list opened and dropped pays Qt's first-use costs outside the timed runs.
    openList().reset();

    std::unique_ptr<TfrmDataPiutang> form;
    // The old form is released before each new one, and the form from the last run is kept for the
    // row count.
    const double openMs = BestMs(3, [&] {
        form.reset();
        form = openList();
    });
    const int listed = form->qryDaftar->recordCount();
    // The client's best of three runs of the statement is the reference for the ratio.
    const double clientMs = BestMs(3, [&] {
        RunClientQuery(TestDatabase::host(), TestDatabase::port(), TestDatabase::user(), TestDatabase::password(), db.name(), sql);
    });
    Figure("receivables_rows", listed, "rows");
    Figure("receivables_open_ms", openMs, "ms");
    Figure("receivables_client_ms", clientMs, "ms");
    Figure("receivables_open_ratio", openMs / clientMs, "x");
    // The run passes only when the list shows one row per seeded registration.
    return listed == rows ? 0 : 1;
}
