// The report filter forms on the small agency of LapFixture.h, offscreen:
//  - each report shows exactly its option panels, and choosing one ticks
//    every "Semua" again; the forms open on their default report;
//  - a picker fills its box and unticks "Semua", ticking "Semua" empties
//    the box; the partner picker can be pointed elsewhere;
//  - "Pratinjau": the required filter's message, "Data tidak ditemukan",
//    "Laporan belum dipilih", the preview inside the data panel, fitted on
//    resize, scrolled by the wheel over the form, closed first by the
//    close button; the action enabled again in every case;
//  - "Layout" opens the designer on an empty dataset too;
//  - the company row made again for every preparation;
//  - the period actions, the single date of the customer-service form,
//    the finance choices;
//  - the openers: the print right, one form per class.

#include "LapFixture.h"
#include "MessageRecorder.h"
#include "TestMain.h"

#include "access/MenuIndex.h"
#include "forms/DateRangePanel.h"
#include "forms/FormRoutines.h"
#include "reports/ReportDataSource.h"
#include "reports/ReportDesigner.h"
#include "reports/ReportPageView.h"
#include "reports/ReportPreview.h"
#include "reports/TKxReport.h"
#include "agencyreports/FormLapAgen.h"
#include "agencyreports/FormLapBarang.h"
#include "agencyreports/FormLapCS.h"
#include "agencyreports/FormLapKeuangan.h"
#include "agencyreports/FormLapManifest.h"
#include "agencyreports/LapFilterWidget.h"
#include "agencyreports/LapPickers.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/ProgramEnv.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>


namespace {

// The form's WA_DeleteOnClose is turned off so the unique_ptr stays its only owner, and the dates
// are set to the fixture's period.
std::unique_ptr<TfrmLap> makeForm(TLapForm form)
{
    std::unique_ptr<TfrmLap> f;
    switch (form) {
    case lfCS: f = std::make_unique<TfrmLapCS>(); break;
    case lfAgen: f = std::make_unique<TfrmLapAgen>(); break;
    case lfManifest: f = std::make_unique<TfrmLapManifest>(); break;
    case lfKeuangan: f = std::make_unique<TfrmLapKeuangan>(); break;
    case lfBarang: f = std::make_unique<TfrmLapBarang>(); break;
    }
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->resize(1100, 620);
    f->dtp1->setDate(LapFrom);
    f->dtp2->setDate(LapTo);
    return f;
}

// The option panels shown for the chosen report, by name.
QStringList shownPanels(const TfrmLap &form)
{
    QStringList names;
    // isHidden rather than isVisible, so the list is right even on a form that was never shown, as
    // in panelsOfEachReport.
    for (const char *name : {"pnlOptTanggal", "pnlOptKota", "pnlOptPaket", "pnlOptPeserta", "pnlOptAgen", "pnlTanggal", "grpStatus"}) {
        const auto *panel = form.findChild<QWidget *>(QString::fromLatin1(name));
        // A form without a panel of that name gives null and is skipped.
        if (panel && !panel->isHidden())
            names << QString::fromLatin1(name);
    }
    return names;
}

} // namespace

// Every case shares one database and one MessageRecorder made in initTestCase; init clears the
// messages and restores administrator rights and the display name before each case.
class LapFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void panelsOfEachReport_data();
    void panelsOfEachReport();
    void formsOpenOnTheirDefaultReport();
    void choosingAReportTicksEverySemuaAgain();
    void pickingFillsTheBox();
    void requiredFilterStopsThePreview_data();
    void requiredFilterStopsThePreview();
    void emptyDataShowsNothing();
    void unknownReportIsNotChosen();
    void previewInsideTheDataPanel();
    void layoutOpensTheDesignerOnEmptyData();
    void companyRowOfEachPreparation();
    void periodActions();
    void singleDateOfTheCustomerServiceForm();
    void financeChoices();
    void summaryPackageSearchLockedWhileAll();
    void openersNeedThePrintRight();
    void pictures_data();
    void pictures();

private:
    std::unique_ptr<TestDatabase> m_db;
    MessageRecorder *m_messages = nullptr;
};

