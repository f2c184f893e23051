// "Cetak" on every reference list: its template in the report folder is
// found (no fallback layout), lays out the rows shown in the list under
// the company header and the list's title, and opens in the list's own
// preview.

#include "MasterFixture.h"
#include "ListPrint.h"
#include "MessageRecorder.h"
#include "forms/DataGrid.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "masters/FormDataBank.h"
#include "masters/FormDataHotel.h"
#include "masters/FormDataInstansi.h"
#include "masters/FormDataKecamatan.h"
#include "masters/FormDataKelurahan.h"
#include "masters/FormDataKota.h"
#include "masters/FormDataKotaTujuan.h"
#include "masters/FormDataMaskapai.h"
#include "masters/FormDataMataUang.h"
#include "masters/FormDataPaspor.h"
#include "masters/FormDataPekerjaan.h"
#include "masters/FormDataPropinsi.h"
#include "masters/FormDataSyarat.h"
#include "masters/FormDataVisa.h"
#include "reports/ReportExport.h"
#include "reports/ReportListAdapter.h"
#include "reports/ReportPreview.h"
#include "reports/TKxReport.h"
#include "units/CompanySettings.h"
#include "units/ProgramEnv.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

using Factory = std::function<TfrmDataDtl *()>;

// One printable list: its template file, a factory for its form, the number of rows openList shows
// with the seeded data, and texts the printed output must contain.
struct ListCase
{
    QString templateName;
    Factory create;
    // Also fills the "Jumlah: n data" line that printsTheList expects in the output.
    int rows;
    QStringList expected;   // texts the printed list shows
};

// Built once, on the first call, and shared by printsTheList_data and printsTheList, keyed by the
// data row name.
const QMap<QString, ListCase> &listCases()
{
    static const QMap<QString, ListCase> all{
        {"propinsi", {"DataPropinsi.fr3", [] { return new TfrmDataPropinsi; }, 3, {"DATA PROPINSI", "SUMATERA UTARA"}}},
        {"kota", {"DataKota.fr3", [] { return new TfrmDataKota; }, 5, {"DATA KOTA", "BANDA ACEH", "ACEH"}}},
        {"kecamatan", {"DataKecamatan.fr3", [] { return new TfrmDataKecamatan; }, 3, {"COBLONG", "BANDUNG", "JAWA BARAT"}}},
        {"kelurahan", {"DataKelurahan.fr3", [] { return new TfrmDataKelurahan; }, 3, {"LEBAK SILIWANGI", "SUKAJADI"}}},
        {"pekerjaan", {"DataPekerjaan.fr3", [] { return new TfrmDataPekerjaan; }, 2, {"PEKERJAAN", "Wiraswasta"}}},
        {"bank", {"DataBank.fr3", [] { return new TfrmDataBank; }, 2, {"DATA BANK", "BANK SYARIAH"}}},
        {"matauang", {"DataMataUang.fr3", [] { return new TfrmDataMataUang; }, 3, {"US Dollar", "15.000,00", "Saudi Riyal"}}},
        {"kotatujuan", {"DataKotaTujuan.fr3", [] { return new TfrmDataKotaTujuan; }, 2, {"DATA KOTA TUJUAN", "MADINAH"}}},
        {"hotel", {"DataHotel.fr3", [] { return new TfrmDataHotel; }, 1, {"DATA HOTEL", "HILTON", "MAKKAH", "Ajyad"}}},
        {"instansi", {"DataInstansi.fr3", [] { return new TfrmDataInstansi; }, 1, {"Kantor Imigrasi", "BANDUNG"}}},
        {"syarat", {"DataSyarat.fr3", [] { return new TfrmDataSyarat; }, 2, {"PERSYARATAN", "Pas foto 4x6"}}},
        {"paspor", {"DataPaspor.fr3",
                    [] {
                        // This list shows one participant's history, so the form is bound to
                        // participant 1 before openList. The paspor row added in init belongs to
                        // idpeserta 1.
                        auto *f = new TfrmDataPaspor;
                        f->SetPeserta(1);
                        return f;
                    },
                    1, {"RIWAYAT PASPOR", "Peserta: AHMAD FAUZI", "A123", "04 Mar 2019"}}},
        {"visa", {"DataVisa.fr3",
                  [] {
                      // Bound to participant 1 for the same reason, matching the visa row added in
                      // init.
                      auto *f = new TfrmDataVisa;
                      f->SetPeserta(1);
                      return f;
                  },
                  1, {"RIWAYAT VISA", "V777", "MEDAN"}}},
        {"maskapai", {"DataMaskapai.fr3", [] { return new TfrmDataMaskapai; }, 1, {"DATA MASKAPAI", "Garuda Indonesia", "Jl. Kebon Sirih"}}},
    };
    return all;
}

} // namespace

class ListReportsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void printsTheList_data();
    void printsTheList();
    void cetakOpensThePreviewInTheList();
    void closingThePreviewShowsTheListAgain();
    void printUnderAFilterSaysSoInItsTitle();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
    // Holds the exported PDFs and is removed together with the test object.
    QTemporaryDir m_out;
};

void ListReportsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    InitIconTheme();
    // Installed once for the whole run, before any list form is created.
    InstallListReport();
    // The templates of the source tree, as beside an installed program.
    const QString style = QStringLiteral(JELAVA_TEST_SOURCE_DIR "/../../report/style.fs3");
    QVERIFY(!style.isEmpty());
    // The program directory becomes the parent of the source tree's report folder, so ReportDir()
    // resolves to that folder. The check below adds a file name straight onto it, so ReportDir()
    // ends with a separator.
    SetProgramDir(QFileInfo(style).absoluteDir().absoluteFilePath(QStringLiteral("..")));
    // Stops early if the real templates cannot be found.
    QVERIFY(QFile::exists(ReportDir() + QStringLiteral("DataBank.fr3")));
    m_db = CreateMasterDatabase(QStringLiteral("listreports"));
    // These header values are printed on every list; the name is checked in each printsTheList
    // row.
    CompanySetting[cpNama] = QStringLiteral("PT Jelava Wisata Utama");
    CompanySetting[cpAlamat] = QStringLiteral("Jl. Soekarno Hatta 12, Bandung");
    CompanySetting[cpTelp] = QStringLiteral("022-7654321");
}

void ListReportsTest::cleanupTestCase()
{
    m_db.reset();
    // Put back to empty so nothing after this test looks in the source tree.
    SetProgramDir(QString());
}

void ListReportsTest::init()
{
    ResetMasterData(*m_db);
    // These rows fill the lists the master data leaves empty, and the expected texts in listCases
    // follow from them. For example, the paspor date 2019-03-04 prints as "04 Mar 2019".
    m_db->exec("insert into pekerjaan (nama) values ('Wiraswasta'), ('Guru')");
    m_db->exec("insert into syarat (nama) values ('Pas foto 4x6'), ('Fotokopi KTP')");
    m_db->exec("insert into hotel (idhotel, nama, idkota, alamat, telp) values (1, 'HILTON', 1, 'Ajyad Street', '966')");
    m_db->exec("insert into instansi (idinstansi, nama, idkota, alamat) values (1, 'Kantor Imigrasi', 1, 'Jl. Surapati')");
    m_db->exec("insert into maskapai (namamaskapai, alamat, telp) values ('Garuda Indonesia', 'Jl. Kebon Sirih 44', '021')");
    m_db->exec("insert into paspor (idpeserta, tanggal, nomor, tglberlaku, nama, idkota) values "
               "(1, '2019-03-04', 'A123', '2024-03-04', 'AHMAD FAUZI', 1)");
    m_db->exec("insert into visa (idpeserta, tanggal, nomor, tglberlaku, nama, idkota) values "
               "(1, '2024-01-04', 'V777', '2024-04-04', 'AHMAD FAUZI', 3)");
    m_messages = std::make_unique<MessageRecorder>();
    GrantEverything();
}

void ListReportsTest::cleanup()
{
    // Closes every form the slot opened, including those created with new and never deleted by the
    // slot itself.
    CloseAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
    CurrentUser.clear();
}

