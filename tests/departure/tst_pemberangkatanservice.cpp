// Departing as the departure form does it: one package with the form's
// schedule (its `jadwal` row, the package marked, nights and seats, the
// flags of the live and listed registrations), every package of a day
// leaving with its own schedule (nothing else of the package changed, its
// nights kept), a package of the day without a return date refused by its
// name with nothing written, a departed package refused, the form's checks.

#include "DepartureFixture.h"
#include "access/MenuIndex.h"
#include "departure/PemberangkatanService.h"
#include "units/KxErrors.h"
#include "TestMain.h"

namespace {

// Builds one listed participant as the form holds it: a registration id and an optional departure
// seat, left as a null string when none is given, which stores as an empty seat.
TJadwalPeserta listed(int id, const QString &seat = QString())
{
    TJadwalPeserta p;
    p.idPendaftaran = id;
    p.noKursiBerangkat = seat;
    return p;
}

// Package-mode form: PaketUmroh (10) with the declaration ticked, its own quota, dates, flights
// and one hotel night on 3 March; registrations 11 (seat 21A) and 12 are listed, so 13 stays live
// but unlisted and 14 is cancelled by init.
TPemberangkatanInput paketInput()
{
    TPemberangkatanInput in;
    in.idPaket = PaketUmroh;
    in.pernyataan = true;
    in.keterangan = QStringLiteral("Rombongan 1");
    in.quota = 40;
    in.jadwalBerangkat = QDateTime(QDate(2025, 3, 2), QTime(9, 30));
    in.jadwalPulang = QDateTime(QDate(2025, 3, 13), QTime(17, 0));
    in.pesawatBerangkat = QStringLiteral("Garuda Indonesia");
    in.pesawatPulang = QStringLiteral("Saudia");
    TJadwalHotel n;
    n.tanggal = QDate(2025, 3, 3);
    n.idHotel = 3;
    in.hotel = {n};
    in.peserta = {listed(11, QStringLiteral("21A")), listed(12)};
    return in;
}

// Returns the EValidation message of a refused save, or an empty string when the save goes
// through; any other exception type propagates out of the test.
QString refusal(const TPemberangkatanInput &in)
{
    try {
        SavePemberangkatan(*KxDB->FDBCon, in);
    } catch (const EValidation &e) {
        return e.message();
    }
    return QString();
}

// Gives one package row as a colon-joined string with berangkat as its last, single-digit column,
// so a test can chop that digit and compare everything else.
QString packageRow(int id)
{
    return Rows(QStringLiteral("select nama, quota, cast(jadwalberangkat as char), cast(jadwalpulang as char), "
                               "pesawatberangkat, pesawatpulang, harga, berangkat from pakettravel where idpakettravel = %1")
                    .arg(id));
}

} // namespace

class PemberangkatanServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void departsOnePackage();
    void departedPackageRefused();
    void departsEveryPackageOfTheDay();
    void dayPackageWithoutReturnRefused();
    void refuses_data();
    void refuses();
    void needsTheDepartureRight();

private:
    // Created once in initTestCase and released in cleanupTestCase; every test reuses it, and init
    // resets its data.
    std::unique_ptr<TestDatabase> m_db;
};

void PemberangkatanServiceTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreatePilgrimDatabase(QStringLiteral("pemberangkatan"));
}

// Runs before each test so every case starts from the same four registrations of package 10 with
// all rights granted; needsTheDepartureRight is the only test that narrows the rights afterwards.
void PemberangkatanServiceTest::init()
{
    ResetDepartureData(*m_db);
    GrantEverything();
    InsertJamaah(*m_db, 11, QStringLiteral("AHMAD"), PaketUmroh, 1, QDate(1970, 5, 1));
    InsertJamaah(*m_db, 12, QStringLiteral("AISYAH"), PaketUmroh, 2, QDate(1975, 6, 1));
    InsertJamaah(*m_db, 13, QStringLiteral("TIDAK IKUT"), PaketUmroh, 1, QDate(1980, 1, 1));
    InsertJamaah(*m_db, 14, QStringLiteral("BATAL"), PaketUmroh, 1, QDate(1981, 1, 1));
    // Registration 14 is cancelled after it is inserted, so every test can check that a cancelled
    // registration is neither departed nor scheduled.
    m_db->exec("update pendaftaran set batal = 1 where idpendaftaran = 14");
}

