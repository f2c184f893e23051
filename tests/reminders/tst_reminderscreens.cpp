// The reminder panel and the overview as a user meets them: the panel
// reads off the screen's thread on a connection of its own and shows the
// lines once ready, a page per kind with its count, the selected line's
// message; the overview draws its five pages with their tables, and its
// print gives one page per chart.

#include "ReminderFixture.h"
#include "PdfText.h"
#include "Screenshot.h"

#include "reminders/FormRingkasan.h"
#include "reminders/ReminderLoader.h"
#include "reminders/ReminderPanelWidget.h"
#include "reminders/ReminderPrinting.h"
#include "units/CompanySettings.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QThread>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtCharts/QChartView>

// Drives the reminder panel, the background loader, the list exports and the overview form against
// the rows seed() writes. In that data registration 1 owes IDR 1,500,000 and USD 1,550 while
// registration 2 is paid up, under a 30-day deadline setting. The slots check several things: that
// loading returns at once and answers on the test's thread, and that the panel's tabs and message
// reflect the lines given to showLines. They also check that the overview fills every page and
// prints one PDF page per chart. Screenshots are saved along the way.
class TReminderScreensTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    TestDatabase &db() { return *m_db; }

    void seed()
    {
        SetBatasPelunasan(db(), QStringLiteral("30"));
        // USD 2,050 owed with 500 paid leaves USD 1,550; this is the only registration listed on
        // 2027-01-25, five days before its deadline.
        ReminderRegistration(db(), 1, 1, 1, QStringLiteral("USD 2050 500 0; IDR 1500000 0 0"));
        ReminderRegistration(db(), 2, 2, 1, QStringLiteral("USD 2050 2050 0; IDR 1500000 1500000 0"));
        // The quotes in the name check escaping: kept as typed in the message, written as &quot;
        // in the HTML list.
        db().exec("update peserta set nama = 'Siti \"Ucok\" Aminah' where idpeserta = 1");
    }

