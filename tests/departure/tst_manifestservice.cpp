// Manifest kinds and manifests: a kind's layout (a re-added column keeps
// its place), saved with its kind in one transaction ("Data gagal
// disimpan" and nothing changed when a column row fails); the remark rule
// by a table of ages and genders; the listing of ready, live registrations;
// saving replaces the manifest of a package and kind under its id, lines in
// print order, texts left out taken from the registration; the saved lines
// first when loading; one manifest per package of a day; two workstations
// saving at once leave one manifest; a save killed while it waits keeps
// the previous manifest; the refusals; deleting; the order moves; the
// print from the kind's columns; the manifest document without cancelled
// registrations.

#include "DepartureFixture.h"
#include "access/MenuIndex.h"
#include "departure/DepartureDocuments.h"
#include "departure/JenisManifestService.h"
#include "departure/ManifestPrint.h"
#include "departure/ManifestService.h"
#include "reports/PrintDocument.h"
#include "reports/ReportExport.h"
#include "units/CompanySettings.h"
#include "units/KxErrors.h"
#include "TestMain.h"

#include <QTemporaryDir>
#include <thread>

namespace {

// Tests drive the manifest-kind and manifest services against a test database rebuilt before each
// test. init empties the kind tables, reseeds the two kinds and registers five pilgrims in
// PaketUmroh, with ages counted back from today so the remark rule gives the same answer on any
// day. Helpers build inputs (line, paketManifest), turn a refusal into its message, and render
// state as text. manifests lists each manifest with its lines as idx=registration/remark, listing
// shows loaded rows as position, name, a plus when ticked and the remark, and kolomOf lists a
// kind's columns. KindVisa and KindTiket match the seeded ids only because init resets the kinds'
// auto_increment.
constexpr int KindVisa = 1;
constexpr int KindTiket = 2;

// A birth date that makes the age today `years` (plus `days` short of the
// next birthday when positive).
QDate bornYearsAgo(int years, int daysAfterBirthday = 10)
{
    // Example: years 50 with the default 10 gives a date 10 days and 50 years back, so the
    // birthday was 10 days ago and the age is 50. A negative daysAfterBirthday puts the birthday
    // ahead, so the age is one less.
    return QDate::currentDate().addDays(-daysAfterBirthday).addYears(-years);
}

TManifestLine line(int id, const QString &ket = QString())
{
    TManifestLine l;
    l.idPendaftaran = id;
    l.ket = ket;
    return l;
}

TManifestInput paketManifest(int kind = KindVisa)
{
    TManifestInput in;
    in.tanggal = QDateTime(QDate(2025, 2, 20), QTime(10, 0));
    in.idKaryawan = 1;
    in.keterangan = QStringLiteral("Manifest visa rombongan 1");
    in.idPaket = PaketUmroh;
    in.idJenis = kind;
    // Lines are given as 12 then 11, the reverse of name order, so the saved idx order visibly
    // follows the input and not the names.
    in.lines = {line(12), line(11)};
    return in;
}

QString refusal(const TManifestInput &in)
{
    try {
        SaveManifest(*KxDB->FDBCon, in);
    } catch (const EValidation &e) {
        return e.message();
    }
    return QString();
}

QString manifests()
{
    // One string per manifest: id, package, kind, remark, then its lines ordered by idx.
    return Rows("select m.idmanifest, m.idpakettravel, m.idjenismanifest, m.keterangan, "
                "(select group_concat(concat(d.idx, '=', d.idpendaftaran, '/', d.ket) order by d.idx) "
                "from manifestdtl d where d.idmanifest = m.idmanifest) from manifest m order by m.idmanifest");
}

QString listing(const std::vector<TManifestPeserta> &rows)
{
    QStringList out;
    for (const TManifestPeserta &p : rows)
        out << QStringLiteral("%1.%2%3%4").arg(p.idx).arg(p.nama, p.saved ? QStringLiteral("+") : QString(),
                                                 p.ket.isEmpty() ? QString() : QLatin1Char('/') + p.ket);
    return out.join(QLatin1Char(' '));
}

QString kolomOf(int kind)
{
    return Rows(QStringLiteral("select kolomke, namakolom, judulkolom from jenismanifestkolom "
                               "where idjenismanifest = %1 order by kolomke").arg(kind));
}

} // namespace

class ManifestServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void readdedColumnKeepsItsPlace();
    void savesKindWithItsLayout();
    void failedLayoutChangesNothing();
    void kindRefusals_data();
    void kindRefusals();
    void remarkRule_data();
    void remarkRule();
    void listsReadyLiveRegistrations();
    void secondSaveKeepsTheId();
    void textsLeftOutComeFromTheRegistration();
    void loadShowsSavedLinesFirst();
    void dayModeOneManifestPerPackage();
    void twoWorkstationsLeaveOneManifest();
    void uniqueKeyRefusesASecondManifest();
    void killedSaveKeepsThePreviousManifest();
    void refuses_data();
    void refuses();
    void deletesWithItsLines();
    void movesRows();
    void printFollowsTheKindsColumns();
    void documentLeavesOutCancelled();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void ManifestServiceTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    RegisterDepartureDocuments();
    m_db = CreatePilgrimDatabase(QStringLiteral("manifestservice"));
}

void ManifestServiceTest::init()
{
    ResetDepartureData(*m_db);
    // The seeded kinds again: "Visa" 1 and "Tiket" 2 with their columns.
    m_db->exec("delete from jenismanifestkolom");
    m_db->exec("delete from jenismanifest");
    // Resetting the counter lets EnsureManifestKinds give the kinds ids 1 and 2 again, matching
    // KindVisa and KindTiket.
    m_db->exec("alter table jenismanifest auto_increment = 1");
    m_db->exec("delete from kolommanifest");
    EnsureManifestKinds(*m_db);
    GrantEverything();
    // Ages 50 and 46 sit on either side of the remark rule's boundary for women, 45 and 46.
    InsertJamaah(*m_db, 11, QStringLiteral("AHMAD"), PaketUmroh, 1, bornYearsAgo(50));
    InsertJamaah(*m_db, 12, QStringLiteral("AISYAH"), PaketUmroh, 2, bornYearsAgo(46));
    // Registration 13 gets false as its last argument and is never listed. The tests use it as the
    // registration without a passport.
    InsertJamaah(*m_db, 13, QStringLiteral("BELUM PASPOR"), PaketUmroh, 2, bornYearsAgo(30), false);
    InsertJamaah(*m_db, 14, QStringLiteral("BATAL"), PaketUmroh, 2, bornYearsAgo(60));
    m_db->exec("update pendaftaran set batal = 1 where idpendaftaran = 14");
    // A passport marked ready whose record is not linked yet.
    InsertJamaah(*m_db, 15, QStringLiteral("ZAINAB"), PaketUmroh, 2, bornYearsAgo(45), false);
    // Registration 15 also gets false, but is then marked ready. It is listed but not ticked.
    m_db->exec("update pendaftaran set statuspaspor = 1 where idpendaftaran = 15");
    // The heir row for registration 11 supplies namawaris FATIMAH and hubwaris ANAK.
    m_db->exec("insert into pendaftarwaris (idpendaftaran, idx, nama, tgllahir, hubungan) values "
               "(11, 1, 'FATIMAH', '1990-01-01', 'ANAK')");
}

void ManifestServiceTest::cleanupTestCase()
{
    m_db.reset();
}