void PemberangkatanServiceTest::cleanupTestCase()
{
    m_db.reset();
}

// The jadwal row and the package row both take the form's values, while harga stays 2500.00 and
// berangkat becomes 1; the returned ids hold just the one package.
void PemberangkatanServiceTest::departsOnePackage()
{
    const std::vector<qint64> ids = SavePemberangkatan(*KxDB->FDBCon, paketInput());
    QCOMPARE(ids, (std::vector<qint64>{PaketUmroh}));
    QCOMPARE(Rows("select idpakettravel, keterangan, quota, cast(jadwalberangkat as char), cast(jadwalpulang as char), "
                  "pesawatberangkat, pesawatpulang, berangkat, idpesawatberangkat, idpesawatpulang from jadwal"),
             QString("10:Rombongan 1:40:2025-03-02 09:30:00:2025-03-13 17:00:00:Garuda Indonesia:Saudia:1:1:2"));
    QCOMPARE(packageRow(PaketUmroh),
             QString("UMROH MARET:40:2025-03-02 09:30:00:2025-03-13 17:00:00:Garuda Indonesia:Saudia:2500.00:1"));
    // The single night is stored as idx 1, and the row also carries the hotel's city.
    QCOMPARE(Rows("select idx, tanggal, idhotel, idkota from jadwalhotel"), QString("1:2025-03-03:3:2"));
    // The listed ones left; the one not listed only has its schedule; the
    // cancelled registration is left alone.
    QCOMPARE(Rows("select idpendaftaran, statusjadwal, statusberangkat, nokursiberangkat from pendaftaran "
                  "order by idpendaftaran"),
             QString("11:1:1:21A 12:1:1: 13:1:0: 14:0:0:"));
}

// The first save departs 11 and 12; the second, with new text and registration 13, is refused by
// the package's name, and jadwal keeps the first text while the count of departed registrations
// stays at 2.
void PemberangkatanServiceTest::departedPackageRefused()
{
    SavePemberangkatan(*KxDB->FDBCon, paketInput());
    TPemberangkatanInput again = paketInput();
    again.keterangan = QStringLiteral("Dua kali");
    again.peserta = {listed(13)};
    QCOMPARE(refusal(again), QString("Paket UMROH MARET sudah diberangkatkan"));
    QCOMPARE(Rows("select keterangan from jadwal"), QString("Rombongan 1"));
    QCOMPARE(CountRows("pendaftaran", "statusberangkat = 1"), 2);
}

