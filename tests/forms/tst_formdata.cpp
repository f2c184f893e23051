// The list form bases against a real table: search timing, sorting, the
// footer, actions by rights, pick mode, editing in the detail panel, the
// date range of the transaction lists and the entry cycle.

#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "forms/DataGrid.h"
#include "forms/FieldBinder.h"
#include "forms/FormDataDtl.h"
#include "forms/FormDataTrans.h"
#include "forms/FormTransaksi.h"
#include "forms/Glyphs.h"
#include "forms/GridFooter.h"
#include "forms/MdiHost.h"
#include "units/CompanySettings.h"
#include "units/KxDB.h"
#include "units/SqlLiterals.h"
#include "TestMain.h"

#include <QDateEdit>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace {

// A master-data form over the test table.
class TfrmDataKotaForm : public TfrmDataDtl
{
public:
    QLineEdit *edtNama;
    QLineEdit *edtKode;
    QLineEdit *edtSaldo;
    TfrmDataKotaForm()
    {
        // SetMenuIndex(12) ties this form's actions to the rights that grantAll stores at index
        // 12.
        SetTitle(QStringLiteral("Data Kota"));
        SetSQL(QStringLiteral("select * from kota"));
        SetColumns({{QStringLiteral("kode"), QStringLiteral("Kode")}, {QStringLiteral("nama"), QStringLiteral("Nama")}});
        SetMenuIndex(12);
        edtKode = new QLineEdit(pnlDtl);
        edtNama = new QLineEdit(pnlDtl);
        dtlLayout->addRow(QStringLiteral("Kode"), edtKode);
        dtlLayout->addRow(QStringLiteral("Nama"), edtNama);
        // bindText links an edit to a column in both directions. bindDisplay below only shows the
        // value, and displayShowsMoney expects that box to be read-only.
        fields->bindText(edtKode, QStringLiteral("kode"));
        fields->bindText(edtNama, QStringLiteral("nama"));
        edtSaldo = new QLineEdit(pnlDtl);
        dtlLayout->addRow(QStringLiteral("Saldo"), edtSaldo);
        fields->bindDisplay(edtSaldo, QStringLiteral("saldo"));
        // Runs before each post. A true condition in CheckRequired stops the post with "<label>
        // harus diisi" (here "Nama kota harus diisi") and keeps the row in edit.
        qryDaftar->BeforePost.push_back([this](TKxDataset &d) {
            CheckRequired(edtNama, QStringLiteral("Nama kota"), d.text("nama").trimmed().isEmpty());
        });
    }
};

// Opens the company dataset the list reports print their header from.
class TfrmDataKotaCompany : public TfrmDataKotaForm
{
public:
    using TfrmData::companyDataset;
};

class TfrmDataMutasi : public TfrmDataTrans
{
public:
    // Counts calls of _FilterExecute, so dateRangeActions can tell how many times the range
    // actions asked for a new filter.
    int filters = 0;
    TfrmDataMutasi()
    {
        SetSQL(QStringLiteral("select * from kota"));
        SetMenuIndex(12);
    }
    void _FilterExecute() override { ++filters; }
};

// An entry form whose save writes two rows; the second can be made to fail.
class TfrmTransUji : public TfrmTransaksi
{
public:
    QLineEdit *edtNama;
    // When true, the second insert reuses kode 'X1'. The unique key on kode rejects it, which
    // makes the save fail after the first row was written.
    bool failSecond = false;
    TfrmTransUji()
    {
        edtNama = new QLineEdit(pnlTrans);
        auto *l = new QVBoxLayout(pnlTrans);
        l->addWidget(edtNama);
    }
    // Runs before _OnSave. An empty or blank name stops the save with "Nama harus diisi".
    void _OnValidasiInput() override
    {
        CheckRequired(edtNama, QStringLiteral("Nama"), edtNama->text().trimmed().isEmpty());
    }
    // As a service would: both statements in one transaction.
    void _OnSave(TKxConnection &connection) override
    {
        // Both inserts run in one transaction. If the second one throws, the first is undone too,
        // and entryCycleRollsBackAndKeepsInput expects no X row left afterwards.
        connection.inTransaction([this](TKxConnection &tx) {
            // The typed name goes through QuoteStr before it is placed into the SQL text.
            tx.exec(QStringLiteral("insert into kota (kode, nama) values ('X1', %1)").arg(QuoteStr(edtNama->text())));
            tx.exec(failSecond ? QStringLiteral("insert into kota (kode, nama) values ('X1', 'dup')")
                               : QStringLiteral("insert into kota (kode, nama) values ('X2', 'ok')"));
        });
    }
};

