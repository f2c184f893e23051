// The "all or one" filter of the lists: the "Semua …" box starts ticked
// with its field locked as the list wants it; a choice made with the
// button or by typing in the field unticks the box and filters once;
// ticking the box again forgets the choice (or, where the list keeps it,
// unticking brings it back); a null choice ticks it.

#include "forms/AllOrOneFilter.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Row type the fake picker fills; `bindPick` is instantiated with it, and the second lambda in
// `bindFakePicker` turns it into a `Choice`.
struct TAllOrOnePicked
{
    QVariant id;
    QString nama;
};

} // namespace

class AllOrOneFilterTest : public QObject
{
    Q_OBJECT

private slots:
    void startsWithAll_data();
    void startsWithAll();
    void buttonChoiceUnticks();
    void typedTextOpensThePicker();
    void tickingForgetsTheChoice();
    void nullChoiceTicks();
    void keptChoiceComesBack();

private:
    // A picker that answers with one row and remembers what it was asked.
    static void bindFakePicker(TAllOrOneFilter &filter, QStringList &asked)
    {
        // The first lambda gets the text the search starts from and fills `picked`; returning true
        // reports that a row was picked. The second lambda maps that row to the filter's `Choice`
        // of id and name. Each text the filter asks with is appended to the caller's `asked` list.
        filter.bindPick<TAllOrOnePicked>(
            [&asked](const QString &text, TAllOrOnePicked &picked) {
                asked << text;
                // Every call answers with id 7 and name "UMRAH PLUS", which is what the tests
                // expect to see in `id()` and in the edit.
                picked = {QVariant(7), QStringLiteral("UMRAH PLUS")};
                return true;
            },
            [](const TAllOrOnePicked &p) { return TAllOrOneFilter::Choice{p.id, p.nama}; });
    }
};

void AllOrOneFilterTest::startsWithAll_data()
{
    // The lock travels through the data table as an int and is cast back with
    // `TAllOrOneFilter::Lock(lock)` when the filter is built.
    QTest::addColumn<int>("lock");
    QTest::addColumn<bool>("editEnabled");
    QTest::addColumn<bool>("buttonEnabled");
    // Each row gives the expected enabled state of the edit and the button while the box is
    // ticked: `Edit` locks only the edit, `Row` both, `Button` only the button, `None` neither.
    QTest::newRow("box locked") << int(TAllOrOneFilter::Lock::Edit) << false << true;
    QTest::newRow("whole field locked") << int(TAllOrOneFilter::Lock::Row) << false << false;
    QTest::newRow("button locked") << int(TAllOrOneFilter::Lock::Button) << true << false;
    QTest::newRow("nothing locked") << int(TAllOrOneFilter::Lock::None) << true << true;
}

void AllOrOneFilterTest::startsWithAll()
{
    QFETCH(int, lock);
    QFETCH(bool, editEnabled);
    QFETCH(bool, buttonEnabled);
    QWidget parent;
    TAllOrOneFilter filter(&parent, QStringLiteral("Semua Paket"), QStringLiteral("chkSemuaPaket"),
                           QStringLiteral("edtPaket"), QStringLiteral("btnPaket"), TAllOrOneFilter::Lock(lock));
    QCOMPARE(filter.all->text(), QString("Semua Paket"));
    QCOMPARE(filter.all->objectName(), QString("chkSemuaPaket"));
    QVERIFY(filter.isAll());
    QVERIFY(filter.id().isNull());
    // `isEnabledTo(&parent)` checks the widget's own enabled state up to the parent, so the test
    // works without showing the parent.
    QCOMPARE(filter.field.edit->isEnabledTo(&parent), editEnabled);
    QCOMPARE(filter.field.button->isEnabledTo(&parent), buttonEnabled);
    // Unticked, the field is open whatever the lock.
    filter.all->setChecked(false);
    QVERIFY(filter.field.edit->isEnabledTo(&parent));
    QVERIFY(filter.field.button->isEnabledTo(&parent));
}

void AllOrOneFilterTest::buttonChoiceUnticks()
{
    QWidget parent;
    TAllOrOneFilter filter(&parent, QStringLiteral("Semua Paket"), QString(), QStringLiteral("edtPaket"),
                           QStringLiteral("btnPaket"));
    QStringList asked;
    bindFakePicker(filter, asked);
    // The spy is made after the picker is bound and before the click, so it counts only what the
    // choice itself emits.
    QSignalSpy changed(&filter, &TAllOrOneFilter::changed);
    // A click on the button asks the picker with an empty text, so `asked` ends up holding one
    // empty string.
    filter.field.button->click();
    QCOMPARE(asked, QStringList{QString()});
    QVERIFY(!filter.isAll());
    QCOMPARE(filter.id(), QVariant(7));
    QCOMPARE(filter.field.edit->text(), QString("UMRAH PLUS"));
    QVERIFY(filter.field.edit->isEnabledTo(&parent));
    QCOMPARE(changed.count(), 1);   // once, not once more for the box
}