void PemberangkatanServiceTest::departsEveryPackageOfTheDay()
{
    // Package 10 leaves on 1 March by its planned date, package 20 by its
    // schedule; package 30 leaves another day.
    InsertPaket(*m_db, 20, QStringLiteral("UMROH PLUS TURKI"));
    m_db->exec("update pakettravel set jadwalberangkat = '2025-03-01 22:00:00', jadwalpulang = '2025-03-15 08:00:00', "
               "pesawatberangkat = 'Turkish', pesawatpulang = 'Turkish', quota = 30 where idpakettravel = 20");
    InsertPaket(*m_db, 30, QStringLiteral("HAJI PLUS"));
    m_db->exec("update pakettravel set blnthnberangkat = '2025-06-01' where idpakettravel = 30");
    InsertJamaah(*m_db, 21, QStringLiteral("BUDI"), 20, 1, QDate(1960, 1, 1));
    InsertJamaah(*m_db, 31, QStringLiteral("CITRA"), 30, 2, QDate(1962, 1, 1));
    InsertNights(*m_db, PaketUmroh, {{QDate(2025, 3, 2), 1}, {QDate(2025, 3, 3), 1}});
    const QString package30 = packageRow(30);

    // The day list holds packages 10 and 20 but not 30. terisi 3 counts registrations 11, 12 and
    // 13; the cancelled 14 is left out of the four.
    const std::vector<TPaketBerangkat> day = LoadPaketBerangkat(*KxDB->FDBCon, QDate(2025, 3, 1));
    QCOMPARE(day.size(), std::size_t(2));
    QCOMPARE(day[0].nama, QString("UMROH MARET"));
    QCOMPARE(day[0].jadwalBerangkat, QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    QCOMPARE(day[0].terisi, 3);
    QCOMPARE(day[1].nama, QString("UMROH PLUS TURKI"));

    TPemberangkatanInput in;
    in.tanggalBerangkat = QDate(2025, 3, 1);
    in.pernyataan = true;
    in.keterangan = QStringLiteral("Keberangkatan 1 Maret");
    // What the form would hold in its own fields must not reach the packages.
    in.quota = 1;
    in.jadwalBerangkat = QDateTime(QDate(2030, 1, 1), QTime(0, 0));
    in.hotel = paketInput().hotel;
    // Only 11 and 21 are listed, so 12 and 13 of package 10 get a schedule but do not leave. 11's
    // seat becomes 7F.
    in.peserta = {listed(11, QStringLiteral("7F")), listed(21)};
    const QString before10 = packageRow(PaketUmroh);
    const QString before20 = packageRow(20);
    // Ids come back in package order, 10 then 20.
    QCOMPARE(SavePemberangkatan(*KxDB->FDBCon, in), (std::vector<qint64>{PaketUmroh, 20}));

    // Quota, dates and flights come from each package: 45 and 12 March for package 10, the values
    // of the update for 20. The form's quota 1 and its 2030 date are used nowhere.
    QCOMPARE(Rows("select idpakettravel, keterangan, quota, cast(jadwalberangkat as char), cast(jadwalpulang as char), "
                  "pesawatberangkat, pesawatpulang, berangkat from jadwal order by idpakettravel"),
             QString("10:Keberangkatan 1 Maret:45:2025-03-01 00:00:00:2025-03-12 00:00:00:Garuda Indonesia:Saudia:1 "
                     "20:Keberangkatan 1 Maret:30:2025-03-01 22:00:00:2025-03-15 08:00:00:Turkish:Turkish:1"));
    // Only berangkat changed on the packages of the day.
    QCOMPARE(packageRow(PaketUmroh), before10.chopped(1) + QLatin1Char('1'));
    QCOMPARE(packageRow(20), before20.chopped(1) + QLatin1Char('1'));
    // Package 30 leaves in June, so its row is byte-for-byte unchanged.
    QCOMPARE(packageRow(30), package30);
    // The nights stay as scheduled.
    QCOMPARE(Rows("select idpakettravel, idx, tanggal, idhotel from jadwalhotel order by idpakettravel, idx"),
             QString("10:1:2025-03-02:1 10:2:2025-03-03:1"));
    // Registration 31 belongs to the untouched package 30 and keeps 0:0.
    QCOMPARE(Rows("select idpendaftaran, statusjadwal, statusberangkat, nokursiberangkat from pendaftaran "
                  "order by idpendaftaran"),
             QString("11:1:1:7F 12:1:0: 13:1:0: 14:0:0: 21:1:1: 31:0:0:"));
    // Once departed, packages drop out of the day list, so the same day cannot be departed twice
    // from it.
    QCOMPARE(LoadPaketBerangkat(*KxDB->FDBCon, QDate(2025, 3, 1)).size(), std::size_t(0));
}

// Package 20 is one of the day's packages and has no return date. The whole day is refused, so
// package 10, though complete, gets no jadwal row, no berangkat flag and no registration flags.
void PemberangkatanServiceTest::dayPackageWithoutReturnRefused()
{
    InsertPaket(*m_db, 20, QStringLiteral("UMROH TANPA PULANG"));
    m_db->exec("update pakettravel set jadwalpulang = null where idpakettravel = 20");
    InsertJamaah(*m_db, 21, QStringLiteral("BUDI"), 20, 1, QDate(1960, 1, 1));
    TPemberangkatanInput in;
    in.tanggalBerangkat = QDate(2025, 3, 1);
    in.pernyataan = true;
    in.peserta = {listed(11), listed(21)};
    QCOMPARE(refusal(in), QString("Paket UMROH TANPA PULANG belum mempunyai tanggal pulang; lengkapi jadwalnya dahulu"));
    QCOMPARE(CountRows("jadwal"), 0);
    QCOMPARE(CountRows("pakettravel", "berangkat = 1"), 0);
    QCOMPARE(CountRows("pendaftaran", "statusberangkat = 1 or statusjadwal = 1"), 0);
}

// Each row names one change to the package-mode input and the exact message its refusal must give.
void PemberangkatanServiceTest::refuses_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("package mode without package") << "package" << "Nama Paket harus diisi";
    QTest::newRow("declaration") << "pernyataan" << "Pernyataan keberangkatan belum dicentang harus diisi";
    QTest::newRow("day without participants") << "empty" << "Data Tidak Ditemukan harus diisi";
    QTest::newRow("day without packages") << "noday" << "Data tidak ditemukan";
    QTest::newRow("participant of another package") << "other" << "Pendaftaran 31 bukan peserta paket ini, atau sudah dibatalkan";
    QTest::newRow("cancelled participant") << "batal" << "Pendaftaran 14 bukan peserta paket ini, atau sudah dibatalkan";
}

