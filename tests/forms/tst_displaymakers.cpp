// The read-only boxes a form shows a found row in: the display box the
// cursor passes by, the one a click may enter to copy from, and the
// read-only amount, right-aligned with its decimals.

#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "TestMain.h"

#include <QLineEdit>

class DisplayMakersTest : public QObject
{
    Q_OBJECT

private slots:
    void displayBoxes_data();
    void displayBoxes();
    void figureShowsItsDecimals_data();
    void figureShowsItsDecimals();
};

void DisplayMakersTest::displayBoxes_data()
{
    QTest::addColumn<bool>("clickable");
    QTest::addColumn<int>("focus");
    QTest::newRow("display") << false << int(Qt::NoFocus);
    QTest::newRow("read-only, click to copy") << true << int(Qt::ClickFocus);
}

void DisplayMakersTest::displayBoxes()
{
    QFETCH(bool, clickable);
    QFETCH(int, focus);
    QWidget parent;
    QLineEdit *edit = clickable ? MakeReadOnlyEdit(&parent, QStringLiteral("edtPeserta"))
                                : MakeDisplayEdit(&parent, QStringLiteral("edtPeserta"));
    QCOMPARE(edit->parent(), &parent);
    QCOMPARE(edit->objectName(), QString("edtPeserta"));
    QVERIFY(edit->isReadOnly());
    QCOMPARE(int(edit->focusPolicy()), focus);
    // Typing changes nothing.
    edit->setText(QStringLiteral("SITI AMINAH"));
    parent.show();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("x"));
    QCOMPARE(edit->text(), QString("SITI AMINAH"));
}

void DisplayMakersTest::figureShowsItsDecimals_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("shown");
    QTest::newRow("money") << 2 << "1.500.000,50";
    QTest::newRow("rate") << 4 << "1.500.000,5000";
}

void DisplayMakersTest::figureShowsItsDecimals()
{
    QFETCH(int, decimals);
    QFETCH(QString, shown);
    QWidget parent;
    MoneyEdit *figure = decimals == 2 ? MakeFigureEdit(&parent, QStringLiteral("edtSisa"))
                                      : MakeFigureEdit(&parent, QStringLiteral("edtSisa"), decimals);
    QCOMPARE(figure->objectName(), QString("edtSisa"));
    QVERIFY(figure->isReadOnly());
    QCOMPARE(figure->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(figure->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    figure->setValue(Decimal::fromText("1500000.5"));
    QCOMPARE(figure->text(), shown);
    // A click into it keeps the formatted figure (it is not edited).
    parent.show();
    figure->setFocus();
    QCOMPARE(figure->text(), shown);
}

JELAVA_TEST_MAIN(DisplayMakersTest)
#include "tst_displaymakers.moc"