void LapFormsTest::initTestCase()
{
    REQUIRE_LAP_SERVER();
    // As the program: Indonesian month names in the date boxes.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    // The program directory is the source tree, two levels above the test sources.
    SetProgramDir(QStringLiteral(JELAVA_TEST_SOURCE_DIR "/../.."));
    m_db = CreateLapDatabase(QStringLiteral("lapforms"));
    // The recorder is made once and kept for the whole run, so every case reads it through
    // m_messages.
    m_messages = new MessageRecorder;
}

void LapFormsTest::init()
{
    m_messages->clear();
    // openersNeedThePrintRight lowers a right, so full rights are restored before every case.
    ActAsAdministrator();
    CurrentUser.displayName = QStringLiteral("Rina Kasir");
}

// ---------------------------------------------------------------- panels

void LapFormsTest::panelsOfEachReport_data()
{
    // Each row is a form kind, a report index and the panels expected, in the order shownPanels
    // checks them.
    QTest::addColumn<TLapForm>("form");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("panels");
    QTest::newRow("cs city") << lfCS << 0 << QStringList{"pnlOptKota"};
    QTest::newRow("cs per package") << lfCS << 2 << QStringList{"pnlOptTanggal", "pnlOptPaket"};
    QTest::newRow("cs facilities") << lfCS << 4 << QStringList{"pnlOptPaket", "pnlOptPeserta"};
    QTest::newRow("cs documents") << lfCS << 5 << QStringList{"pnlOptPaket"};
    QTest::newRow("cs by departure date") << lfCS << 8 << QStringList{"pnlTanggal"};
    QTest::newRow("agen documents") << lfAgen << 5 << QStringList{"pnlOptPaket", "pnlOptPeserta"};
    QTest::newRow("agen fees") << lfAgen << 8 << QStringList{"pnlOptTanggal", "pnlOptAgen"};
    QTest::newRow("agen per partner") << lfAgen << 9 << QStringList{"pnlOptPaket", "pnlOptAgen"};
    QTest::newRow("manifest history") << lfManifest << 4 << QStringList{"pnlOptPeserta"};
    QTest::newRow("manifest applications") << lfManifest << 2 << QStringList{"pnlOptTanggal"};
    QTest::newRow("finance income") << lfKeuangan << 1 << QStringList{"pnlOptTanggal", "grpStatus"};
    QTest::newRow("finance summary") << lfKeuangan << 2 << QStringList{"pnlOptPaket"};
    QTest::newRow("goods receipts") << lfBarang << 0 << QStringList{"pnlOptTanggal"};
    // The stock report has no options, so no panel is shown.
    QTest::newRow("goods stock") << lfBarang << 3 << QStringList{};
    QTest::newRow("goods stock card") << lfBarang << 6 << QStringList{"pnlOptTanggal"};
}

void LapFormsTest::panelsOfEachReport()
{
    QFETCH(TLapForm, form);
    QFETCH(int, index);
    QFETCH(QStringList, panels);
    auto f = makeForm(form);
    f->chooseReport(index);
    QCOMPARE(shownPanels(*f), panels);
}

void LapFormsTest::formsOpenOnTheirDefaultReport()
{
    auto cs = makeForm(lfCS);
    cs->show();
    QCOMPARE(cs->chosenReport(), 0);
    QCOMPARE(cs->titleText(), QStringLiteral("Laporan Customer Service :: Data Peserta per Kota"));
    QCOMPARE(shownPanels(*cs), QStringList{"pnlOptKota"});
    // The form opens with "Semua" ticked in the city panel, so no filter is needed.
    QVERIFY(cs->pnlOptKota->chkSemua->isChecked());
    // "Pratinjau" lists every participant by city.
    cs->_Cetak->trigger();
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->lastText()));
    // Five rows: every participant, the one without a city included.
    QCOMPARE(cs->reportRows()->rowCount(), 5);

    auto keuangan = makeForm(lfKeuangan);
    keuangan->show();
    QCOMPARE(keuangan->reportName(), QStringLiteral("Laporan Pendapatan"));
    auto manifest = makeForm(lfManifest);
    manifest->show();
    QCOMPARE(manifest->reportName(), QStringLiteral("Data Paspor Peserta per Paket Perjalanan"));
    // The stock card comes as a table held in memory.
    auto barang = makeForm(lfBarang);
    barang->show();
    QCOMPARE(barang->reportName(), QStringLiteral("Input Stok"));
    barang->chooseReport(6);
    barang->_Cetak->trigger();
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->lastText()));
    // The stock card has no Dataset; its five rows come from reportRows.
    QVERIFY(!barang->report()->Dataset);
    QCOMPARE(barang->reportRows()->rowCount(), 5);
    QVERIFY(barang->report()->IsOpen());
}

