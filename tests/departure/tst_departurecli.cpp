// The departure commands of jelavactl, run as the program against the test
// server: a schedule saved from JSON on standard input (omitted keys keep
// the stored schedule), a refusal on stderr with exit status 1 and nothing
// written, an unknown key refused by name, the rooming list built and
// given back, a day's departure, a manifest kind, and a manifest whose
// missing remarks follow the rule, printed to PDF after the commit.

#include "JelavactlRun.h"
#include "DepartureFixture.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// One jelavactl run as the tests see it: exit status, raw standard output and stderr. json()
// parses the output as a JSON object, so output that is empty or not an object gives an empty
// object and the lookups after it fail.
struct CliRun
{
    int exitCode = -1;
    QByteArray out;
    QString err;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

} // namespace

class DepartureCliTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void schedulesFromJson();
    void refusalWritesNothing_data();
    void refusalWritesNothing();
    void roomingBuiltAndGivenBack();
    void departsADay();
    void manifestKindAndManifestWithPdf();

private:
    CliRun run(const QStringList &arguments, const QByteArray &input = QByteArray());

    std::unique_ptr<TestDatabase> m_db;
};

// Passes the test database's name, the arguments and the bytes for standard input to RunJelavactl,
// with a limit of 60000 ms. Stderr is trimmed so that refusals can be compared with the exact
// message text. Stdout goes back to UTF-8 bytes for QJsonDocument.
CliRun DepartureCliTest::run(const QStringList &arguments, const QByteArray &input)
{
    const TJelavactlRun ran = RunJelavactl(m_db->name(), arguments, input, 60000);
    return {ran.exitCode, ran.out.toUtf8(), ran.err.trimmed()};
}

void DepartureCliTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    // Checked before the database is created, so a missing build fails once here instead of in
    // every test.
    QVERIFY2(QFile::exists(QStringLiteral(JELAVA_BIN_DIR "/jelavactl")), "jelavactl is not built");
    m_db = CreatePilgrimDatabase(QStringLiteral("departurecli"));
}

// Each test starts from the reset departure data and two registrations on package 10, both with
// passports: 11 is AHMAD, a man born 1970, and 12 is AISYAH, a woman born 1960. No nights are
// inserted here.
void DepartureCliTest::init()
{
    ResetDepartureData(*m_db);
    InsertJamaah(*m_db, 11, QStringLiteral("AHMAD"), PaketUmroh, 1, QDate(1970, 5, 1));
    InsertJamaah(*m_db, 12, QStringLiteral("AISYAH"), PaketUmroh, 2, QDate(1960, 6, 1));
}

void DepartureCliTest::cleanupTestCase()
{
    m_db.reset();
}

void DepartureCliTest::schedulesFromJson()
{
    // Only registration 11 gets a seat, and neither flight is given. The second night carries a
    // remark.
    const CliRun saved = run({"schedule", "save", "--json", "-"}, R"({
        "idpakettravel": 10, "quota": 40,
        "jadwalberangkat": "2025-03-02 09:30:00", "jadwalpulang": "2025-03-13 17:00:00",
        "jadwalhotel": [{"tanggal": "2025-03-03", "idhotel": 1},
                        {"tanggal": "2025-03-04", "idhotel": 3, "keterangan": "Madinah"}],
        "pendaftaran": [{"idpendaftaran": 11, "nokursiberangkat": "1A"}]})");
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.err));
    // The reply's id is the package id, because a schedule is stored on its package.
    QCOMPARE(saved.json().value("id").toInt(), PaketUmroh);
    QVERIFY(saved.json().value("nomor").isNull());
    // The flights were not given: the package's airlines stay.
    QCOMPARE(Rows("select quota, pesawatberangkat, pesawatpulang from pakettravel where idpakettravel = 10"),
             QString("40:Garuda Indonesia:Saudia"));
    // The nights are numbered 1 and 2 in input order. idkota comes from each hotel (hotel 1 → city
    // 1, hotel 3 → city 2), and the first night's remark stays empty.
    QCOMPARE(Rows("select idx, idhotel, idkota, keterangan from jadwalhotel order by idx"),
             QString("1:1:1: 2:3:2:Madinah"));
    // Registration 12, which the JSON did not list, is still marked with statusjadwal 1, and its
    // seat stays empty.
    QCOMPARE(Rows("select idpendaftaran, nokursiberangkat, statusjadwal from pendaftaran order by idpendaftaran"),
             QString("11:1A:1 12::1"));
}

