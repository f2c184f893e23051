// The date and time at the head of a numbered document: Indonesian month
// names, the time to the second, and the clock button that sets the time
// (and, where the form wants it, the date) to now again.

#include "forms/DocumentDateWidget.h"
#include "TestMain.h"

#include <QDateEdit>
#include <QTimeEdit>
#include <QToolButton>

class DocumentDateWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void showsAndReadsTheMoment();
    void clockButtonSetsNow_data();
    void clockButtonSetsNow();
};

void DocumentDateWidgetTest::showsAndReadsTheMoment()
{
    TDocumentDateWidget head;
    head.setDateTime(QDateTime(QDate(2026, 8, 17), QTime(9, 5, 30, 450)));
    QCOMPARE(head.dtpTanggal->text(), QString("17 Agustus 2026"));
    QCOMPARE(head.dtpJam->text(), QString("09:05:30"));
    // The milliseconds are dropped: the stored time is to the second.
    QCOMPARE(head.dateTime(), QDateTime(QDate(2026, 8, 17), QTime(9, 5, 30)));
}

void DocumentDateWidgetTest::clockButtonSetsNow_data()
{
    QTest::addColumn<bool>("setsDate");
    QTest::newRow("time only") << false;
    QTest::newRow("date and time") << true;
}

void DocumentDateWidgetTest::clockButtonSetsNow()
{
    QFETCH(bool, setsDate);
    TDocumentDateWidget head;
    head.setClockSetsDate(setsDate);
    const QDate old(2001, 2, 3);
    head.setDateTime(QDateTime(old, QTime(4, 5, 6)));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    head.btnJam->click();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    QCOMPARE(head.dtpTanggal->date(), setsDate ? before.date() : old);
    const QTime shown = head.dtpJam->time();
    // Around midnight the two readings straddle the day.
    if (before.date() == after.date())
        QVERIFY2(shown >= before.time().addMSecs(-before.time().msec()) && shown <= after.time(),
                 qPrintable(shown.toString()));
}

JELAVA_TEST_MAIN(DocumentDateWidgetTest)
#include "tst_documentdatewidget.moc"