void ManifestServiceTest::readdedColumnKeepsItsPlace()
{
    std::vector<TJenisManifestKolom> kolom;
    AddKolom(kolom, QStringLiteral("nopaspor"), QStringLiteral("No Paspor"));
    AddKolom(kolom, QStringLiteral("nama"), QStringLiteral("Nama"));
    AddKolom(kolom, QStringLiteral("tgllahir"), QStringLiteral("Tgl Lahir"));
    // Adding a column that is already present returns its existing index (0) and replaces its
    // title instead of appending.
    QCOMPARE(AddKolom(kolom, QStringLiteral("nopaspor"), QStringLiteral("PASSPORT")), 0);
    QCOMPARE(kolom.size(), std::size_t(3));
    QCOMPARE(kolom[0].judulKolom, QString("PASSPORT"));
    // JudulUntukKolom returns the stored title when the column is present and the given fallback
    // otherwise.
    QCOMPARE(JudulUntukKolom(kolom, QStringLiteral("nopaspor"), QStringLiteral("No Paspor")), QString("PASSPORT"));
    QCOMPARE(JudulUntukKolom(kolom, QStringLiteral("hubungan"), QStringLiteral("Hubungan")), QString("Hubungan"));
    // Removal returns false on a second try. The later columns shift up, so tgllahir moves to
    // index 1.
    QVERIFY(RemoveKolom(kolom, QStringLiteral("nama")));
    QVERIFY(!RemoveKolom(kolom, QStringLiteral("nama")));
    QCOMPARE(kolom[1].namaKolom, QString("tgllahir"));
}

void ManifestServiceTest::savesKindWithItsLayout()
{
    TJenisManifestInput in;
    in.nama = QStringLiteral("Hotel");
    // Columns are given as name, title and a third empty field. An empty title is stored empty.
    in.kolom = {{QStringLiteral("tglberlaku"), QStringLiteral("EXPIRY"), {}}, {QStringLiteral("nama"), {}, {}}};
    const qint64 id = SaveJenisManifest(*KxDB->FDBCon, in);
    // Layout rows are numbered from 1 in the order given.
    QCOMPARE(kolomOf(int(id)), QString("1:tglberlaku:EXPIRY 2:nama:"));
    // A change rewrites the layout in its new order.
    in.id = id;
    in.kolom = {{QStringLiteral("nama"), QStringLiteral("NAME"), {}}, {QStringLiteral("nopaspor"), {}, {}}};
    // Saving with the id set updates that kind, returns the same id and rewrites the layout in the
    // new order.
    QCOMPARE(SaveJenisManifest(*KxDB->FDBCon, in), id);
    QCOMPARE(kolomOf(int(id)), QString("1:nama:NAME 2:nopaspor:"));
    // The catalogue title of nama, "Nama", comes back even though the saved title is "NAME".
    QCOMPARE(LoadJenisManifest(*KxDB->FDBCon, id).kolom.front().judulAsli, QString("Nama"));
}

void ManifestServiceTest::failedLayoutChangesNothing()
{
    // The server refuses one column row: the kind and its old layout stay.
    m_db->exec("create trigger tolak_kolom before insert on jenismanifestkolom for each row "
               "begin if new.namakolom = 'hubwaris' then signal sqlstate '45000' set message_text = 'ditolak'; "
               "end if; end");
    const QString before = kolomOf(KindVisa);
    TJenisManifestInput in = LoadJenisManifest(*KxDB->FDBCon, KindVisa);
    in.nama = QStringLiteral("Visa Baru");
    // The column order is reversed so the save has to rewrite the layout rather than keep it.
    std::reverse(in.kolom.begin(), in.kolom.end());
    QString message;
    try {
        SaveJenisManifest(*KxDB->FDBCon, in);
    } catch (const EProgramError &e) {
        message = e.message();
    }
    // The trigger is dropped before any assertion so a failed check cannot leave it in place for
    // later tests.
    m_db->exec("drop trigger tolak_kolom");
    // A server refusal comes back as EProgramError, not as an EValidation.
    QVERIFY2(message.startsWith(QLatin1String("Data gagal disimpan")), qPrintable(message));
    QCOMPARE(kolomOf(KindVisa), before);
    QCOMPARE(KxDB->GetValue("select nama from jenismanifest where idjenismanifest = 1", vkText).toString(),
             QString("Visa"));
}

