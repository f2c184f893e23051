// Exchange rates: the rate window lists every currency but the reference
// currency, edits them only through "Update Kurs" and the right to change
// rates, saves all of them in one transaction with one server time, and
// refuses a rate of 0 or below before anything is written.

#include "MasterFixture.h"
#include "MessageRecorder.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "masters/FormDataMataUang.h"
#include "masters/FormKurs.h"
#include "masters/KursModel.h"
#include "masters/KursService.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

namespace {

// Joins every matauang row into one string of code:kursjual:kursbeli, ordered by kodeuang, so a
// whole table of rates can be compared in one QCOMPARE. After ResetMasterData it reads
// "IDR:1.00:1.00,SAR:4000.00:4000.00,USD:15000.00:15000.00", as windowRefusesZeroAndKeepsTheEdits
// expects.
QString rates()
{
    return KxDB
        ->GetValue("select group_concat(concat(kodeuang, ':', kursjual, ':', kursbeli) order by kodeuang) "
                   "from matauang",
                   vkText)
        .toString();
}

// Turns (code, rate) pairs into the TKursRow list that SaveKurs and FirstInvalidKurs take, keeping
// the given order so a test can place the refused row second. Each row's third member is false
// here; saveStampsEveryRateAlike appends a row with it set to true by hand.
std::vector<TKursRow> rows(std::initializer_list<std::pair<const char *, Decimal>> list)
{
    std::vector<TKursRow> out;
    for (const auto &[code, rate] : list)
        out.push_back({QString::fromLatin1(code), rate, false});
    return out;
}

} // namespace

// Each slot works on the one database created in initTestCase. init puts back the same master rows
// and full rights before every slot, so a slot may change rates or rights without affecting the
// next one.
class KursTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void rateNotAboveZeroIsRefused_data();
    void rateNotAboveZeroIsRefused();
    void saveStampsEveryRateAlike();
    void failedSaveRollsBackEveryRate();
    void windowIsOneToolWindowAtTheTopRight();
    void updateNeedsTheRight_data();
    void updateNeedsTheRight();
    void windowSavesAndCallsBack();
    void windowRefusesZeroAndKeepsTheEdits();
    void batalDropsTheEdits();
    void enterWalksDownTheRates();
    void openCurrencyTabKeepsTheNewRate();

private:
    // Waits for the window to become active so that keys and focus behave as they would for a
    // user. It returns null when ShowKurs gives no window, and callers check that with QVERIFY.
    TfrmKurs *openWindow();

    std::unique_ptr<TestDatabase> m_db;
    // Created again in init, so lastText and confirmations only hold what the current slot
    // produced.
    std::unique_ptr<MessageRecorder> m_messages;
};

void KursTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    InitIconTheme();
    // Every slot uses this database; cleanupTestCase releases it.
    m_db = CreateMasterDatabase(QStringLiteral("kurs"));
}

void KursTest::cleanupTestCase()
{
    m_db.reset();
}

void KursTest::init()
{
    // The rates go back to SAR 4000 and USD 15000, which later comparisons rely on.
    // GrantEverything opens all menus, and slots that need fewer rights narrow them afterwards
    // with GrantOnly.
    ResetMasterData(*m_db);
    m_messages = std::make_unique<MessageRecorder>();
    GrantEverything();
}

void KursTest::cleanup()
{
    // ShowKurs hands back an existing window instead of making a new one, so any open rate window
    // is closed here. Otherwise the next slot would get this slot's window, still in its edit
    // state.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *kurs = qobject_cast<TfrmKurs *>(w))
            kurs->close();
    // Flushes deferred deletes so closed windows are really gone before the recorder and the
    // current user are dropped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
    CurrentUser.clear();
}

TfrmKurs *KursTest::openWindow()
{
    TfrmKurs *form = ShowKurs();
    if (form) {
        form->activateWindow();
        (void)QTest::qWaitForWindowActive(form);
    }
    return form;
}

void KursTest::rateNotAboveZeroIsRefused_data()
{
    QTest::addColumn<QString>("rate");
    // The three inputs at or below zero once kept to the two decimals the stored rates show: zero,
    // a negative value, and 0.00001.
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-4000";
    QTest::newRow("rounds to zero") << "0.00001";
}

void KursTest::rateNotAboveZeroIsRefused()
{
    QFETCH(QString, rate);
    // Taken before the call so the last comparison proves nothing at all was written, not even the
    // valid USD row listed first.
    const QString before = rates();
    try {
        // USD at 16000 is valid and comes first, so the refusal of the second row has to stop the
        // whole save.
        SaveKurs(m_db->connection(), rows({{"USD", Decimal(16000)}, {"SAR", Decimal::fromText(rate)}}));
        // Reached only if SaveKurs returned instead of throwing EValidation.
        QFAIL("saved");
    } catch (const EValidation &e) {
        QCOMPARE(e.message(), QString("Nominal kurs harus lebih dari 0"));
    }
    QCOMPARE(rates(), before);
    // FirstInvalidKurs gives the position of the refused row: 1, the SAR row. That is the same row
    // the window selects after a refused save in windowRefusesZeroAndKeepsTheEdits.
    QCOMPARE(FirstInvalidKurs(rows({{"USD", Decimal(16000)}, {"SAR", Decimal::fromText(rate)}})), 1);
}

