// The stock screens as a user works them: the receipt form with its twenty
// empty lines, goods chosen with the picker and kept once, the quantity
// check of a line, the empty receipt, the save that clears the form; the
// stock-take form's two modes (the opening balance offered once, only its
// two columns), the remark a changed line needs, the note under the grid;
// and the goods list opening the receipt form and showing the new stock.

#include "StockFixture.h"
#include "TestMain.h"
#include "access/KaryawanPicker.h"
#include "access/MenuIndex.h"
#include "forms/DocumentDateWidget.h"
#include "forms/FormRoutines.h"
#include "forms/LineGrid.h"
#include "forms/MdiHost.h"
#include "stock/FormDataBarang.h"
#include "stock/FormTransInputStok.h"
#include "stock/FormTransStockOpn.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Registers a handler for the next modal goods picker that chooses the row whose nama matches. It
// must be set before the action that opens the picker, and it captures the name by value because
// it runs later.
void pickGoods(const QString &nama)
{
    WhenModal("TfrmDataBarang", [nama](TfrmData *dialog) { PickRow(dialog, QStringLiteral("nama"), nama); });
}

} // namespace

// Drives the real forms in the test process; each slot gets fresh data, the clerk as user and its
// own message recorder.
class StockFormsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void receiptStartsWithTwentyLines();
    void receiptKeepsEachItemOnce();
    void receiptKeys();
    void receiptSavedAndCleared();
    void receiptLineNeedsQuantity();
    void emptyReceiptRefused();
    void openingBalanceMode();
    void openingOfferedOnce();
    void adjustmentNeedsRemark();
    void goodsListOpensReceipt();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void StockFormsTest::initTestCase()
{
    REQUIRE_STOCK_SERVER();
    m_db = CreateStockDatabase(QStringLiteral("stockforms"));
}

void StockFormsTest::init()
{
    ResetStockData(*m_db);
    ActAsClerk();
    // A fresh recorder per slot, so lastText only ever shows a message from the current test.
    m_messages = std::make_unique<MessageRecorder>();
}

void StockFormsTest::cleanup()
{
    // Forms are closed first and their deferred deletions are run at once, so no widget from one
    // slot survives into the next; only then is the recorder dropped.
    CloseAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
}

void StockFormsTest::cleanupTestCase()
{
    m_db.reset();
}

void StockFormsTest::receiptStartsWithTwentyLines()
{
    // A new receipt offers 20 empty lines, today's server date and the clerk's own employee (BUDI
    // SANTOSO, id 1).
    TfrmTransInputStok form;
    form.start();
    QCOMPARE(form.titleText(), QString("Form Input Stok"));
    QCOMPARE(form.lines->lineCount(), 20);
    QVERIFY(form.lines->filledLines().empty());
    QCOMPARE(form.karyawan->field.edit->text(), QString("BUDI SANTOSO"));
    QCOMPARE(form.karyawan->id().toInt(), 1);
    QCOMPARE(form.tanggal->dtpTanggal->date(), KxDB->ServerTime().date());
    // Without goods the quantity cannot be typed.
    QVERIFY(!(form.lines->flags(form.lines->index(0, TfrmTransInputStok::ColQty)) & Qt::ItemIsEditable));
    QVERIFY(!(form.lines->flags(form.lines->index(0, TfrmTransInputStok::ColNama)) & Qt::ItemIsEditable));
}

void StockFormsTest::receiptKeepsEachItemOnce()
{
    TfrmTransInputStok form;
    form.start();
    form.show();
    // cariBarang works on the current cell, so the cursor is placed on the line first. After a
    // pick, the cursor moves to that line's Qty.
    form.grdBarang->setCurrentIndex(form.lines->index(0, TfrmTransInputStok::ColNama));
    pickGoods(QStringLiteral("Koper"));
    form.cariBarang();
    QCOMPARE(form.lines->line(0).nama, QString("Koper"));
    QCOMPARE(form.grdBarang->currentIndex(), form.lines->index(0, TfrmTransInputStok::ColQty));
    QVERIFY(form.lines->setData(form.lines->index(0, TfrmTransInputStok::ColQty), QStringLiteral("3")));
    // The same goods on the third line: the cursor goes back to its line.
    form.grdBarang->setCurrentIndex(form.lines->index(2, TfrmTransInputStok::ColNama));
    pickGoods(QStringLiteral("Koper"));
    form.cariBarang();
    QCOMPARE(form.lines->line(2).idBarang, qint64(0));
    QCOMPARE(form.grdBarang->currentIndex().row(), 0);
    QCOMPARE(int(form.lines->filledLines().size()), 1);
    QCOMPARE(form.lines->line(0).qty, Decimal(3));
}

