// Scheduling a package as the scheduling form does it: the checks in their
// order and texts with nothing written, the package's schedule columns
// written without touching the rest of the row (strict mode), the nights
// numbered 1..n from the filled grid rows with the hotel's city and older
// nights dropped, seats written only where typed, statusjadwal on the live
// registrations only, a departed package refused, the quota hint, the
// package loaded with its flights and its planned date, the rights; a
// schedule removed back to the planned date, and refused once somebody of
// it departed or a rooming list or manifest refers to it.

#include "DepartureFixture.h"
#include "access/MenuIndex.h"
#include "departure/JadwalService.h"
#include "units/KxErrors.h"
#include "TestMain.h"

#include <thread>

namespace {

// Tests drive the schedule service through a few helpers. night and seat build grid rows, and
// validJadwal builds an input that passes every check for PaketUmroh. refusal turns the
// EValidation text into a return value, and scheduleOf renders the package's schedule columns as
// one colon-joined string. A refused save can then be compared with the state before it. init
// resets the departure data, grants every right and registers pilgrims 11 and 12 in PaketUmroh, so
// each test starts from two live registrations and no schedule. The quota-race test runs the save
// on a thread over its own connection while a second connection holds the package row.
TJadwalHotel night(const QDate &date, int hotel, const QString &keterangan = QString())
{
    TJadwalHotel n;
    n.tanggal = date;
    n.idHotel = hotel;
    n.keterangan = keterangan;
    return n;
}

TJadwalPeserta seat(int id, const QString &berangkat, const QString &pulang)
{
    TJadwalPeserta p;
    p.idPendaftaran = id;
    p.noKursiBerangkat = berangkat;
    p.noKursiPulang = pulang;
    return p;
}

// Quota 45 covers the two registrations init adds. The two nights at hotel 1 (3 and 4 March) fall
// between departure on 2 March 09:30 and return on 13 March 17:00. Only registration 11 gets a
// seat row, so registration 12's seats are left as they are.
TJadwalInput validJadwal()
{
    TJadwalInput in;
    in.idPaket = PaketUmroh;
    in.quota = 45;
    in.jadwalBerangkat = QDateTime(QDate(2025, 3, 2), QTime(9, 30));
    in.jadwalPulang = QDateTime(QDate(2025, 3, 13), QTime(17, 0));
    in.pesawatBerangkat = QStringLiteral("Garuda Indonesia");
    in.pesawatPulang = QStringLiteral("Saudia");
    in.hotel = {night(QDate(2025, 3, 3), 1), night(QDate(2025, 3, 4), 1)};
    in.peserta = {seat(11, QStringLiteral("12A"), QStringLiteral("30C"))};
    return in;
}

// Only EValidation is caught, so any other exception escapes and fails the test. An empty result
// means SaveJadwal returned normally.
QString refusal(const TJadwalInput &in)
{
    try {
        SaveJadwal(*KxDB->FDBCon, in);
    } catch (const EValidation &e) {
        return e.message();
    }
    return QString();
}

// The berangkat flag is part of the string, so a refused save that flipped it would also show up.
// The casts give text forms such as "2025-03-02 09:30:00".
QString scheduleOf(int idPaket)
{
    return Rows(QStringLiteral("select quota, cast(jadwalberangkat as char), cast(jadwalpulang as char), pesawatberangkat, "
                               "pesawatpulang, berangkat from pakettravel where idpakettravel = %1")
                    .arg(idPaket));
}

} // namespace

class JadwalServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void refusesInThePartsOrder_data();
    void refusesInThePartsOrder();
    void savesTheScheduleColumnsOnly();
    void nightsNumberedFromTheFilledRows();
    void seatsOnlyWhereTyped();
    void statusJadwalSkipsCancelled();
    void departedPackageRefused();
    void quotaCheckedAgainInsideTheSave();
    void quotaHint_data();
    void quotaHint();
    void loadsPackageWithFlightsAndPlannedDate();
    void needsTheScheduleRight();
    void removesAScheduleNobodyUses();
    void removalRefused_data();
    void removalRefused();