void grantAll(int menuIndex, quint8 bits)
{
    // Clears the user first, so rights set by an earlier test function cannot carry over.
    CurrentUser.clear();
    CurrentUser.userId = 1;
    // Only one menu slot gets the bits. The forms here use index 12, which is what the callers
    // pass.
    CurrentUser.rights[std::size_t(menuIndex)] = bits;
}

} // namespace

class FormDataTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void searchRefreshesOnceAfterTyping();
    void emptyingKeywordFiltersAtOnce();
    void headerClickTogglesSort();
    void footerCountsAndFollowsColumns();
    void actionsByRights_data();
    void actionsByRights();
    void shortcutWithoutRightExplains();
    void pickMode();
    void editPostAndRequiredField();
    void displayShowsMoney();
    void deleteAsksFirst();
    void dateRangeActions();
    void entryCycleRollsBackAndKeepsInput();
    void cancelAsksOnlyAfterTyping();
    void closingAfterASaveAsksNothing_data();
    void closingAfterASaveAsksNothing();
    void listsFollowASaveElsewhere();
    void companyDatasetHasItsRowWithoutLogo();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void FormDataTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    InitIconTheme();
}

void FormDataTest::init()
{
    // Each test function gets its own TestDatabase, keyed by the function's name, and a freshly
    // created table with the same four rows.
    m_db = std::make_unique<TestDatabase>(QTest::currentTestFunction());
    m_db->exec("create table kota (idkota int auto_increment primary key, kode varchar(10) not null unique, "
               "nama varchar(40) not null, saldo decimal(19,4) default 0)");
    // The saldo values 250.5 and 1500 are the ones displayShowsMoney expects to see formatted.
    m_db->exec("insert into kota (kode, nama, saldo) values ('BDG', 'Bandung', 1500), ('JKT', 'Jakarta', 250.5), "
               "('SBY', 'Surabaya', 0), ('MDN', 'Medan', 10)");
    // The recorder collects shown messages and confirmation questions. Its answer field decides
    // how confirmations are answered.
    m_messages = std::make_unique<MessageRecorder>();
    // 31 is the "everything" row of actionsByRights, so every action is allowed unless a test
    // narrows the rights.
    grantAll(12, 31);
}

void FormDataTest::cleanup()
{
    // Tears down in the reverse order of init, and clears the user that grantAll filled.
    m_messages.reset();
    m_db.reset();
    CurrentUser.clear();
}