void ListReportsTest::printsTheList_data()
{
    QTest::addColumn<QString>("name");
    // One data row per listCases entry, so a new list needs only a new entry.
    for (const QString &name : listCases().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void ListReportsTest::printsTheList()
{
    QFETCH(QString, name);
    const ListCase &c = listCases()[name];
    // Owned by the unique_ptr, so WA_DeleteOnClose is switched off to keep a close from deleting
    // the form under the pointer.
    std::unique_ptr<TfrmDataDtl> form(c.create());
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->openList();
    // The row count is checked before printing because the "Jumlah" line prints it.
    QCOMPARE(form->qryDaftar->recordCount(), c.rows);
    QVERIFY(form->_Cetak->isVisible());
    QVERIFY(form->_Cetak->isEnabled());
    // Failures inside PrintedList are reported through QTest, which is why the next line stops the
    // slot after one.
    const ReportDocument doc = PrintedList(form->report(), c.templateName);
    if (QTest::currentTestFailed())
        return;

    // With JELAVA_REPORT_OUT set the PDFs stay there for looking at.
    const QString keep = qEnvironmentVariable("JELAVA_REPORT_OUT");
    // For example "<dir>/bank.pdf", under the temporary folder unless JELAVA_REPORT_OUT names
    // another.
    const QString pdf = (keep.isEmpty() ? m_out.path() : keep) + QLatin1Char('/') + name + QStringLiteral(".pdf");
    ReportExport::pdf(doc, pdf);
    QProcess pdftotext;
    // pdftotext with -layout writes the PDF's text to standard output ("-") keeping its line
    // layout, so the checks below can search plain text.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    QStringList expected = c.expected;
    // Every list also carries the company name, the row count (for example "Jumlah: 2 data" for
    // bank), the one-page footer and the text "Penguji".
    expected << QStringLiteral("PT Jelava Wisata Utama") << QStringLiteral("Jumlah: %1 data").arg(c.rows)
             << QStringLiteral("Halaman 1 dari 1") << QStringLiteral("Penguji");
    for (const QString &e : expected)
        QVERIFY2(text.contains(e), qPrintable(name + ": missing " + e + "\n" + text));
}

void ListReportsTest::cetakOpensThePreviewInTheList()
{
    auto *form = new TfrmDataBank;
    form->show();
    form->openList();
    // Cetak opens the preview inside the list window: page 1 of stkData is the preview and page 0
    // is the list.
    form->trigger(form->_Cetak);
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->lastText()));
    QVERIFY(form->report()->isOpen());
    QCOMPARE(form->stkData->currentIndex(), 1);
    // The close button first closes the preview, then the list.
    form->btnClose->click();
    QCOMPARE(form->stkData->currentIndex(), 0);
    QVERIFY(form->isVisible());
    // Without the print right it says so.
    GrantOnly(30, rmView);
    auto *viewer = new TfrmDataBank;
    viewer->show();
    viewer->openList();
    QVERIFY(!viewer->_Cetak->isEnabled());
    // Cetak is disabled, yet the form's trigger is called anyway and must record the refusal.
    viewer->trigger(viewer->_Cetak);
    QCOMPARE(m_messages->lastText(), QString("Anda tidak diperkenankan mengakses menu ini"));
}

void ListReportsTest::closingThePreviewShowsTheListAgain()
{
    // The preview's own close button (not the form's) used to leave the
    // list blank until the tab was opened again.
    auto *form = new TfrmDataBank;
    form->show();
    form->openList();
    form->trigger(form->_Cetak);
    // report() is the ReportListAdapter, and the report it wraps owns the preview window.
    auto *adapter = qobject_cast<ReportListAdapter *>(form->report());
    QVERIFY(adapter && adapter->report()->PreviewWindow());
    QCOMPARE(form->stkData->currentIndex(), 1);
    // Emits the signal that the preview's own close button would send.
    emit adapter->report()->PreviewWindow()->closeRequested();
    // The list page comes back with its grid visible and its two bank rows.
    QTRY_COMPARE(form->stkData->currentIndex(), 0);
    QVERIFY(form->dbgDaftar->isVisible());
    QCOMPARE(form->qryDaftar->recordCount(), 2);
    QVERIFY(form->isVisible());
}

void ListReportsTest::printUnderAFilterSaysSoInItsTitle()
{
    // A list printed while the search leaves rows out says so in its
    // title line; without a filter the title is the list's caption alone.
    auto *form = new TfrmDataBank;
    form->show();
    form->openList();
    auto *adapter = qobject_cast<ReportListAdapter *>(form->report());
    QVERIFY(adapter);
    // Builds the document straight from the adapter's report, exports it, and returns the
    // extracted text. The same file is overwritten on each call.
    auto printed = [&] {
        const ReportDocument doc = adapter->report()->BuildDocument();
        const QString pdf = m_out.path() + QStringLiteral("/filter.pdf");
        ReportExport::pdf(doc, pdf);
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        pdftotext.waitForFinished(30000);
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    };
    // The keyword leaves one of the two banks. QTRY waits until the search has been applied.
    form->edtKeyword->setText(QStringLiteral("syariah"));
    QTRY_COMPARE(form->qryDaftar->recordCount(), 1);
    QString text = printed();
    // The templates print the title in capitals.
    QVERIFY2(text.toUpper().contains(QStringLiteral("FILTER: PENCARIAN \"SYARIAH\"")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("MANDIRI")));
    // Emptied (as its clear button does), the filter is gone from both.
    form->edtKeyword->clear();
    // A refresh after clearing reloads all the rows before the second print.
    form->trigger(form->_Refresh);
    QCOMPARE(form->qryDaftar->recordCount(), 2);
    text = printed();
    // Upper-cased because the templates print the title in capitals.
    QVERIFY2(!text.toUpper().contains(QStringLiteral("FILTER")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("MANDIRI")));
}

JELAVA_TEST_MAIN(ListReportsTest)
#include "tst_listreports.moc"
