/*
 * Exercises the report component as forms use it. It covers the embedded and modal preview, direct
 * printing to a PDF printer, the designer with its click and drag editing and its save rights by
 * user level, the fallback layout for a missing template, style files, variables, scrolling, and
 * the list adapter. Before each test, `init` gives the test a fresh temporary folder and installs
 * ReportTestMessages, so warnings are recorded instead of shown. Preview and Design block while
 * their modal windows are open. Tests therefore schedule a zero-delay timer before the call; it
 * runs inside the modal loop, inspects the window, and closes it.
 */
#include "reports/ReportDesigner.h"
#include "reports/ReportListAdapter.h"
#include "reports/ReportMemoryTable.h"
#include "reports/ReportPageView.h"
#include "reports/ReportPreview.h"
#include "reports/TKxReport.h"
#include "units/CurrentUser.h"
#include "units/Messages.h"
#include "TestMain.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

// Records what would have been shown instead of showing it (a member of the
// test class, so outside the anonymous namespace).
class ReportTestMessages : public MessageHandler
{
public:
    // Each message is kept with its kind, in order, so tests can check the count, the kind and the
    // wording.
    void show(MessageKind kind, const QString &text) override { shown << std::make_pair(kind, text); }
    // Every confirmation gets the same preset answer, which is false unless a test changes it.
    bool confirm(const QString &) override { return answer; }
    QList<std::pair<MessageKind, QString>> shown;
    bool answer = false;
};

namespace {

// Minimal template with a title band combining two variables and one data band giving a row per
// Peserta record. The lowercase `namaperusahaan` still resolves to the variable set as
// "NamaPerusahaan".
const char *const Template = R"(<report title="Daftar Peserta">
  <page size="A4" margin="10"/>
  <title height="10"><text x="0" y="0" w="150" h="8" style="Judul">[Judul] - [namaperusahaan]</text></title>
  <data dataset="Peserta"><row height="6"><text x="0" y="0" w="80" h="6">[Peserta.nama]</text></row></data>
</report>)";

} // namespace

// The report component as the forms use it: preview embedded or modal,
// direct printing, the designer, and what each does with an empty list
// or a missing template.
class TKxReportTest : public QObject
{
    Q_OBJECT

private:
    // Two-column table whose rows read "Peserta 1" … "Peserta n". With rows = 0 it is an empty
    // list.
    std::shared_ptr<ReportMemoryTable> people(int rows)
    {
        auto t = std::make_shared<ReportMemoryTable>(QStringList{QStringLiteral("nama"), QStringLiteral("kota")});
        for (int i = 1; i <= rows; ++i)
            t->addRow({QStringLiteral("Peserta %1").arg(i), QStringLiteral("Bandung")});
        return t;
    }