void FormDataTest::searchRefreshesOnceAfterTyping()
{
    TfrmDataKotaForm form;
    // Pick mode is turned on so the enabled state of _Pilih can be watched while typing.
    form.SetPickMode(true);
    form.show();
    form.openList();
    QSignalSpy fired(form.tmrCari, &QTimer::timeout);
    // Two letters with 50 ms between them; the search timer's timeout signal is counted from here
    // on.
    QTest::keyClicks(form.edtKeyword, "an", Qt::NoModifier, 50);
    QVERIFY(!form._Pilih->isEnabled());          // disabled while typing
    QCOMPARE(form.qryDaftar->recordCount(), 4);  // filter on with the first character: "a"
    // 150 ms after typing the timer has not fired yet. Within one second it fires, and only once.
    QTest::qWait(150);
    QCOMPARE(fired.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(fired.count(), 1, 1000);
    QTest::qWait(400);
    QCOMPARE(fired.count(), 1);                   // once, after typing stopped
    QVERIFY(form._Pilih->isEnabled());
    // "an" matches Bandung and Medan. Jakarta and Surabaya contain an "a" but no "an", so two of
    // the four rows remain.
    QCOMPARE(form.qryDaftar->recordCount(), 2);   // Bandung, Medan
}

void FormDataTest::emptyingKeywordFiltersAtOnce()
{
    TfrmDataKotaForm form;
    form.show();
    form.openList();
    form.edtKeyword->setText("medan");
    // QTRY is needed because a typed keyword only filters after the search timer fires.
    QTRY_COMPARE(form.qryDaftar->recordCount(), 1);
    form.edtKeyword->clear();
    // An emptied keyword resets the filter at once, and the footer count follows right away.
    QCOMPARE(form.qryDaftar->recordCount(), 4);    // no waiting for the timer
    QCOMPARE(form.ftrDaftar->simpleText(), QString("4 data"));
}

void FormDataTest::headerClickTogglesSort()
{
    TfrmDataKotaForm form;
    form.show();
    form.openList();
    // Grid column 1 is nama, because SetColumns lists kode first and nama second.
    const int namaColumn = 1;
    QHeaderView *header = form.dbgDaftar->horizontalHeader();
    // The click lands 5 pixels into the nama section of the header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(namaColumn) + 5, 5));
    // In the dataset, column 2 is nama (select * gives idkota, kode, nama). The first click sorts
    // ascending, so Bandung comes first; the second sorts descending, so Surabaya comes first.
    QCOMPARE(form.qryDaftar->textAt(0, 2), QString("Bandung"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(namaColumn) + 5, 5));
    QCOMPARE(form.qryDaftar->textAt(0, 2), QString("Surabaya"));
    form.trigger(form._Refresh);                    // the sort survives a refresh
    QCOMPARE(form.qryDaftar->textAt(0, 2), QString("Surabaya"));
}

void FormDataTest::footerCountsAndFollowsColumns()
{
    TfrmDataKotaForm form;
    form.show();
    form.openList();
    QCOMPARE(form.ftrDaftar->simpleText(), QString("4 data"));
    QVERIFY(form.ftrDaftar->simpleMode());
    // Totals under their columns follow a column move.
    form.SetFooter({"nama", "kode"}, {"Total", "4"}, {Qt::AlignRight, Qt::AlignLeft}, false);
    QCOMPARE(form.ftrDaftar->panelTexts(), (QStringList{"4", "Total"}));
    // Moving section 1 to position 0 puts nama first, and the footer panels swap to match.
    form.dbgDaftar->horizontalHeader()->moveSection(1, 0);
    QCOMPARE(form.ftrDaftar->panelTexts(), (QStringList{"Total", "4"}));
    QCOMPARE(form.ftrDaftar->panelText("nama"), QString("Total"));
    // Lists of different lengths change nothing.
    form.SetFooter({"nama"}, {"x", "y"}, {Qt::AlignLeft}, false);
    QCOMPARE(form.ftrDaftar->panelText("nama"), QString("Total"));
}

void FormDataTest::actionsByRights_data()
{
    QTest::addColumn<int>("rights");
    QTest::addColumn<bool>("insert");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("remove");
    QTest::newRow("everything") << 31 << true << true << true;
    // Each row sets the rights bits for menu 12 and lists which actions should be enabled.
    QTest::newRow("view and print") << 17 << false << false << false;
    // Rights 2 alone enable nothing, while 3 enables insert, so insert also needs the bit that 3
    // adds to 2.
    QTest::newRow("insert without view") << 2 << false << false << false;
    QTest::newRow("view insert") << 3 << true << false << false;
    QTest::newRow("view edit delete") << 13 << false << true << true;
}

void FormDataTest::actionsByRights()
{
    QFETCH(int, rights);
    QFETCH(bool, insert);
    QFETCH(bool, edit);
    QFETCH(bool, remove);
    grantAll(12, quint8(rights));
    TfrmDataKotaForm form;
    form.show();
    form.openList();
    QCOMPARE(form._Insert->isEnabled(), insert);
    QCOMPARE(form._Edit->isEnabled(), edit);
    QCOMPARE(form._Delete->isEnabled(), remove);
    // The Tambah button follows the Insert action.
    QCOMPARE(form.btnTambah->isEnabled(), insert);
    // An empty list disables edit and delete whatever the rights.
    m_db->exec("delete from kota");
    form.trigger(form._Refresh);
    QVERIFY(!form._Edit->isEnabled());
    QVERIFY(!form._Delete->isEnabled());
}

void FormDataTest::shortcutWithoutRightExplains()
{
    // 17 is the "view and print" row, which has no insert right.
    grantAll(12, 17);
    TfrmDataKotaForm form;
    form.show();
    form.openList();
    // Triggering the disabled Insert action, as a shortcut would, shows the error and does not
    // start an insert.
    form.trigger(form._Insert);
    QCOMPARE(m_messages->lastText(), QString("Anda tidak diperkenankan mengakses menu ini"));
    QCOMPARE(m_messages->messages.last().first, MessageKind::Error);
    QVERIFY(!form.qryDaftar->isEditing());
}

void FormDataTest::pickMode()
{
    // The form is on the heap because exec() runs it as a modal dialog. Delete-on-close is turned
    // off before exec(), so the chosen row can still be read afterwards, and the form is deleted
    // by hand.
    auto *form = new TfrmDataKotaForm();
    form->SetPickMode(true);
    // Pick mode shows the pick button and hides the refresh button.
    QVERIFY(form->btnPilih->isVisibleTo(form));
    QVERIFY(!form->btnRefresh->isVisibleTo(form));
    form->edtKeyword->setText("jak");
    form->openList();
    // The single shot runs inside exec()'s event loop. After 500 ms the search timer has already
    // applied "jak" and enabled _Pilih, and then Enter on the grid picks the current row and
    // accepts the dialog.
    QTimer::singleShot(500, form, [form] {
        QVERIFY(form->_Pilih->isEnabled());
        QTest::keyClick(form->dbgDaftar, Qt::Key_Return);
    });
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(form->exec(), int(QDialog::Accepted));
    // "jak" leaves only Jakarta, so the picked row is JKT.
    QCOMPARE(form->qryDaftar->text("kode"), QString("JKT"));
    delete form;
}

void FormDataTest::editPostAndRequiredField()
{
    TfrmDataKotaForm form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.openList();
    // The detail panel is hidden while browsing. Insert shows it and makes the bound edits
    // writable.
    form.setDetailVisibleWhileBrowsing(false);
    QVERIFY(!form.pnlDetail->isVisible());
    form.trigger(form._Insert);
    QVERIFY(form.qryDaftar->isEditing());
    QVERIFY(form.pnlDetail->isVisible());
    QVERIFY(!form.edtNama->isReadOnly());
    QCOMPARE(form.edtNama->palette().color(QPalette::Base), TKxFieldBinder::EditingColor);
    QTest::keyClicks(form.edtKode, "CMH");
    // Posting with only a kode runs the BeforePost check on nama.
    form.btnPost->click();
    // The required name stops the post and keeps the row being inserted.
    QCOMPARE(m_messages->lastText(), QString("Nama kota harus diisi"));
    QVERIFY(form.qryDaftar->isEditing());
    QCOMPARE(form.edtKode->text(), QString("CMH"));
    // A quote and a backslash in the name check that the text is stored and read back unchanged.
    QTest::keyClicks(form.edtNama, "Cimahi 'Kota' \\ Baru");
    // Ctrl+S posts, which ends the edit and hides the detail panel again.
    QTest::keyClick(form.edtNama, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!form.qryDaftar->isEditing());
    QVERIFY(!form.pnlDetail->isVisible());
    QCOMPARE(KxDB->GetValue("select nama from kota where kode='CMH'", vkText).toString(), QString("Cimahi 'Kota' \\ Baru"));
    QCOMPARE(form.qryDaftar->text("kode"), QString("CMH"));
    // A duplicate code fails with the duplicate message and stays in edit.
    form.trigger(form._Edit);
    form.edtKode->clear();
    QTest::keyClicks(form.edtKode, "BDG");
    form.btnPost->click();
    QCOMPARE(m_messages->lastText(), QString("Kode BDG sudah ada"));
    QVERIFY(form.qryDaftar->isEditing());
    // Esc ends the edit (the question asked first is tested with the
    // daily-use behaviours); without anyone to ask the input is dropped and
    // the form stays open.
    QTest::keyClick(form.edtKode, Qt::Key_Escape);
    // The row is no longer in edit, but the form stays open.
    QVERIFY(!form.qryDaftar->isEditing());
    QVERIFY(form.isVisible());
}

void FormDataTest::displayShowsMoney()
{
    // A read-only box bound to a decimal column shows its formatted value.
    TfrmDataKotaForm form;
    form.show();
    form.openList();
    QVERIFY(form.qryDaftar->locate(QStringLiteral("kode"), QStringLiteral("JKT")));
    // Amounts use a comma for decimals and a dot for thousands, without the trailing zeros of
    // decimal(19,4): 250.5 shows as "250,5" and 1500 as "1.500".
    QCOMPARE(form.edtSaldo->text(), QString("250,5"));
    QVERIFY(form.qryDaftar->locate(QStringLiteral("kode"), QStringLiteral("BDG")));
    QCOMPARE(form.edtSaldo->text(), QString("1.500"));
    QVERIFY(form.edtSaldo->isReadOnly());
}

void FormDataTest::deleteAsksFirst()
{
    TfrmDataKotaForm form;
    form.show();
    form.openList();
    // A "no" answer to the confirmation leaves all four rows in place.
    m_messages->answer = false;
    form.trigger(form._Delete);
    QCOMPARE(m_messages->confirmations.last(), QString("Yakin ingin menghapus data?"));
    QCOMPARE(KxDB->GetValue("select count(*) from kota", vkInteger).toInt(), 4);
    m_messages->answer = true;
    form.trigger(form._Delete);
    QCOMPARE(KxDB->GetValue("select count(*) from kota", vkInteger).toInt(), 3);
    // A confirmed delete removes one row, and the footer count drops to 3.
    QCOMPARE(form.ftrDaftar->simpleText(), QString("3 data"));
}

void FormDataTest::dateRangeActions()
{
    TfrmDataMutasi form;
    // By default the range is the database server's current month, from its first day to its last.
    const QDateTime server = KxDB->ServerTime();
    QCOMPARE(form.dateFrom(), QDate(server.date().year(), server.date().month(), 1));
    QCOMPARE(form.dateTo().day(), server.date().daysInMonth());
    form.setRange(QDate(2024, 3, 31), QDate(2024, 3, 31));
    // From 31 March 2024, the previous month is February of a leap year, so the range ends on the
    // 29th.
    form._PrevMonth->trigger();
    QCOMPARE(form.dateFrom(), QDate(2024, 2, 1));
    QCOMPARE(form.dateTo(), QDate(2024, 2, 29));
    form._NextMonth->trigger();
    QCOMPARE(form.dateFrom(), QDate(2024, 3, 1));
    QCOMPARE(form.dateTo(), QDate(2024, 3, 31));
    // The day before 1 March 2024 is 29 February, which becomes both ends of the range.
    form._PrevDay->trigger();   // a month becomes the single day before it
    QCOMPARE(form.dateFrom(), QDate(2024, 2, 29));
    QCOMPARE(form.dateTo(), QDate(2024, 2, 29));
    form._NextDay->trigger();
    QCOMPARE(form.dateFrom(), QDate(2024, 3, 1));
    form._Today->trigger();
    // Today is the local date from QDate::currentDate, not the server's date.
    QCOMPARE(form.dateFrom(), QDate::currentDate());
    QCOMPARE(form.dateTo(), QDate::currentDate());
    form._ThisMonth->trigger();
    QCOMPARE(form.dateFrom().day(), 1);
    // Six range actions were triggered and six filters were counted, so setRange and the
    // constructor add none.
    QCOMPARE(form.filters, 6);
    // dateFromSQL is the quoted literal of dateFrom at midnight.
    QCOMPARE(form.dateFromSQL(), QuoteDateTime(QDateTime(form.dateFrom(), QTime(0, 0))));
}

void FormDataTest::entryCycleRollsBackAndKeepsInput()
{
    grantAll(12, 31);
    TfrmTransUji form;
    int saved = 0;
    // Counts the calls made after a successful save.
    form._OnAfterSaved = [&] { ++saved; };
    // start() opens a new document before the form is shown.
    form.start();
    form.show();
    // Validation: nothing typed.
    form.btnSimpan->click();
    QCOMPARE(m_messages->lastText(), QString("Nama harus diisi"));
    // A failing second statement rolls back the first and keeps the input.
    form.failSecond = true;
    QTest::keyClicks(form.edtNama, "Ahmad");
    form.btnSimpan->click();
    // The failing second statement is reported as a duplicate of X1.
    QCOMPARE(m_messages->lastText(), QString("Kode X1 sudah ada"));
    // The transaction was rolled back, so no row starting with X is left, and the typed input and
    // the save button are kept.
    QCOMPARE(KxDB->GetValue("select count(*) from kota where kode like 'X%'", vkInteger).toInt(), 0);
    QCOMPARE(form.edtNama->text(), QString("Ahmad"));
    QVERIFY(form.btnSimpan->isEnabled());
    QCOMPARE(saved, 0);
    // Then it saves both rows in one go, tells the caller and clears.
    form.failSecond = false;
    form.btnSimpan->click();
    QCOMPARE(KxDB->GetValue("select count(*) from kota where kode like 'X%'", vkInteger).toInt(), 2);
    QCOMPARE(saved, 1);
    // After a successful save the form clears for the next document.
    QCOMPARE(form.edtNama->text(), QString());
}

void FormDataTest::cancelAsksOnlyAfterTyping()
{
    {
        TfrmTransUji form;
        form.start();
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        form.show();
        // Esc with nothing typed closes the form without any question.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(m_messages->confirmations.isEmpty());
        QVERIFY(!form.isVisible());
    }
    {
        TfrmTransUji form;
        form.start();
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.edtNama->setFocus();
        // A single typed letter is enough to count as input.
        QTest::keyClicks(form.edtNama, "x");
        m_messages->answer = false;
        QTest::keyClick(form.edtNama, Qt::Key_Escape);
        QVERIFY(!m_messages->confirmations.isEmpty());
        QCOMPARE(m_messages->confirmations.last(), QString("Anda yakin ingin membatalkan transaksi?"));
        QVERIFY(form.isVisible());
        m_messages->answer = true;
        // With "yes", Batal starts a new document: the input is cleared and the form stays open.
        form.btnBatal->click();
        QCOMPARE(form.edtNama->text(), QString());   // a new document starts again
    }
}

void FormDataTest::closingAfterASaveAsksNothing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Batal") << 0;
    QTest::newRow("close button") << 1;
    QTest::newRow("Esc") << 2;
}