private slots:
    void initTestCase()
    {
        REQUIRE_TEST_SERVER();
        m_db = CreateReminderDatabase(QStringLiteral("reminderscreens"));
    }

    void init()
    {
        ResetReminderData(db());
        db().exec("delete from setting where nama in ('aplikasi', 'pengingat')");
        ActAsAdministrator();
        // The company name is expected in the panel's message and in the printed overview.
        CompanySetting[cpNama] = QStringLiteral("PT Amanah Wisata");
    }

    // The loader answers on the caller's thread; the call itself returns
    // at once, and the lines equal those read in place.
    void loaderOffTheScreensThread()
    {
        seed();
        const TReminderQuery query = ReminderQueryOn(QDate(2027, 1, 25));
        const auto inPlace = LoadReminders(db().connection(), query, TReminderSettings());
        TReminderLoader loader;
        std::vector<TReminderLine> received;
        bool done = false;
        Qt::HANDLE answeredOn = nullptr;
        loader.done = [&](std::vector<TReminderLine> lines, const TReminderSettings &, qint64) {
            received = std::move(lines);
            answeredOn = QThread::currentThreadId();
            done = true;
        };
        loader.failed = [&](const QString &message) { QFAIL(qPrintable(message)); };
        QElapsedTimer clock;
        clock.start();
        loader.start(db().connection(), query);
        // start must return within 100 ms, so the query cannot run on this thread.
        QVERIFY(clock.elapsed() < 100);
        // The macro spins the event loop for up to 20 seconds, which lets the loader deliver done.
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QCOMPARE(answeredOn, QThread::currentThreadId());
        QCOMPARE(LinesOf(received), LinesOf(inPlace));
        QCOMPARE(LinesOf(received, ReminderJenis::Cicilan), QStringLiteral("1:5"));
    }

    void panelShowsPagesAndMessage()
    {
        seed();
        TReminderPanelWidget panel;
        panel.resize(1366, 260);
        panel.show();
        const TReminderQuery query = ReminderQueryOn(QDate(2027, 1, 25));
        panel.showLines(LoadReminders(db().connection(), query, TReminderSettings()), TReminderSettings(), query.tanggal);
        QCOMPARE(panel.lineCount(rkCicilan), 1);
        QCOMPARE(panel.pgcPengingat->tabText(rkCicilan), QStringLiteral("Cicilan (1)"));
        panel.selectKind(rkCicilan);
        panel.grid(rkCicilan)->selectRow(0);
        QVERIFY(panel.currentLine());
        const QString message = panel.mmoPesan->toPlainText();
        QVERIFY2(message.contains(QStringLiteral("Siti \"Ucok\" Aminah")), qPrintable(message));
        QVERIFY(message.contains(QStringLiteral("IDR 1.500.000 dan USD 1.550")));
        QVERIFY(message.contains(QStringLiteral("30 Januari 2027")));
        QVERIFY(message.contains(QStringLiteral("PT Amanah Wisata")));
        SaveScreenshot(&panel, QStringLiteral("reminder_panel"));

        // A level without the payment's right does not see the page.
        CurrentUser.rights[miAngsuran] = rmView;
        CurrentUser.rights[miPembayaranMitra] = rmView;
        panel.showLines({}, TReminderSettings(), query.tanggal);
        QVERIFY(!panel.pgcPengingat->isTabVisible(rkCicilan));
    }

    void refreshReadsInTheBackground()
    {
        seed();
        TReminderPanelWidget panel;
        QSignalSpy loaded(&panel, &TReminderPanelWidget::loaded);
        QElapsedTimer clock;
        clock.start();
        panel.refresh();
        QVERIFY(clock.elapsed() < 100);
        // The load may already have finished here, so either state is accepted; the spy count
        // covers a signal already emitted.
        QVERIFY(panel.loading() || loaded.count() == 1);
        QVERIFY(loaded.wait(20000) || loaded.count() == 1);
        QVERIFY(!panel.lblStatus->text().contains(QStringLiteral("Memuat")));
    }

    // The printed list and the spreadsheet carry the page's rows.
    void listPrintAndSheet()
    {
        seed();
        const auto lines = InstallmentReminders(db().connection(), QDate(2027, 1, 25), TReminderSettings(), 30,
                                                LoadCurrencyRates(db().connection()));
        const TSheetTable sheet = ReminderListSheet(rkCicilan, lines, QDate(2027, 1, 25));
        QCOMPARE(sheet.rows.size(), std::size_t(1));
        QCOMPARE(sheet.columns[0].caption, QStringLiteral("Nama Peserta"));
        // Column 3 holds the owed amounts as text, the same wording as in the message.
        QCOMPARE(sheet.rows[0][3].toString(), QStringLiteral("IDR 1.500.000 dan USD 1.550"));
        QVERIFY(ReminderListHtml(rkCicilan, lines, QDate(2027, 1, 25)).contains(QStringLiteral("Siti &quot;Ucok&quot; Aminah")));
    }

    void overviewDrawsAndPrints()
    {
        seed();
        // A USD payment dated eight days before now gives the overview a recent payment to chart.
        db().exec("insert into pendaftarbayar (idpendaftarbayar, seq, idpendaftaran, idpeserta, nomor, tanggal, idkaryawan, iduser, "
                  "kodeuang, kurs, nominal, idpenyimpan, kodeuangbiaya) values "
                  "(1, 0, 1, 1, 'A1', now() - interval 8 day, 1, 1, 'USD', 15000, 500, 3, 'USD')");
        TfrmRingkasan form;
        form.resize(1366, 640);
        form.show();
        form.reload();
        for (int page = 0; page < TfrmRingkasan::PageCount; ++page) {
            QVERIFY(form.charts[std::size_t(page)]->chart());
            QVERIFY(form.tables[std::size_t(page)]->columnCount() > 0);
        }
        QCOMPARE(form.tables[TfrmRingkasan::pgPendaftaran]->rowCount(), 13);
        QCOMPARE(form.tables[TfrmRingkasan::pgPiutang]->item(0, 0)->text(), QStringLiteral("IDR"));
        for (int page = 0; page < TfrmRingkasan::PageCount; ++page) {
            form.pgcRingkasan->setCurrentIndex(page);
            SaveScreenshot(&form, QStringLiteral("ringkasan_%1").arg(page));
        }
        QTemporaryDir dir;
        // When JELAVA_SCREENSHOTS is set the PDF is kept there; otherwise it goes to the temporary
        // directory, removed with dir.
        const QString pdf = qEnvironmentVariableIsSet("JELAVA_SCREENSHOTS")
                                ? qEnvironmentVariable("JELAVA_SCREENSHOTS") + QStringLiteral("/ringkasan.pdf")
                                : dir.filePath(QStringLiteral("ringkasan.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        form.printTo(printer);
        // One page per chart, each with its title and its table's heading.
        const QString text = PdfText(pdf);
        // The page count is checked by counting form feeds in the extracted text.
        QCOMPARE(text.count(QLatin1Char('\f')), qsizetype(TfrmRingkasan::PageCount));
        QVERIFY(text.contains(QStringLiteral("Pendaftaran per bulan")));
        QVERIFY(text.contains(QStringLiteral("Belum jatuh tempo")));
        QVERIFY(text.contains(QStringLiteral("PT Amanah Wisata")));
    }
};

JELAVA_TEST_MAIN(TReminderScreensTest)
#include "tst_reminderscreens.moc"