void AllOrOneFilterTest::typedTextOpensThePicker()
{
    QWidget parent;
    TAllOrOneFilter filter(&parent, QStringLiteral("Semua Mitra"), QString(), QStringLiteral("edtAgen"),
                           QStringLiteral("btnAgen"), TAllOrOneFilter::Lock::None);
    QStringList asked;
    bindFakePicker(filter, asked);
    QSignalSpy changed(&filter, &TAllOrOneFilter::changed);
    // The parent is shown so the edit can take the focus and receive the key events.
    parent.show();
    filter.field.edit->setFocus();
    QTest::keyClicks(filter.field.edit, QStringLiteral("umr"));
    QTest::keyClick(filter.field.edit, Qt::Key_Return);
    // The typed "umr" reaches the picker once, as the search text; the edit then shows the picked
    // name instead of what was typed.
    QCOMPARE(asked, QStringList{QStringLiteral("umr")});
    QVERIFY(!filter.isAll());
    QCOMPARE(filter.field.edit->text(), QString("UMRAH PLUS"));
    QCOMPARE(changed.count(), 1);
}

void AllOrOneFilterTest::tickingForgetsTheChoice()
{
    QWidget parent;
    TAllOrOneFilter filter(&parent, QStringLiteral("Semua Karyawan"), QString(), QStringLiteral("edtKaryawan"),
                           QStringLiteral("btnKaryawan"));
    // Chosen before the spy exists, so this change is not counted below.
    filter.choose(QVariant(3), QStringLiteral("BUDI"));
    QSignalSpy changed(&filter, &TAllOrOneFilter::changed);
    // After `choose` the box is unticked; this click ticks it.
    filter.all->click();
    QVERIFY(filter.isAll());
    QVERIFY(filter.id().isNull());
    QVERIFY(filter.field.edit->text().isEmpty());
    QVERIFY(!filter.field.edit->isEnabledTo(&parent));
    QCOMPARE(changed.count(), 1);
    // Unticked again by hand: still nothing chosen, the list filters again.
    filter.all->click();
    QVERIFY(!filter.isAll());
    QVERIFY(filter.id().isNull());
    QCOMPARE(changed.count(), 2);
}

void AllOrOneFilterTest::nullChoiceTicks()
{
    QWidget parent;
    TAllOrOneFilter filter(&parent, QStringLiteral("Semua Peserta"), QString(), QStringLiteral("edtPeserta"),
                           QStringLiteral("btnPeserta"), TAllOrOneFilter::Lock::Row);
    filter.choose(QVariant(5), QStringLiteral("SITI"));
    QVERIFY(filter.field.row->isEnabledTo(&parent));
    QSignalSpy changed(&filter, &TAllOrOneFilter::changed);
    // A null id with an empty name ticks the box and emits `changed` exactly once.
    filter.choose(QVariant(), QString());
    QVERIFY(filter.isAll());
    QVERIFY(!filter.field.row->isEnabledTo(&parent));
    QCOMPARE(changed.count(), 1);
}

void AllOrOneFilterTest::keptChoiceComesBack()
{
    QWidget parent;
    TAllOrOneFilter filter(&parent, QStringLiteral("Semua"), QString(), QStringLiteral("edtPaket"),
                           QStringLiteral("btnCariPaket"), TAllOrOneFilter::Lock::Button);
    // With the choice kept, ticking the box leaves `id()` and the text in place, and unticking
    // filters by them again.
    filter.setKeepsChoice(true);
    QSignalSpy changed(&filter, &TAllOrOneFilter::changed);
    // Unticked with none chosen: the list stays as it is.
    filter.all->click();
    QCOMPARE(changed.count(), 0);
    QVERIFY(filter.field.button->isEnabledTo(&parent));
    // The first emitted change: the box was already unticked, so only the choice counts.
    filter.choose(QVariant(9), QStringLiteral("HAJI PLUS"));
    QCOMPARE(changed.count(), 1);
    // Ticked again, the id 9 and "HAJI PLUS" stay, while `Lock::Button` disables the button.
    filter.all->click();
    QVERIFY(filter.isAll());
    QCOMPARE(filter.id(), QVariant(9));
    QCOMPARE(filter.field.edit->text(), QString("HAJI PLUS"));
    QVERIFY(!filter.field.button->isEnabledTo(&parent));
    QCOMPARE(changed.count(), 2);
    // Unticked, the kept id 9 filters again; that is the third change.
    filter.all->click();
    QVERIFY(!filter.isAll());
    QCOMPARE(filter.id(), QVariant(9));
    QCOMPARE(changed.count(), 3);
}

JELAVA_TEST_MAIN(AllOrOneFilterTest)
#include "tst_allorone.moc"
