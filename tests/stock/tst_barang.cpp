// The goods list and its picker: an item's stock shows as 0 until its
// opening balance, the name is required, unique and trimmed, the stock is
// never typed, the stock buttons follow the rights of the stock forms and
// stay away from the picker, which returns the item with its stock and
// starts a new item with "NewData".

#include "StockFixture.h"
#include "access/MenuIndex.h"
#include "stock/BarangService.h"
#include "stock/FormDataBarang.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/Picker.h"
#include "units/KxErrors.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QPushButton>

// Each test starts from reset stock data, the acting clerk and a fresh message recorder. Forms
// opened during a test are closed and destroyed in cleanup, so none carry over into the next test.
class BarangTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void refusesItem_data();
    void refusesItem();
    void savesTrimmedName();
    void needsTheRight();
    void listShowsStockOrZero();
    void formKeepsRefusedRow();
    void stockButtonsFollowRights_data();
    void stockButtonsFollowRights();
    void pickerReturnsStock();
    void pickerNewData();

private:
    // Created once per test program in initTestCase and released in cleanupTestCase. The data in
    // it is reset before every test.
    std::unique_ptr<TestDatabase> m_db;
    // Captures the texts the forms show. formKeepsRefusedRow reads them with lastText.
    std::unique_ptr<MessageRecorder> m_messages;
};

void BarangTest::initTestCase()
{
    // Checked before any database is created, so without a server the program stops here.
    REQUIRE_STOCK_SERVER();
    m_db = CreateStockDatabase(QStringLiteral("barang"));
}

void BarangTest::init()
{
    ResetStockData(*m_db);
    ActAsClerk();
    m_messages = std::make_unique<MessageRecorder>();
}

void BarangTest::cleanup()
{
    CloseAllForms();
    // Deletes the forms that were only scheduled for deletion, so no form from this test is still
    // alive when the next test resets the data.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
}

void BarangTest::cleanupTestCase()
{
    m_db.reset();
}

void BarangTest::refusesItem_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("message");
    // A null id means a new item. Every case must fail on the field "nama" with exactly this
    // message.
    QTest::newRow("empty") << QVariant() << "" << "Nama Barang harus diisi";
    QTest::newRow("spaces") << QVariant() << "   " << "Nama Barang harus diisi";
    // 61 characters, one over the 60-character limit.
    QTest::newRow("too long") << QVariant() << QString(61, QLatin1Char('x'))
                              << "Nama Barang terlalu panjang: paling banyak 60 huruf";
    // Clashes with item 1 'Koper' even with different case and surrounding spaces.
    QTest::newRow("name of another") << QVariant() << " koper " << "Nama Barang sudah ada";
    // Renaming item 2 to item 3's name is refused just like a new item with that name.
    QTest::newRow("renamed to another") << QVariant(2) << "Mukena" << "Nama Barang sudah ada";
}

void BarangTest::refusesItem()
{
    QFETCH(QVariant, id);
    QFETCH(QString, nama);
    QFETCH(QString, message);
    TBarangInput in{id, nama};
    try {
        SaveBarang(*KxDB->FDBCon, in);
        QFAIL("saved");
    } catch (const EValidation &e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.field(), QString("nama"));
    }
    // Shows that a refusal writes nothing: items 1 and 2 keep their names and there are still five
    // rows.
    QCOMPARE(RowsText("select idbarang, nama from barang where idbarang in (1, 2) order by idbarang"),
             QString("1:Koper 2:Kain Ihram"));
    QCOMPARE(CountRows("barang"), 5);
}

void BarangTest::savesTrimmedName()
{
    const qint64 id = SaveBarang(*KxDB->FDBCon, {QVariant(), QStringLiteral("  Sajadah  ")});
    // The five seeded items take ids 1 to 5, so a new item gets a higher id.
    QVERIFY(id > 5);
    QCOMPARE(RowsText(QStringLiteral("select nama from barang where idbarang = %1").arg(id)), QString("Sajadah"));
    // Saving with an existing id updates that row and returns the same id.
    QCOMPARE(SaveBarang(*KxDB->FDBCon, {QVariant(id), QStringLiteral("Sajadah Lipat")}), id);
    QCOMPARE(RowsText(QStringLiteral("select nama from barang where idbarang = %1").arg(id)), QString("Sajadah Lipat"));
    // Its own name is no clash.
    QCOMPARE(SaveBarang(*KxDB->FDBCon, {QVariant(id), QStringLiteral("Sajadah Lipat")}), id);
    // Saving an item never creates a `stok` row for it.
    QCOMPARE(StockText(int(id)), QString("-"));
}

