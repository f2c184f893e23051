// The form bases as a counter clerk uses them all day: the wheel over a
// box without the focus scrolls the panel instead of changing the box, a
// date or a time typed whole becomes that date or time or is refused (never
// half of it), a
// row changed meanwhile by another workstation is not overwritten, input
// not yet saved is asked about before Esc or closing drops it, a lookup
// reads its list when editing begins, and the server's refusals come in
// Indonesian (a duplicate code, a text longer than its column).

#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "forms/FieldBinder.h"
#include "forms/FormDataDtl.h"
#include "forms/Glyphs.h"
#include "forms/InputGuard.h"
#include "forms/SaveQuestion.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "TestMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A minimal detail form over table `kota`, with code and name edits and an island lookup. Its menu
// index 12 is the one `init` grants rights on.
class TfrmDataKota : public TfrmDataDtl
{
public:
    QLineEdit *edtKode;
    QLineEdit *edtNama;
    QComboBox *cmbPulau;
    TfrmDataKota()
    {
        // The form lives on the stack in every test, and `unsavedInputIsAskedAbout` calls
        // `close()` on it; with delete-on-close Qt would also delete it.
        setAttribute(Qt::WA_DeleteOnClose, false);
        SetTitle(QStringLiteral("Data Kota"));
        SetSQL(QStringLiteral("select * from kota"));
        SetColumns({{QStringLiteral("kode"), QStringLiteral("Kode")}, {QStringLiteral("nama"), QStringLiteral("Nama")}});
        // The base's right check reads `CurrentUser.rights[12]`, which `init` sets.
        SetMenuIndex(12);
        edtKode = new QLineEdit(pnlDtl);
        edtNama = new QLineEdit(pnlDtl);
        cmbPulau = new QComboBox(pnlDtl);
        dtlLayout->addRow(QStringLiteral("Kode"), edtKode);
        dtlLayout->addRow(QStringLiteral("Nama"), edtNama);
        dtlLayout->addRow(QStringLiteral("Pulau"), cmbPulau);
        // The bindings tie each widget to a column, so `postRow` writes what the clerk typed into
        // `kode`, `nama` and `idpulau`.
        fields->bindText(edtKode, QStringLiteral("kode"));
        fields->bindText(edtNama, QStringLiteral("nama"));
        // The lookup fills the combo from `pulau`, showing `nama` and storing `idpulau`.
        // `lookupReadsItsListWhenEditingBegins` checks that the list is read again on insert.
        fields->bindLookup(cmbPulau, QStringLiteral("idpulau"), QStringLiteral("select idpulau, nama from pulau order by nama"),
                           QStringLiteral("idpulau"), QStringLiteral("nama"));
    }
};

// Sends one wheel notch downward straight to the widget with `sendEvent`, so neither the cursor
// nor the focus moves.
void wheel(QWidget *widget)
{
    const QPointF at(5, 5);
    // The arguments are the local and global positions, a zero pixel delta, an angle delta of -120
    // on the vertical axis, no buttons or modifiers, no scroll phase, and not inverted.
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Counts `kota` rows matching a raw SQL condition pasted onto the query; the callers pass fixed
// literals. The count is read from the first column of the first row.
int count(TestDatabase &db, const QString &where)
{
    return db.connection().select(QStringLiteral("select count(*) from kota where ") + where)->valueAt(0, 0).toInt();
}

} // namespace

class DailyUseTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wheelGoesToThePanelUnlessTheBoxHasFocus();
    void typedDateIsTakenWhole_data();
    void typedDateIsTakenWhole();
    void typedTimeIsTakenWhole_data();
    void typedTimeIsTakenWhole();
    void staleRowIsRefusedNotOverwritten();
    void unsavedInputIsAskedAbout();
    void lookupReadsItsListWhenEditingBegins();
    void refusalsComeInIndonesian_data();
    void refusalsComeInIndonesian();

private:
    // Stays null in the wheel and typed-input tests, which use no database.
    std::unique_ptr<TestDatabase> m_db;
    // Records the messages shown, so a test can read `lastText()` after a refusal.
    std::unique_ptr<MessageRecorder> m_messages;
};

