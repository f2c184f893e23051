// The pilgrim list a page of 100 at a time in the order of the ids: the page
// count, the bounds of the first, a middle and the last page whatever the
// gaps in the ids, the page of a pilgrim, and the name search (anywhere in
// the name, the text taken literally, at most 20 rows), through the service
// and through the window's page bar.

#include "MessageRecorder.h"
#include "PilgrimFixture.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "pilgrims/FormDataPeserta.h"
#include "pilgrims/PesertaPager.h"
#include "pilgrims/PesertaPaging.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Pilgrims with ids 3, 6, 9 ... (gaps, as deletions leave them).
void fillPilgrims(TestDatabase &db, int rows)
{
    // The table is emptied first, so each test sees exactly the number of pilgrims it asks for.
    // With zero rows the insert is skipped, which leaves the register empty for the "none" case.
    db.exec("delete from peserta");
    // The ids are seq times 3, the names are "PESERTA " plus seq padded to four digits, and the
    // identity numbers are "K" plus seq. With 250 rows the ids run 3, 6 ... 750 and the names run
    // PESERTA 0001 to PESERTA 0250, so the names sort in the same order as the ids.
    if (rows > 0)
        db.exec(QStringLiteral("insert into peserta (idpeserta, noktp, nama, jnskelamin) select seq * 3, "
                               "concat('K', seq), concat('PESERTA ', lpad(seq, 4, '0')), 'Laki-laki' "
                               "from seq_1_to_%1")
                    .arg(rows));
}

// Reads idpeserta from every loaded record in record order, so first() and last() give the bounds
// of the page on screen.
QList<qint64> idsOf(TKxDataset *ds)
{
    QList<qint64> ids;
    for (int r = 0; r < ds->recordCount(); ++r)
        ids << ds->valueAt(r, ds->fieldIndex(QStringLiteral("idpeserta"))).toLongLong();
    return ids;
}

} // namespace

class PesertaPagingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void pagesOfTheRegister_data();
    void pagesOfTheRegister();
    void pageOfAPilgrim();
    void nameConditionTakesTextLiterally();
    void pageBarMovesThroughThePages();
    void nameSearchShowsAtMostTwenty();
    void newPilgrimShowsOnItsPage();
    void clearedSearchAndRefreshShowWhatTheBoxSays();

private:
    // Made once for the whole case and released in cleanupTestCase. Its pilgrim data is reset
    // before every test.
    std::unique_ptr<TestDatabase> m_db;
    // A fresh recorder for each test. Tests that expect a quiet run check that it holds no
    // messages.
    std::unique_ptr<MessageRecorder> m_messages;
};

void PesertaPagingTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    InitIconTheme();
    m_db = CreatePilgrimDatabase(QStringLiteral("pesertapaging"));
}

void PesertaPagingTest::init()
{
    // Each test starts from the fixture's pilgrims. The last test relies on these being two rows,
    // one found by "siti" and one by "ahmad".
    ResetPilgrimData(*m_db);
    m_messages = std::make_unique<MessageRecorder>();
    GrantEverything();
}

void PesertaPagingTest::cleanup()
{
    CloseAllForms();
    // Sending the posted DeferredDelete events destroys objects queued with deleteLater now, so
    // forms closed above are gone before the next test opens its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
    CurrentUser.clear();
}

void PesertaPagingTest::cleanupTestCase()
{
    m_db.reset();
}