void FormDataTest::closingAfterASaveAsksNothing()
{
    QFETCH(int, how);
    // Closes by the row's method: 0 clicks Batal, 1 clicks the close button, and 2 sends Esc from
    // the name field.
    const auto closeBy = [how](TfrmTransUji &form) {
        if (how == 0)
            form.btnBatal->click();
        else if (how == 1)
            form.btnClose->click();
        else
            QTest::keyClick(form.edtNama, Qt::Key_Escape);
    };
    {
        TfrmTransUji form;
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        form.start();
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Moving into a field is no input.
        QTest::mouseClick(form.edtNama, Qt::LeftButton);
        form.edtNama->setFocus();
        QTRY_VERIFY(form.edtNama->hasFocus());
        QVERIFY(!form.entryStarted());
        QTest::keyClicks(form.edtNama, "Bandung");
        QVERIFY(form.entryStarted());
        form.btnSimpan->click();
        QCOMPARE(KxDB->GetValue("select count(*) from kota where kode like 'X%'", vkInteger).toInt(), 2);
        // Saved: the form is ready for the next document and closes
        // without a question.
        QVERIFY(form.isVisible());
        QCOMPARE(form.edtNama->text(), QString());
        form.edtNama->setFocus();
        QTRY_VERIFY(form.edtNama->hasFocus());
        // The recorder is cleared so only questions asked while closing are counted.
        m_messages->clear();
        closeBy(form);
        // On failure, the questions that were asked are printed.
        QVERIFY2(m_messages->confirmations.isEmpty(), qPrintable(m_messages->confirmations.join(QLatin1Char(' '))));
        QVERIFY(!form.isVisible());
    }
    {
        // Unsaved input: asked about; No keeps the form and the input.
        TfrmTransUji form;
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        form.start();
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.edtNama->setFocus();
        QTRY_VERIFY(form.edtNama->hasFocus());
        QTest::keyClicks(form.edtNama, "Garut");
        m_messages->clear();
        m_messages->answer = false;
        closeBy(form);
        QCOMPARE(m_messages->confirmations, QStringList{QStringLiteral("Anda yakin ingin membatalkan transaksi?")});
        QVERIFY(form.isVisible());
        QCOMPARE(form.edtNama->text(), QStringLiteral("Garut"));
        // Yes: the close button and Esc close the window (Batal starts a
        // new document instead, as above).
        m_messages->answer = true;
        closeBy(form);
        // After "yes", Batal keeps the form open and clears it, while the close button and Esc
        // close it with the text still in the box.
        QCOMPARE(form.isVisible(), how == 0);
        QCOMPARE(form.edtNama->text(), how == 0 ? QString() : QStringLiteral("Garut"));
    }
}

