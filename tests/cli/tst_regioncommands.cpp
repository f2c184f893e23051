// jelavactl's saves of the regions, of the lists of a name only, of a
// participant's passports, of the organisations and of the kinds of
// outside costs, run as a program against the test server: a province, city, district and
// village saved down the chain naming only each parent, a change keeping
// what the JSON leaves out, and the refusals the lists give (a parent or
// an institution's city missing, a parent gone, the rights of each level's
// own menu), each with the Indonesian message on stderr, exit status 1 and
// nothing written.

#include "JelavactlRun.h"
#include "SchemaFixture.h"
#include "TestDatabase.h"
#include "units/Json.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QFileInfo>

namespace {

// Saves records through jelavactl and checks the result both on stdout and in the database. init
// builds a fresh database for each test function, named after that function, containing a schema,
// province 32 with city 1 and district 1, participant 1, and a level-2 user "kota"; cleanup drops
// it by resetting m_db. save runs "<subject> save --json -" and hands the JSON to RunJelavactl.
// Each saved row's id is read back from stdout with TJson, then checked with SQL through
// regionCliText, which reads one value as text from the global KxDB connection. refusals and
// namesOnly are data-driven from their _data methods.
QString regionCliText(const QString &sql)
{
    return KxDB->GetValue(sql, vkText).toString();
}

} // namespace

class RegionCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void regionsDownTheChain();
    void refusals_data();
    void refusals();
    void passportSave();
    void namesOnly_data();
    void namesOnly();

private:
    TJelavactlRun save(const QString &subject, const QByteArray &json, const QStringList &extra = {});

    // Held by pointer so that init and cleanup can create and drop one database per test function.
    std::unique_ptr<TestDatabase> m_db;
};

void RegionCommandsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    // Fails the whole case up front when the binary under JELAVA_BIN_DIR is missing, rather than
    // letting every test fail on its run.
    QVERIFY2(QFileInfo::exists(QStringLiteral(JELAVA_BIN_DIR "/jelavactl")), "jelavactl is not built");
}

void RegionCommandsTest::init()
{
    m_db = std::make_unique<TestDatabase>(QTest::currentTestFunction());
    CreateFullSchema(*m_db);
    // Only province 32 is left, so the next saved province must get id 33 (32 + 1).
    m_db->exec("delete from propinsi");
    m_db->exec("insert into propinsi (idpropinsi, nama) values (32, 'JAWA BARAT')");
    m_db->exec("insert into kota (idkota, nama, idpropinsi) values (1, 'BANDUNG', 32)");
    m_db->exec("insert into kecamatan (idkecamatan, idkota, nama) values (1, 1, 'COBLONG')");
    m_db->exec("insert into peserta (idpeserta, noktp, nama) values (1, '3273010101', 'AHMAD FAUZI')");
    // A level whose rights allow the cities' list and nothing else.
    m_db->exec("insert into userlevel (iduserlevel, nama, kewenangan, hanyabaca) values (2, 'Kota', 'h12', '')");
    m_db->exec("insert into user (iduser, uname, pwd, nama, iduserlevel) values (2, 'kota', '', 'Kota', 2)");
}

void RegionCommandsTest::cleanup()
{
    m_db.reset();
}

TJelavactlRun RegionCommandsTest::save(const QString &subject, const QByteArray &json, const QStringList &extra)
{
    // The "-" after --json pairs with the json bytes passed as the last argument to RunJelavactl,
    // which the program reads as its input.
    return RunJelavactl(m_db->name(), QStringList{subject, QStringLiteral("save"), QStringLiteral("--json"),
                                                  QStringLiteral("-")} + extra,
                        json);
}

