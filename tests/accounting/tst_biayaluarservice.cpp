// The kinds of outside costs, as their list and jelavactl save through one
// service: the description trimmed and required under the caption of its
// kind, the currency required, the account the journal settings gave a
// kind kept on a change, and the rights of the costs' menu.

#include "Refusal.h"
#include "SchemaFixture.h"
#include "access/MenuIndex.h"
#include "accounting/BiayaLuarService.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "TestMain.h"

namespace {

// Returns the first column of the query's first row as text, read through the global KxDB
// connection, so the checks see what reached the table and not what the service handed back.
QString storedOutsideCost(const QString &sql)
{
    return KxDB->GetValue(sql, vkText).toString();
}

// Signs in user 5 and zeroes every right before setting the bits for the miBiayaPotongan entry
// alone, so rights given by an earlier case never carry over into the next one.
void grantOutsideCostRights(quint8 bits)
{
    CurrentUser.userId = 5;
    CurrentUser.rights.fill(0);
    CurrentUser.rights[std::size_t(miBiayaPotongan)] = bits;
}

} // namespace

class BiayaLuarServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void savesAndKeepsTheAccount();
    void refusals_data();
    void refusals();

private:
    // Owns the test database for the whole run; initTestCase creates it and cleanupTestCase
    // releases it.
    std::unique_ptr<TestDatabase> m_db;
};

void BiayaLuarServiceTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = std::make_unique<TestDatabase>(QStringLiteral("biayaluarservice"));
    // The schema is built once for every case; only the table rows are cleared per case in init.
    CreateFullSchema(*m_db);
    // Each case saves its costs in USD, so this one currency row is added here, once, instead of
    // in every case.
    m_db->exec("insert into matauang (kodeuang, namauang, acuan, kursbeli, kursjual) values "
               "('USD', 'US Dollar', 0, 15000, 15000)");
}

void BiayaLuarServiceTest::init()
{
    // Empties the costs before each case so a refusal's row count of zero and the ids returned
    // belong to that case alone; full rights are given back afterwards because the refusals rows
    // narrow them.
    m_db->exec("delete from biayaluar");
    grantOutsideCostRights(rmView | rmInsert | rmEdit | rmDelete);
}

void BiayaLuarServiceTest::cleanupTestCase()
{
    // The user is global state, so it is cleared before the database goes away.
    CurrentUser.clear();
    m_db.reset();
}

void BiayaLuarServiceTest::savesAndKeepsTheAccount()
{
    TBiayaLuarInput in;
    // The surrounding spaces must be trimmed: the stored name reads "Handling Visa". perJamaah is
    // never set here, yet the stored flag reads 1, and the 10.25 comes back with four decimals as
    // 10.2500.
    in.nama = QStringLiteral(" Handling Visa ");
    in.kodeUang = QStringLiteral("USD");
    in.nominal = Decimal::fromText(QStringLiteral("10.25"));
    const QVariant id = SaveBiayaLuar(*KxDB->FDBCon, in);
    QCOMPARE(storedOutsideCost(QStringLiteral("select concat_ws('/', nama, kodeuang, nominal, perjamaah) from biayaluar "
                                              "where idbiayaluar = %1").arg(id.toLongLong())),
             QString("Handling Visa/USD/10.2500/1"));
    // The account is written straight into the table, outside the service, the way the journal
    // settings assign one; saving the changed input must not wipe it.
    m_db->exec(QStringLiteral("update biayaluar set kodeakun = '5201' where idbiayaluar = %1").arg(id.toLongLong()));
    TBiayaLuarInput changed = LoadBiayaLuarInput(*KxDB->FDBCon, id);
    // Loading the row must give back the same amount that was saved, compared as a Decimal.
    QCOMPARE(changed.nominal, Decimal::fromText(QStringLiteral("10.25")));
    changed.nama = QStringLiteral("Handling Visa Umroh");
    // A loaded input saves over its own row: the id returned equals the first save's id instead of
    // a new one.
    QCOMPARE(SaveBiayaLuar(*KxDB->FDBCon, changed).toLongLong(), id.toLongLong());
    QCOMPARE(storedOutsideCost(QStringLiteral("select concat_ws('/', nama, kodeakun) from biayaluar where idbiayaluar = %1")
                                   .arg(id.toLongLong())),
             QString("Handling Visa Umroh/5201"));
}

void BiayaLuarServiceTest::refusals_data()
{
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("kodeUang");
    QTest::addColumn<bool>("perJamaah");
    QTest::addColumn<int>("rights");
    QTest::addColumn<QString>("message");
    // Full rights for the validation rows, so that only the last row can fail on rights.
    const int all = rmView | rmInsert | rmEdit | rmDelete;
    // A description of spaces only counts as empty. The caption in the message depends on
    // perJamaah: true gives the "per jamaah" wording, false the plain one.
    QTest::newRow("per participant without a description")
        << "  " << "USD" << true << all << "Keterangan biaya luar per jamaah harus diisi";
    QTest::newRow("another kind without a description") << "" << "USD" << false << all
                                                         << "Keterangan biaya luar harus diisi";
    // 31 characters, one more than the 30 the message allows.
    QTest::newRow("description too long") << QString(31, QLatin1Char('B')) << "USD" << true << all
                                          << "Keterangan biaya luar terlalu panjang: paling banyak 30 huruf";
    // A currency of a single space is refused in the same way as an empty one.
    QTest::newRow("no currency") << "Asuransi" << " " << true << all << "Kode Uang harus diisi";
    // View and edit are given without insert; a new input is refused on the missing insert right.
    QTest::newRow("without the insert right") << "Asuransi" << "USD" << true << int(rmView | rmEdit)
                                              << "Anda tidak diperkenankan mengakses menu ini";
}

void BiayaLuarServiceTest::refusals()
{
    QFETCH(QString, nama);
    QFETCH(QString, kodeUang);
    QFETCH(bool, perJamaah);
    QFETCH(int, rights);
    QFETCH(QString, message);
    grantOutsideCostRights(quint8(rights));
    TBiayaLuarInput in;
    in.nama = nama;
    in.kodeUang = kodeUang;
    in.perJamaah = perJamaah;
    // RefusalOf runs the save and returns the text of the refusal it raised; the count then checks
    // that no row was written.
    QCOMPARE(RefusalOf([&] { SaveBiayaLuar(*KxDB->FDBCon, in); }), message);
    QCOMPARE(storedOutsideCost("select count(*) from biayaluar"), QString("0"));
}

JELAVA_TEST_MAIN(BiayaLuarServiceTest)
#include "tst_biayaluarservice.moc"