void PesertaPagingTest::pagesOfTheRegister_data()
{
    QTest::addColumn<int>("pilgrims");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("firstId");
    QTest::addColumn<qint64>("lastId");
    // With 100 rows a page, the page count is n/100 rounded up, but never below 1. 0 pilgrims give
    // 1 empty page. 101 give 2 pages, the second holding only the 101st id, 303. 250 give 3 pages:
    // page 2 runs from id 303 to id 600, and page 3 from 603 to 750 with 50 rows.
    QTest::newRow("none") << 0 << 1 << 1 << 0 << qint64(0) << qint64(0);
    QTest::newRow("99, page 1") << 99 << 1 << 1 << 99 << qint64(3) << qint64(297);
    QTest::newRow("100, page 1") << 100 << 1 << 1 << 100 << qint64(3) << qint64(300);
    QTest::newRow("101, page 1") << 101 << 2 << 1 << 100 << qint64(3) << qint64(300);
    QTest::newRow("101, page 2") << 101 << 2 << 2 << 1 << qint64(303) << qint64(303);
    QTest::newRow("250, middle page") << 250 << 3 << 2 << 100 << qint64(303) << qint64(600);
    QTest::newRow("250, last page") << 250 << 3 << 3 << 50 << qint64(603) << qint64(750);
    // A page past the end is clamped to the last one: asking for page 9 of 3 gives page 3 with its
    // 50 rows, which is why shown.page is compared with min(page, pages).
    QTest::newRow("page past the end") << 250 << 3 << 9 << 50 << qint64(603) << qint64(750);
}

void PesertaPagingTest::pagesOfTheRegister()
{
    QFETCH(int, pilgrims);
    QFETCH(int, pages);
    QFETCH(int, page);
    QFETCH(int, rows);
    QFETCH(qint64, firstId);
    QFETCH(qint64, lastId);
    fillPilgrims(*m_db, pilgrims);
    TKxConnection &con = *KxDB->FDBCon;
    QCOMPARE(PesertaPageCount(con), pages);
    // The returned condition goes straight after "where true", so it is either empty or begins
    // with its own conjunction. Here its rows are read directly rather than through the form.
    const TPesertaPage shown = PesertaPage(con, page);
    QCOMPARE(shown.pageCount, pages);
    QCOMPARE(shown.page, std::min(page, pages));
    const auto list = KxDB->OpenReadOnlyQuery(
        QStringLiteral("select idpeserta from peserta p where true%1 order by idpeserta").arg(shown.condition));
    // Both ends of the sorted page are checked because the ids are multiples of 3. A page bounded
    // by id arithmetic, such as ids 101 to 200, would select the wrong rows.
    QCOMPARE(list->recordCount(), rows);
    if (rows > 0) {
        QCOMPARE(list->valueAt(0, 0).toLongLong(), firstId);
        QCOMPARE(list->valueAt(rows - 1, 0).toLongLong(), lastId);
    }
}

void PesertaPagingTest::pageOfAPilgrim()
{
    fillPilgrims(*m_db, 250);
    TKxConnection &con = *KxDB->FDBCon;
    // The 100th pilgrim is still on page 1 and the 101st starts page 2. "K201" matches the
    // identity number of the 201st pilgrim (id 603), the first one on page 3.
    QCOMPARE(PesertaPageOf(con, QStringLiteral("PESERTA 0001")), 1);
    QCOMPARE(PesertaPageOf(con, QStringLiteral("PESERTA 0100")), 1);
    QCOMPARE(PesertaPageOf(con, QStringLiteral("PESERTA 0101")), 2);
    QCOMPARE(PesertaPageOf(con, QStringLiteral("K201")), 3);     // by identity number
    // Text that matches no pilgrim, and empty text, both give page 1.
    QCOMPARE(PesertaPageOf(con, QStringLiteral("nobody")), 1);
    QCOMPARE(PesertaPageOf(con, QString()), 1);
    // 750 is the id of the 250th and last pilgrim, so it lies on page 3.
    QCOMPARE(PesertaPageOfId(con, 750), 3);
}