void RegionCommandsTest::regionsDownTheChain()
{
    // The padded name "  BANTEN " is stored as BANTEN, which the chain check at the end confirms.
    const TJelavactlRun province = save("province", R"({"nama": "  BANTEN "})");
    QVERIFY2(province.exitCode == 0, qPrintable(province.err));
    // The provinces are numbered the highest plus one.
    QCOMPARE(TJson::parse(province.out.toUtf8())[QStringLiteral("idpropinsi")].text(), QString("33"));
    // 33 is the province id returned just above.
    const TJelavactlRun city = save("city", R"({"nama": "SERANG", "idpropinsi": 33})");
    QVERIFY2(city.exitCode == 0, qPrintable(city.err));
    const QString idKota = TJson::parse(city.out.toUtf8())[QStringLiteral("idkota")].text();
    // A district names its city only; its province comes from the city.
    const TJelavactlRun district = save("district", QStringLiteral(R"({"nama": "CIPOCOK JAYA", "idkota": %1})")
                                                        .arg(idKota).toUtf8());
    QVERIFY2(district.exitCode == 0, qPrintable(district.err));
    const QString idKecamatan = TJson::parse(district.out.toUtf8())[QStringLiteral("idkecamatan")].text();
    const TJelavactlRun village = save("village", QStringLiteral(R"({"nama": "BANJARSARI", "idkecamatan": %1})")
                                                      .arg(idKecamatan).toUtf8());
    QVERIFY2(village.exitCode == 0, qPrintable(village.err));
    const QString idKelurahan = TJson::parse(village.out.toUtf8())[QStringLiteral("idkelurahan")].text();

    // Only the id and the new name are sent; the final join shows that the district, city and
    // province links are kept.
    const TJelavactlRun renamed = save("village", QStringLiteral(R"({"idkelurahan": %1, "nama": "BANJAR AGUNG"})")
                                                      .arg(idKelurahan).toUtf8());
    QVERIFY2(renamed.exitCode == 0, qPrintable(renamed.err));
    // The concatenation follows village to district to city to province, so one value proves both
    // the rename and every parent link.
    QCOMPARE(regionCliText(QStringLiteral("select concat(kl.nama, '/', kc.nama, '/', k.nama, '/', p.nama) "
                                          "from kelurahan kl join kecamatan kc on kc.idkecamatan = kl.idkecamatan "
                                          "join kota k on k.idkota = kc.idkota join propinsi p on p.idpropinsi = k.idpropinsi "
                                          "where kl.idkelurahan = %1").arg(idKelurahan)),
             QString("BANJAR AGUNG/CIPOCOK JAYA/SERANG/BANTEN"));
}

void RegionCommandsTest::refusals_data()
{
    QTest::addColumn<QString>("subject");
    // The table column names where rows are counted before and after, to prove nothing was
    // written.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("table");
    QTest::newRow("province without a name") << "province" << QByteArray(R"({"nama": " "})") << QStringList{}
                                             << "Nama Propinsi harus diisi" << "propinsi";
    QTest::newRow("city without its province") << "city" << QByteArray(R"({"nama": "CIMAHI"})") << QStringList{}
                                               << "Nama Propinsi tujuan perjalanan harus diisi" << "kota";
    QTest::newRow("district without its city") << "district" << QByteArray(R"({"nama": "BEJI"})") << QStringList{}
                                               << "Nama Kota harus diisi" << "kecamatan";
    // District 99 does not exist, since init created only district 1.
    QTest::newRow("village of a district gone") << "village" << QByteArray(R"({"nama": "DAGO", "idkecamatan": 99})")
                                                << QStringList{} << "Data kecamatan tidak ditemukan" << "kelurahan";
    // An expiry date equal to the issue date is refused, so the expiry must be strictly later.
    QTest::newRow("passport valid until its issue")
        << "passport"
        << QByteArray(R"({"idpeserta": 1, "nama": "AHMAD FAUZI", "idkota": 1, "nomor": "A1", "tanggal": "2025-01-02",
            "tglberlaku": "2025-01-02"})")
        << QStringList{} << "Tanggal berlaku Paspor harus sesudah tanggal terbitnya" << "paspor";
    QTest::newRow("organisation with letters in its phone")
        << "organisation" << QByteArray(R"({"namaprsh": "PT A", "telp": "021 555a12"})") << QStringList{}
        << "Telp hanya boleh berisi angka dan spasi" << "perusahaan";
    QTest::newRow("outside cost without a description")
        << "outside-cost" << QByteArray(R"({"kodeuang": "IDR", "nominal": "5"})") << QStringList{}
        << "Keterangan biaya luar per jamaah harus diisi" << "biayaluar";
    QTest::newRow("institution without its city") << "institution" << QByteArray(R"({"nama": "KANTOR IMIGRASI"})")
                                                  << QStringList{} << "Nama Kota harus diisi" << "instansi";
    // The districts are listed under the cities' menu but written under
    // their own.
    QTest::newRow("district under the cities' right") << "district" << QByteArray(R"({"nama": "BEJI", "idkota": 1})")
                                                      << QStringList{"--as", "kota"}
                                                      << "Anda tidak diperkenankan mengakses menu ini" << "kecamatan";
}