void BarangTest::needsTheRight()
{
    // With view only, both save and delete throw ENoRight before anything is written.
    GrantOnly(miBarang, rmView);
    QVERIFY_THROWS_EXCEPTION(ENoRight, SaveBarang(*KxDB->FDBCon, {QVariant(), QStringLiteral("Sajadah")}));
    QVERIFY_THROWS_EXCEPTION(ENoRight, DeleteBarang(*KxDB->FDBCon, 5));
    QCOMPARE(CountRows("barang"), 5);
}

void BarangTest::listShowsStockOrZero()
{
    // Only items 1, 3 and 5 get `stok` rows. Items 2 and 4 have none, yet the list must still show
    // them.
    SetStock(*m_db, 1, "12");
    SetStock(*m_db, 3, "-2");
    SetStock(*m_db, 5, "1250.5");
    auto *form = ShowListForm<TfrmDataBarang>(miBarang);
    QVERIFY(form);
    QCOMPARE(form->qryDaftar->recordCount(), 5);
    QVERIFY(form->qryDaftar->locate(QStringLiteral("nama"), QStringLiteral("Koper")));
    QCOMPARE(form->qryDaftar->asDecimal(QStringLiteral("qty")), Decimal(12));
    QCOMPARE(form->edtNama->text(), QString("Koper"));
    QCOMPARE(form->edtQty->text(), QString("12"));
    QVERIFY(!form->edtQty->isEnabled());
    QVERIFY(form->qryDaftar->locate(QStringLiteral("nama"), QStringLiteral("Mukena")));
    QCOMPARE(form->qryDaftar->asDecimal(QStringLiteral("qty")), Decimal(-2));
    QVERIFY(form->qryDaftar->locate(QStringLiteral("nama"), QStringLiteral("Tas Paspor")));
    // The edit box shows the stored 1250.5 with '.' as the thousands separator and ',' as the
    // decimal mark.
    QCOMPARE(form->edtQty->text(), QString("1.250,5"));
    QVERIFY(form->qryDaftar->locate(QStringLiteral("nama"), QStringLiteral("Buku Doa")));
    // Buku Doa has no `stok` row, but the list gives it 0 instead of null.
    QVERIFY(!form->qryDaftar->isNull(QStringLiteral("qty")));
    QCOMPARE(form->qryDaftar->asDecimal(QStringLiteral("qty")), Decimal(0));
    // Accepts the caption in either the window title or the form's own title text.
    QVERIFY(form->windowTitle().contains("Data Item & Stok Barang") || form->titleText() == "Data Item & Stok Barang");
}

void BarangTest::formKeepsRefusedRow()
{
    auto *form = ShowListForm<TfrmDataBarang>(miBarang);
    form->trigger(form->_Insert);
    QCOMPARE(form->qryDaftar->state(), TKxDataset::Insert);
    QTest::keyClicks(form->edtNama, QStringLiteral("   "));
    // Blank after trimming, so the post fails, the message is shown, and the dataset stays in
    // Insert so the user can keep typing.
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QString("Nama Barang harus diisi"));
    QCOMPARE(form->qryDaftar->state(), TKxDataset::Insert);
    form->edtNama->clear();
    QTest::keyClicks(form->edtNama, QStringLiteral("Sajadah"));
    QVERIFY(form->postRow());
    QVERIFY(form->qryDaftar->locate(QStringLiteral("nama"), QStringLiteral("Sajadah")));
    QCOMPARE(form->qryDaftar->asDecimal(QStringLiteral("qty")), Decimal(0));
    QCOMPARE(CountRows("barang", "nama = 'Sajadah'"), 1);
    // Adding an item from the form also creates no `stok` row, but its qty still shows 0.
    QCOMPARE(CountRows("stok"), 0);
}

void BarangTest::stockButtonsFollowRights_data()
{
    QTest::addColumn<int>("inputRights");
    QTest::addColumn<int>("opnameRights");
    // Visibility depends only on rmInsert. In the "none" row, rmEdit on the stock take form is not
    // enough to show its button.
    QTest::newRow("both") << int(rmView | rmInsert) << int(rmView | rmInsert);
    QTest::newRow("receipt only") << int(rmView | rmInsert) << int(rmView);
    QTest::newRow("none") << 0 << int(rmView | rmEdit);
}