void FormDataTest::listsFollowASaveElsewhere()
{
    TfrmDataKotaForm list;
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    list.show();
    list.openList();
    QCOMPARE(list.qryDaftar->recordCount(), 4);
    QVERIFY(list.qryDaftar->locate(QStringLiteral("kode"), QStringLiteral("JKT")));
    // The list stays on its row and shows what a form saved meanwhile.
    TfrmTransUji form;
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.start();
    form.edtNama->setText(QStringLiteral("Garut"));
    form.btnSimpan->click();
    // Four rows plus the two saved ones make six, and the list keeps its current row on JKT.
    QCOMPARE(list.qryDaftar->recordCount(), 6);
    QCOMPARE(list.qryDaftar->text(QStringLiteral("kode")), QStringLiteral("JKT"));
    // A row being edited keeps its input: no refresh under it.
    list.qryDaftar->edit();
    list.qryDaftar->setValue(QStringLiteral("nama"), QStringLiteral("Jakarta Raya"));
    // The X rows are removed so the next save can insert X1 and X2 again.
    m_db->exec("delete from kota where kode like 'X%'");
    form.edtNama->setText(QStringLiteral("Tasik"));
    form.btnSimpan->click();
    QCOMPARE(KxDB->GetValue("select count(*) from kota where kode like 'X%'", vkInteger).toInt(), 2);
    // The list row being edited keeps its input, because no refresh ran under it.
    QVERIFY(list.qryDaftar->isEditing());
    QCOMPARE(list.qryDaftar->text(QStringLiteral("nama")), QStringLiteral("Jakarta Raya"));
}

void FormDataTest::companyDatasetHasItsRowWithoutLogo()
{
    // The setting table holds the logo that the company dataset reads.
    m_db->exec("create table setting (nama varchar(20) primary key, nilai blob)");
    // A name with quotes checks that the text comes back unchanged.
    CompanySetting[cpNama] = "PT Amanah 'Wisata'";
    TfrmDataKotaCompany form;
    TKxDataset *company = form.companyDataset();
    QCOMPARE(company->recordCount(), 1);
    QCOMPARE(company->text("NamaPerusahaan"), QString("PT Amanah 'Wisata'"));
    // Without a logo row the dataset still has its one row, with a null Logo.
    QVERIFY(company->isNull("Logo"));
    m_db->exec("insert into setting values ('logo', x'ffd8ff')");
    // A new form is built after the insert so that it reads the logo row.
    TfrmDataKotaCompany again;
    QCOMPARE(again.companyDataset()->asBytes("Logo"), QByteArray("\xff\xd8\xff"));
    // Clears the company name so later test functions do not see it.
    CompanySetting[cpNama].clear();
}

JELAVA_TEST_MAIN(FormDataTest)
#include "tst_formdata.moc"
