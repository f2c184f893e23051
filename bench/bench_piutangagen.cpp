// The partners' receivables list ("Data Piutang Agen/Sales") over 2,000
// partners and 50,000 registrations (half of them per participant, half
// per package through their partners' bookings), opened up to its first
// painted grid, against the command-line client reading the same rows
// with the same statement. The aim: within 1.5 times the client.

#include "BenchSupport.h"
#include "SchemaFixture.h"
#include "forms/DataGrid.h"
#include "forms/Glyphs.h"
#include "partners/FormDataAgenPiutang.h"
#include "partners/PiutangAgen.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"

#include <QApplication>

namespace {

void seed(TestDatabase &db, int partners, int registrations)
{
    // One employee, id 1, who is the employee and user on every booking and registration seeded
    // below.
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K01', 'Rina Marlina')");
    // The USD rate of 15,000 matches the kurspaket each registration carries, so its USD and
    // rupiah figures agree.
    db.exec("insert into matauang (kodeuang, namauang, acuan, kursbeli, kursjual) values ('USD', 'US Dollar', 0, 15000, 15000)");
    db.exec("insert into jnspaket (idjnspaket, nama, jenis) values (1, 'Umroh Reguler', 'umroh')");
    db.exec("insert into jnsagen (idjnsagen, nama) values (1, 'Cabang')");
    // Five packages of USD 2,000 each; registrations and bookings pick their package as 1 + n mod
    // 5.
    db.exec("insert into pakettravel (idpakettravel, nama, kodeuang, harga, idjnspaket, quota, blnthnberangkat) "
            "select seq, concat('PAKET ', seq), 'USD', 2000, 1, 45, '2027-03-01' from seq_1_to_5");
    db.exec(QStringLiteral("insert into agen (idagen, kode, nama, idjnsagen) select seq, concat('M', seq), concat('MITRA ', seq), 1 "
                           "from seq_1_to_%1")
                .arg(partners));
    // Five bookings per partner, one per package: booking b belongs to partner 1 + (b - 1) div 5
    // and package 1 + (b - 1) mod 5. With 2,000 partners, registration 2002 has partner 3 and
    // package 3 and gets booking (2002 mod 2000) * 5 + 1 + 2002 mod 5 = 13, which is partner 1 +
    // 12 div 5 = 3 and package 1 + 12 mod 5 = 3.
    db.exec(QStringLiteral("insert into booking (idbooking, tanggal, idkaryawan, iduser, idagen, idpakettravel, kodeuang, biayapaket) "
                           "select seq, '2026-01-01', 1, 1, 1 + (seq - 1) div 5, 1 + (seq - 1) mod 5, 'USD', 2000 from seq_1_to_%1")
                .arg(partners * 5));
    // 2,000 participants, shared by the registrations through 1 + seq mod 2000.
    db.exec("insert into peserta (idpeserta, noktp, nama, alamat) select seq, concat('32730', seq), concat('PESERTA ', seq), "
            "concat('Jl. Melati ', seq) from seq_1_to_2000");
    // Registration r: partner 1 + r mod partners, package 1 + r mod 5; the
    // even ones per package (their booking), the odd ones per participant.
    db.exec(QStringLiteral("insert into pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, idpakettravel, "
                           "blnthnberangkat, kodeuangpaket, kurspaket, biayapaket, idagen, idbooking, lunas) select seq, "
                           "'2026-01-01' + interval (seq mod 300) day, concat('D', lpad(seq, 8, '0')), 1 + seq mod 2000, 1, 1, "
                           "1 + seq mod 5, '2027-03-01', 'USD', 15000, 2000, 1 + seq mod %2, "
                           "if(seq mod 2 = 0, (seq mod %2) * 5 + 1 + seq mod 5, null), if(seq mod 2 = 0, 1, 0) from seq_1_to_%1")
                .arg(registrations)
                .arg(partners));
    // Two cost lines per registration, USD 2,050 and IDR 1,500,000. The even, booked ones are paid
    // in full in both; the odd ones pay seq mod 700 dollars and no rupiah. Every fifth
    // registration has a 250,000 titipan on its rupiah line.
    db.exec(QStringLiteral("insert into pendaftarbiaya (idpendaftaran, kodeuang, biaya, bayar, titipan, kursawal) "
                           "select seq, 'USD', 2050, if(seq mod 2 = 0, 2050, seq mod 700), 0, 15000 from seq_1_to_%1 union all "
                           "select seq, 'IDR', 1500000, if(seq mod 2 = 0, 1500000, 0), if(seq mod 5 = 0, 250000, 0), 1 "
                           "from seq_1_to_%1")
                .arg(registrations));
    // Each booking's cost per currency is the sum of its registrations' lines, with nothing paid
    // and no titipan, so the partners' bookings owe what their booked registrations cost.
    db.exec("insert into bookingbiaya (idbooking, kodeuang, biaya, bayar, titipan, kursawal) "
            "select idbooking, kodeuang, sum(biaya), 0, 0, max(kursawal) from pendaftarbiaya b join pendaftaran p "
            "on p.idpendaftaran = b.idpendaftaran where p.idbooking is not null group by idbooking, kodeuang");
}

// The form stays owned by the unique_ptr, and grabbing the viewport forces the first paint so that
// the timing includes it.
std::unique_ptr<TfrmDataAgenPiutang> openList()
{
    auto form = std::make_unique<TfrmDataAgenPiutang>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(1366, 700);
    form->show();
    form->openList();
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
    TestDatabase db(QStringLiteral("bench_piutangagen"));
    CreateFullSchema(db);
    // 50,000 registrations over 2,000 partners give each partner 25 registrations, and 10,000
    // bookings.
    seed(db, 2000, 50000);
    ActAsAdministrator();

    // The form's statement is run once to warm the server's buffers, and one list is opened and
    // dropped so that Qt's first-use costs fall outside the timing.
    const QString sql = PiutangAgenSql();
    KxDB->OpenReadOnlyQuery(sql);
    openList().reset();

    std::unique_ptr<TfrmDataAgenPiutang> form;
    // The previous form is destroyed before the next is built, so the runs do not overlap, and the
    // last one stays open for the row count.
    const double openMs = BestMs(3, [&] {
        form.reset();
        form = openList();
    });
    const int listed = form->qryDaftar->recordCount();
    const double clientMs = BestMs(3, [&] {
        RunClientQuery(TestDatabase::host(), TestDatabase::port(), TestDatabase::user(), TestDatabase::password(), db.name(), sql);
    });
    Figure("piutangagen_rows", listed, "rows");
    Figure("piutangagen_open_ms", openMs, "ms");
    Figure("piutangagen_client_ms", clientMs, "ms");
    Figure("piutangagen_open_ratio", openMs / clientMs, "x");
    // An empty list fails the run with exit code 1.
    return listed > 0 ? 0 : 1;
}