void StockFormsTest::receiptKeys()
{
    TfrmTransInputStok form;
    form.start();
    form.show();
    form.grdBarang->setFocus();
    // Enter on an empty name chooses the goods; the cursor goes to "Qty".
    form.grdBarang->setCurrentIndex(form.lines->index(1, TfrmTransInputStok::ColNama));
    pickGoods(QStringLiteral("Mukena"));
    // Return on an empty name opens the picker; after the pick the cursor moves to Qty on the same
    // line.
    QTest::keyClick(form.grdBarang, Qt::Key_Return);
    QCOMPARE(form.lines->line(1).nama, QString("Mukena"));
    QCOMPARE(form.grdBarang->currentIndex(), form.lines->index(1, TfrmTransInputStok::ColQty));
    // A letter typed on a name opens the picker with it.
    form.grdBarang->setCurrentIndex(form.lines->index(4, TfrmTransInputStok::ColNama));
    QString searched;
    WhenModal("TfrmDataBarang", [&](TfrmData *dialog) {
        searched = dialog->edtKeyword->text();
        PickRow(dialog, QStringLiteral("nama"), QStringLiteral("Tas Paspor"));
    });
    // A letter typed on a name cell opens the picker with that letter as the keyword; the key T
    // without Shift arrives as "t".
    QTest::keyClick(form.grdBarang, Qt::Key_T);
    QCOMPARE(searched, QString("t"));
    QCOMPARE(form.lines->line(4).nama, QString("Tas Paspor"));
    // Down on the last line adds one once it holds goods.
    form.grdBarang->setCurrentIndex(form.lines->index(19, TfrmTransInputStok::ColNama));
    QTest::keyClick(form.grdBarang, Qt::Key_Down);
    QCOMPARE(form.lines->lineCount(), 20);
    QVERIFY(form.setBarang(19, 2, QStringLiteral("Kain Ihram")));
    QVERIFY(form.lines->setData(form.lines->index(19, TfrmTransInputStok::ColQty), QStringLiteral("1")));
    QTest::keyClick(form.grdBarang, Qt::Key_Down);
    QCOMPARE(form.lines->lineCount(), 21);
}

void StockFormsTest::receiptSavedAndCleared()
{
    SetStock(*m_db, 2, "4");
    TfrmTransInputStok form;
    form.start();
    form.show();
    QTest::keyClicks(form.edtKeterangan, QStringLiteral("Kiriman vendor"));
    QVERIFY(form.setBarang(0, 1, QStringLiteral("Koper")));
    QVERIFY(form.lines->setData(form.lines->index(0, TfrmTransInputStok::ColQty), QStringLiteral("5")));
    QVERIFY(form.setBarang(1, 2, QStringLiteral("Kain Ihram")));
    // "2,5" is taken as 2.5. Kain Ihram goes from 4 to 6.5, and Koper, which had no stok row, ends
    // at 5.
    QVERIFY(form.lines->setData(form.lines->index(1, TfrmTransInputStok::ColQty), QStringLiteral("2,5")));
    QVERIFY(form.save());
    QCOMPARE(m_messages->lastText(), QString("Data berhasil disimpan"));
    QCOMPARE(RowsText("select idx, idbarang, qty from inputstokdtl order by idx"), QString("1:1:5 2:2:2.5"));
    QCOMPARE(RowsText("select keterangan, idkaryawan from inputstok"), QString("Kiriman vendor:1"));
    QCOMPARE(StockText(1), QString("5"));
    QCOMPARE(StockText(2), QString("6.5"));
    // Cleared for the next receipt.
    QVERIFY(form.isVisible());
    QVERIFY(form.edtKeterangan->text().isEmpty());
    QCOMPARE(form.lines->lineCount(), 20);
    QVERIFY(form.lines->filledLines().empty());
}