void ManifestServiceTest::kindRefusals_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("name") << "nama" << "Nama Manifest harus diisi";
    QTest::newRow("unknown column") << "unknown" << "Kolom \"gaji\" tidak dikenal (baris 1)";
    // The duplicate is reported at its own 1-based row, the second one.
    QTest::newRow("column twice") << "twice" << "Kolom \"nama\" tercantum dua kali (baris 2)";
}

void ManifestServiceTest::kindRefusals()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    TJenisManifestInput in;
    in.nama = QStringLiteral("Asuransi");
    in.kolom = {{QStringLiteral("nama"), {}, {}}};
    if (change == "nama")
        in.nama = QStringLiteral("  ");
    if (change == "unknown")
        in.kolom = {{QStringLiteral("gaji"), {}, {}}};
    if (change == "twice")
        in.kolom.push_back({QStringLiteral("nama"), QStringLiteral("Nama lagi"), {}});
    QString got;
    try {
        SaveJenisManifest(*KxDB->FDBCon, in);
    } catch (const EValidation &e) {
        got = e.message();
    }
    QCOMPARE(got, message);
    // Only the two seeded kinds remain after any refusal.
    QCOMPARE(CountRows("jenismanifest"), 2);
}

void ManifestServiceTest::remarkRule_data()
{
    QTest::addColumn<QString>("gender");
    QTest::addColumn<int>("age");
    QTest::addColumn<QString>("remark");
    // Women are marked WOG from age 46 upward and unmarked at 45 and below. Men and an empty
    // gender get no remark at any age.
    QTest::newRow("woman 46") << "F" << 46 << "WOG";
    QTest::newRow("woman 45") << "F" << 45 << "";
    QTest::newRow("woman 44") << "F" << 44 << "";
    QTest::newRow("woman 70") << "F" << 70 << "WOG";
    QTest::newRow("man 46") << "M" << 46 << "";
    QTest::newRow("gender unknown") << "" << 60 << "";
}

void ManifestServiceTest::remarkRule()
{
    QFETCH(QString, gender);
    QFETCH(int, age);
    QFETCH(QString, remark);
    QCOMPARE(RemarkFor(gender, age), remark);
}

void ManifestServiceTest::listsReadyLiveRegistrations()
{
    // AISYAH is 46; ZAINAB turns 46 tomorrow, so today she is 45.
    m_db->exec(QStringLiteral("update peserta set tgllahir = '%1' where idpeserta = 15")
                   .arg(QDate::currentDate().addDays(1).addYears(-46).toString(Qt::ISODate)));
    const std::vector<TManifestPeserta> rows = ListManifestPaket(*KxDB->FDBCon, PaketUmroh);
    // By name; no passport yet or cancelled: not listed; no linked
    // passport: listed but not ticked.
    QCOMPARE(listing(rows), QString("1.AHMAD+ 2.AISYAH+/WOG 3.ZAINAB"));
    QCOMPARE(rows[2].umurTahun, 45);
    QCOMPARE(rows[0].jkelamin, QString("M"));
    QCOMPARE(rows[0].noPaspor, QString("C11"));
    QCOMPARE(rows[0].kotaLahir, QString("BANDUNG"));
    QCOMPARE(rows[0].kotaPaspor, QString("BOGOR"));
    QCOMPARE(rows[0].namaWaris, QString("FATIMAH"));
    // A registration's own pilgrim shows hubungan SENDIRI.
    QCOMPARE(rows[0].hubungan, QString("SENDIRI"));
    // The age text begins with the years followed by "th ".
    QVERIFY(rows[0].umur.startsWith(QLatin1String("50 th ")));
}