void RegionCommandsTest::refusals()
{
    QFETCH(QString, subject);
    QFETCH(QByteArray, json);
    QFETCH(QStringList, extra);
    QFETCH(QString, message);
    QFETCH(QString, table);
    // The count is read as text and compared as text, which is enough to show it did not change.
    const QString before = regionCliText(QStringLiteral("select count(*) from %1").arg(table));
    const TJelavactlRun refused = save(subject, json, extra);
    QCOMPARE(refused.exitCode, 1);
    // The message is compared whole after trimming, not as a substring.
    QCOMPARE(refused.err.trimmed(), message);
    // A refused save prints nothing to stdout.
    QVERIFY(refused.out.trimmed().isEmpty());
    QCOMPARE(regionCliText(QStringLiteral("select count(*) from %1").arg(table)), before);
}

void RegionCommandsTest::passportSave()
{
    // The name is padded and stored trimmed; the check below expects "AHMAD FAUZI".
    const TJelavactlRun saved = save("passport", R"({"idpeserta": 1, "nama": " AHMAD FAUZI ", "idkota": 1,
        "nomor": "A1", "tanggal": "2025-01-02", "tglberlaku": "2030-01-02"})");
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.err));
    const QString id = TJson::parse(saved.out.toUtf8())[QStringLiteral("idpaspor")].text();
    // The change sends only the id and nomor, and the query confirms that nama, tanggal and
    // tglberlaku are kept.
    const TJelavactlRun changed = save("passport", QStringLiteral(R"({"idpaspor": %1, "nomor": "A2"})").arg(id).toUtf8());
    QVERIFY2(changed.exitCode == 0, qPrintable(changed.err));
    QCOMPARE(regionCliText(QStringLiteral("select concat_ws('/', nama, nomor, tanggal, tglberlaku) from paspor "
                                          "where idpaspor = %1").arg(id)),
             QString("AHMAD FAUZI/A2/2025-01-02/2030-01-02"));
}

void RegionCommandsTest::namesOnly_data()
{
    QTest::addColumn<QString>("subject");
    // The table name also builds the id key, "id" + table, both in the JSON output and in the SQL
    // column.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("required");
    QTest::newRow("bank") << "bank" << "bank" << "Nama Bank harus diisi";
    QTest::newRow("occupation") << "occupation" << "pekerjaan" << "Nama Pekerjaan harus diisi";
    QTest::newRow("destination city") << "destination-city" << "kotatujuan" << "Nama Kota tujuan perjalanan harus diisi";
    QTest::newRow("requirement") << "requirement" << "syarat" << "Nama Syarat harus diisi";
}

// The lists of a name only save as their lists do: the name trimmed and
// required with the list's caption.
void RegionCommandsTest::namesOnly()
{
    QFETCH(QString, subject);
    QFETCH(QString, table);
    QFETCH(QString, required);
    const TJelavactlRun saved = save(subject, R"({"nama": "  BARU  "})");
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.err));
    // For the bank row this reads the key "idbank" from stdout.
    const QString id = TJson::parse(saved.out.toUtf8())[QStringLiteral("id") + table].text();
    // arg(table, id) puts the table name in both %1 places and the id in %2, giving for example
    // "select nama from bank where idbank = 5".
    QCOMPARE(regionCliText(QStringLiteral("select nama from %1 where id%1 = %2").arg(table, id)), QString("BARU"));
    // An empty name must be refused with exit status 1 and the list's own caption as the message.
    const TJelavactlRun noName = save(subject, R"({"nama": ""})");
    QCOMPARE(noName.exitCode, 1);
    QCOMPARE(noName.err.trimmed(), required);
}

JELAVA_TEST_GUILESS_MAIN(RegionCommandsTest)
#include "tst_regioncommands.moc"