void PesertaPagingTest::nameConditionTakesTextLiterally()
{
    // The names hold an underscore, a percent sign, a quote and a backslash, which LIKE or SQL
    // quoting would treat specially. NURXAINI is there so that a wildcard underscore would show up
    // as a second match.
    m_db->exec("insert into peserta (idpeserta, noktp, nama) values (10, 'A', 'NUR_AINI'), (11, 'B', 'NURXAINI'), "
               "(12, 'C', '100% HALAL'), (13, 'D', 'O''NEIL'), (14, 'E', 'back\\\\slash')");
    auto matches = [](const QString &text) {
        return KxDB->OpenReadOnlyQuery(QStringLiteral("select idpeserta from peserta p where true%1 order by idpeserta")
                                           .arg(PesertaNameCondition(text)))
            ->recordCount();
    };
    // "R_A" read as a pattern would also match NURXAINI (R, X, A). Only one match proves the
    // underscore is taken as itself.
    QCOMPARE(matches(QStringLiteral("R_A")), 1);       // not "any one letter"
    QCOMPARE(matches(QStringLiteral("0% H")), 1);
    // As a wildcard, "%" alone would match every row. Here it matches only 100% HALAL.
    QCOMPARE(matches(QStringLiteral("%")), 1);
    // Lower-case "o'n" finds O'NEIL. This needs the quote escaped in the condition and the
    // comparison to ignore letter case.
    QCOMPARE(matches(QStringLiteral("o'n")), 1);
    QCOMPARE(matches(QStringLiteral("k\\s")), 1);
    // "aminah" matches a pilgrim from the fixture data, not one inserted above.
    QCOMPARE(matches(QStringLiteral("aminah")), 1);    // anywhere, any letter case
}

void PesertaPagingTest::pageBarMovesThroughThePages()
{
    fillPilgrims(*m_db, 250);
    auto *form = new TfrmDataPeserta;
    form->show();
    form->openList();
    TPesertaPager *bar = form->pager;
    // The first page of 250 pilgrims shows 100 rows. The label after the spin box carries the page
    // count.
    QCOMPARE(form->qryDaftar->recordCount(), 100);
    QCOMPARE(bar->lblPages->text(), QString(" dari 3"));
    // On page 1 only moving forward is possible.
    QVERIFY(!bar->btnFirst->isEnabled() && !bar->btnPrev->isEnabled());
    QVERIFY(bar->btnNext->isEnabled() && bar->btnLast->isEnabled() && bar->spnPage->isEnabled());

    // Page 2 begins with id 303, the 101st pilgrim.
    bar->btnNext->click();
    QCOMPARE(form->currentPage(), 2);
    QCOMPARE(idsOf(form->qryDaftar).first(), 303);
    QVERIFY(bar->btnFirst->isEnabled() && bar->btnPrev->isEnabled() && bar->btnNext->isEnabled());

    // The last page holds the remaining 50 rows, and only moving back is left.
    bar->btnLast->click();
    QCOMPARE(form->currentPage(), 3);
    QCOMPARE(form->qryDaftar->recordCount(), 50);
    QVERIFY(!bar->btnNext->isEnabled() && !bar->btnLast->isEnabled() && bar->btnPrev->isEnabled());

    // Setting the spin box reloads the list as well. Page 1 ends at id 300, the 100th pilgrim.
    bar->spnPage->setValue(1);
    QCOMPARE(form->currentPage(), 1);
    QCOMPARE(idsOf(form->qryDaftar).last(), 300);

    // Pilgrims added by another workstation show after a refresh, with the
    // page count brought up to date.
    m_db->exec("insert into peserta (idpeserta, noktp, nama) select 1000 + seq, concat('X', seq), 'TAMBAHAN' "
               "from seq_1_to_60");
    // 250 plus 60 makes 310 pilgrims, so there are 4 pages. The new ids 1001 to 1060 sort after
    // 750, and the refresh stays on page 1.
    form->trigger(form->_Refresh);
    QCOMPARE(bar->lblPages->text(), QString(" dari 4"));
    QCOMPARE(form->currentPage(), 1);

    // A single page: nothing to move to.
    fillPilgrims(*m_db, 40);
    form->SetPage(1);
    QCOMPARE(bar->lblPages->text(), QString(" dari 1"));
    for (QWidget *w : std::initializer_list<QWidget *>{bar->btnFirst, bar->btnPrev, bar->btnNext, bar->btnLast, bar->spnPage})
        QVERIFY(!w->isEnabled());
    QCOMPARE(form->qryDaftar->recordCount(), 40);
}