void StockFormsTest::receiptLineNeedsQuantity()
{
    TfrmTransInputStok form;
    form.start();
    form.show();
    QTest::keyClicks(form.edtKeterangan, QStringLiteral("Kiriman"));
    QVERIFY(form.setBarang(0, 1, QStringLiteral("Koper")));
    QVERIFY(form.lines->setData(form.lines->index(0, TfrmTransInputStok::ColQty), QStringLiteral("5")));
    QVERIFY(form.setBarang(3, 3, QStringLiteral("Mukena")));
    // Leaving the line without a quantity brings it back with the warning.
    form.grdBarang->setCurrentIndex(form.lines->index(5, TfrmTransInputStok::ColNama));
    QTRY_COMPARE(m_messages->lastText(), QString("Jumlah harus diisi"));
    QTRY_COMPARE(form.grdBarang->currentIndex(), form.lines->index(3, TfrmTransInputStok::ColQty));
    // The recorder is cleared so that the next message checked is the one from save itself.
    m_messages->clear();
    // The save is refused with the same message and the cursor on the same cell; nothing is
    // written, and both lines and the remark are kept.
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QString("Jumlah harus diisi"));
    QCOMPARE(form.grdBarang->currentIndex(), form.lines->index(3, TfrmTransInputStok::ColQty));
    QCOMPARE(CountRows("inputstok"), 0);
    QCOMPARE(int(form.lines->filledLines().size()), 2);
    QCOMPARE(form.edtKeterangan->text(), QString("Kiriman"));
}

void StockFormsTest::emptyReceiptRefused()
{
    TfrmTransInputStok form;
    form.start();
    form.show();
    // The remark is checked before the lines, so a wholly empty form first reports the missing
    // remark.
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QString("Keterangan harus diisi"));
    QTest::keyClicks(form.edtKeterangan, QStringLiteral("Kosong"));
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QString("Data masih kosong"));
    // Focus is checked only when the window is active, because an inactive test window may not
    // give focus to the grid.
    QVERIFY(form.grdBarang->hasFocus() || !form.isActiveWindow());
    QCOMPARE(CountRows("inputstok"), 0);
}

void StockFormsTest::openingBalanceMode()
{
    SetStock(*m_db, 1, "9");
    TfrmTransStockOpn form;
    form.start();
    form.show();
    QCOMPARE(form.lblCatatan->text(), StockOpnNote());
    QVERIFY(form.lblCatatan->text().startsWith("Isikan hanya pada bagian Qty Real dan keterangan.\nQty Real"));
    // In the opening-balance mode the item that already has a stok row (Koper) is left out,
    // leaving 4 lines, and only the name and Qty Real columns stay visible.
    form.btnSaldoAwal->click();
    QCOMPARE(form.mode(), TfrmTransStockOpn::Mode::SaldoAwal);
    QCOMPARE(form.lines->lineCount(), 4);   // every item but Koper
    QVERIFY(form.grdBarang->isColumnHidden(TfrmTransStockOpn::ColStok));
    QVERIFY(form.grdBarang->isColumnHidden(TfrmTransStockOpn::ColSelisih));
    QVERIFY(form.grdBarang->isColumnHidden(TfrmTransStockOpn::ColKeterangan));
    QVERIFY(!form.grdBarang->isColumnHidden(TfrmTransStockOpn::ColReal));
    QCOMPARE(form.lines->line(1).nama, QString("Kain Ihram"));
    // A negative count is not taken.
    QVERIFY(!form.lines->setData(form.lines->index(1, TfrmTransStockOpn::ColReal), QStringLiteral("-2")));
    QVERIFY(form.lines->setData(form.lines->index(1, TfrmTransStockOpn::ColReal), QStringLiteral("12")));
    // Without a recorded stock the difference equals the count: 12 - 0 = 12.
    QCOMPARE(form.lines->data(form.lines->index(1, TfrmTransStockOpn::ColSelisih)).toString(), QString("12"));
    // Saving sets the stock to 12, writes one header flagged saldoawal = 1 and empties the grid to
    // 0 lines.
    QVERIFY(form.save());
    QCOMPARE(m_messages->lastText(), QString("Data berhasil disimpan"));
    QCOMPARE(StockText(2), QString("12"));
    QCOMPARE(CountRows("stockopn", "saldoawal = 1"), 1);
    QCOMPARE(form.lines->lineCount(), 0);   // cleared
}