    // Truncating means that rewriting a file replaces its old content, which
    // everyEveryShowReadsTheTemplateAgain relies on.
    QString writeTemplate(const QString &name = QStringLiteral("DataPeserta.fr3"), const QString &text = QString::fromUtf8(Template))
    {
        const QString path = m_dir->filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text.toUtf8());
        return path;
    }

    void prepare(TKxReport &report, int rows)
    {
        // The default file name "DataPeserta.fr3" is reused by tests that rewrite or look up the
        // template.
        report.FileName = writeTemplate();
        // "Peserta" matches the dataset name used in the template's data band.
        report.Alias = QStringLiteral("Peserta");
        report.SetDataSource(people(rows));
        // Names and values are matched by position, so both lists must have the same length.
        report.SetVariables({QStringLiteral("NamaPerusahaan"), QStringLiteral("Judul")},
                            {QStringLiteral("PT Jelava"), QStringLiteral("Data Peserta")});
    }

    // Closes whatever modal window opens next, once it is shown.
    static void closeNextModal()
    {
        // A zero-delay timer runs at the next pass of the event loop, which is the modal window's
        // own loop, so it must be set up before the blocking call.
        QTimer::singleShot(0, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
    }

private slots:
    void init()
    {
        // A new folder per test keeps templates and style files from one test out of the next.
        m_dir = std::make_unique<QTemporaryDir>();
        // Resetting clears the messages recorded by the previous test before the handler is
        // installed again.
        m_messages = ReportTestMessages();
        SetMessageHandler(&m_messages);
    }

    void cleanup()
    {
        // Uninstalls the handler so nothing outside the tests writes to it.
        SetMessageHandler(nullptr);
    }

    void embeddedPreviewLivesInThePanel()
    {
        QWidget panel;
        panel.resize(600, 400);
        TKxReport report;
        prepare(report, 3);
        report.PreviewIn = &panel;
        int prepared = 0, previewed = 0, after = 0;
        // Each hook counts its calls; one Preview must fire each of them exactly once.
        report.OnPrepare = [&](TKxReport &) { ++prepared; };
        report.OnPreview = [&](TKxReport &) { ++previewed; };
        report.OnAfterShow = [&](TKxReport &) { ++after; };
        report.Preview();
        QCOMPARE(prepared, 1);
        QCOMPARE(previewed, 1);
        QCOMPARE(after, 1);
        QVERIFY(report.IsOpen());
        ReportPreview *preview = report.PreviewWindow();
        QVERIFY(preview);
        QCOMPARE(preview->parentWidget(), &panel);
        // An embedded preview is sized to the panel's contents rectangle.
        QCOMPARE(preview->geometry(), panel.contentsRect());
        // The first page's texts come in layout order: the title band, then one line per row.
        QCOMPARE(preview->document()->pages.front().texts(),
                 (QStringList{QStringLiteral("Data Peserta - PT Jelava"), QStringLiteral("Peserta 1"), QStringLiteral("Peserta 2"),
                              QStringLiteral("Peserta 3")}));
        panel.resize(800, 500);
        // FitPreview re-applies the panel's size after the panel has been resized.
        report.FitPreview();
        QCOMPARE(preview->geometry(), panel.contentsRect());
        report.CloseWindows();
        QVERIFY(!report.IsOpen());
        QVERIFY(m_messages.shown.isEmpty());
    }

    // Shows that Preview reads the file again each time instead of keeping the first parsed
    // template.
    void everyShowReadsTheTemplateAgain()
    {
        QWidget panel;
        TKxReport report;
        prepare(report, 1);
        report.PreviewIn = &panel;
        report.Preview();
        QCOMPARE(report.PreviewWindow()->document()->pages.front().texts().front(), QStringLiteral("Data Peserta - PT Jelava"));
        // Rewrites the same file with a changed title; the second Preview must show the new
        // wording.
        writeTemplate(QStringLiteral("DataPeserta.fr3"), QString::fromUtf8(Template).replace(QStringLiteral("[Judul] - "), QStringLiteral("Versi baru: ")));
        report.Preview();
        QCOMPARE(report.PreviewWindow()->document()->pages.front().texts().front(), QStringLiteral("Versi baru: PT Jelava"));
    }

    void modalPreviewReturnsWhenClosed()
    {
        TKxReport report;
        prepare(report, 2);
        bool sawWindow = false;
        // Without PreviewIn the preview is modal. This hook runs while the window exists, and it
        // schedules the close so that Preview can return.
        report.OnPreview = [&](TKxReport &r) {
            sawWindow = r.PreviewWindow() != nullptr;
            closeNextModal();
        };
        report.Preview();
        QVERIFY(sawWindow);
        QVERIFY(!report.IsOpen());
    }

    void emptyListShowsNothing_data()
    {
        QTest::addColumn<int>("mode");
        // The mode is stored as an int and cast back to NShowReport in the test.
        QTest::newRow("preview") << int(srPreview);
        QTest::newRow("print") << int(srPrint);
    }

    void emptyListShowsNothing()
    {
        QFETCH(int, mode);
        QWidget panel;
        TKxReport report;
        // An empty list must produce no preview window, no printed file and no message.
        // OnAfterShow still runs once in both modes.
        prepare(report, 0);
        report.PreviewIn = &panel;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir->filePath(QStringLiteral("out.pdf")));
        report.Printer = &printer;
        int after = 0;
        report.OnAfterShow = [&](TKxReport &) { ++after; };
        report.ShowFor = NShowReport(mode);
        report.Show();
        QVERIFY(!report.IsOpen());
        QVERIFY(!report.PreviewWindow());
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("out.pdf"))));
        QVERIFY(m_messages.shown.isEmpty());
        QCOMPARE(after, 1);
    }

    void designerOpensOnAnEmptyList()
    {
        TKxReport report;
        prepare(report, 0);
        QString seenText;
        // Runs inside Design's modal loop. The designer shows the template text unchanged even
        // with no rows, and rejecting the dialog ends Design.
        QTimer::singleShot(0, [&] {
            if (ReportDesigner *d = report.DesignerWindow()) {
                seenText = d->text();
                QVERIFY(report.IsOpen());
                d->done(QDialog::Rejected);
            }
        });
        report.Design();
        QCOMPARE(seenText, QString::fromUtf8(Template));
        QVERIFY(!report.IsOpen());
        QVERIFY(m_messages.shown.isEmpty());
    }

    void clickInTheDesignerPreviewFindsTheObject()
    {
        const QString path = writeTemplate();
        auto input = std::make_shared<ReportInput>();
        input->addDataset(QStringLiteral("Peserta"), people(3));
        // The designer gets the template path, its text and a data input with three rows to render
        // its preview.
        ReportDesigner designer(path, QString::fromUtf8(Template), input);
        designer.resize(1200, 800);
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        ReportPageView *view = designer.findChild<ReportPageView *>();
        QVERIFY(view);
        QPoint target;
        // Scans the viewport in 10 px by 2 px steps until it finds the rendered "Peserta 2". A
        // click there must select that item's source text "[Peserta.nama]" in the editor.
        for (int y = 0; y < view->viewport()->height() && target.isNull(); y += 2) {
            for (int x = 0; x < view->viewport()->width() && target.isNull(); x += 10) {
                const ReportItem *item = view->itemAt(QPoint(x, y));
                if (item && item->text == QStringLiteral("Peserta 2"))
                    target = QPoint(x, y);
            }
        }
        QVERIFY(!target.isNull());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, target);
        QVERIFY(designer.findChild<QPlainTextEdit *>()->textCursor().selectedText().contains(QStringLiteral("[Peserta.nama]")));
    }

    void draggingInTheDesignerMovesTheObject()
    {
        const QString text = QStringLiteral("<report>\n  <page size=\"A4\" margin=\"10\"/>\n  <data dataset=\"Peserta\">\n    <row height=\"6\">\n"
                                            "      <text x=\"0\" y=\"0\" w=\"80\" h=\"6\">[Peserta.nama]</text>\n    </row>\n  </data>\n</report>\n");
        auto input = std::make_shared<ReportInput>();
        input->addDataset(QStringLiteral("Peserta"), people(3));
        ReportDesigner designer(writeTemplate(QStringLiteral("Geser.fr3"), text), text, input);
        designer.resize(1200, 800);
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        QTest::qWait(20);
        ReportPageView *view = designer.findChild<ReportPageView *>();
        QPoint from;
        // Searches one column at a third of the viewport's width for the first data row.
        for (int y = 0; y < view->viewport()->height() && from.isNull(); y += 2) {
            const ReportItem *item = view->itemAt(QPoint(view->viewport()->width() / 3, y));
            if (item && item->text == QStringLiteral("Peserta 1"))
                from = QPoint(view->viewport()->width() / 3, y);
        }
        QVERIFY(!from.isNull());
        // At zoom 1 this is about 3.78 px per mm. The 20 mm by 4 mm move is therefore about 76 px
        // by 15 px, and the element at x 0, y 0 must end at x 20, y 4.
        const double pxPerMm = 96.0 / 25.4 * view->zoom();
        const QPoint to = from + QPoint(qRound(20 * pxPerMm), qRound(4 * pxPerMm));
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        // The move is built by hand so that its buttons state carries the held left button, which
        // makes the view treat it as a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), view->viewport()->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, to);
        // Besides the new position, the drag must mark the designer modified and leave no parse
        // error.
        QVERIFY2(designer.text().contains(QStringLiteral("<text x=\"20\" y=\"4\" w=\"80\" h=\"6\">[Peserta.nama]</text>")), qPrintable(designer.text()));
        QVERIFY(designer.isModified());
        QVERIFY(designer.errorText().isEmpty());
    }

    void directPrintGoesToThePrinter()
    {
        TKxReport report;
        prepare(report, 3);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_dir->filePath(QStringLiteral("cetak.pdf"));
        printer.setOutputFileName(pdf);
        report.Printer = &printer;
        report.ShowFor = srPrint;
        report.Show();
        QProcess p;
        // Plain pdftotext output is enough here, because only the presence of the last row is
        // checked.
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("Peserta 3")), qPrintable(text));
    }

    void missingTemplateWarnsAndUsesTheDefaultLayout()
    {
        QWidget panel;
        TKxReport report;
        prepare(report, 2);
        // Points at a file that does not exist. Preview must warn once and build the default
        // layout from the data, the variables and the Company source.
        report.FileName = m_dir->filePath(QStringLiteral("TidakAda.fr3"));
        auto company = std::make_shared<ReportMemoryTable>(QStringList{QStringLiteral("NamaPerusahaan"), QStringLiteral("AlamatPerusahaan")});
        company->addRow({QStringLiteral("PT Jelava Wisata"), QStringLiteral("Bandung")});
        report.AddDataSource(company, QStringLiteral("Company"));
        report.PreviewIn = &panel;
        report.Preview();
        QVERIFY(report.UsesDefaultLayout());
        QCOMPARE(m_messages.shown.size(), 1);
        QCOMPARE(m_messages.shown.front().first, MessageKind::Warning);
        QVERIFY(m_messages.shown.front().second.startsWith(QStringLiteral("Template laporan tidak ditemukan")));
        const QStringList texts = report.PreviewWindow()->document()->pages.front().texts();
        QVERIFY(texts.contains(QStringLiteral("Data Peserta")));
        QVERIFY(texts.contains(QStringLiteral("PT Jelava Wisata")));
        QVERIFY(texts.contains(QStringLiteral("nama")));
        QVERIFY(texts.contains(QStringLiteral("Peserta 2")));
        // The default layout shows the title variable, the company name, the column name as a
        // header, the rows, and a page footer.
        QVERIFY(texts.contains(QStringLiteral("Halaman 1 dari 1")));
    }

    void designerSavesTheDefaultLayoutAsTemplate()
    {
        // Level 1 is the level allowed to save; it is set back to 0 at the end because CurrentUser
        // is shared by all tests.
        CurrentUser.levelId = 1;
        TKxReport report;
        prepare(report, 2);
        report.FileName = m_dir->filePath(QStringLiteral("Baru.fr3"));
        QTimer::singleShot(0, [&] {
            ReportDesigner *d = report.DesignerWindow();
            QVERIFY(d);
            QVERIFY(d->errorText().isEmpty());
            // Saving the default layout creates the file, and the next Preview uses it with no
            // warning.
            QVERIFY(d->save());
            d->done(QDialog::Accepted);
        });
        report.Design();
        QVERIFY(QFile::exists(report.FileName));
        // The saved file is the template from now on.
        QWidget panel;
        report.PreviewIn = &panel;
        report.Preview();
        QVERIFY(!report.UsesDefaultLayout());
        QVERIFY(report.PreviewWindow()->document()->pages.front().texts().contains(QStringLiteral("Peserta 1")));
        QVERIFY(m_messages.shown.isEmpty());
        CurrentUser.levelId = 0;
    }

    void designerSavesOnlyForTheAdministratorLevel()
    {
        // Other levels may open the designer and look at a layout, never
        // overwrite the shared template; the administrator's save keeps
        // what it overwrites as ".bak".
        const QString fileName = m_dir->filePath(QStringLiteral("Bersama.fr3"));
        TKxReport report;
        prepare(report, 2);
        report.FileName = fileName;
        // Round one, at level 1, writes the first version. Round two, at level 2, must refuse to
        // save, show a message mentioning Administrator, and leave the file and the absence of a
        // .bak unchanged. Round three, at level 1, saves again and keeps the first version as
        // .bak.
        CurrentUser.levelId = 1;
        QTimer::singleShot(0, [&] {
            QVERIFY(report.DesignerWindow()->save());
            report.DesignerWindow()->done(QDialog::Accepted);
        });
        report.Design();
        QFile saved(fileName);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray first = saved.readAll();
        saved.close();

        CurrentUser.levelId = 2;
        QTimer::singleShot(0, [&] {
            ReportDesigner *d = report.DesignerWindow();
            d->setText(d->text() + QStringLiteral("<!-- diubah -->"));
            QVERIFY(!d->save());
            static_cast<QDialog *>(d)->reject();   // closing the window: nothing to save
        });
        report.Design();
        QVERIFY(!m_messages.shown.isEmpty());
        QVERIFY(m_messages.shown.back().second.contains(QStringLiteral("Administrator")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), first);
        saved.close();
        QVERIFY(!QFile::exists(fileName + QStringLiteral(".bak")));

        CurrentUser.levelId = 1;
        QTimer::singleShot(0, [&] {
            ReportDesigner *d = report.DesignerWindow();
            d->setText(d->text() + QStringLiteral("<!-- diubah -->"));
            QVERIFY(d->save());
            d->done(QDialog::Accepted);
        });
        report.Design();
        QFile backup(fileName + QStringLiteral(".bak"));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), first);
        CurrentUser.levelId = 0;
    }

    void styleFileBesideTheTemplates()
    {
        QWidget panel;
        TKxReport report;
        prepare(report, 1);
        report.PreviewIn = &panel;
        // A style.fs3 beside the template applies its "judul" style to the title's "Judul" style.
        // Once the file is removed, the next Preview falls back to the 9-point default.
        writeTemplate(QStringLiteral("style.fs3"), QStringLiteral("<styles><style name=\"judul\" size=\"16\" bold=\"true\"/></styles>"));
        report.Preview();
        const ReportItem &styled = report.PreviewWindow()->document()->pages.front().items.front();
        QCOMPARE(styled.style().fontSize, 16.0);
        QVERIFY(styled.style().bold);
        QFile::remove(m_dir->filePath(QStringLiteral("style.fs3")));
        report.Preview();
        QCOMPARE(report.PreviewWindow()->document()->pages.front().items.front().style().fontSize, 9.0);
    }

    void variablesKeepTheirListOnALengthMismatch()
    {
        TKxReport report;
        QVERIFY(report.SetVariables({QStringLiteral("NamaPerusahaan")}, {QStringLiteral("PT Jelava")}));
        // Eight names against seven values: SetVariables returns false and keeps the earlier
        // one-entry list. GetVariable matches names regardless of case.
        const QStringList eight{"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "Judul", "NamaUser", "KotaPerusahaan", "DirekturUTama", "NoIjin"};
        QVERIFY(!report.SetVariables(eight, {1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(report.GetVariable(QStringLiteral("namaperusahaan")), QVariant(QStringLiteral("PT Jelava")));
        QCOMPARE(report.Variables().count(), 1);
    }

    void scrollPreviewMovesThePages()
    {
        QWidget panel;
        panel.resize(500, 300);
        TKxReport report;
        // 200 rows give many pages. Forty negative wheel steps must move past the first page, and
        // one positive step with Ctrl must zoom in.
        prepare(report, 200);
        report.PreviewIn = &panel;
        report.Preview();
        ReportPageView *view = report.PreviewWindow()->pageView();
        const int before = view->currentPage();
        for (int i = 0; i < 40; ++i)
            report.ScrollPreview(-120, Qt::NoModifier, QPoint());
        QVERIFY(view->currentPage() > before);
        const double zoom = view->zoom();
        report.ScrollPreview(120, Qt::ControlModifier, QPoint());
        QVERIFY(view->zoom() > zoom);
    }

    void listFormsReachTheReportThroughTheAdapter()
    {
        QWidget panel;
        panel.resize(700, 500);
        ReportListAdapter adapter;
        // The adapter wraps a TKxReport. Its OnPrepare runs before the build, so the variables set
        // there appear in the title as "Daftar - PT Jelava".
        adapter.setTemplate(writeTemplate(), QStringLiteral("Peserta"));
        adapter.report()->SetDataSource(people(2));
        adapter.setPreviewIn(&panel);
        int prepared = 0;
        adapter.OnPrepare = [&] {
            ++prepared;
            adapter.setVariable(QStringLiteral("Judul"), QStringLiteral("Daftar"));
            adapter.setVariable(QStringLiteral("NamaPerusahaan"), QStringLiteral("PT Jelava"));
        };
        QCOMPARE(adapter.templateFile(), m_dir->filePath(QStringLiteral("DataPeserta.fr3")));
        adapter.preview();
        QCOMPARE(prepared, 1);
        QVERIFY(adapter.isOpen());
        QCOMPARE(adapter.report()->PreviewWindow()->document()->pages.front().texts().front(), QStringLiteral("Daftar - PT Jelava"));
        adapter.closeWindows();
        QVERIFY(!adapter.isOpen());
    }

    // With JELAVA_REPORT_OUT set, pictures of the preview and the designer
    // are kept there for looking at.
    void picturesOfTheWindows()
    {
        // Only runs when an output folder is given; the panel must be exposed before it is
        // grabbed.
        const QString out = qEnvironmentVariable("JELAVA_REPORT_OUT");
        if (out.isEmpty())
            QSKIP("JELAVA_REPORT_OUT not set");
        QWidget panel;
        panel.resize(1000, 700);
        panel.show();
        TKxReport report;
        prepare(report, 80);
        report.PreviewIn = &panel;
        report.Preview();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(panel.grab().save(out + QStringLiteral("/preview.png")));
        report.CloseWindows();
        // The designer is captured from inside its modal loop and then rejected so that Design
        // returns.
        QTimer::singleShot(0, [&] {
            if (ReportDesigner *d = report.DesignerWindow()) {
                d->resize(1280, 760);
                QTest::qWait(50);
                d->grab().save(out + QStringLiteral("/designer.png"));
                d->done(QDialog::Rejected);
            }
        });
        report.Design();
    }

private:
    // Held by pointer so that init can replace it with a new folder for every test.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Registered by address in init, so it has to live as long as the test object.
    ReportTestMessages m_messages;
};

JELAVA_TEST_MAIN(TKxReportTest)
#include "tst_TKxReport.moc"