void DailyUseTest::initTestCase()
{
    InitIconTheme();
    // Installed once in `initTestCase`, before any test function runs, and never removed.
    TInputGuard::install();
}

void DailyUseTest::init()
{
    m_messages = std::make_unique<MessageRecorder>();
    // The wheel and typed-input tests need no server or rows, so they return before the server
    // check and run without a test server.
    if (QByteArray(QTest::currentTestFunction()).startsWith("wheel")
        || QByteArray(QTest::currentTestFunction()).startsWith("typed"))
        return;
    REQUIRE_TEST_SERVER();
    // Each test function gets its own database, named after the function.
    m_db = std::make_unique<TestDatabase>(QTest::currentTestFunction());
    m_db->exec("create table pulau (idpulau int primary key, nama varchar(40) not null)");
    // The unique key on `kode` produces the "code taken" refusal, and `varchar(40)` on `nama`
    // produces the too-long one. `saldo` lets the stale-row test show that a column the form did
    // not change keeps another workstation's value.
    m_db->exec("create table kota (idkota int auto_increment primary key, kode varchar(10) not null, "
               "nama varchar(40) not null, idpulau int null, saldo decimal(19,4) default 0, unique key kode (kode))");
    m_db->exec("insert into pulau values (1, 'Jawa')");
    // Two rows, BDG and JKT; `refusalsComeInIndonesian` checks that the count stays 2.
    m_db->exec("insert into kota (kode, nama, idpulau, saldo) values ('BDG', 'Bandung', 1, 1500), "
               "('JKT', 'Jakarta', 1, 250)");
    CurrentUser.clear();
    CurrentUser.userId = 1;
    // Right bits 31 on menu index 12, the index `TfrmDataKota` sets, so the right check lets every
    // action through.
    CurrentUser.rights[12] = 31;
}

void DailyUseTest::cleanup()
{
    // The handler captures `asked` and `answer` from `unsavedInputIsAskedAbout` by reference;
    // clearing it keeps those dead locals from being used later.
    SaveQuestionHandler = nullptr;
    m_messages.reset();
    m_db.reset();
    CurrentUser.clear();
}

void DailyUseTest::wheelGoesToThePanelUnlessTheBoxHasFocus()
{
    QWidget top;
    auto *outer = new QVBoxLayout(&top);
    auto *area = new QScrollArea(&top);
    outer->addWidget(area);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *date = new QDateEdit(content);
    auto *combo = new QComboBox(content);
    combo->addItems({QStringLiteral("Haji"), QStringLiteral("Umroh"), QStringLiteral("Wisata")});
    layout->addWidget(date);
    layout->addWidget(combo);
    // The 2000-pixel spacing makes the content much taller than the 200-pixel window, so the
    // scroll bar has room to move.
    layout->addSpacing(2000);
    area->setWidget(content);
    area->setWidgetResizable(true);
    top.resize(300, 200);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    const QDate rencanaPulang(2026, 3, 10);
    date->setDate(rencanaPulang);
    QCOMPARE(date->focusPolicy(), Qt::StrongFocus);   // a wheel never gives it the focus

    // Scrolling the panel with the pointer over the boxes.
    wheel(date);
    // Unfocused, the date box ignores the wheel and the scroll area scrolls instead.
    QCOMPARE(date->date(), rencanaPulang);
    QVERIFY(area->verticalScrollBar()->value() > 0);
    const int scrolled = area->verticalScrollBar()->value();
    wheel(combo);
    QCOMPARE(combo->currentIndex(), 0);
    // The combo box also keeps its index, and the panel scrolls further from where the date box
    // left it.
    QVERIFY(area->verticalScrollBar()->value() > scrolled);

    // With the focus the box takes the wheel, as the clerk means it to.
    top.activateWindow();
    // The window must be active before `setFocus` gives the date box real focus.
    QVERIFY(QTest::qWaitForWindowActive(&top));
    date->setFocus();
    QTRY_VERIFY(date->hasFocus());
    wheel(date);
    // Only the change is checked, not its direction or size.
    QVERIFY(date->date() != rencanaPulang);
}