// Package 30 with registration 31 exists only here, so "other" can list a registration of another
// package.
void PemberangkatanServiceTest::refuses()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    InsertPaket(*m_db, 30, QStringLiteral("HAJI PLUS"));
    InsertJamaah(*m_db, 31, QStringLiteral("CITRA"), 30, 2, QDate(1962, 1, 1));
    TPemberangkatanInput in = paketInput();
    if (change == "package")
        in.idPaket = QVariant();
    if (change == "pernyataan")
        in.pernyataan = false;
    // "empty" and "noday" switch to day mode. On 1 March there are packages, but the participant
    // list is cleared. On 1 February no package leaves at all.
    if (change == "empty" || change == "noday") {
        in.idPaket = QVariant();
        in.tanggalBerangkat = change == "empty" ? QDate(2025, 3, 1) : QDate(2025, 2, 1);
        if (change == "empty")
            in.peserta.clear();
    }
    if (change == "other")
        in.peserta.push_back(listed(31));
    if (change == "batal")
        in.peserta.push_back(listed(14));
    // Every refusal must leave the three tables as they were; no partial write is allowed.
    QCOMPARE(refusal(in), message);
    QCOMPARE(CountRows("jadwal"), 0);
    QCOMPARE(CountRows("pakettravel", "berangkat = 1"), 0);
    QCOMPARE(CountRows("pendaftaran", "statusberangkat = 1 or statusjadwal = 1"), 0);
}

// Only the view right on the departure menu is kept, so the save is refused by the access check
// and no jadwal row appears.
void PemberangkatanServiceTest::needsTheDepartureRight()
{
    GrantOnly(miPemberangkatan, rmView);
    QCOMPARE(refusal(paketInput()), QString("Anda tidak diperkenankan mengakses menu ini"));
    QCOMPARE(CountRows("jadwal"), 0);
}

JELAVA_TEST_MAIN(PemberangkatanServiceTest)
#include "tst_pemberangkatanservice.moc"