// Each row is one refused input and its exact stderr line, double spaces included. With quota 1
// there are fewer places than the two registrations from init.
void DepartureCliTest::refusalWritesNothing_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("over quota") << R"({"idpakettravel": 10, "quota": 1, "jadwalhotel": [{"tanggal": "2025-03-03", "idhotel": 1}]})"
                                << "Peserta melebihi quota, jumlah Quota  harus diisi";
    QTest::newRow("unknown key") << R"({"idpakettravel": 10, "kuota": 40})"
                                 << "Kunci \"kuota\" tidak dikenal untuk pakettravel";
    QTest::newRow("no nights") << R"({"idpakettravel": 10, "quota": 40, "jadwalberangkat": "2025-03-02"})"
                               << "Hotel kosong,  harus diisi";
}

// The package's quota and departure are read before the run and compared after it. Together with
// the empty jadwalhotel (init inserts no nights), this shows that a refusal writes nothing.
void DepartureCliTest::refusalWritesNothing()
{
    QFETCH(QString, json);
    QFETCH(QString, message);
    const QString before = Rows("select quota, cast(jadwalberangkat as char) from pakettravel");
    const CliRun refused = run({"schedule", "save", "--json", "-"}, json.toUtf8());
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.err, message);
    QVERIFY(refused.out.isEmpty());
    QCOMPARE(Rows("select quota, cast(jadwalberangkat as char) from pakettravel"), before);
    QCOMPARE(CountRows("jadwalhotel"), 0);
}

// Three nights, two in hotel 1 and then one in hotel 3, make two stays for each pilgrim. That
// gives 2 × 2 = 4 rooming lines, and the first stay runs from 2025-03-03 to 2025-03-04. Building
// only returns the list and stores nothing.
void DepartureCliTest::roomingBuiltAndGivenBack()
{
    InsertNights(*m_db, PaketUmroh, {{QDate(2025, 3, 3), 1}, {QDate(2025, 3, 4), 1}, {QDate(2025, 3, 5), 3}});
    const CliRun built = run({"rooming", "build", "10"});
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    QJsonObject rooming = built.json();
    QCOMPARE(rooming.value("idpakettravel").toInt(), PaketUmroh);
    QJsonArray lines = rooming.value("roominglist").toArray();
    QCOMPARE(lines.size(), 4);
    const QJsonObject first = lines.first().toObject();
    QCOMPARE(first.keys(), (QStringList{"idhotel", "idpendaftaran", "idtipekamar", "keterangan", "namahotel",
                                        "namapeserta", "nokamar", "tglakhir", "tglawal", "tipekamar"}));
    QCOMPARE(first.value("tglawal").toString(), QString("2025-03-03"));
    QCOMPARE(first.value("tglakhir").toString(), QString("2025-03-04"));
    QCOMPARE(CountRows("roominglist"), 0);

    // Gives the lines the room numbers R1 to R4 in their order. The edited list is then sent back
    // whole as the input of "rooming save".
    for (int i = 0; i < lines.size(); ++i) {
        QJsonObject l = lines[i].toObject();
        l.insert("nokamar", QStringLiteral("R%1").arg(i + 1));
        lines[i] = l;
    }
    rooming.insert("roominglist", lines);
    const CliRun saved = run({"rooming", "save", "--json", "-"}, QJsonDocument(rooming).toJson());
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.err));
    // 6 nights = 2 pilgrims × 3 nights, so the stored rows are per pilgrim per night, not per
    // stay.
    QCOMPARE(saved.json().value("malam").toInt(), 6);
    QCOMPARE(CountRows("roominglist", "nokamar like 'R%'"), 6);
    // Built again: the stored list comes back.
    QCOMPARE(run({"rooming", "build", "10"}).json().value("roominglist").toArray().first().toObject().value("nokamar").toString(),
             QString("R1"));
}