void DailyUseTest::typedDateIsTakenWhole_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");   // invalid: refused
    QTest::addColumn<QString>("message");
    // Day, month and year are accepted with slash, dash or dot separators or none; a two-digit
    // year or a missing year is refused as incomplete.
    QTest::newRow("with slashes") << "05/08/1968" << QDate(1968, 8, 5) << "";
    QTest::newRow("digits only") << "05081968" << QDate(1968, 8, 5) << "";
    QTest::newRow("short day and month") << "5-8-1968" << QDate(1968, 8, 5) << "";
    QTest::newRow("dots") << "31.12.2001" << QDate(2001, 12, 31) << "";
    QTest::newRow("two-digit year") << "05/08/68" << QDate() << "tidak lengkap";
    QTest::newRow("day and month only") << "0508" << QDate() << "tidak lengkap";
    // A date that does not exist is refused with the typed text quoted in the message.
    QTest::newRow("no such day") << "31/02/2020" << QDate() << "Tanggal \"31/02/2020\" tidak ada";
}

void DailyUseTest::typedDateIsTakenWhole()
{
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    QFETCH(QString, message);
    QWidget top;
    auto *layout = new QVBoxLayout(&top);
    auto *date = new QDateEdit(&top);
    auto *next = new QLineEdit(&top);
    layout->addWidget(date);
    layout->addWidget(next);
    top.show();
    top.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&top));
    // No format is set here, so a new `QDateEdit` must already show dd/MM/yyyy.
    QCOMPARE(date->displayFormat(), QStringLiteral("dd/MM/yyyy"));
    const QDate before(2026, 12, 13);
    date->setDate(before);
    date->setFocus();
    QTRY_VERIFY(date->hasFocus());
    date->selectAll();   // as Tab into the box does
    // Each key goes to whichever widget has the focus at that moment, not to the date box itself.
    // The last check makes sure no visible `edtKetikTanggal` box is left behind afterwards.
    for (const QChar ch : typed)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    if (expected.isValid()) {
        QCOMPARE(date->date(), expected);
        QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->lastText()));
    } else {
        // Refused input leaves the earlier date untouched.
        QCOMPARE(date->date(), before);
        QVERIFY2(m_messages->lastText().contains(message), qPrintable(m_messages->lastText()));
        // Esc leaves the box with its date.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(date->date(), before);
    }
    const auto *typing = top.findChild<QLineEdit *>(QStringLiteral("edtKetikTanggal"));
    QVERIFY(!typing || !typing->isVisible());
}

void DailyUseTest::typedTimeIsTakenWhole_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTime>("expected");   // invalid: refused
    QTest::addColumn<QString>("message");
    const QString hm = QStringLiteral("HH:mm");
    const QString hms = QStringLiteral("HH:mm:ss");
    QTest::newRow("with colon") << hm << "08:00" << QTime(8, 0) << "";
    QTest::newRow("digits only") << hm << "0800" << QTime(8, 0) << "";
    // Three digits read as one hour digit and two minute digits: "830" becomes 08:30.
    QTest::newRow("three digits") << hm << "830" << QTime(8, 30) << "";
    // A lone hour digit gets zero minutes: "7" becomes 07:00.
    QTest::newRow("hour alone") << hm << "7" << QTime(7, 0) << "";
    QTest::newRow("dot") << hm << "8.15" << QTime(8, 15) << "";
    QTest::newRow("seconds box, minutes typed") << hms << "14:30" << QTime(14, 30, 0) << "";
    QTest::newRow("seconds typed") << hms << "143015" << QTime(14, 30, 15) << "";
    QTest::newRow("no such hour") << hm << "25:00" << QTime() << "Jam \"25:00\" tidak ada";
    // Five digits fit neither hours and minutes nor hours, minutes and seconds, so they are
    // refused as incomplete.
    QTest::newRow("five digits") << hm << "08000" << QTime() << "tidak lengkap";
}

