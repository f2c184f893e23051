// What the pilgrim and package screens print: each list from its own
// template in the report folder (the rows shown, under the company header
// and the list's title), the member card with the validity years chosen,
// the ID card and the personal data sheet of the current pilgrim, and the
// print and layout buttons of the register (a pending change saved first,
// nothing without a row).

#include "ListPrint.h"
#include "MessageRecorder.h"
#include "PilgrimFixture.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "pilgrims/PilgrimDocuments.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "pilgrims/FormDataPeserta.h"
#include "pilgrims/FormDataTipeKamar.h"
#include "reports/PrintDocument.h"
#include "reports/ReportDesigner.h"
#include "reports/ReportExport.h"
#include "reports/ReportListAdapter.h"
#include "reports/ReportPreview.h"
#include "units/CompanySettings.h"
#include "units/KxDB.h"
#include "units/ProgramEnv.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// Exports the rendered document to the given PDF path, then reads its text back with the pdftotext
// tool in layout mode, written to standard output. The call waits at most 30 seconds. If the tool
// cannot run, the output read is empty, so every contains() check on the result fails and none
// passes by accident.
QString pdfText(const ReportDocument &doc, const QString &file)
{
    ReportExport::pdf(doc, file);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

class PilgrimReportsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void listPrintsFromItsTemplate_data();
    void listPrintsFromItsTemplate();
    void cardsOfThePilgrim();
    void personalDataOfAnUnregisteredPilgrim();
    void printButtonsOfTheRegister();

private:
    QString outFile(const QString &name) const;

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
    QTemporaryDir m_out;
};

void PilgrimReportsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    InitIconTheme();
    InstallListReport();
    RegisterPilgrimDocuments();
    // The style file path is built from the source tree at compile time. Its folder's parent
    // becomes the program directory, so the templates named in the tests resolve from that folder.
    const QString style = QStringLiteral(JELAVA_TEST_SOURCE_DIR "/../../report/style.fs3");
    QVERIFY(!style.isEmpty());
    SetProgramDir(QFileInfo(style).absoluteDir().absoluteFilePath(QStringLiteral("..")));
    m_db = CreatePilgrimDatabase(QStringLiteral("pilgrimreports"));
    // These company settings feed the header of every printed list; listPrintsFromItsTemplate
    // looks for the company name in each PDF.
    CompanySetting[cpNama] = QStringLiteral("PT Jelava Wisata Utama");
    CompanySetting[cpAlamat] = QStringLiteral("Jl. Soekarno Hatta 12, Bandung");
    CompanySetting[cpTelp] = QStringLiteral("022-7654321");
}

void PilgrimReportsTest::init()
{
    // Reset first, then pilgrim 1 is given the address, city, birth place, birth date, phone and
    // membership that the "peserta" data row expects to see printed.
    ResetPilgrimData(*m_db);
    m_db->exec("update peserta set alamat = 'Jl. Dago 10', idkota = 1, idkotalahir = 3, tgllahir = '1970-05-17', "
               "hp = '081234', jenismember = 'gold' where idpeserta = 1");
    InsertPaket(*m_db, 1, QStringLiteral("UMROH MARET"));
    // Package 2 is the one the package list must leave out; listPrintsFromItsTemplate checks its
    // name never appears, which is why the "paket" row expects 1 row while two packages exist.
    InsertPaket(*m_db, 2, QStringLiteral("HAJI PLUS 2025"), 1, 1);
    // A fresh recorder for each test, so the emptiness checks on shown messages see only that
    // test's messages.
    m_messages = std::make_unique<MessageRecorder>();
    GrantEverything();
}

void PilgrimReportsTest::cleanup()
{
    CloseAllForms();
    // Forms closed by CloseAllForms may only be scheduled for deletion; delivering DeferredDelete
    // here destroys them before the recorder and the current user are dropped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
    CurrentUser.clear();
}

void PilgrimReportsTest::cleanupTestCase()
{
    m_db.reset();
    SetProgramDir(QString());
}