void ManifestServiceTest::secondSaveKeepsTheId()
{
    // One package in the input gives one manifest id.
    const std::vector<qint64> first = SaveManifest(*KxDB->FDBCon, paketManifest());
    QCOMPARE(first.size(), std::size_t(1));
    // Package 10 is PaketUmroh. The lines are stored as idx 1 for registration 12 and idx 2 for
    // 11, in input order.
    QCOMPARE(manifests(), QString("%1:10:1:Manifest visa rombongan 1:1=12/,2=11/").arg(first[0]));
    QCOMPARE(Rows("select idkaryawan, iduser, cast(tanggal as char) from manifest"), QString("1:1:2025-02-20 10:00:00"));

    TManifestInput again = paketManifest();
    again.keterangan = QStringLiteral("Perbaikan");
    again.lines = {line(11, QStringLiteral("KURSI RODA"))};
    // Saving the same package and kind again returns the same id, replacing the remark and the
    // lines.
    QCOMPARE(SaveManifest(*KxDB->FDBCon, again), first);
    QCOMPARE(manifests(), QString("%1:10:1:Perbaikan:1=11/KURSI RODA").arg(first[0]));
    // Another kind is another manifest.
    const std::vector<qint64> tiket = SaveManifest(*KxDB->FDBCon, paketManifest(KindTiket));
    QVERIFY(tiket != first);
    QCOMPARE(CountRows("manifest"), 2);
}

void ManifestServiceTest::textsLeftOutComeFromTheRegistration()
{
    TManifestInput in = paketManifest();
    TManifestLine aisyah = line(12);
    // fromRegistration lists fields to be filled from the registration. For AISYAH, ket gets the
    // rule's WOG and hubungan gets SENDIRI, and fields not listed stay empty.
    aisyah.fromRegistration = {QStringLiteral("ket"), QStringLiteral("hubungan")};
    // A typed ket (VIP) is stored as typed. Only namawaris and hubwaris are filled from the
    // registration.
    TManifestLine ahmad = line(11, QStringLiteral("VIP"));
    ahmad.fromRegistration = {QStringLiteral("namawaris"), QStringLiteral("hubwaris")};
    in.lines = {aisyah, ahmad};
    SaveManifest(*KxDB->FDBCon, in);
    QCOMPARE(Rows("select idx, idpendaftaran, hubungan, ket, namawaris, hubwaris from manifestdtl order by idx"),
             QString("1:12:SENDIRI:WOG:: 2:11::VIP:FATIMAH:ANAK"));
}

void ManifestServiceTest::loadShowsSavedLinesFirst()
{
    TManifestInput in = paketManifest();
    // The saved lines are ZAINAB, with remark SAKIT, then AISYAH.
    in.lines = {line(15, QStringLiteral("SAKIT")), line(12)};
    const qint64 id = SaveManifest(*KxDB->FDBCon, in).front();
    TManifestHeader header;
    QVERIFY(LoadManifestHeader(*KxDB->FDBCon, id, header));
    QCOMPARE(header.namaPaket, QString("UMROH MARET"));
    QCOMPARE(header.namaJenis, QString("Visa"));
    QCOMPARE(header.namaKaryawan, QString("RINA PETUGAS"));
    // The saved lines keep their own remarks (AISYAH has none, though the
    // rule would give her WOG); the rest follow the rule.
    QCOMPARE(listing(LoadManifestPeserta(*KxDB->FDBCon, header)), QString("1.ZAINAB+/SAKIT 2.AISYAH+ 3.AHMAD"));
    // An unknown manifest id makes the header loader return false.
    QVERIFY(!LoadManifestHeader(*KxDB->FDBCon, 999, header));
}