void DailyUseTest::typedTimeIsTakenWhole()
{
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QTime, expected);
    QFETCH(QString, message);
    QWidget top;
    auto *layout = new QVBoxLayout(&top);
    auto *time = new QTimeEdit(&top);
    time->setDisplayFormat(format);
    auto *next = new QLineEdit(&top);
    layout->addWidget(time);
    layout->addWidget(next);
    top.show();
    top.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&top));
    const QTime before(23, 5, 40);
    time->setTime(before);
    time->setFocus();
    QTRY_VERIFY(time->hasFocus());
    // Ctrl+A selects the whole time; what is typed then replaces all of it.
    QTest::keyClick(time, Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : typed)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    // Tab ends the typing; valid input must then let the focus move on to `next`.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (expected.isValid()) {
        QCOMPARE(time->time(), expected);
        QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->lastText()));
        // The focus move may be processed later, so the check retries.
        QTRY_VERIFY(next->hasFocus());
    } else {
        QCOMPARE(time->time(), before);
        QVERIFY2(m_messages->lastText().contains(message), qPrintable(m_messages->lastText()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(time->time(), before);
    }
    const auto *typing = top.findChild<QLineEdit *>(QStringLiteral("edtKetikTanggal"));
    QVERIFY(!typing || !typing->isVisible());
}

void DailyUseTest::staleRowIsRefusedNotOverwritten()
{
    TfrmDataKota form;
    form.show();
    // `openList` loads the list; `locate` then makes BDG the current row before editing.
    form.openList();
    QVERIFY(form.qryDaftar->locate("kode", "BDG"));
    form.trigger(form._Edit);
    form.edtNama->clear();
    QTest::keyClicks(form.edtNama, QStringLiteral("Kota Bandung"));
    // Another workstation renames the city meanwhile.
    auto other = m_db->openSecondConnection();
    other->exec(QStringLiteral("update kota set nama = 'Bandung Raya' where kode = 'BDG'"));
    // `nama` changed underneath the form, so the post is refused rather than writing over it.
    QVERIFY(!form.postRow());
    QCOMPARE(m_messages->lastText(), QStringLiteral("Data sudah diubah oleh pengguna lain, silakan muat ulang"));
    QVERIFY(form.qryDaftar->isEditing());                      // the input is kept
    QCOMPARE(form.edtNama->text(), QStringLiteral("Kota Bandung"));
    // The database still holds the other workstation's name.
    QCOMPARE(count(*m_db, "kode = 'BDG' and nama = 'Bandung Raya'"), 1);

    // Reloaded, the change goes in; only the changed column is written, so
    // a change of another column made meanwhile stays.
    form.cancelRow();
    // The refresh rereads the row, so the form edits the current version.
    form.trigger(form._Refresh);
    QVERIFY(form.qryDaftar->locate("kode", "BDG"));
    form.trigger(form._Edit);
    form.edtNama->clear();
    QTest::keyClicks(form.edtNama, QStringLiteral("Kota Bandung"));
    // `saldo` changes after the row was reloaded; the later check that it is still 99 shows that
    // only `nama` was written.
    other->exec(QStringLiteral("update kota set saldo = 99 where kode = 'BDG'"));
    QVERIFY2(form.postRow(), qPrintable(m_messages->lastText()));
    QCOMPARE(count(*m_db, "kode = 'BDG' and nama = 'Kota Bandung' and saldo = 99"), 1);
    // A row deleted meanwhile says so.
    QVERIFY(form.qryDaftar->locate("kode", "JKT"));
    form.trigger(form._Edit);
    // Appends " Raya" to the loaded name, so the row has an unsaved change when it is deleted
    // elsewhere.
    QTest::keyClicks(form.edtNama, QStringLiteral(" Raya"));
    other->exec(QStringLiteral("delete from kota where kode = 'JKT'"));
    QVERIFY(!form.postRow());
    QVERIFY2(m_messages->lastText().startsWith(QStringLiteral("Data tidak ditemukan lagi")), qPrintable(m_messages->lastText()));
    // Ends the refused edit so the form is left idle.
    form.cancelRow();
}

void DailyUseTest::unsavedInputIsAskedAbout()
{
    const QString question = QStringLiteral("Data belum disimpan. Simpan perubahan?");
    QStringList asked;
    // `answer` is captured by reference; setting it before each step chooses the reply to the next
    // question.
    NSaveAnswer answer = saCancel;
    SaveQuestionHandler = [&](const QString &text) {
        asked << text;
        return answer;
    };
    TfrmDataKota form;
    form.show();
    form.openList();
    // Nothing typed: Esc just ends the new row.
    form.trigger(form._Insert);
    // With nothing typed, Esc ends the new row without asking.
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.qryDaftar->isEditing());
    QVERIFY(asked.isEmpty());

    form.trigger(form._Insert);
    QTest::keyClicks(form.edtKode, QStringLiteral("PLG"));
    QTest::keyClicks(form.edtNama, QStringLiteral("Palembang"));
    answer = saCancel;
    QTest::keyClick(&form, Qt::Key_Escape);
    // `value(0)` gives an empty string if nothing was asked, so the comparison fails instead of
    // crashing.
    QCOMPARE(asked.value(0), question);
    QVERIFY(form.qryDaftar->isEditing());                      // Batal: still adding
    QCOMPARE(form.edtNama->text(), QStringLiteral("Palembang"));
    answer = saNo;
    // Answering No at the close button drops the new row but keeps the form open.
    form.btnClose->click();
    QVERIFY(!form.qryDaftar->isEditing());                     // Tidak: dropped
    QCOMPARE(count(*m_db, "kode = 'PLG'"), 0);
    QVERIFY(form.isVisible());

    // Closing the window (its tab, logout, "Keluar") asks too.
    form.trigger(form._Insert);
    QTest::keyClicks(form.edtKode, QStringLiteral("PLG"));
    QTest::keyClicks(form.edtNama, QStringLiteral("Palembang"));
    answer = saCancel;
    // A cancelled question makes `close()` return false and keeps the row being added.
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QVERIFY(form.qryDaftar->isEditing());
    answer = saYes;
    QVERIFY(form.close());                                       // Ya: saved, then closed
    QCOMPARE(count(*m_db, "kode = 'PLG' and nama = 'Palembang'"), 1);
    // Four questions in all: Esc, the close button, the cancelled close and the accepted close.
    QCOMPARE(asked.count(), 4);
}