private:
    // Created once in initTestCase and released in cleanupTestCase. Every test shares it, which is
    // why init resets its data first.
    std::unique_ptr<TestDatabase> m_db;
};

void JadwalServiceTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreatePilgrimDatabase(QStringLiteral("jadwalservice"));
}

void JadwalServiceTest::init()
{
    // The reset comes before the inserts so registrations 11 and 12 can be added again. Full
    // rights make every refusal in these tests come from the data, unless a test narrows the
    // rights itself.
    ResetDepartureData(*m_db);
    GrantEverything();
    InsertJamaah(*m_db, 11, QStringLiteral("AHMAD"), PaketUmroh, 1, QDate(1970, 5, 1));
    InsertJamaah(*m_db, 12, QStringLiteral("AISYAH"), PaketUmroh, 2, QDate(1975, 6, 1));
}

void JadwalServiceTest::cleanupTestCase()
{
    m_db.reset();
}

// Each row names a change to validJadwal and the exact text expected back. In the quota0 row the
// hotel and departure flight are also broken, so getting the quota message proves quota is checked
// before them. Row numbers in texts are 1-based: the dateless night appended as the third grid row
// is reported as "baris 3".
void JadwalServiceTest::refusesInThePartsOrder_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("no package") << "package" << "Nama Paket harus diisi";
    QTest::newRow("quota 0 before everything else") << "quota0" << "Quota harus diisi";
    // Two participants, one place: the text keeps its trailing space.
    QTest::newRow("over quota") << "quota1" << "Peserta melebihi quota, jumlah Quota  harus diisi";
    QTest::newRow("no night with a hotel") << "hotel" << "Hotel kosong,  harus diisi";
    QTest::newRow("package without participants") << "empty" << "Peserta kosong,  harus diisi";
    // The flights come from the package: the message says so.
    QTest::newRow("departure flight") << "flight1"
                                      << "Pesawat Berangkat harus diisi: tambahkan maskapai dengan status \"berangkat\" "
                                         "(bukan transit) pada data Paket Perjalanan";
    QTest::newRow("return flight") << "flight2"
                                   << "Pesawat Pulang harus diisi: tambahkan maskapai dengan status \"pulang\" "
                                      "(bukan transit) pada data Paket Perjalanan";
    QTest::newRow("return before departure") << "dates" << "Tanggal pulang tidak boleh kurang dari tanggal berangkat";
    QTest::newRow("night without date") << "nodate" << "Tanggal harus diisi (baris 3)";
    QTest::newRow("seat too long") << "seat" << "No.Kursi Berangkat terlalu panjang: paling banyak 10 huruf (baris 1)";
}

void JadwalServiceTest::refusesInThePartsOrder()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    // Package 20 is inserted here so the "empty" row can point at a package that has no
    // registrations.
    InsertPaket(*m_db, 20, QStringLiteral("PAKET KOSONG"));
    const QString before = scheduleOf(PaketUmroh);
    TJadwalInput in = validJadwal();
    // A null package id, not 0, is what "Nama Paket harus diisi" answers.
    if (change == "package")
        in.idPaket = QVariant();
    if (change == "quota0") {
        in.quota = 0;
        in.hotel.clear();
        in.pesawatBerangkat.clear();
    }
    if (change == "quota1")
        in.quota = 1;
    if (change == "hotel")
        in.hotel = {night(QDate(2025, 3, 3), 0)};
    if (change == "empty")
        in.idPaket = 20;
    if (change == "flight1") {
        // Blank spaces count as missing. The return flight is cleared too, and the departure
        // message still comes first.
        in.pesawatBerangkat = QStringLiteral("  ");
        in.pesawatPulang.clear();
    }
    if (change == "flight2")
        in.pesawatPulang.clear();
    if (change == "dates")
        in.jadwalPulang = in.jadwalBerangkat.addDays(-1);
    if (change == "nodate")
        in.hotel.push_back(night(QDate(), 2));
    if (change == "seat")
        in.peserta = {seat(11, QStringLiteral("12345678901"), QString())};
    QCOMPARE(refusal(in), message);
    // A refused save writes nothing: the columns are unchanged, there are no nights and no
    // registration has statusjadwal 1.
    QCOMPARE(scheduleOf(PaketUmroh), before);
    QCOMPARE(CountRows("jadwalhotel"), 0);
    QCOMPARE(CountRows("pendaftaran", "statusjadwal = 1"), 0);
}