void DepartureCliTest::departsADay()
{
    // The day given matches package 10's planned departure, so exactly one package leaves. Both of
    // its registrations are marked as departed.
    const CliRun departed = run({"departure", "save", "--json", "-"},
                                R"({"tanggal_berangkat": "2025-03-01", "pernyataan": true, "keterangan": "Maret"})");
    QVERIFY2(departed.exitCode == 0, qPrintable(departed.err));
    QCOMPARE(departed.json().value("paket").toArray().size(), 1);
    QCOMPARE(Rows("select idpakettravel, keterangan, berangkat from jadwal"), QString("10:Maret:1"));
    QCOMPARE(CountRows("pendaftaran", "statusberangkat = 1"), 2);
    // A second departure of the same package, now by id, is refused with a message naming the
    // package.
    const CliRun again = run({"departure", "save", "--json", "-"},
                             R"({"idpakettravel": 10, "pernyataan": true})");
    QCOMPARE(again.exitCode, 1);
    QCOMPARE(again.err, QString("Paket UMROH MARET sudah diberangkatkan"));
}

void DepartureCliTest::manifestKindAndManifestWithPdf()
{
    EnsureManifestKinds(*m_db);
    // The second column has no title. Columns are numbered from 1 in input order, and a missing
    // title is stored as an empty string.
    const CliRun kind = run({"manifest-kind", "save", "--json", "-"}, R"({"nama": "Imigrasi",
        "jenismanifestkolom": [{"namakolom": "nama", "judulkolom": "NAME"}, {"namakolom": "nopaspor"}]})");
    QVERIFY2(kind.exitCode == 0, qPrintable(kind.err));
    const int idJenis = kind.json().value("idjenismanifest").toInt();
    QCOMPARE(Rows(QStringLiteral("select kolomke, namakolom, judulkolom from jenismanifestkolom where idjenismanifest = %1 "
                                 "order by kolomke").arg(idJenis)),
             QString("1:nama:NAME 2:nopaspor:"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("manifest.pdf"));
    // The lines come in the order 12, then 11, and only 11 has a remark. The saved idx follows the
    // input order, 12's missing remark is filled in as "WOG", and hubungan is copied from the
    // registrations ('SENDIRI').
    const QByteArray manifest = QStringLiteral(R"({"idkaryawan": 1, "keterangan": "Manifest imigrasi",
        "idpakettravel": 10, "idjenismanifest": %1,
        "manifestdtl": [{"idpendaftaran": 12}, {"idpendaftaran": 11, "ket": "VIP"}]})").arg(idJenis).toUtf8();
    const CliRun saved = run({"manifest", "save", "--json", "-", "--pdf", pdf}, manifest);
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.err));
    QCOMPARE(Rows("select idx, idpendaftaran, ket, hubungan from manifestdtl order by idx"),
             QString("1:12:WOG:SENDIRI 2:11:VIP:SENDIRI"));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only the PDF signature is checked. The QTemporaryDir removes the file when the test ends.
    QCOMPARE(file.read(5), QByteArray("%PDF-"));
    // The same package and kind again keeps the manifest's id.
    const CliRun again = run({"manifest", "save", "--json", "-"}, manifest);
    QCOMPARE(again.json().value("id").toInt(), saved.json().value("id").toInt());
    QCOMPARE(CountRows("manifest"), 1);
}

JELAVA_TEST_MAIN(DepartureCliTest)
#include "tst_departurecli.moc"