void KursTest::saveStampsEveryRateAlike()
{
    // Given as SAR first and USD second, but the result is read back ordered by code.
    std::vector<TKursRow> in = rows({{"SAR", Decimal::fromParts(4150, 5000)}, {"USD", Decimal(16100)}});
    // Sent with a rate of 9 and the flag set. The expected string keeps IDR at 1.00, so the rate
    // of a flagged row is not stored.
    in.push_back({"IDR", Decimal(9), true});   // the reference currency stays 1
    const QDateTime stamp = SaveKurs(m_db->connection(), in);
    // The single rate given fills both kursjual and kursbeli, for example 4150.50 in both columns
    // for SAR.
    QCOMPARE(rates(), QString("IDR:1.00:1.00,SAR:4150.50:4150.50,USD:16100.00:16100.00"));
    // Only one distinct tglupdate over the whole table, IDR included: every row gets the same
    // stamp from the one save.
    QCOMPARE(KxDB->GetValue("select count(distinct tglupdate) from matauang", vkInteger).toInt(), 1);
    QCOMPARE(KxDB->GetValue("select tglupdate from matauang where kodeuang='USD'", vkDateTime).toDateTime(), stamp);
    // Must be within a minute of the database server's clock, so the stamp comes from the server.
    QVERIFY(qAbs(stamp.secsTo(KxDB->ServerTime())) < 60);
}

void KursTest::failedSaveRollsBackEveryRate()
{
    const QString before = rates();
    // The server refuses the second currency's row.
    m_db->exec("create trigger matauang_tolak before update on matauang for each row "
               "begin if new.kodeuang = 'SAR' then signal sqlstate '45000' set message_text = 'ditolak'; end if; end");
    // The trigger fires on SAR's update after USD's update has already run inside the same
    // transaction. The unchanged rates afterwards prove that USD's update was rolled back as well.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, SaveKurs(m_db->connection(), rows({{"USD", Decimal(17000)},
                                                                                  {"SAR", Decimal(5)}})));
    // Dropped straight after the call so the reads below and the later slots run without the
    // trigger.
    m_db->exec("drop trigger matauang_tolak");
    QCOMPARE(rates(), before);
    // The failed save must not leave the connection inside an open transaction.
    QVERIFY(!m_db->connection().inTransaction());
    // A code that is no stored currency is refused before anything is written.
    try {
        // TOOLONG matches no kodeuang. It is refused before any write, so USD's valid row is not
        // stored either.
        SaveKurs(m_db->connection(), rows({{"USD", Decimal(17000)}, {"TOOLONG", Decimal(5)}}));
        QFAIL("saved");
    } catch (const EValidation &e) {
        QCOMPARE(e.message(), QString("Mata uang TOOLONG tidak ditemukan"));
    }
    QCOMPARE(rates(), before);
}