void PesertaPagingTest::nameSearchShowsAtMostTwenty()
{
    fillPilgrims(*m_db, 250);
    auto *form = new TfrmDataPeserta;
    form->show();
    form->openList();
    // The search runs on Enter, matches anywhere in the name and ignores case. The first row shown
    // is PESERTA 0100, the lowest of the 100 matches.
    form->pager->edtCariNama->setText(QStringLiteral("peserta 01"));
    QTest::keyClick(form->pager->edtCariNama, Qt::Key_Return);
    QVERIFY(form->searchingByName());
    // "PESERTA 0100" to "PESERTA 0199": 100 match, 20 show.
    QCOMPARE(form->qryDaftar->recordCount(), 20);
    QCOMPARE(form->qryDaftar->textAt(0, form->qryDaftar->fieldIndex("nama")), QString("PESERTA 0100"));
    // "0042" occurs only in PESERTA 0042 among names that go up to 0250.
    form->pager->edtCariNama->setText(QStringLiteral("0042"));
    QTest::keyClick(form->pager->edtCariNama, Qt::Key_Return);
    QCOMPARE(form->qryDaftar->recordCount(), 1);
    // A blank search returns to the page.
    form->pager->edtCariNama->clear();
    // Enter on an empty box leaves name search and reloads the current page of 100.
    QTest::keyClick(form->pager->edtCariNama, Qt::Key_Return);
    QVERIFY(!form->searchingByName());
    QCOMPARE(form->qryDaftar->recordCount(), 100);
    QVERIFY(m_messages->messages.isEmpty());
}

void PesertaPagingTest::newPilgrimShowsOnItsPage()
{
    // 200 pilgrims fill exactly two pages.
    fillPilgrims(*m_db, 200);
    auto *form = new TfrmDataPeserta;
    form->show();
    form->openList();
    QCOMPARE(form->pageCount(), 2);
    form->trigger(form->_Insert);
    QTest::keyClicks(form->edtNama, QStringLiteral("PESERTA BARU"));
    form->qryDaftar->setValue(QStringLiteral("jnskelamin"), QStringLiteral("Perempuan"));
    // postRow returning true means the row was saved. The form then recomputes the page count and
    // moves to the page that holds the new row.
    QVERIFY(form->postRow());
    // The 201st pilgrim opens a third page, which is shown with the new row current.
    QCOMPARE(form->pageCount(), 3);
    QCOMPARE(form->currentPage(), 3);
    QCOMPARE(form->qryDaftar->text(QStringLiteral("nama")), QString("PESERTA BARU"));
    QCOMPARE(form->pager->lblPages->text(), QString(" dari 3"));
}

void PesertaPagingTest::clearedSearchAndRefreshShowWhatTheBoxSays()
{
    // After the name box was emptied with its clear button the list still
    // held one of two pilgrims, and "Cetak" printed that one.
    auto *form = new TfrmDataPeserta;
    form->show();
    form->openList();
    // The fixture's two pilgrims fit on one page.
    QCOMPARE(form->qryDaftar->recordCount(), 2);
    form->pager->edtCariNama->setText(QStringLiteral("siti"));
    QTest::keyClick(form->pager->edtCariNama, Qt::Key_Return);
    QCOMPARE(form->qryDaftar->recordCount(), 1);
    // Clearing the box without Enter must already bring back both pilgrims. The refresh that
    // follows must not apply the old "siti" again.
    form->pager->edtCariNama->clear();   // what the clear button does
    QVERIFY(!form->searchingByName());
    QCOMPARE(form->qryDaftar->recordCount(), 2);
    form->trigger(form->_Refresh);
    QCOMPARE(form->qryDaftar->recordCount(), 2);
    // A name typed without Enter: Refresh shows what the box says.
    form->pager->edtCariNama->setText(QStringLiteral("ahmad"));
    // The text was set without Enter, so no search has run yet. Refresh reads the box and searches
    // for it.
    form->trigger(form->_Refresh);
    QVERIFY(form->searchingByName());
    QCOMPARE(form->qryDaftar->recordCount(), 1);
    QCOMPARE(form->qryDaftar->text("nama"), QString("AHMAD FAUZI"));
    QVERIFY(m_messages->messages.isEmpty());
}

JELAVA_TEST_MAIN(PesertaPagingTest)
#include "tst_pesertapaging.moc"