void JadwalServiceTest::savesTheScheduleColumnsOnly()
{
    SaveJadwal(*KxDB->FDBCon, validJadwal());
    // Quota, both times, both airlines and berangkat still 0.
    QCOMPARE(scheduleOf(PaketUmroh),
             QString("45:2025-03-02 09:30:00:2025-03-13 17:00:00:Garuda Indonesia:Saudia:0"));
    // The rest of the package is the package form's and stays.
    QCOMPARE(Rows(QStringLiteral("select nama, harga, kodeuang, lamawaktu, deskripsi from pakettravel where idpakettravel = %1")
                      .arg(PaketUmroh)),
             QString("UMROH MARET:2500.00:USD:12 Hr:Paket UMROH MARET"));
    // An airline's name longer than the column is cut, not refused.
    TJadwalInput in = validJadwal();
    // Thirty-two characters, which are stored as their first 20, "Garuda Indonesia Air".
    in.pesawatBerangkat = QStringLiteral("Garuda Indonesia Airways Charter");
    SaveJadwal(*KxDB->FDBCon, in);
    QCOMPARE(KxDB->GetValue(QStringLiteral("select pesawatberangkat from pakettravel where idpakettravel = %1")
                                .arg(PaketUmroh), vkText)
                 .toString(),
             QString("Garuda Indonesia Air"));
}

void JadwalServiceTest::nightsNumberedFromTheFilledRows()
{
    // Five older nights, 1 to 5 March at hotel 1. None of them survives the save, not even the two
    // whose dates are saved again.
    InsertNights(*m_db, PaketUmroh, {{QDate(2025, 3, 1), 1}, {QDate(2025, 3, 2), 1}, {QDate(2025, 3, 3), 1},
                                     {QDate(2025, 3, 4), 1}, {QDate(2025, 3, 5), 1}});
    // Grid rows 1, 3 and 5 hold a hotel; 2 and 4 are the empty rows.
    TJadwalInput in = validJadwal();
    // The default row and the row with hotel 0 (9 March) are dropped. The three kept rows are
    // renumbered 1, 2, 3 in grid order. Each night's city comes from its hotel: hotels 1 and 2
    // give city 1 and hotel 3 gives city 2.
    in.hotel = {night(QDate(2025, 3, 3), 1, QStringLiteral("dekat Masjidil Haram")), TJadwalHotel(),
                night(QDate(2025, 3, 4), 2), night(QDate(2025, 3, 9), 0), night(QDate(2025, 3, 6), 3)};
    SaveJadwal(*KxDB->FDBCon, in);
    QCOMPARE(Rows(QStringLiteral("select idx, tanggal, idhotel, idkota, keterangan from jadwalhotel "
                                 "where idpakettravel = %1 order by idx").arg(PaketUmroh)),
             QString("1:2025-03-03:1:1:dekat Masjidil Haram 2:2025-03-04:2:1: 3:2025-03-06:3:2:"));
    // Read back as the schedule form shows them: hotel and city by name.
    m_db->exec("update kotatujuan set nama = if(idkotatujuan = 1, 'MAKKAH', 'MADINAH') where idkotatujuan in (1, 2)");
    // The loader takes a list of package ids and returns only the three saved nights.
    const std::vector<TJadwalHotel> nights = LoadJadwalHotel(*KxDB->FDBCon, {PaketUmroh});
    QCOMPARE(nights.size(), std::size_t(3));
    QCOMPARE(nights[0].tanggal, QDate(2025, 3, 3));
    QCOMPARE(nights[0].hotel, QStringLiteral("HILTON MAKKAH"));
    QCOMPARE(nights[0].kota, QStringLiteral("MAKKAH"));
    QCOMPARE(nights[0].keterangan, QStringLiteral("dekat Masjidil Haram"));
    QCOMPARE(nights[2].idHotel.toLongLong(), 3);
    QCOMPARE(nights[2].idKota.toLongLong(), 2);
    QCOMPARE(nights[2].kota, QStringLiteral("MADINAH"));
}