void LapFormsTest::choosingAReportTicksEverySemuaAgain()
{
    auto f = makeForm(lfCS);
    f->show();
    // setPicked fills the box and unticks "Semua".
    f->pnlOptKota->setPicked(2, QStringLiteral("BANDUNG"));
    QVERIFY(!f->pnlOptKota->chkSemua->isChecked());
    // Choosing report 3 hides the city panel and resets it: "Semua" ticked again and the box
    // empty.
    f->chooseReport(3);
    QCOMPARE(shownPanels(*f), (QStringList{"pnlOptTanggal", "pnlOptPaket"}));
    QVERIFY(f->pnlOptKota->chkSemua->isChecked());
    QVERIFY(f->pnlOptKota->edtFilter->text().isEmpty());
    QCOMPARE(f->titleText(), QStringLiteral("Laporan Customer Service :: Data Pembatalan"));
}

void LapFormsTest::pickingFillsTheBox()
{
    int asked = 0;
    // The stub stands in for the partner picker, counts its calls and answers with partner 31.
    SetMitraPicker([&](QVariant &id, QString &text) {
        ++asked;
        id = 31;
        text = QStringLiteral("Barokah");
        return true;
    });
    auto f = makeForm(lfAgen);
    f->show();
    f->chooseReport(9);
    f->pnlOptAgen->btnCari->click();
    // The real picker is restored before any check, since a failing QCOMPARE returns early and
    // would leave the stub for later cases.
    SetMitraPicker(nullptr);
    QCOMPARE(asked, 1);
    QCOMPARE(f->pnlOptAgen->edtFilter->text(), QStringLiteral("Barokah"));
    QCOMPARE(GetEditKey(f->pnlOptAgen->edtFilter), QVariant(31));
    QVERIFY(!f->pnlOptAgen->chkSemua->isChecked());
    // The partner's participants only.
    f->_Cetak->trigger();
    // Partner 31 has one registration, so one row.
    QCOMPARE(f->reportRows()->rowCount(), 1);
    // "Semua" again empties the box.
    f->pnlOptAgen->chkSemua->setChecked(true);
    QVERIFY(f->pnlOptAgen->edtFilter->text().isEmpty());
    QVERIFY(!GetEditKey(f->pnlOptAgen->edtFilter).isValid());
}

// ---------------------------------------------------------------- preview

void LapFormsTest::requiredFilterStopsThePreview_data()
{
    // Each row is a report whose filter is required, the panel holding it and the message shown
    // when it is left empty.
    QTest::addColumn<TLapForm>("form");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("message");
    QTest::newRow("cs package") << lfCS << 2 << "pnlOptPaket" << "Paket Perjalanan harus diisi";
    QTest::newRow("cs participant") << lfCS << 7 << "pnlOptPeserta" << "Peserta harus diisi";
    QTest::newRow("manifest participant") << lfManifest << 5 << "pnlOptPeserta" << "Peserta harus diisi";
    QTest::newRow("agen partner") << lfAgen << 9 << "pnlOptAgen" << "Mitra harus diisi";
    QTest::newRow("agen city") << lfAgen << 0 << "pnlOptKota" << "Kota harus diisi";
}

void LapFormsTest::requiredFilterStopsThePreview()
{
    QFETCH(TLapForm, form);
    QFETCH(int, index);
    QFETCH(QString, panel);
    QFETCH(QString, message);
    auto f = makeForm(form);
    f->show();
    f->chooseReport(index);
    // Unticking "Semua" with an empty box leaves the required filter unfilled.
    f->findChild<TLapFilterWidget *>(panel)->chkSemua->setChecked(false);
    f->_Cetak->trigger();
    QCOMPARE(m_messages->lastText(), message);
    QVERIFY(!f->report()->IsOpen());
    // The preview action is enabled again after the refusal.
    QVERIFY(f->_Cetak->isEnabled());
}