QString PilgrimReportsTest::outFile(const QString &name) const
{
    // With JELAVA_REPORT_OUT set the PDFs stay there for looking at.
    const QString keep = qEnvironmentVariable("JELAVA_REPORT_OUT");
    // Without the variable the PDFs land in the temporary directory, which is removed along with
    // the test object.
    return (keep.isEmpty() ? m_out.path() : keep) + QLatin1Char('/') + name + QStringLiteral(".pdf");
}

void PilgrimReportsTest::listPrintsFromItsTemplate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("expected");
    // The row count is what the form's list query must hold. The expected strings are the list
    // title and field values; the test adds the shared header and footer strings itself.
    QTest::newRow("peserta") << "peserta" << "DataPeserta.fr3" << 2
                             << QStringList{"DATA JAMAAH/PESERTA", "3273010101", "AHMAD FAUZI", "MEDAN, 17 Mei 1970",
                                            "Jl. Dago 10", "BANDUNG", "081234", "gold", "SITI AMINAH"};
    QTest::newRow("paket") << "paket" << "DataPaketPerjalanan.fr3" << 1
                           << QStringList{"DATA PAKET PERJALANAN", "UMROH MARET", "Umroh Reguler", "01 Mar 2025",
                                          "12 Mar 2025", "12 Hr", "USD", "2.500,00", "45", "Triple"};
    // Three room types are expected in the list, and each is named in the printed output.
    QTest::newRow("tipe kamar") << "tipekamar" << "DataTipeKamar.fr3" << 3
                                << QStringList{"DATA TIPE KAMAR", "Double", "Triple", "Quad"};
}

void PilgrimReportsTest::listPrintsFromItsTemplate()
{
    QFETCH(QString, name);
    QFETCH(QString, templateName);
    QFETCH(int, rows);
    QFETCH(QStringList, expected);
    // The form is owned here, one of three list forms chosen by the data row's name; any name
    // other than "peserta" or "paket" opens the room type list.
    std::unique_ptr<TfrmDataDtl> form;
    if (name == "peserta")
        form.reset(new TfrmDataPeserta);
    else if (name == "paket")
        form.reset(new TfrmDataPaketPerjalanan);
    else
        form.reset(new TfrmDataTipeKamar);
    // With delete-on-close left on, closing the form (as CloseAllForms does in cleanup) would
    // delete it while the unique_ptr still owns it.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->openList();
    // Checked before printing, so a wrong PDF row count points at the query rather than the
    // template.
    QCOMPARE(form->qryDaftar->recordCount(), rows);
    QVERIFY(form->_Cetak->isVisible() && form->_Cetak->isEnabled());
    const ReportDocument doc = PrintedList(form->report(), templateName);
    // PrintedList can fail the test with its own checks; stopping here keeps a failed render from
    // being passed to the PDF export.
    if (QTest::currentTestFailed())
        return;
    const QString text = pdfText(doc, outFile(name));
    // Every list shares these: the company name in the header, the row count footer (e.g. "Jumlah:
    // 3 data" for room types), a single page, and the text "Penguji".
    expected << QStringLiteral("PT Jelava Wisata Utama") << QStringLiteral("Jumlah: %1 data").arg(rows)
             << QStringLiteral("Halaman 1 dari 1") << QStringLiteral("Penguji");
    for (const QString &e : expected)
        QVERIFY2(text.contains(e), qPrintable(name + ": missing " + e + "\n" + text));
    // The departed, inactive package is not in the list, so not printed.
    QVERIFY(!text.contains(QStringLiteral("HAJI PLUS 2025")));
}