void JadwalServiceTest::seatsOnlyWhereTyped()
{
    // Registration 12 already holds seats 1A and 1B.
    m_db->exec("update pendaftaran set nokursiberangkat = '1A', nokursipulang = '1B' where idpendaftaran = 12");
    TJadwalInput in = validJadwal();
    // Registration 11 types only a departure seat. Registration 12 types nothing, so its 1A and 1B
    // are kept rather than blanked.
    in.peserta = {seat(11, QStringLiteral("12A"), QString()), seat(12, QString(), QString())};
    SaveJadwal(*KxDB->FDBCon, in);
    QCOMPARE(Rows("select idpendaftaran, nokursiberangkat, nokursipulang from pendaftaran order by idpendaftaran"),
             QString("11:12A: 12:1A:1B"));
}

void JadwalServiceTest::statusJadwalSkipsCancelled()
{
    // Registration 13 is added and then cancelled, so three registrations exist but only two are
    // live.
    InsertJamaah(*m_db, 13, QStringLiteral("BATAL"), PaketUmroh, 1, QDate(1980, 1, 1));
    m_db->exec("update pendaftaran set batal = 1 where idpendaftaran = 13");
    TJadwalInput in = validJadwal();
    // Quota 2 passes with three registrations because the cancelled one is not counted.
    in.quota = 2;   // the cancelled registration holds no place
    SaveJadwal(*KxDB->FDBCon, in);
    QCOMPARE(Rows("select idpendaftaran, statusjadwal from pendaftaran order by idpendaftaran"),
             QString("11:1 12:1 13:0"));
    // A cancelled registration's seat is not the schedule's to change.
    in.peserta = {seat(13, QStringLiteral("9Z"), QString())};
    // Naming a cancelled registration in the seat grid refuses the whole save.
    QCOMPARE(refusal(in), QString("Pendaftaran 13 bukan peserta paket ini, atau sudah dibatalkan"));
}

void JadwalServiceTest::departedPackageRefused()
{
    // With berangkat set to 1 the package counts as departed. The checks below confirm the refusal
    // leaves its columns and the nights untouched.
    m_db->exec(QStringLiteral("update pakettravel set berangkat = 1 where idpakettravel = %1").arg(PaketUmroh));
    const QString before = scheduleOf(PaketUmroh);
    QCOMPARE(refusal(validJadwal()), QString("Paket UMROH MARET sudah diberangkatkan; jadwalnya tidak bisa diubah lagi"));
    QCOMPARE(scheduleOf(PaketUmroh), before);
    QCOMPARE(CountRows("jadwalhotel"), 0);
}

// Another workstation registers a pilgrim while this save waits for the
// package: the quota that held when the form checked it no longer does.
void JadwalServiceTest::quotaCheckedAgainInsideTheSave()
{
    // Pilgrim 13 exists with no registration yet. The second connection registers him while the
    // save waits.
    m_db->exec("insert into peserta (idpeserta, noktp, nama) values (13, 'KTP13', 'TERLAMBAT')");
    TJadwalInput in = validJadwal();
    in.quota = 2;
    auto other = m_db->openSecondConnection(TestDatabase::Server::Same);
    // The package row is locked for update inside an open transaction. A save that locks the same
    // row has to wait until commit.
    other->startTransaction();
    other->select(QStringLiteral("select * from pakettravel where idpakettravel = %1 for update").arg(PaketUmroh));
    auto worker = m_db->openSecondConnection(TestDatabase::Server::Same);
    // The worker's connection id is how WaitForLockWait recognises that the save is blocked on the
    // lock.
    const qint64 workerId = ConnectionId(*worker);
    QString message;
    // The save blocks, so it runs on its own thread. message is written there and read only after
    // join.
    std::thread save([&] {
        try {
            SaveJadwal(*worker, in);
        } catch (const std::exception &e) {
            message = ExceptionText(e);
        }
    });
    const bool waited = WaitForLockWait(workerId);
    // Registration 13 gives the package three live registrations against quota 2, after the
    // form-level check already passed.
    other->exec(QStringLiteral("insert into pendaftaran (idpendaftaran, nomor, tanggal, idpeserta, idkaryawan, iduser, "
                               "idpakettravel, blnthnberangkat, kodeuangpaket) values (13, 'D13', now(), 13, 1, 1, %1, "
                               "'2025-03-01', 'USD')").arg(PaketUmroh));
    // Commit releases the lock. The save then re-reads the registrations and refuses.
    other->commit();
    save.join();
    // Checked after join, so the thread is always joined even when the wait was not seen.
    QVERIFY(waited);
    QCOMPARE(message, QString("Peserta melebihi quota, jumlah Quota  harus diisi"));
    QCOMPARE(CountRows("jadwalhotel"), 0);
    QCOMPARE(CountRows("pendaftaran", "statusjadwal = 1"), 0);
}