void LapFormsTest::emptyDataShowsNothing()
{
    auto f = makeForm(lfManifest);
    f->show();
    // Report 3 lists visa applications; the fixture's one is dated 23:59:59 on the period's last
    // day and still counts.
    f->chooseReport(3);
    // March has a visa application: its report is on screen.
    f->dtp1->setDate(QDate(2025, 3, 1));
    f->dtp2->setDate(QDate(2025, 3, 31));
    f->_Cetak->trigger();
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->lastText()));
    QVERIFY(f->report()->IsOpen());
    QVERIFY(f->report()->PreviewWindow());
    // April has none: March's report does not stay under April's filter
    // (nor could "Ekspor" write its rows).
    f->dtp1->setDate(QDate(2025, 4, 1));
    f->dtp2->setDate(QDate(2025, 4, 30));
    f->_Cetak->trigger();
    // An empty result closes the earlier report and its preview instead of leaving them open.
    QCOMPARE(m_messages->lastText(), QStringLiteral("Data tidak ditemukan"));
    QVERIFY(!f->report()->IsOpen());
    QVERIFY(!f->report()->PreviewWindow());
    QVERIFY(f->_Cetak->isEnabled());
    QVERIFY(f->_Layout->isEnabled());
}

void LapFormsTest::unknownReportIsNotChosen()
{
    auto f = makeForm(lfCS);
    f->show();
    f->chooseReport(1); // the family has no report 1
    f->_Cetak->trigger();
    // A missing report number gives the "not chosen" message and opens nothing.
    QCOMPARE(m_messages->lastText(), QStringLiteral("Laporan belum dipilih"));
    QVERIFY(!f->report()->IsOpen());
}

void LapFormsTest::previewInsideTheDataPanel()
{
    auto f = makeForm(lfCS);
    f->show();
    f->chooseReport(6);
    f->_Cetak->trigger();
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->lastText()));
    ReportPreview *preview = f->report()->PreviewWindow();
    QVERIFY(preview);
    // The preview is a child of the data panel and fills its contents rectangle.
    QCOMPARE(preview->parentWidget(), f->pnlData);
    QCOMPARE(preview->geometry(), f->pnlData->contentsRect());
    QVERIFY(preview->document()->pageCount() >= 1);
    // The first page's footer counts one page in all.
    QVERIFY(preview->document()->pages.front().texts().join(QLatin1Char(' ')).contains(QStringLiteral("Halaman 1 dari 1")));
    QVERIFY(f->_Cetak->isEnabled());

    // The data panel's size is the preview's.
    f->resize(1000, 560);
    // processEvents delivers the resize to the panel before the geometry is compared.
    QApplication::processEvents();
    QCOMPARE(preview->geometry(), f->pnlData->contentsRect());

    // The wheel over the form scrolls the pages.
    QScrollBar *bar = preview->pageView()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    const int before = bar->value();
    // A delta of -120 is one notch downwards; the event goes to the form, not the preview, and the
    // pages must still scroll.
    QWheelEvent wheel(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.get(), &wheel);
    QVERIFY(bar->value() > before);

    // The close button closes the preview first, then the form.
    QPointer<ReportPreview> shown = preview;
    // The first click closes only the preview and the form stays visible; processEvents then
    // finishes the close before the second click closes the form.
    f->btnClose->click();
    QVERIFY(!f->report()->IsOpen());
    QVERIFY(f->isVisible());
    QApplication::processEvents();
    f->btnClose->click();
    QVERIFY(!f->isVisible());
}

// The period is a month without data, yet "Layout" must open the designer with zero rows.
void LapFormsTest::layoutOpensTheDesignerOnEmptyData()
{
    auto f = makeForm(lfManifest);
    f->show();
    f->chooseReport(3);
    f->dtp1->setDate(QDate(2025, 4, 1));
    f->dtp2->setDate(QDate(2025, 4, 30));
    bool opened = false;
    // The designer runs modally, so a zero-delay timer on the form fires inside its loop and
    // rejects it.
    QTimer::singleShot(0, f.get(), [&] {
        if (ReportDesigner *designer = f->report()->DesignerWindow()) {
            opened = true;
            designer->done(QDialog::Rejected);
        }
    });
    f->_Layout->trigger();
    QVERIFY(opened);
    QVERIFY(m_messages->messages.isEmpty());
    QCOMPARE(f->reportRows()->rowCount(), 0);
    QVERIFY(f->_Layout->isEnabled());
}