void PilgrimReportsTest::cardsOfThePilgrim()
{
    // Gives pilgrim 1 a passport row before the three documents are rendered.
    m_db->exec("insert into paspor (idpeserta, tanggal, nomor, tglberlaku, nama, idkota) values "
               "(1, '2019-03-04', 'B7654321', '2029-03-04', 'AHMAD FAUZI', 1)");
    // Document 19 is rendered with "1|3". The check below expects the year three years from today
    // on the card, which matches the 3 after the bar.
    const QString card = pdfText(RenderDocument(19, QStringLiteral("1|3")), outFile(QStringLiteral("membercard")));
    QVERIFY2(card.contains(QStringLiteral("AHMAD FAUZI")), qPrintable(card));
    const QString years = QDate::currentDate().addYears(3).toString(QStringLiteral("yyyy"));
    QVERIFY2(card.contains(years), qPrintable(card));
    // Document 20 is given pilgrim id 1 alone; the ID card must show a year five years from today.
    const QString id = pdfText(RenderDocument(20, 1), outFile(QStringLiteral("idcard")));
    QVERIFY2(id.contains(QStringLiteral("AHMAD FAUZI")), qPrintable(id));
    QVERIFY2(id.contains(QDate::currentDate().addYears(5).toString(QStringLiteral("yyyy"))), qPrintable(id));

    // Registers pilgrim 1 on package 1, so the personal data sheet (document 21) can show that
    // package's name.
    InsertPendaftaran(*m_db, 1, 1, 1);
    const QString data = pdfText(RenderDocument(21, 1), outFile(QStringLiteral("datapribadi")));
    QVERIFY2(data.contains(QStringLiteral("AHMAD FAUZI")), qPrintable(data));
    QVERIFY2(data.contains(QStringLiteral("UMROH MARET")), qPrintable(data));
}

void PilgrimReportsTest::personalDataOfAnUnregisteredPilgrim()
{
    // A pilgrim in the register who has no registration yet still has a
    // personal data sheet (it used to say "Data tidak ditemukan").
    const QString data = pdfText(RenderDocument(21, 2), outFile(QStringLiteral("datapribadi-baru")));
    QVERIFY2(data.contains(QStringLiteral("SITI AMINAH")), qPrintable(data));
    QVERIFY(!data.contains(QStringLiteral("UMROH MARET")));
}

void PilgrimReportsTest::printButtonsOfTheRegister()
{
    // Not owned here: the form is shown and then left for CloseAllForms in cleanup to close.
    auto *form = new TfrmDataPeserta;
    form->show();
    form->openList();
    // The print and layout actions work on the current row, so pilgrim 1 is made current first.
    QVERIFY(form->qryDaftar->locate("idpeserta", 1));

    // Layout opens the card's template in the designer.
    QString designed;
    // The handler runs when the designer dialog opens modally. It records the template file the
    // designer loaded and rejects the dialog so trigger() returns.
    WhenModalDialog<QDialog>(QStringLiteral("ReportDesigner"), [&](QDialog *d) {
        designed = static_cast<ReportDesigner *>(d)->fileName();
        d->done(QDialog::Rejected);
    });
    form->LayoutMemberCard->trigger();
    QVERIFY2(designed.endsWith(QStringLiteral("MemberCard.fr3")), qPrintable(designed));

    // A change being made is saved before the card prints.
    form->trigger(form->_Edit);
    form->edtHp->clear();
    QTest::keyClicks(form->edtHp, QStringLiteral("08999"));
    bool previewed = false;
    // A zero-delay timer fires inside the modal loop that the preview starts. It records whether
    // the active modal widget holds a ReportPreview and closes it. If no modal widget is open,
    // previewed stays false.
    QTimer::singleShot(0, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            previewed = w->findChild<ReportPreview *>() != nullptr;
            w->close();
        }
    });
    form->CetakIDCard->trigger();
    // No message may be shown, since the save must succeed silently. The dataset must be back in
    // Browse, and the database must hold the typed number, proving the save ran before the
    // preview.
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->lastText()));
    QVERIFY(previewed);
    QCOMPARE(form->qryDaftar->state(), TKxDataset::Browse);
    QCOMPARE(KxDB->GetValue("select hp from peserta where idpeserta = 1", vkText).toString(), QString("08999"));

    // With no pilgrim listed nothing prints.
    form->CariNama(QStringLiteral("tidak ada nama ini"));
    QCOMPARE(form->qryDaftar->recordCount(), 0);
    form->CetakDataPribadi->trigger();
    QVERIFY(m_messages->messages.isEmpty());
}

JELAVA_TEST_MAIN(PilgrimReportsTest)
#include "tst_pilgrimreports.moc"