void ManifestServiceTest::dayModeOneManifestPerPackage()
{
    InsertPaket(*m_db, 20, QStringLiteral("UMROH PLUS TURKI"));
    InsertJamaah(*m_db, 21, QStringLiteral("BUDI"), 20, 1, bornYearsAgo(40));
    InsertPaket(*m_db, 30, QStringLiteral("HAJI PLUS"));
    // Package 30 is moved to June, so CITRA is not part of the 1 March list.
    m_db->exec("update pakettravel set blnthnberangkat = '2025-06-01' where idpakettravel = 30");
    InsertJamaah(*m_db, 31, QStringLiteral("CITRA"), 30, 2, bornYearsAgo(40));

    const std::vector<TManifestPeserta> day = ListManifestHari(*KxDB->FDBCon, QDate(2025, 3, 1));
    // Packages leaving on 1 March are listed together: PaketUmroh's rows, then BUDI of package 20.
    QCOMPARE(listing(day), QString("1.AHMAD+ 2.AISYAH+/WOG 3.ZAINAB 4.BUDI+"));
    TManifestInput in = paketManifest();
    // A null package with a departure date saves in day mode: the lines are split into one
    // manifest per package.
    in.idPaket = QVariant();
    in.tanggalBerangkat = QDate(2025, 3, 1);
    TManifestLine aisyah = line(12);
    aisyah.fromRegistration = {QStringLiteral("ket")};
    in.lines = {line(21), aisyah, line(11)};
    const std::vector<qint64> ids = SaveManifest(*KxDB->FDBCon, in);
    QCOMPARE(ids.size(), std::size_t(2));
    QCOMPARE(manifests(), QString("%1:10:1:Manifest visa rombongan 1:1=12/WOG,2=11/ %2:20:1:Manifest visa rombongan 1:1=21/")
                              .arg(ids[0])
                              .arg(ids[1]));
    // A line of a package that does not leave that day is refused.
    in.lines.push_back(line(31));
    // Registration 31 belongs to the June package, so adding it refuses the whole day save.
    QCOMPARE(refusal(in), QString("Pendaftaran 31 bukan peserta paket ini yang paspornya sudah siap"));
}

void ManifestServiceTest::twoWorkstationsLeaveOneManifest()
{
    auto first = m_db->openSecondConnection();
    auto second = m_db->openSecondConnection();
    // Each thread writes only its own slot. The slots are read after both joins.
    std::vector<QString> errors(2);
    std::vector<TKxConnection *> connections{first.get(), second.get()};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            TManifestInput in = paketManifest();
            in.keterangan = QStringLiteral("Stasiun %1").arg(i + 1);
            try {
                SaveManifest(*connections[std::size_t(i)], in);
            } catch (const std::exception &e) {
                errors[std::size_t(i)] = ExceptionText(e);
            }
        });
    for (std::thread &t : threads)
        t.join();
    QCOMPARE(errors[0], QString());
    QCOMPARE(errors[1], QString());
    // Both saves succeed, but only one manifest and one set of two lines remain for the package
    // and kind.
    QCOMPARE(CountRows("manifest", "idpakettravel = 10 and idjenismanifest = 1"), 1);
    QCOMPARE(CountRows("manifestdtl"), 2);
}

void ManifestServiceTest::uniqueKeyRefusesASecondManifest()
{
    SaveManifest(*KxDB->FDBCon, paketManifest());
    bool refused = false;
    try {
        m_db->exec("insert into manifest (tanggal, idkaryawan, iduser, idpakettravel, idjenismanifest) "
                   "values (now(), 1, 1, 10, 1)");
    } catch (const EDatabaseError &e) {
        // 1062 is MySQL's duplicate-key error, raised by a second row for the same package and
        // kind.
        refused = e.code() == 1062;
    }
    QVERIFY(refused);
}

void ManifestServiceTest::killedSaveKeepsThePreviousManifest()
{
    const qint64 id = SaveManifest(*KxDB->FDBCon, paketManifest()).front();
    const QString before = manifests();
    TManifestInput change = paketManifest();
    change.keterangan = QStringLiteral("Tidak jadi");
    change.lines = {line(11), line(12), line(15)};
    bool waited = false;
    // Another connection locks line idx 2 of the saved manifest. The save runs on a connection
    // that is killed while it waits for that lock, and waited reports whether the wait was seen.
    const QString error = KillWhileWaiting(
        *m_db, QStringLiteral("select * from manifestdtl where idmanifest = %1 and idx = 2 for update").arg(id),
        [&](TKxConnection &connection) { SaveManifest(connection, change); }, &waited);
    QVERIFY2(waited, qPrintable(error));
    QVERIFY(!error.isEmpty());
    // The killed save leaves the first manifest and its lines exactly as they were.
    QCOMPARE(manifests(), before);
}