// prepareDataset rebuilds the company row each time: NamaLaporan follows the chosen report and
// Tgl1 follows dtp1.
void LapFormsTest::companyRowOfEachPreparation()
{
    auto f = makeForm(lfManifest);
    f->show();
    f->chooseReport(2);
    f->prepareDataset();
    QCOMPARE(f->companyDataset()->text(QStringLiteral("NamaLaporan")), QStringLiteral("Permohonan Pengurusan Paspor"));
    QCOMPARE(f->companyDataset()->asDateTime(QStringLiteral("Tgl1")).date(), LapFrom);
    QCOMPARE(f->report()->GetVariable(QStringLiteral("Judul")).toString(), QStringLiteral("Laporan Manifest"));
    f->chooseReport(3);
    f->dtp1->setDate(QDate(2025, 2, 1));
    f->prepareDataset();
    QCOMPARE(f->companyDataset()->text(QStringLiteral("NamaLaporan")), QStringLiteral("Permohonan Pengurusan Visa"));
    QCOMPARE(f->companyDataset()->asDateTime(QStringLiteral("Tgl1")).date(), QDate(2025, 2, 1));
    QCOMPARE(f->report()->GetVariable(QStringLiteral("tgl1")).toDate(), QDate(2025, 2, 1));
    // The report carries 13 variables after preparation.
    QCOMPARE(f->report()->Variables().count(), 13);
}

void LapFormsTest::periodActions()
{
    auto f = makeForm(lfManifest);
    f->dtp1->setDate(QDate(2025, 3, 31));
    // PrevMonth sets the previous whole month: its first day and its last, 28 days later in the
    // fixture's year.
    f->_PrevMonth->trigger();
    QCOMPARE(f->dtp1->date(), QDate(2025, 2, 1));
    QCOMPARE(f->dtp2->date(), QDate(2025, 2, 28));
    f->_NextMonth->trigger();
    QCOMPARE(f->dtp2->date(), QDate(2025, 3, 31));
    // PrevDay moves both dates to the day before the old start, so they become equal.
    f->_PrevDay->trigger();
    QCOMPARE(f->dtp1->date(), QDate(2025, 2, 28));
    QCOMPARE(f->dtp2->date(), QDate(2025, 2, 28));
    f->_NextDay->trigger();
    QCOMPARE(f->dtp1->date(), QDate(2025, 3, 1));
    f->_Today->trigger();
    QCOMPARE(f->dtp1->date(), QDate::currentDate());
    QCOMPARE(f->dtp2->date(), QDate::currentDate());
    f->_ThisMonth->trigger();
    QCOMPARE(f->dtp1->date().day(), 1);
    // For example a 30-day month: day 1, one month on, one day back gives day 30.
    QCOMPARE(f->dtp2->date(), f->dtp1->date().addMonths(1).addDays(-1));
}

void LapFormsTest::singleDateOfTheCustomerServiceForm()
{
    auto form = makeForm(lfCS);
    auto *f = static_cast<TfrmLapCS *>(form.get());
    // The single date starts from the server's clock, not the client's.
    QCOMPARE(f->dtpTanggal->date(), KxDB->ServerTime().date());
    f->show();
    // Report 8 lists registrations by departure date; package 1 leaves on the 15th with
    // registrations 1 and 2, giving two rows.
    f->chooseReport(8);
    f->dtpTanggal->setDate(QDate(2025, 3, 16));
    f->_TanggalSebelum->trigger();
    QCOMPARE(f->dtpTanggal->date(), QDate(2025, 3, 15));
    f->_Cetak->trigger();
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->lastText()));
    QCOMPARE(f->reportRows()->rowCount(), 2);
    // One day later no package departs, so the report is empty.
    f->_TanggalSesudah->trigger();
    f->_Cetak->trigger();
    QCOMPARE(m_messages->lastText(), QStringLiteral("Data tidak ditemukan"));
}

void LapFormsTest::financeChoices()
{
    auto form = makeForm(lfKeuangan);
    auto *f = static_cast<TfrmLapKeuangan *>(form.get());
    f->show();
    QCOMPARE(shownPanels(*f), (QStringList{"pnlOptTanggal", "grpStatus"}));
    // Mitra keeps the payment on registration 2 alone: one row.
    f->rgKeagenan->button(1)->click(); // Mitra
    f->_Cetak->trigger();
    QCOMPARE(f->reportRows()->rowCount(), 1);
    f->rgKeagenan->button(0)->click();
    // With agency back at button 0, Tunai keeps the two cash payments of registration 1.
    f->rgJenisBayar->button(1)->click(); // Tunai
    f->_Cetak->trigger();
    QCOMPARE(f->reportRows()->rowCount(), 2);
}