void JadwalServiceTest::quotaHint_data()
{
    QTest::addColumn<int>("quota");
    QTest::addColumn<int>("terisi");
    QTest::addColumn<QString>("hint");
    // The hint stays empty while terisi is at or below quota, including exactly full. Quota 0
    // gives its own hint even with nobody registered, and one over the quota gives the over-quota
    // hint.
    QTest::newRow("room left") << 45 << 40 << QString();
    QTest::newRow("full") << 40 << 40 << QString();
    QTest::newRow("no quota") << 0 << 0 << "Quota masih kosong";
    QTest::newRow("over") << 40 << 41 << "Jumlah Peserta melebihi quota";
}

void JadwalServiceTest::quotaHint()
{
    QFETCH(int, quota);
    QFETCH(int, terisi);
    QFETCH(QString, hint);
    QCOMPARE(QuotaHint(quota, terisi), hint);
}

void JadwalServiceTest::loadsPackageWithFlightsAndPlannedDate()
{
    // A cancelled registration is added so the count below can show that it is left out.
    InsertJamaah(*m_db, 13, QStringLiteral("BATAL"), PaketUmroh, 1, QDate(1980, 1, 1));
    m_db->exec("update pendaftaran set batal = 1 where idpendaftaran = 13");
    TJadwalPaket p;
    QVERIFY(LoadJadwalPaket(*KxDB->FDBCon, PaketUmroh, p));
    QCOMPARE(p.nama, QString("UMROH MARET"));
    // Two, because registration 13 is cancelled.
    QCOMPARE(p.terisi, 2);
    QVERIFY(!p.jadwalBerangkat.isValid());
    // Without a schedule the planned date is the departure shown.
    QCOMPARE(p.berangkatTampil(), QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    // The transit leg (Emirates) is not the departure flight.
    QCOMPARE(p.pesawatBerangkat, QString("Garuda Indonesia"));
    // The departure flight's id is loaded along with its name.
    QCOMPARE(p.idPesawatBerangkat.toLongLong(), 1);
    QCOMPARE(p.pesawatPulang, QString("Saudia"));
    // The participant loader also skips the cancelled registration.
    QCOMPARE(LoadJadwalPeserta(*KxDB->FDBCon, {PaketUmroh}).size(), std::size_t(2));
    // An unknown package id makes the loader return false.
    QVERIFY(!LoadJadwalPaket(*KxDB->FDBCon, 999, p));
}

void JadwalServiceTest::needsTheScheduleRight()
{
    // View alone is refused for saving. Adding edit is enough.
    GrantOnly(miPenjadwalan, rmView);
    QCOMPARE(refusal(validJadwal()), QString("Anda tidak diperkenankan mengakses menu ini"));
    // Either right of the menu will do: a picked package may have a schedule.
    GrantOnly(miPenjadwalan, rmView | rmEdit);
    QCOMPARE(refusal(validJadwal()), QString());
}

void JadwalServiceTest::removesAScheduleNobodyUses()
{
    SaveJadwal(*KxDB->FDBCon, validJadwal());
    // The removal resets the package columns, drops the nights and clears each registration's
    // statusjadwal and seats.
    DeleteJadwal(*KxDB->FDBCon, PaketUmroh);
    // Back to the planned departure, without flights, nights or seats.
    QCOMPARE(Rows(QStringLiteral("select jadwalberangkat = blnthnberangkat, jadwalpulang is null, pesawatberangkat, "
                                 "pesawatpulang from pakettravel where idpakettravel = %1")
                      .arg(PaketUmroh)),
             QStringLiteral("1:1::"));
    QCOMPARE(CountRows(QStringLiteral("jadwalhotel")), 0);
    QCOMPARE(Rows("select idpendaftaran, statusjadwal, nokursiberangkat, nokursipulang from pendaftaran order by idpendaftaran"),
             QStringLiteral("11:0:: 12:0::"));
    // Scheduled again as before.
    SaveJadwal(*KxDB->FDBCon, validJadwal());
    QCOMPARE(scheduleOf(PaketUmroh), QStringLiteral("45:2025-03-02 09:30:00:2025-03-13 17:00:00:Garuda Indonesia:Saudia:0"));
}

void JadwalServiceTest::removalRefused_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message");
    QTest::newRow("a participant departed") << "departed participant"
                                            << "Peserta paket UMROH MARET sudah berangkat; jadwalnya tidak bisa dihapus";
    QTest::newRow("package departed") << "departed package"
                                      << "Paket UMROH MARET sudah diberangkatkan; jadwalnya tidak bisa dihapus";
    QTest::newRow("rooming list") << "rooming" << "Paket UMROH MARET sudah mempunyai rooming list; hapus dulu rooming list-nya";
    QTest::newRow("manifest") << "manifest" << "Paket UMROH MARET sudah mempunyai manifest; hapus dulu manifest-nya";
    // The user keeps view, insert, edit and print on the scheduling menu but no other right, which
    // is not enough to remove.
    QTest::newRow("no delete right") << "right" << "Anda tidak diperkenankan mengakses menu ini";
}