void BarangTest::stockButtonsFollowRights()
{
    QFETCH(int, inputRights);
    QFETCH(int, opnameRights);
    GrantOnly(miBarang, rmView | rmInsert | rmEdit);
    // GrantOnly sets the rights for miBarang. The two stock forms' rights are then written
    // straight into CurrentUser.rights, narrowed to quint8.
    CurrentUser.rights[miInputStok] = quint8(inputRights);
    CurrentUser.rights[miPenyesuaianStok] = quint8(opnameRights);
    auto *form = ShowListForm<TfrmDataBarang>(miBarang);
    const bool input = (inputRights & rmInsert) != 0;
    const bool opname = (opnameRights & rmInsert) != 0;
    QCOMPARE(form->btnInputStok->isVisible(), input);
    QCOMPARE(form->btnPenyesuaianStok->isVisible(), opname);
    QCOMPARE(form->btnInputStok->isEnabled(), input);
    form->trigger(form->_Edit);
    // While a row is being edited, both stock buttons are disabled whatever the rights.
    QVERIFY(!form->btnInputStok->isEnabled());
    QVERIFY(!form->btnPenyesuaianStok->isEnabled());
    form->cancelRow();
    // After cancelling, the button goes back to the state its rights give.
    QCOMPARE(form->btnPenyesuaianStok->isEnabled(), opname);
}

void BarangTest::pickerReturnsStock()
{
    SetStock(*m_db, 2, "7.5");
    // The handler runs when CariBarang opens the picker modally, and picks from inside the dialog.
    WhenModal("TfrmDataBarang", [](TfrmData *dialog) {
        auto *form = static_cast<TfrmDataBarang *>(dialog);
        // The text passed to CariBarang becomes the picker's keyword, which filters the list down
        // to the single matching item.
        QCOMPARE(form->edtKeyword->text(), QString("ihram"));
        QVERIFY(!form->btnInputStok->isVisible());
        QVERIFY(!form->btnPenyesuaianStok->isVisible());
        // QTRY_COMPARE keeps retrying until the filtered list has one row or the wait times out.
        QTRY_COMPARE(form->qryDaftar->recordCount(), 1);
        form->trigger(form->_Pilih);
    });
    const TDataBarang picked = CariBarang(QStringLiteral("ihram"));
    QVERIFY(picked.assigned());
    QCOMPARE(picked.idbarang.toInt(), 2);
    QCOMPARE(picked.nama, QString("Kain Ihram"));
    QCOMPARE(picked.qty, Decimal::fromText("7.5"));

    // Closing without picking makes the bool overload return false. It also unassigns the record
    // passed in, even though idbarang had been set to 4 beforehand.
    WhenModal("TfrmDataBarang", [](TfrmData *dialog) { dialog->btnClose->click(); });
    TDataBarang none;
    none.idbarang = 4;
    QVERIFY(!CariBarang(QStringLiteral("Koper"), none));
    QVERIFY(!none.assigned());
}

void BarangTest::pickerNewData()
{
    WhenModal("TfrmDataBarang", [](TfrmData *dialog) {
        auto *form = static_cast<TfrmDataBarang *>(dialog);
        // Passing NewDataText opens the picker already inserting a new row, with an empty keyword.
        QCOMPARE(form->qryDaftar->state(), TKxDataset::Insert);
        QVERIFY(form->edtKeyword->text().isEmpty());
        QTest::keyClicks(form->edtNama, QStringLiteral("Payung"));
        QVERIFY(form->postRow());
        form->trigger(form->_Pilih);
    });
    const TDataBarang picked = CariBarang(NewDataText);
    QVERIFY(picked.assigned());
    QCOMPARE(picked.nama, QString("Payung"));
    QCOMPARE(picked.qty, Decimal(0));
    // The picked item is a real saved `barang` row, and its qty of 0 comes without any `stok` row.
    QCOMPARE(CountRows("barang", QStringLiteral("idbarang = %1 and nama = 'Payung'").arg(picked.idbarang.toInt())), 1);
}

JELAVA_TEST_MAIN(BarangTest)
#include "tst_barang.moc"