void LapFormsTest::summaryPackageSearchLockedWhileAll()
{
    auto f = makeForm(lfKeuangan);
    f->show();
    f->chooseReport(2);
    // While "Semua" is ticked the package search button stays disabled.
    QVERIFY(!f->pnlOptPaket->btnCari->isEnabled());
    f->pnlOptPaket->chkSemua->setChecked(false);
    QVERIFY(f->pnlOptPaket->btnCari->isEnabled());
    // Not required: an empty box lists nothing.
    f->_Cetak->trigger();
    QCOMPARE(m_messages->lastText(), QStringLiteral("Data tidak ditemukan"));
}

void LapFormsTest::openersNeedThePrintRight()
{
    // ShowLapCS ends in EAbort after a refusal message; catching it lets the test go on.
    const auto open = [] {
        try {
            ShowLapCS();
        } catch (const EAbort &) {
            // The refusal ends the action after its message.
        }
    };
    // rmView without the print right: the message appears and no form is made.
    CurrentUser.rights[miLaporanCS] = rmView;
    open();
    QCOMPARE(m_messages->lastText(), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    QVERIFY(!FindForm(QStringLiteral("TfrmLapCS")));
    ActAsAdministrator();
    open();
    TfrmBase *first = FindForm(QStringLiteral("TfrmLapCS"));
    QVERIFY(first);
    // Opening again finds the same form: one per class.
    open();
    QCOMPARE(FindForm(QStringLiteral("TfrmLapCS")), first);
    first->closeForm();
    // closeForm schedules deletion; delivering DeferredDelete events removes the form so FindForm
    // no longer finds it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!FindForm(QStringLiteral("TfrmLapCS")));
}

// With JELAVA_SHOT_DIR set, each form with its preview is kept as a
// picture of a 1366x768 screen's child-window area, for looking at.
void LapFormsTest::pictures_data()
{
    QTest::addColumn<TLapForm>("form");
    QTest::addColumn<int>("index");
    // Each row names a form and the report pictured for it.
    QTest::newRow("LapCS") << lfCS << 6;
    QTest::newRow("LapAgen") << lfAgen << 11;
    QTest::newRow("LapManifest") << lfManifest << 2;
    QTest::newRow("LapKeuangan") << lfKeuangan << 1;
    QTest::newRow("LapBarang") << lfBarang << 6;
}

void LapFormsTest::pictures()
{
    const QString folder = qEnvironmentVariable("JELAVA_SHOT_DIR");
    if (folder.isEmpty())
        QSKIP("JELAVA_SHOT_DIR not set");
    QFETCH(TLapForm, form);
    QFETCH(int, index);
    auto f = makeForm(form);
    // On a real display (xvfb-run -s "-screen 0 1366x768x24") the whole
    // screen is kept too, the form filling it as in the main window.
    const bool display = QGuiApplication::platformName() != QLatin1String("offscreen");
    f->resize(1366, 640);
    if (display)
        f->showMaximized();
    else
        f->show();
    f->chooseReport(index);
    // pnlOptAgen exists on some forms only; partner 30 is picked there so a required partner
    // filter is filled.
    if (f->pnlOptAgen)
        f->pnlOptAgen->setPicked(30, QStringLiteral("Al Hidayah"));
    // The panels of the chosen report laid out, as the user sees them.
    QApplication::processEvents();
    f->grab().save(QStringLiteral("%1/%2_pilihan.png").arg(folder, QString::fromLatin1(QTest::currentDataTag())));
    f->_Cetak->trigger();
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->lastText()));
    QApplication::processEvents();
    f->grab().save(QStringLiteral("%1/%2.png").arg(folder, QString::fromLatin1(QTest::currentDataTag())));
    if (display) {
        // The short wait lets the display finish painting before the whole screen is grabbed.
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QStringLiteral("%1/%2_layar.png").arg(folder, QString::fromLatin1(QTest::currentDataTag())));
    }
}

JELAVA_TEST_MAIN(LapFormsTest)
#include "tst_lapforms.moc"
