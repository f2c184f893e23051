// The organisations' service, as their list and jelavactl save through it:
// the texts trimmed, the name required and every text within its column,
// the phone of digits and spaces only, the rights of the travel services'
// menu, and a change written onto the stored row.

#include "Refusal.h"
#include "SchemaFixture.h"
#include "access/MenuIndex.h"
#include "admin/PerusahaanService.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "TestMain.h"

namespace {

// Runs the organisation service against a full schema on the test server and reads results back as
// text through the main connection. Before each test the table is emptied and the user gets all
// four rights on the travel services' menu, which a refusal row may narrow. One test saves,
// reloads, changes and deletes a row; the other feeds rows that must fail with a set message.
QString storedOrganisation(const QString &sql)
{
    return KxDB->GetValue(sql, vkText).toString();
}

// Clears every right first, so a row granting only rmView | rmEdit has no insert right anywhere.
void grantOrganisationRights(quint8 bits)
{
    CurrentUser.userId = 5;
    CurrentUser.rights.fill(0);
    CurrentUser.rights[std::size_t(miLayanan)] = bits;
}

} // namespace

class PerusahaanServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void savesAndChanges();
    void refusals_data();
    void refusals();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void PerusahaanServiceTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = std::make_unique<TestDatabase>(QStringLiteral("perusahaanservice"));
    CreateFullSchema(*m_db);
}

void PerusahaanServiceTest::init()
{
    m_db->exec("delete from perusahaan");
    grantOrganisationRights(rmView | rmInsert | rmEdit | rmDelete);
}

void PerusahaanServiceTest::cleanupTestCase()
{
    CurrentUser.clear();
    m_db.reset();
}

void PerusahaanServiceTest::savesAndChanges()
{
    TPerusahaanInput in;
    // The outer spaces must go while the inner quotes stay, as the expected text shows.
    in.nama = QStringLiteral("  Saudi Airlines 'Cabang' Jakarta ");
    in.alamat = QStringLiteral("Jl. Thamrin");
    in.telp = QStringLiteral(" 021 555 ");
    const QVariant id = SavePerusahaan(*KxDB->FDBCon, in);
    // concat_ws joins the three columns with slashes, so one comparison checks all of them, with "
    // 021 555 " stored as "021 555".
    QCOMPARE(storedOrganisation(QStringLiteral("select concat_ws('/', namaprsh, alamatprsh, telp) from perusahaan "
                                               "where idprsh = %1").arg(id.toLongLong())),
             QString("Saudi Airlines 'Cabang' Jakarta/Jl. Thamrin/021 555"));
    TPerusahaanInput changed = LoadPerusahaan(*KxDB->FDBCon, id);
    changed.telp = QStringLiteral("022 1");
    // Saving a loaded row returns the same id, so the change lands on that row rather than on a
    // new one.
    QCOMPARE(SavePerusahaan(*KxDB->FDBCon, changed).toLongLong(), id.toLongLong());
    QCOMPARE(storedOrganisation(QStringLiteral("select concat_ws('/', alamatprsh, telp) from perusahaan where idprsh = %1")
                                    .arg(id.toLongLong())),
             QString("Jl. Thamrin/022 1"));
    DeletePerusahaan(*KxDB->FDBCon, id);
    // The count comes back as text, hence the string "0".
    QCOMPARE(storedOrganisation("select count(*) from perusahaan"), QString("0"));
}

void PerusahaanServiceTest::refusals_data()
{
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("telp");
    QTest::addColumn<int>("rights");
    QTest::addColumn<QString>("message");
    const int all = rmView | rmInsert | rmEdit | rmDelete;
    QTest::newRow("no name") << "   " << "" << all << "Nama Perusahaan harus diisi";
    // 101 letters, one more than the 100 the message allows.
    QTest::newRow("name too long") << QString(101, QLatin1Char('P')) << "" << all
                                   << "Nama Perusahaan terlalu panjang: paling banyak 100 huruf";
    QTest::newRow("letters in the phone") << "PT A" << "021 555a12" << all << "Telp hanya boleh berisi angka dan spasi";
    // Its fields are valid, so only the missing rmInsert can refuse this new row.
    QTest::newRow("without the insert right") << "PT A" << "" << int(rmView | rmEdit)
                                              << "Anda tidak diperkenankan mengakses menu ini";
}

void PerusahaanServiceTest::refusals()
{
    QFETCH(QString, nama);
    QFETCH(QString, telp);
    QFETCH(int, rights);
    QFETCH(QString, message);
    grantOrganisationRights(quint8(rights));
    TPerusahaanInput in;
    in.nama = nama;
    in.telp = telp;
    QCOMPARE(RefusalOf([&] { SavePerusahaan(*KxDB->FDBCon, in); }), message);
    // A refusal stores nothing, and init left the table empty.
    QCOMPARE(storedOrganisation("select count(*) from perusahaan"), QString("0"));
}

JELAVA_TEST_MAIN(PerusahaanServiceTest)
#include "tst_perusahaanservice.moc"