void ManifestServiceTest::refuses_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("employee") << "karyawan" << "Karyawan harus diisi";
    QTest::newRow("remark") << "keterangan" << "Keterangan harus diisi";
    QTest::newRow("package") << "paket" << "Paket perjalanan harus diisi";
    QTest::newRow("kind") << "jenis" << "Jenis Manifest harus diisi";
    QTest::newRow("twice") << "twice" << "Pendaftaran 12 tercantum dua kali (baris 3)";
    QTest::newRow("without passport") << "paspor" << "Pendaftaran 13 bukan peserta paket ini yang paspornya sudah siap";
    QTest::newRow("cancelled") << "batal" << "Pendaftaran 14 bukan peserta paket ini yang paspornya sudah siap";
    // The first line's remark is 18 characters, over the 10-character limit.
    QTest::newRow("remark too long") << "ket" << "Ket terlalu panjang: paling banyak 10 huruf (baris 1)";
    QTest::newRow("no right") << "right" << "Anda tidak diperkenankan mengakses menu ini";
}

void ManifestServiceTest::refuses()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    TManifestInput in = paketManifest();
    if (change == "karyawan")
        in.idKaryawan = QVariant();
    if (change == "keterangan")
        in.keterangan = QStringLiteral("   ");
    if (change == "paket")
        in.idPaket = QVariant();
    if (change == "jenis")
        in.idJenis = QVariant();
    if (change == "twice")
        in.lines.push_back(line(12));
    if (change == "paspor")
        in.lines.push_back(line(13));
    if (change == "batal")
        in.lines.push_back(line(14));
    if (change == "ket")
        in.lines[0].ket = QStringLiteral("KETERANGAN PANJANG");
    if (change == "right")
        GrantOnly(miManifest, rmView);
    QCOMPARE(refusal(in), message);
    // A refusal writes neither a header nor any line.
    QCOMPARE(CountRows("manifest"), 0);
    QCOMPARE(CountRows("manifestdtl"), 0);
}

void ManifestServiceTest::deletesWithItsLines()
{
    const qint64 id = SaveManifest(*KxDB->FDBCon, paketManifest()).front();
    GrantOnly(miManifest, rmView | rmEdit);
    // View and edit are not enough to delete. This refusal is ENoRight, not EValidation.
    QVERIFY_THROWS_EXCEPTION(ENoRight, DeleteManifest(*KxDB->FDBCon, id));
    GrantEverything();
    DeleteManifest(*KxDB->FDBCon, id);
    QCOMPARE(CountRows("manifest"), 0);
    QCOMPARE(CountRows("manifestdtl"), 0);
}

void ManifestServiceTest::movesRows()
{
    std::vector<TManifestPeserta> rows = ListManifestPaket(*KxDB->FDBCon, PaketUmroh);
    // A move that would leave the list returns false and changes nothing.
    QVERIFY(!MoveManifestRow(rows, 0, -1));
    QVERIFY(!MoveManifestRow(rows, 2, 1));
    QCOMPARE(listing(rows), QString("1.AHMAD+ 2.AISYAH+/WOG 3.ZAINAB"));
    // Moving the last row up swaps it with the middle one, and positions are renumbered 1..3 in
    // the new order.
    QVERIFY(MoveManifestRow(rows, 2, -1));
    QCOMPARE(listing(rows), QString("1.AHMAD+ 2.ZAINAB 3.AISYAH+/WOG"));
    rows[1].saved = true;
    // The lines follow the moved order and keep each row's remark, so AISYAH's WOG ends up on the
    // third line.
    const std::vector<TManifestLine> lines = ManifestLinesOf(rows);
    QCOMPARE(lines.size(), std::size_t(3));
    QCOMPARE(lines[1].idPendaftaran.toLongLong(), 15);
    QCOMPARE(lines[2].ket, QString("WOG"));
}