void JadwalServiceTest::removalRefused()
{
    QFETCH(QString, state);
    QFETCH(QString, message);
    // The schedule is saved first, with two nights, and each state is set only afterwards so the
    // save itself is not refused.
    SaveJadwal(*KxDB->FDBCon, validJadwal());
    if (state == QLatin1String("departed participant"))
        m_db->exec("update pendaftaran set statusberangkat = 1 where idpendaftaran = 12");
    else if (state == QLatin1String("departed package"))
        m_db->exec(QStringLiteral("update pakettravel set berangkat = 1 where idpakettravel = %1").arg(PaketUmroh));
    else if (state == QLatin1String("rooming"))
        m_db->exec(QStringLiteral("insert into roominglist (idpakettravel, tanggal, idpendaftaran, idhotel, idtipekamar, nokamar) "
                                  "values (%1, '2025-03-03', 11, 1, 2, '701')")
                       .arg(PaketUmroh));
    else if (state == QLatin1String("manifest"))
        m_db->exec(QStringLiteral("insert into manifest (idmanifest, tanggal, idkaryawan, iduser, idpakettravel) "
                                  "values (1, '2025-03-01 08:00:00', 1, 1, %1)")
                       .arg(PaketUmroh));
    else if (state == QLatin1String("right"))
        CurrentUser.rights[miPenjadwalan] = quint8(rmView | rmInsert | rmEdit | rmPrint);
    const QString before = scheduleOf(PaketUmroh);
    QString refused;
    try {
        DeleteJadwal(*KxDB->FDBCon, PaketUmroh);
    } catch (const EValidation &e) {
        refused = e.message();
    }
    QCOMPARE(refused, message);
    QCOMPARE(scheduleOf(PaketUmroh), before);
    // Both nights from the save are still there after a refused removal.
    QCOMPARE(CountRows(QStringLiteral("jadwalhotel")), 2);
}

JELAVA_TEST_MAIN(JadwalServiceTest)
#include "tst_jadwalservice.moc"