void StockFormsTest::openingOfferedOnce()
{
    // Once every item has a stok row, the opening balance is refused with a message. The form
    // stays in adjustment mode, and its 5 lines are kept.
    for (int id = 1; id <= 5; ++id)
        SetStock(*m_db, id, "1");
    TfrmTransStockOpn form;
    form.start();
    form.show();
    form.btnPenyesuaian->click();
    QCOMPARE(form.lines->lineCount(), 5);
    form.btnSaldoAwal->click();
    QCOMPARE(m_messages->lastText(), QString("Semua item sudah pernah dilakukan saldo awal"));
    QCOMPARE(form.mode(), TfrmTransStockOpn::Mode::Penyesuaian);
    QCOMPARE(form.lines->lineCount(), 5);
}

void StockFormsTest::adjustmentNeedsRemark()
{
    SetStock(*m_db, 1, "10");
    SetStock(*m_db, 2, "3");
    TfrmTransStockOpn form;
    form.start();
    form.show();
    form.btnPenyesuaian->click();
    QCOMPARE(form.lines->lineCount(), 2);   // Kain Ihram, Koper
    for (int c : {int(TfrmTransStockOpn::ColStok), int(TfrmTransStockOpn::ColSelisih),
                  int(TfrmTransStockOpn::ColKeterangan)})
        QVERIFY(!form.grdBarang->isColumnHidden(c));
    QVERIFY(!(form.lines->flags(form.lines->index(1, TfrmTransStockOpn::ColStok)) & Qt::ItemIsEditable));
    form.grdBarang->setCurrentIndex(form.lines->index(1, TfrmTransStockOpn::ColReal));
    QVERIFY(form.lines->setData(form.lines->index(1, TfrmTransStockOpn::ColReal), QStringLiteral("7")));
    // Difference = real - recorded = 7 - 10 = -3.
    QCOMPARE(form.lines->data(form.lines->index(1, TfrmTransStockOpn::ColSelisih)).toString(), QString("-3"));
    // Leaving a changed line without a remark brings back the warning and moves the cursor to that
    // line's Keterangan.
    form.grdBarang->setCurrentIndex(form.lines->index(0, TfrmTransStockOpn::ColReal));
    QTRY_COMPARE(m_messages->lastText(), QString("Keterangan harus diisi"));
    QTRY_COMPARE(form.grdBarang->currentIndex(), form.lines->index(1, TfrmTransStockOpn::ColKeterangan));
    m_messages->clear();
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QString("Keterangan harus diisi"));
    QVERIFY(form.lines->setData(form.lines->index(1, TfrmTransStockOpn::ColKeterangan), QStringLiteral("rusak 3")));
    QVERIFY(form.save());
    // Only the changed line is stored, with its difference as the qty. Koper becomes 7, and Kain
    // Ihram, left unchanged, stays at 3.
    QCOMPARE(RowsText("select idbarang, qty, keterangan from stockopndtl"), QString("1:-3:rusak 3"));
    QCOMPARE(StockText(1), QString("7"));
    QCOMPARE(StockText(2), QString("3"));
}

void StockFormsTest::goodsListOpensReceipt()
{
    auto *list = ShowListForm<TfrmDataBarang>(miBarang);
    QVERIFY(list->qryDaftar->locate(QStringLiteral("nama"), QStringLiteral("Mukena")));
    // An item without a stok row shows a quantity of 0 in the list.
    QCOMPARE(list->edtQty->text(), QString("0"));
    bool closed = false;
    // When the form is opened from the list, it runs as a modal dialog and closes after a
    // successful save, unlike the standalone form, which stays open.
    WhenModalDialog<TfrmTransInputStok>("TfrmTransInputStok", [&](TfrmTransInputStok *form) {
        QTest::keyClicks(form->edtKeterangan, QStringLiteral("Dari daftar barang"));
        form->setBarang(0, 3, QStringLiteral("Mukena"));
        form->lines->setData(form->lines->index(0, TfrmTransInputStok::ColQty), QStringLiteral("8"));
        form->save();
        closed = !form->isVisible();
    });
    list->btnInputStok->click();
    QVERIFY(closed);
    QCOMPARE(StockText(3), QString("8"));
    // The list was refreshed by the form's callback.
    QVERIFY(list->qryDaftar->locate(QStringLiteral("nama"), QStringLiteral("Mukena")));
    QCOMPARE(list->qryDaftar->asDecimal(QStringLiteral("qty")), Decimal(8));
}

JELAVA_TEST_MAIN(StockFormsTest)
#include "tst_stockforms.moc"