void ManifestServiceTest::printFollowsTheKindsColumns()
{
    // A kind that prints the expiry date first.
    TJenisManifestInput kind;
    kind.nama = QStringLiteral("Imigrasi");
    kind.kolom = {{QStringLiteral("tglberlaku"), QStringLiteral("DATE OF EXPIRY"), {}},
                  {QStringLiteral("nama"), QString(), {}},
                  {QStringLiteral("namawaris"), QStringLiteral("HEIR"), {}}};
    // The manifest uses the new kind's id as returned by SaveJenisManifest.
    TManifestInput in = paketManifest(int(SaveJenisManifest(*KxDB->FDBCon, kind)));
    TManifestLine ahmad = line(11);
    ahmad.fromRegistration = {QStringLiteral("namawaris")};
    in.lines = {line(12), ahmad};
    const std::vector<qint64> ids = SaveManifest(*KxDB->FDBCon, in);
    // The company name and address set here become the first two heading lines.
    CompanySetting[cpNama] = QStringLiteral("PT AMANAH WISATA");
    CompanySetting[cpAlamat] = QStringLiteral("Jl. Asia Afrika 10 [lantai 2], Bandung");

    const TManifestPrint print = BuildManifestPrint(*KxDB->FDBCon, ids);
    // The print holds one row per manifest line, in saved order, with AISYAH first.
    QCOMPARE(print.rows->rowCount(), 2);
    QCOMPARE(print.rows->value(0, print.rows->columnIndex(QStringLiteral("nama"))).toString(), QString("AISYAH"));
    const ReportDocument doc = RenderManifestPrint(print);
    QCOMPARE(doc.pageCount(), 1);
    QStringList texts;
    for (const ReportItem &item : doc.pages.front().items)
        if (item.kind == ReportItemKind::Text)
            texts << item.text;
    // Four heading lines, then the kind's titles in its order (an empty
    // title prints the catalogue's), then the rows.
    QCOMPARE(texts.mid(0, 4), (QStringList{"PT AMANAH WISATA", "Jl. Asia Afrika 10 [lantai 2], Bandung", "    ",
                                           "UMROH MARET"}));
    // The titles follow the kind's order. nama has an empty title and prints its catalogue title,
    // "Nama".
    QCOMPARE(texts.mid(4, 3), (QStringList{"DATE OF EXPIRY", "Nama", "HEIR"}));
    // AISYAH's heir is empty because namawaris was not taken from her registration. AHMAD's line
    // takes it, giving FATIMAH.
    QCOMPARE(texts.mid(7, 3), (QStringList{"10-01-2029", "AISYAH", ""}));
    QCOMPARE(texts.mid(10, 3), (QStringList{"10-01-2029", "AHMAD", "FATIMAH"}));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("manifest.pdf"));
    WriteManifestPdf(*KxDB->FDBCon, ids, QStringLiteral("01 Maret 2025"), pdf);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A written PDF starts with the "%PDF-" signature.
    QVERIFY(file.read(5) == "%PDF-");
}

void ManifestServiceTest::documentLeavesOutCancelled()
{
    const qint64 id = SaveManifest(*KxDB->FDBCon, paketManifest()).front();
    // A line whose registration was cancelled after the manifest was made.
    m_db->exec(QStringLiteral("insert into manifestdtl (idmanifest, idx, idpendaftaran) values (%1, 3, 14)").arg(id));
    const auto rows = KxDB->OpenReadOnlyQuery(BuildDocumentSql(dkManifest, id));
    // Both the document query and the line loader return only the two live lines.
    QCOMPARE(rows->recordCount(), 2);
    QCOMPARE(LoadManifestLines(*KxDB->FDBCon, {id}).size(), std::size_t(2));
}

JELAVA_TEST_MAIN(ManifestServiceTest)
#include "tst_manifestservice.moc"
