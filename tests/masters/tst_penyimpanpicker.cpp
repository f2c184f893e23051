// The cash holders of the reference currency ("Dibayar via"): the list the
// money forms offer, the check their services make, and the drop-down that
// shows them and keeps its choice when it reads the list again.

#include "MasterFixture.h"
#include "masters/PenyimpanPicker.h"
#include "masters/PenyimpanService.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "TestMain.h"

#include <QComboBox>
#include <QWidget>

class PenyimpanPickerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void listHoldsReferenceCurrencyHoldersByName();
    void checkRefusesForeignOrUnknownHolder_data();
    void checkRefusesForeignOrUnknownHolder();
    void reloadKeepsTheChoiceWhileItIsThere();

private:
    // Created once for the whole case, and dropped in cleanupTestCase after the last test has run.
    std::unique_ptr<TestDatabase> m_db;
};

void PenyimpanPickerTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateMasterDatabase(QStringLiteral("penyimpanpicker"));
}

void PenyimpanPickerTest::cleanupTestCase()
{
    m_db.reset();
}

void PenyimpanPickerTest::init()
{
    ResetMasterData(*m_db);
    GrantEverything();
    // The rows are reseeded before every test. Ids 1 and 3 are IDR rows with jenis 1, and id 2 is
    // the USD row with jenis 2. Every test below relies on these ids.
    m_db->exec("insert into penyimpan (idpenyimpan, jenis, kodeuang, nama) values (1, 1, 'IDR', 'Kas Kantor'), "
               "(2, 2, 'USD', 'Rekening Dolar'), (3, 1, 'IDR', 'Brankas Besar')");
}

void PenyimpanPickerTest::listHoldsReferenceCurrencyHoldersByName()
{
    // Only the two IDR rows are expected, sorted by name. "Brankas Besar" (id 3) comes before "Kas
    // Kantor" (id 1), even though it was inserted last. The USD row is left out.
    const std::vector<TPenyimpanAcuan> list = LoadPenyimpanAcuan(*KxDB->FDBCon);
    QCOMPARE(int(list.size()), 2);
    QCOMPARE(list[0].id, qint64(3));
    QCOMPARE(list[0].nama, QStringLiteral("Brankas Besar"));
    QCOMPARE(list[0].kodeUang, QStringLiteral("IDR"));
    QCOMPARE(list[0].tipe, QStringLiteral("Brankas"));
    QCOMPARE(list[1].id, qint64(1));
}

void PenyimpanPickerTest::checkRefusesForeignOrUnknownHolder_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("refused");
    QTest::newRow("reference currency") << qint64(1) << false;
    QTest::newRow("foreign currency") << qint64(2) << true;
    QTest::newRow("unknown") << qint64(99) << true;
}

void PenyimpanPickerTest::checkRefusesForeignOrUnknownHolder()
{
    QFETCH(qint64, id);
    QFETCH(bool, refused);
    QString message;
    // Refusal shows only as an EValidation. An empty message means the holder was accepted. The
    // unknown id 99 gets the same text as the foreign-currency row.
    try {
        CheckPenyimpanAcuan(*KxDB->FDBCon, id);
    } catch (const EValidation &e) {
        message = e.message();
    }
    QCOMPARE(message, refused ? QStringLiteral("Dibayar via harus penyimpan uang dengan mata uang acuan") : QString());
}

void PenyimpanPickerTest::reloadKeepsTheChoiceWhileItIsThere()
{
    QWidget host;
    TPenyimpanPicker picker(&host);
    picker.reload();
    QCOMPARE(picker.cmbPenyimpan->count(), 2);
    // The item text is the name, two spaces, then the currency code and the type in parentheses.
    QCOMPARE(picker.cmbPenyimpan->itemText(0), QStringLiteral("Brankas Besar  (IDR, Brankas)"));
    picker.setId(1);
    QCOMPARE(picker.id(), QVariant(qint64(1)));
    // A reload while the chosen row still exists keeps id 1 selected.
    picker.reload();
    QCOMPARE(picker.id(), QVariant(qint64(1)));
    // The row is deleted straight in the database. After the reload the list has one entry, and
    // the choice becomes null rather than moving to the remaining row.
    m_db->exec("delete from penyimpan where idpenyimpan = 1");
    picker.reload();
    QCOMPARE(picker.cmbPenyimpan->count(), 1);
    QVERIFY(picker.id().isNull());
}

JELAVA_TEST_MAIN(PenyimpanPickerTest)
#include "tst_penyimpanpicker.moc"