void KursTest::windowIsOneToolWindowAtTheTopRight()
{
    TfrmKurs *form = openWindow();
    QVERIFY(form);
    // A fixed width of 278 pixels, on top of other windows and not modal, so it can stay open
    // beside other work.
    QCOMPARE(form->width(), 278);
    QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!form->isModal());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // right() + 1 is compared on both sides because QRect::right() is one less than left plus
    // width. The window's frame must end at the screen's right edge.
    QCOMPARE(form->frameGeometry().right() + 1, screen.right() + 1);
    // Placed 60 pixels below the top of the primary screen.
    QCOMPARE(form->frameGeometry().top(), screen.top() + 60);
    QCOMPARE(form->windowTitle(), QString("Kurs terhadap Rupiah (IDR)"));
    // Every currency but the reference one, read-only, with "Tutup".
    QCOMPARE(form->kurs->rowCount(), 2);
    QCOMPARE(form->kurs->data(form->kurs->index(0, 0)).toString(), QString("SAR"));
    // Rates are shown with "." for thousands and "," for decimals, so 15000 appears as
    // "15.000,00".
    QCOMPARE(form->kurs->data(form->kurs->index(1, 1)).toString(), QString("15.000,00"));
    // Rates cannot be edited until UpdateKurs is called.
    QVERIFY(!(form->kurs->flags(form->kurs->index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(!form->btnSimpan->isVisible());
    QCOMPARE(form->btnBatal->text(), QString("Tutup"));
    // A second call brings the same window with the new callback.
    int called = 0;
    // The window already open is returned, and it now carries the callback passed in this call.
    QCOMPARE(ShowKurs([&](const QVariant &) { ++called; }), form);
    form->UpdateKurs();
    form->kurs->setData(form->kurs->index(0, 1), "4100");
    form->btnSimpan->click();
    QCOMPARE(called, 1);
    // In view mode the cancel button reads "Tutup" and closes the window. QTRY waits in case the
    // close happens only after pending events are handled.
    form->btnBatal->click();   // "Tutup"
    QTRY_VERIFY(!form->isVisible());
}

void KursTest::updateNeedsTheRight_data()
{
    // Each row grants one menu index only the given bits. As the row names say, view on either of
    // the two indexes allows the update, while the insert bit alone or another menu does not.
    QTest::addColumn<int>("menuIndex");
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("rates view") << 32 << 1 << true;
    QTest::newRow("currencies view") << 31 << 1 << true;
    QTest::newRow("rates insert without view") << 32 << 2 << false;
    QTest::newRow("another menu") << 12 << 31 << false;
}

void KursTest::updateNeedsTheRight()
{
    QFETCH(int, menuIndex);
    QFETCH(int, bits);
    QFETCH(bool, allowed);
    GrantOnly(menuIndex, quint8(bits));
    TfrmKurs *form = openWindow();
    // Both the action and the button are shown or hidden according to the right.
    QCOMPARE(form->_UpdateKurs->isVisible(), allowed);
    QCOMPARE(form->btnUpdate->isVisible(), allowed);
    // The action is triggered even when it is hidden, so editing() shows whether the window itself
    // checks the right, not only whether the control is hidden.
    form->_UpdateKurs->trigger();
    QCOMPARE(form->editing(), allowed);
    if (!allowed) {
        // Reached some other way, it says why and changes nothing.
        QVERIFY(!RunGuarded(form, [form] { form->UpdateKurs(); }));
        QCOMPARE(m_messages->lastText(), QString("Anda tidak diperkenankan mengakses menu ini"));
        QVERIFY(!form->editing());
    }
}

void KursTest::windowSavesAndCallsBack()
{
    QVariant seen;
    // The second argument comes back unchanged to the callback after a save; "paket 7" is compared
    // below.
    TfrmKurs *form = ShowKurs([&](const QVariant &data) { seen = data; }, QVariant(QStringLiteral("paket 7")));
    // F2 is the key tried first. UpdateKurs is the fallback, so the checks below run in edit mode
    // either way.
    QTest::keyClick(form, Qt::Key_F2);
    if (!form->editing())
        form->UpdateKurs();
    QVERIFY(form->editing());
    QVERIFY(form->btnSimpan->isVisible());
    QCOMPARE(form->btnBatal->text(), QString("Batal"));
    // Edit mode starts the cursor in the ColKursJual column.
    QCOMPARE(form->dbgKurs->currentIndex().column(), int(TKursModel::ColKursJual));
    // Text in the display format is accepted: "4.125,75" is stored as 4125.75, and the plain
    // "16250" works as well.
    QVERIFY(form->kurs->setData(form->kurs->index(0, 1), "4.125,75"));
    QVERIFY(form->kurs->setData(form->kurs->index(1, 1), "16250"));
    form->btnSimpan->click();
    QCOMPARE(seen.toString(), QString("paket 7"));
    QCOMPARE(rates(), QString("IDR:1.00:1.00,SAR:4125.75:4125.75,USD:16250.00:16250.00"));
    // acuan = 0 limits the count to the non-reference rows: both edited rates share one stamp.
    QCOMPARE(KxDB->GetValue("select count(distinct tglupdate) from matauang where acuan = 0", vkInteger).toInt(), 1);
    QVERIFY(!form->editing());
    QVERIFY(!form->btnSimpan->isVisible());
    QCOMPARE(form->btnBatal->text(), QString("Tutup"));
    // After the save the model shows the stored value again in display format.
    QCOMPARE(form->kurs->data(form->kurs->index(1, 1)).toString(), QString("16.250,00"));
}

void KursTest::windowRefusesZeroAndKeepsTheEdits()
{
    int called = 0;
    TfrmKurs *form = ShowKurs([&](const QVariant &) { ++called; });
    form->UpdateKurs();
    form->kurs->setData(form->kurs->index(0, 1), "4200");
    // Row 0 gets a valid rate and row 1 gets zero, so the refusal must come from the second row.
    form->kurs->setData(form->kurs->index(1, 1), "0");
    form->btnSimpan->click();
    QCOMPARE(m_messages->lastText(), QString("Nominal kurs harus lebih dari 0"));
    QCOMPARE(m_messages->messages.last().first, MessageKind::Warning);
    // The window stays in edit mode with the cursor on row 1, the refused row. Row 0's edit is
    // kept, no callback runs, and the table is untouched.
    QVERIFY(form->editing());
    QCOMPARE(form->dbgKurs->currentIndex().row(), 1);
    QCOMPARE(form->kurs->rows()[0].kursJual, Decimal(4200));
    QCOMPARE(called, 0);
    QCOMPARE(rates(), QString("IDR:1.00:1.00,SAR:4000.00:4000.00,USD:15000.00:15000.00"));
}

void KursTest::batalDropsTheEdits()
{
    TfrmKurs *form = ShowKurs();
    form->UpdateKurs();
    form->kurs->setData(form->kurs->index(0, 1), "9999");
    // In edit mode this button discards the edits with no confirmation question. The window stays
    // open, returns to view mode and shows the stored 4000 again.
    form->btnBatal->click();
    QVERIFY(m_messages->confirmations.isEmpty());
    QVERIFY(form->isVisible());
    QVERIFY(!form->editing());
    QCOMPARE(form->kurs->rows()[0].kursJual, Decimal(4000));
    QCOMPARE(form->btnBatal->text(), QString("Tutup"));
}

void KursTest::enterWalksDownTheRates()
{
    // A third non-reference currency, so Enter has more than one row to move across.
    m_db->exec("insert into matauang (kodeuang, namauang, kursjual, kursbeli) values ('MYR', 'Ringgit', 3400, 3400)");
    TfrmKurs *form = openWindow();
    form->UpdateKurs();
    // UpdateKurs puts the keyboard focus in the grid.
    QVERIFY(form->dbgKurs->hasFocus());
    form->dbgKurs->setCurrentIndex(form->kurs->index(0, TKursModel::ColMataUang));
    // Enter on the code column moves right to the rate column of the same row.
    QTest::keyClick(form->dbgKurs, Qt::Key_Return);
    QCOMPARE(form->dbgKurs->currentIndex(), form->kurs->index(0, TKursModel::ColKursJual));
    // Enter on a rate moves down to the rate column of the next row.
    QTest::keyClick(form->dbgKurs, Qt::Key_Return);
    QCOMPARE(form->dbgKurs->currentIndex(), form->kurs->index(1, TKursModel::ColKursJual));
    // Typing a rate and Enter stores it and moves on.
    QTest::keyClicks(form->dbgKurs, "4");
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != form->dbgKurs);
    QTest::keyClicks(editor, "100");
    QTest::keyClick(editor, Qt::Key_Return);
    // "4" then "100" gives 4100 in row 1, and Enter moves on to row 2. QTRY waits for the commit
    // and the move that follow it.
    QTRY_COMPARE(form->dbgKurs->currentIndex(), form->kurs->index(2, TKursModel::ColKursJual));
    QCOMPARE(form->kurs->rows()[1].kursJual, Decimal(4100));
}

void KursTest::openCurrencyTabKeepsTheNewRate()
{
    // "Data Mata Uang" open in its tab while the rate changes in "Kurs": a
    // name change saved from the tab afterwards must not put the old rate
    // back (it stored 16,250 beside a selling rate of 16,400).
    auto *form = new TfrmDataMataUang;
    // Kept alive through a close, so the final delete is the only place it is destroyed.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    form->openList();
    QVERIFY(form->qryDaftar->locate("kodeuang", "USD"));
    form->trigger(form->_Edit);
    form->edtNama->clear();
    QTest::keyClicks(form->edtNama, "Dolar Amerika");
    // The rate changes through SaveKurs on the main connection while the tab still holds the row
    // in edit with the old rate.
    SaveKurs(*KxDB->FDBCon, rows({{"USD", Decimal::fromText("16400")}}));
    // The post must fail rather than write the row back with its stale rate; the tab asks the user
    // to reload.
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QString("Data sudah diubah oleh pengguna lain, silakan muat ulang"));
    QVERIFY(form->qryDaftar->isEditing());
    QVERIFY(rates().contains("USD:16400.00:16400.00"));
    // Reloaded, the name is saved with the current rate, both rates alike.
    form->cancelRow();
    form->trigger(form->_Refresh);
    QVERIFY(form->qryDaftar->locate("kodeuang", "USD"));
    form->trigger(form->_Edit);
    form->edtNama->clear();
    QTest::keyClicks(form->edtNama, "Dolar Amerika");
    // On failure the recorded message is printed.
    QVERIFY2(form->postRow(), qPrintable(m_messages->lastText()));
    QVERIFY2(rates().contains("USD:16400.00:16400.00"), qPrintable(rates()));
    QCOMPARE(KxDB->GetValue("select namauang from matauang where kodeuang='USD'", vkText).toString(),
             QString("Dolar Amerika"));
    delete form;
}

JELAVA_TEST_MAIN(KursTest)
#include "tst_kurs.moc"