void DailyUseTest::lookupReadsItsListWhenEditingBegins()
{
    TfrmDataKota form;
    form.show();
    form.openList();
    // Opening the list reads the lookup once, with only Jawa in it.
    QCOMPARE(form.cmbPulau->count(), 1);
    // Added in its own tab meanwhile.
    m_db->exec("insert into pulau values (2, 'Sumatera')");
    form.trigger(form._Insert);
    // Starting an insert rereads the lookup, so the island added afterwards is offered.
    QVERIFY(form.cmbPulau->findText(QStringLiteral("Sumatera")) >= 0);
    form.cancelRow();
}

void DailyUseTest::refusalsComeInIndonesian_data()
{
    QTest::addColumn<QString>("kode");
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("message");
    QTest::newRow("code taken") << "BDG" << "Bandung Lagi" << "Kode BDG sudah ada";
    // Forty-one characters, one more than `varchar(40)` allows.
    QTest::newRow("name too long") << "CRB" << QString(41, QLatin1Char('x'))
                                   << "Isian nama paling banyak 40 karakter (diketik 41)";
}

void DailyUseTest::refusalsComeInIndonesian()
{
    QFETCH(QString, kode);
    QFETCH(QString, nama);
    QFETCH(QString, message);
    TfrmDataKota form;
    form.show();
    form.openList();
    form.trigger(form._Insert);
    QTest::keyClicks(form.edtKode, kode);
    form.edtNama->setText(nama);
    // `setText` does not emit `textEdited`, so the signal is emitted by hand, as typing would emit
    // it.
    emit form.edtNama->textEdited(nama);
    QVERIFY(!form.postRow());
    QCOMPARE(m_messages->lastText(), message);
    QVERIFY(form.qryDaftar->isEditing());
    // The condition "true" counts every row; still 2 means nothing was inserted.
    QCOMPARE(count(*m_db, "true"), 2);
    form.cancelRow();
}

JELAVA_TEST_MAIN(DailyUseTest)
#include "tst_dailyuse.moc"
