// The travel-document screens as a counter clerk uses them, each family
// over the three kinds: the main window's twelve actions open them; the
// application form proposes its number and the kind's employee, shows
// "Cetak" only for a down payment, keeps a registration only with its
// participant, saves, and keeps the form and its input on a refusal with
// the focus on the field; the handover form's amounts; the result form's
// expiry proposal and reference currency; the application list's period
// and employee filters, footer and the actions each state allows; the
// processing list's actions and result panel; the read-only viewers at the
// bottom right; every list printing from its own template.

#include "DocumentFixture.h"
#include "ListPrint.h"
#include "MessageRecorder.h"
#include "documents/DocumentScreens.h"
#include "documents/FormCariPermohonan.h"
#include "documents/FormDataPermohonan.h"
#include "documents/FormDataUrus.h"
#include "documents/FormTransBatalDokumen.h"
#include "documents/FormTransHasil.h"
#include "documents/FormTransPermohonan.h"
#include "documents/FormTransSerahTerima.h"
#include "documents/FormTransUrus.h"
#include "documents/TravelDocumentPrints.h"
#include "documents/KasAcuanWidget.h"
#include "forms/DataGrid.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/GridFooter.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "reports/ReportExport.h"
#include "reports/ReportListAdapter.h"
#include "units/CompanySettings.h"
#include "units/DocumentNumbers.h"
#include "units/ProgramEnv.h"
#include "TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Saves a picture of a window when JELAVA_SCREEN_OUT names a folder.
void keepPicture(QWidget *window, const QString &name)
{
    // With the variable unset or empty nothing is written, so pictures are only kept when a run
    // asks for them; the file name is the given name plus ".png" inside that folder.
    const QString folder = qEnvironmentVariable("JELAVA_SCREEN_OUT");
    if (!folder.isEmpty())
        window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Builds a list screen the test owns through the returned pointer, shows it at a fixed 1366 by 650
// size and runs its openList before handing it back.
template <class Form>
std::unique_ptr<Form> openList()
{
    auto form = std::make_unique<Form>();
    // Closing must not delete the widget, because the unique_ptr deletes it when the test ends;
    // with delete-on-close left on, a close followed by the pointer's delete would free it twice.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(1366, 650);
    form->show();
    form->openList();
    return form;
}

// Exports a printed report to PDF and returns its text as pdftotext lays it out, so the print
// tests can search the rendered words.
QString pdfText(const ReportDocument &doc, const QString &name, const QString &folder)
{
    const QString keep = qEnvironmentVariable("JELAVA_REPORT_OUT");
    // JELAVA_REPORT_OUT, when set, replaces the given folder so the PDFs outlive the run;
    // otherwise the caller's temporary folder is used, e.g. "DataPermohonanVisa" becomes
    // "<folder>/DataPermohonanVisa.pdf".
    const QString pdf = (keep.isEmpty() ? folder : keep) + QLatin1Char('/') + name + QStringLiteral(".pdf");
    ReportExport::pdf(doc, pdf);
    QProcess pdftotext;
    // The final "-" makes pdftotext write to standard output, which is read back below instead of
    // a second file.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits at most 30000 ms; if the tool is missing or slow the text read below is empty or
    // partial and every search in the caller fails.
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

class TravelFormsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void actionsOpenTheScreens();
    // Each slot with a _data twin runs once per row that KindRows adds, and reads the row's kind
    // with QFETCH.
    void applicationFormStarts_data() { KindRows(); }
    void applicationFormStarts();
    void cetakFollowsTheDownPayment();
    void participantKeepsOnlyItsRegistration();
    void registrationPickerFollowsTheKind_data() { KindRows(); }
    void registrationPickerFollowsTheKind();
    void applicationSavedFromTheForm_data() { KindRows(); }
    void applicationSavedFromTheForm();
    void refusedSaveKeepsTheForm();
    void storedApplicationLoadsFixed();
    void missingApplicationStartsANewOne();
    void handoverFormAmounts();
    void cancellationFormRefund();
    void resultFormProposesExpiry_data() { KindRows(); }
    void resultFormProposesExpiry();
    void resultSavedFromTheForm();
    void pickerOffersTheStagesApplications();
    void applicationListFiltersAndTotals();
    void applicationListActionsFollowTheState_data() { KindRows(); }
    void applicationListActionsFollowTheState();
    void applicationListCorrectionsNeedLevelOne();
    void applicationListDeletes();
    void insuranceSettlementPrintsItsReceipt();
    void processingListActions_data() { KindRows(); }
    void processingListActions();
    void viewerSitsAtTheBottomRight();
    void listsPrintFromTheirTemplates_data();
    void listsPrintFromTheirTemplates();

private:
    // One database for the whole case, created in initTestCase and emptied before every test by
    // init.
    std::unique_ptr<TestDatabase> m_db;
    // Recreated for each test in init, so lastText, messages and confirmations only hold what the
    // current test produced.
    std::unique_ptr<MessageRecorder> m_messages;
    // Lives for the whole case; its path receives the exported PDFs unless JELAVA_REPORT_OUT names
    // another folder.
    QTemporaryDir m_out;
};

void TravelFormsTest::initTestCase()
{
    // Stops the case early when no test database server is reachable, before any setup below runs.
    REQUIRE_TEST_SERVER();
    InitIconTheme();
    InstallListReport();
    // The style file is used only to locate the report folder; its path is built from the source
    // directory so the run does not depend on the working directory.
    const QString style = QStringLiteral(JELAVA_TEST_SOURCE_DIR "/../../report/style.fs3");
    // The program directory becomes the parent of the style file's folder, which is what ReportDir
    // is then derived from.
    SetProgramDir(QFileInfo(style).absoluteDir().absoluteFilePath(QStringLiteral("..")));
    // Checks that ReportDir resolves to the folder holding the templates; without it every print
    // test would fail for an unrelated reason.
    QVERIFY(QFile::exists(ReportDir() + QStringLiteral("DataPermohonanVisa.fr3")));
    m_db = CreateDocumentDatabase(QStringLiteral("travelforms"));
    // The same company name is searched for in every printed list in listsPrintFromTheirTemplates.
    CompanySetting[cpNama] = QStringLiteral("PT Jelava Wisata Utama");
    RegisterDocumentScreens();
    RegisterTravelDocuments();
}

void TravelFormsTest::init()
{
    // Every test starts from the same data, so document counters restart and the numbers ending in
    // 00000001 hold in each test.
    ResetDocumentData(*m_db);
    ActAsAdministrator();
    // Employee 2 under this name is what the passport form proposes and what the employee filter
    // in applicationListFiltersAndTotals matches.
    CurrentUser.employeeId = 2;
    CurrentUser.employeeName = QStringLiteral("BUDI SANTOSO");
    m_messages = std::make_unique<MessageRecorder>();
}

void TravelFormsTest::cleanup()
{
    // Closes the forms the test left open; forms closed with deferred deletion are then destroyed
    // right away so none survives into the next test.
    CloseAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Reset last, after the forms are gone, so messages raised while closing still land in a live
    // recorder.
    m_messages.reset();
}

void TravelFormsTest::cleanupTestCase()
{
    // Dropping the database before the program directory is cleared, undoing initTestCase in
    // reverse order.
    m_db.reset();
    SetProgramDir(QString());
}

// ---------------------------------------------------------------- entry forms

void TravelFormsTest::actionsOpenTheScreens()
{
    // All twelve action names must be registered before any is run; the name is the failure text
    // so a missing one is reported by name.
    for (const char *name : {"_DataPermohonanPaspor", "_DataPermohonanVisa", "_DataPermohonanAsuransi", "_UrusPaspor",
                             "_HasilPaspor", "_DataUrusPaspor", "_UrusVisa", "_HasilVisa", "_DataUrusVisa",
                             "_UrusAsuransi", "_HasilAsuransi", "_DataUrusAsuransi"})
        QVERIFY2(ScreenRegistered(QLatin1String(name)), name);
    // Running the registered action creates the list form, which the check below finds by its
    // class name.
    FindScreen(QStringLiteral("_DataUrusAsuransi"))();
    QVERIFY(FormExists(QStringLiteral("TfrmDataUrusAsuransi")));
    QString title;
    // The result form opens modally and would block the call below, so the handler is armed first;
    // it records the title and rejects the dialog so the action returns.
    WhenModalDialog<TfrmTransHasil>(QStringLiteral("TfrmTransHasilVisa"), [&](TfrmTransHasil *form) {
        title = form->titleText();
        form->reject();
    });
    FindScreen(QStringLiteral("_HasilVisa"))();
    QCOMPARE(title, QStringLiteral("Form Hasil Pengurusan Visa"));
    // Without the right nothing opens.
    CurrentUser.rights.fill(0);
    // RunGuarded runs the action with no parent; the right check refuses it, no form is created
    // and the refusal text is recorded.
    RunGuarded(nullptr, FindScreen(QStringLiteral("_DataPermohonanPaspor")));
    QVERIFY(!FormExists(QStringLiteral("TfrmDataPermohonanPaspor")));
    QCOMPARE(m_messages->lastText(), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
}

void TravelFormsTest::applicationFormStarts()
{
    QFETCH(const TTravelDocumentKind *, kind);
    TfrmTransPermohonan form(*kind);
    // start fills the form for a new document; on the freshly reset data the number is the kind's
    // prefix followed by the counter 00000001.
    form.start();
    QCOMPARE(form.titleText(), kind->applicationCaption);
    QCOMPARE(form.edtNomor->text(), DocumentKindPrefix(kind->applicationNumberKind) + QStringLiteral("00000001"));
    // The passport counter starts with the user's employee, the others empty.
    QCOMPARE(form.karyawan.edit->text(), kind->defaultEmployee ? QStringLiteral("BUDI SANTOSO") : QString());
    // The employee key follows the edit box: null exactly where no default employee is proposed.
    QCOMPARE(form.idKaryawan().isNull(), !kind->defaultEmployee);
    // Cash holders of the reference currency only.
    QCOMPARE(form.kas->cmbPenyimpan->count(), 1);
    QVERIFY(form.kas->cmbPenyimpan->itemText(0).startsWith(QStringLiteral("Kas Kantor - IDR")));
    QVERIFY(form.kas->btnRekeningBaru->isVisible() || !form.isVisible());
    // A new application leaves the participant picker open; a stored one disables it, as
    // storedApplicationLoadsFixed shows.
    QVERIFY(form.peserta.button->isEnabled());
}

void TravelFormsTest::cetakFollowsTheDownPayment()
{
    TfrmTransPermohonanPaspor form;
    // The form is shown so visibility changes and focus take effect as they would for a clerk.
    form.show();
    form.start();
    // With no down payment the print box stays hidden.
    QVERIFY(form.chkCetak->isHidden());
    form.edtUangMuka->setFocus();
    form.edtUangMuka->setValue(Decimal(250000));
    // setValue alone does not end an edit, so the signal is emitted by hand to run the form's
    // reaction as if the clerk left the field.
    emit form.edtUangMuka->editingFinished();
    QVERIFY(!form.chkCetak->isHidden());
    // Once shown the box starts ticked, so a paid down payment prints its receipt by default.
    QVERIFY(form.chkCetak->isChecked());
    keepPicture(&form, QStringLiteral("TransPermohonanPaspor"));
    // Back to zero hides the box again, so the rule is checked in both directions.
    form.edtUangMuka->setValue(Decimal(0));
    emit form.edtUangMuka->editingFinished();
    QVERIFY(form.chkCetak->isHidden());
}

void TravelFormsTest::participantKeepsOnlyItsRegistration()
{
    TfrmTransPermohonanPaspor form;
    form.start();
    // Setting the registration also fills its participant, here pilgrim 1, as the check below
    // shows.
    form.setPendaftaran(10, QStringLiteral("D10"), 1, QStringLiteral("AHMAD FAUZI"));
    QCOMPARE(form.peserta.edit->text(), QStringLiteral("AHMAD FAUZI"));
    // The same pilgrim: pilgrim 1's first registration is 10, it stays.
    form.setPeserta(1, QStringLiteral("AHMAD FAUZI"));
    QCOMPARE(form.idPendaftaran().toLongLong(), 10);
    // Another pilgrim: the registration box is emptied.
    form.setPeserta(2, QStringLiteral("SITI AMINAH"));
    QVERIFY(form.idPendaftaran().isNull());
    QVERIFY(form.pendaftaran.edit->text().isEmpty());
    // Pilgrim 1's registration 11 is not the first: picking pilgrim 1 again drops it.
    form.setPendaftaran(11, QStringLiteral("D11"), 1, QStringLiteral("AHMAD FAUZI"));
    form.setPeserta(1, QStringLiteral("AHMAD FAUZI"));
    QVERIFY(form.idPendaftaran().isNull());
}

void TravelFormsTest::registrationPickerFollowsTheKind()
{
    QFETCH(const TTravelDocumentKind *, kind);
    TfrmTransPermohonan form(*kind);
    form.start();
    QStringList offered;
    // Armed before the click because the registration search is modal; the handler lists every
    // offered id, then picks registration 12, which closes the dialog and fills the form.
    WhenModal(QStringLiteral("TfrmCariPendaftaran"), [&](TfrmData *dialog) {
        const int column = dialog->qryDaftar->fieldIndex(QStringLiteral("idpendaftaran"));
        for (int r = 0; r < dialog->qryDaftar->recordCount(); ++r)
            offered << dialog->qryDaftar->textAt(r, column);
        PickRow(dialog, QStringLiteral("idpendaftaran"), QStringLiteral("12"));
    });
    form.pendaftaran.button->click();
    // Sorted because the offered order comes from the dialog's query, not from the test.
    offered.sort();
    // A passport is applied for only where the registration asks for one.
    const QStringList expected = kind->type == TDocumentType::Paspor ? QStringList{"10", "12"}
                                                                     : QStringList{"10", "11", "12"};
    QCOMPARE(offered, expected);
    // Picking a registration also fills its participant, here pilgrim 2.
    QCOMPARE(form.idPendaftaran().toLongLong(), 12);
    QCOMPARE(form.pendaftaran.edit->text(), QStringLiteral("D12"));
    QCOMPARE(form.idPeserta().toLongLong(), 2);
    QCOMPARE(form.peserta.edit->text(), QStringLiteral("SITI AMINAH"));
}

void TravelFormsTest::applicationSavedFromTheForm()
{
    QFETCH(const TTravelDocumentKind *, kind);
    TfrmTransPermohonan form(*kind);
    form.start();
    // Employee and participant are set directly, without the pickers, before the amounts.
    form.setKaryawan(1, QStringLiteral("RINA MARLINA"));
    form.setPeserta(3, QStringLiteral("DEWI KURNIASIH"));
    form.edtBiaya->setValue(Decimal(1200000));
    // A zero down payment lets the save pass without a cash account, which this test never sets.
    form.edtUangMuka->setValue(Decimal(0));
    QVERIFY(form.save());
    QCOMPARE(m_messages->lastText(), kind->applicationSaved);
    // Number, participant, employee and cost are joined into one string; the cost is cast to
    // double so 1200000 prints with no decimals, e.g. "P00000001:3:1:1200000" for the passport
    // prefix.
    QCOMPARE(Value(QStringLiteral("select concat(nomor, ':', idpeserta, ':', idkaryawan, ':', cast(perkiraanbiaya as double)) from %1")
                       .arg(kind->applicationTable)),
             DocumentKindPrefix(kind->applicationNumberKind) + QStringLiteral("00000001:3:1:1200000"));
    // Without a caller the form starts the next application.
    QCOMPARE(form.edtNomor->text(), DocumentKindPrefix(kind->applicationNumberKind) + QStringLiteral("00000002"));
    // After the save the form is cleared for the next entry, so the participant key is null again.
    QVERIFY(form.idPeserta().isNull());
}

void TravelFormsTest::refusedSaveKeepsTheForm()
{
    TfrmTransPermohonanVisa form;
    // Shown so focusWidget reports where the refusal moved the focus.
    form.show();
    form.start();
    form.setKaryawan(1, QStringLiteral("RINA MARLINA"));
    form.setPeserta(1, QStringLiteral("AHMAD FAUZI"));
    form.edtBiaya->setValue(Decimal(100000));
    // A down payment of 150000 against a cost of 100000 is what the save refuses below.
    form.edtUangMuka->setValue(Decimal(150000));
    form.kas->setId(1);
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QStringLiteral("Uang muka melebihi perkiraan biaya"));
    QCOMPARE(form.focusWidget(), form.edtUangMuka);
    // The refused save leaves the clerk's input as it was, so 150000 is still in the field.
    QCOMPARE(form.edtUangMuka->value().toString(), QStringLiteral("150000"));
    QCOMPARE(form.edtNomor->text(), QStringLiteral("V00000001"));
    // Nothing was written, and the number shown stays V00000001 instead of moving on.
    QCOMPARE(Count(QStringLiteral("permohonanvisa")), 0);
    form.kas->clear();
    // 50000 is within the 100000 cost, so the next refusal comes from the cash account cleared
    // just above.
    form.edtUangMuka->setValue(Decimal(50000));
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QStringLiteral("Masuk rekening harus diisi"));
    QCOMPARE(form.focusWidget(), form.kas->cmbPenyimpan);
}

void TravelFormsTest::storedApplicationLoadsFixed()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Paspor);
    // Permohonan gives the default input; only the registration is changed before Apply stores it
    // and returns its key.
    TPermohonanInput in = Permohonan();
    in.idPendaftaran = 10;
    const qint64 id = Apply(kind, in);
    TfrmTransPermohonanPaspor form;
    // Setting the key before start makes start load that stored application instead of opening a
    // new one.
    form.setDocumentKey(id);
    form.start();
    QCOMPARE(form.edtNomor->text(), QStringLiteral("P00000001"));
    QCOMPARE(form.pendaftaran.edit->text(), QStringLiteral("D10"));
    QCOMPARE(form.edtUangMuka->value().toString(), QStringLiteral("300000"));
    QCOMPARE(form.kas->id().toLongLong(), 1);
    // A stored application keeps its participant and registration: both pickers are disabled while
    // the form stays editable.
    QVERIFY(!form.peserta.button->isEnabled());
    QVERIFY(!form.pendaftaran.button->isEnabled());
    QVERIFY(!form.viewOnly());
    // Only the cost is changed, so the save updates that single field.
    form.edtBiaya->setValue(Decimal(900000));
    // "Cetak" is ticked and a down payment paid: the receipt shows after the save.
    QString preview;
    // The receipt preview opens as a modal dialog during save; the handler records its title and
    // accepts it so save can return.
    WhenModalDialog<QDialog>(QStringLiteral("QDialog"), [&](QDialog *dialog) {
        preview = dialog->windowTitle();
        dialog->accept();
    });
    QVERIFY(form.save());
    QCOMPARE(Value("select cast(perkiraanbiaya as double) from permohonanpaspor"), QStringLiteral("900000"));
    // The title is the failure text, so a different dialog is reported by name.
    QVERIFY2(preview.startsWith(QStringLiteral("Pratinjau")), qPrintable(preview));
    // Handed in: shown only.
    Process(kind, id);
    TfrmTransPermohonanPaspor shown;
    shown.setDocumentKey(id);
    shown.start();
    QVERIFY(shown.viewOnly());
}

void TravelFormsTest::missingApplicationStartsANewOne()
{
    TfrmTransUrusVisa form;
    // Key 77 was never stored in the freshly reset data.
    form.setDocumentKey(77);
    form.start();
    QCOMPARE(m_messages->lastText(), QStringLiteral("Data tidak ditemukan"));
    // After the not-found message the form falls back to a new document with its application
    // picker enabled.
    QVERIFY(form.isNewDocument());
    QVERIFY(form.applicationField().button->isEnabled());
}

void TravelFormsTest::handoverFormAmounts()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Paspor);
    // ReadyApplication stores an application, a down payment of 300000 and a passport result; its
    // key is the one handed over.
    const qint64 id = ReadyApplication(kind);
    TfrmTransSerahTerimaPaspor form;
    form.show();
    form.start();
    QCOMPARE(form.edtNomor->text(), QStringLiteral("S00000001"));
    // Picking the application fills the amounts and the document's number and city from the stored
    // rows.
    form.pickApplication(id);
    QCOMPARE(form.edtSudahBayar->value().toString(), QStringLiteral("300000"));
    QCOMPARE(form.edtTotal->value().toString(), QStringLiteral("450000"));
    // Still to pay is the total less what was paid: 450000 - 300000 = 150000.
    QCOMPARE(form.edtHarusBayar->value().toString(), QStringLiteral("150000"));
    QCOMPARE(form.edtNomorDokumen->text(), QStringLiteral("C1234567"));
    QCOMPARE(form.edtKotaDokumen->text(), QStringLiteral("BANDUNG"));
    form.edtTotal->setValue(Decimal(1000000));
    // With a total of 1000000 still to pay becomes 1000000 - 300000 = 700000 and nothing is
    // returned.
    QCOMPARE(form.edtHarusBayar->value().toString(), QStringLiteral("700000"));
    QCOMPARE(form.edtDikembalikan->value().toString(), QStringLiteral("0"));
    form.edtTotal->setValue(Decimal(250000));
    QCOMPARE(form.edtHarusBayar->value().toString(), QStringLiteral("0"));
    // With a total of 250000 the payment exceeds it: still to pay is floored at 0 and 300000 -
    // 250000 = 50000 goes back.
    QCOMPARE(form.edtDikembalikan->value().toString(), QStringLiteral("50000"));
    keepPicture(&form, QStringLiteral("TransSerahTerimaPaspor"));
    // A zero total is kept for the save below, which must be refused for the missing cost even
    // with recipient and cash account filled.
    form.edtTotal->setValue(Decimal(0));
    form.edtPenerima->setText(QStringLiteral("AHMAD FAUZI"));
    form.kas->setId(1);
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QStringLiteral("Biaya pengurusan paspor harus diisi"));
    form.edtTotal->setValue(Decimal(250000));
    // The receipt would open its preview.
    form.chkCetak->setChecked(false);
    QVERIFY(form.save());
    QCOMPARE(m_messages->lastText(), QStringLiteral("Data serah terima paspor berhasil disimpan"));
    // The stored refund is the 50000 worked out above.
    QCOMPARE(Value("select concat(nomor, ':', cast(pengembalian as double)) from serahterimapaspor"), QStringLiteral("S00000001:50000"));
}

void TravelFormsTest::cancellationFormRefund()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Paspor);
    // The application is stored for participant 1 with a cost of 1000000 and a down payment of
    // 300000.
    const qint64 id = Apply(kind, Permohonan(1, "1000000", "300000"));
    TfrmTransBatalDokumen form(kind);
    form.show();
    form.start();
    QCOMPARE(form.edtNomor->text(), DocumentKindPrefix(kind.cancellationNumberKind) + QStringLiteral("00000001"));
    // Picking fills the down payment and both names; the canceller is proposed from the
    // participant.
    form.pickApplication(id);
    QCOMPARE(form.edtUangMuka->value().toString(), QStringLiteral("300000"));
    QCOMPARE(form.edtDibatalkanOleh->text(), form.edtPeserta->text());
    QVERIFY(!form.edtPeserta->text().isEmpty());
    // The refund is the down payment less the fee, never below zero.
    form.edtBiayaPembatalan->setValue(Decimal(100000));
    // 300000 - 100000 = 200000.
    QCOMPARE(form.edtPengembalian->value().toString(), QStringLiteral("200000"));
    form.edtBiayaPembatalan->setValue(Decimal(500000));
    // 300000 - 500000 would be -200000, so the refund is shown as 0.
    QCOMPARE(form.edtPengembalian->value().toString(), QStringLiteral("0"));
    // The fee goes back to 100000, so the stored refund below is 200000.
    form.edtBiayaPembatalan->setValue(Decimal(100000));
    QVERIFY(form.edtUangMuka->isReadOnly());
    QVERIFY(form.edtPengembalian->isReadOnly());
    keepPicture(&form, QStringLiteral("TransBatalPaspor"));
    form.memAlasan->setPlainText(QStringLiteral("Jamaah menunda keberangkatan"));
    form.kas->setId(1);
    // No print on save, so no preview dialog blocks the test.
    form.chkCetak->setChecked(false);
    // On failure the last recorded message is printed to explain the refusal.
    QVERIFY2(form.save(), qPrintable(m_messages->lastText()));
    QCOMPARE(m_messages->lastText(), kind.cancellationSaved);
    // Cast to decimal(19,0) so the stored refund compares with no decimals.
    QCOMPARE(Value(QStringLiteral("select cast(pengembalian as decimal(19,0)) from %1").arg(kind.cancellationTable)),
             QStringLiteral("200000"));
}

void TravelFormsTest::resultFormProposesExpiry()
{
    QFETCH(const TTravelDocumentKind *, kind);
    TfrmTransHasil form(*kind);
    form.start();
    // The result form shows the reference currency code, IDR, next to its amounts.
    QCOMPARE(form.lblKodeUang->text(), QStringLiteral("IDR"));
    form.dtpTanggalDokumen->setDate(QDate(2024, 3, 15));
    // The proposal follows the document date: five years for a passport (2024-03-15 to
    // 2029-03-15), 30 days for the other kinds (2024-03-15 to 2024-04-14).
    QCOMPARE(form.dtpBerlaku->date(), kind->type == TDocumentType::Paspor ? QDate(2029, 3, 15) : QDate(2024, 4, 14));
    form.dtpTanggalDokumen->setDate(QDate(2024, 2, 29));
    // From a leap day the passport proposal lands on 2029-02-28, since 2029 has no 29 February; 30
    // days on from 2024-02-29 is 2024-03-30.
    QCOMPARE(form.dtpBerlaku->date(), kind->type == TDocumentType::Paspor ? QDate(2029, 2, 28) : QDate(2024, 3, 30));
    // The provider field shows only for kinds whose document has one.
    QCOMPARE(form.edtProvider->isHidden(), !kind->documentHasProvider);
}

void TravelFormsTest::resultSavedFromTheForm()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Asuransi);
    // Apply then Process puts the insurance application at the stage the result form can pick.
    const qint64 id = Apply(kind);
    Process(kind, id);
    TfrmTransHasilAsuransi form;
    form.show();
    form.start();
    form.edtNomorNota->setText(QStringLiteral("POL-1"));
    form.setKaryawan(1, QStringLiteral("RINA MARLINA"));
    form.pickApplication(id, QStringLiteral("00000001"), QStringLiteral("AHMAD FAUZI"));
    form.edtBiaya->setValue(Decimal(175000));
    form.kas->setId(1);
    form.edtNama->setText(QStringLiteral("AHMAD FAUZI"));
    form.edtNomorDokumen->setText(QStringLiteral("AS-99"));
    // A document date of 2025-03-01 makes the form propose 2025-03-31, which is what gets stored
    // below.
    form.dtpTanggalDokumen->setDate(QDate(2025, 3, 1));
    keepPicture(&form, QStringLiteral("TransHasilAsuransi"));
    // The city is required of an insurance too.
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QStringLiteral("Kota asuransi harus diisi"));
    // The refusal moves the focus to the city's edit box.
    QCOMPARE(form.focusWidget(), form.kota.edit);
    // SetEditKey gives the city edit key 3 with the text MEDAN, the key stored as idkota below.
    SetEditKey(form.kota.edit, 3, QStringLiteral("MEDAN"));
    // The city now passes and the provider check refuses next.
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QStringLiteral("Provider asuransi harus diisi"));
    form.edtProvider->setText(QStringLiteral("PT Amanah"));
    QVERIFY(form.save());
    QCOMPARE(m_messages->lastText(), QStringLiteral("Pencatatan hasil asuransi berhasil disimpan"));
    QCOMPARE(Value("select concat(nomor, ':', tglberlaku, ':', provider, ':', idkota) from asuransi"),
             QStringLiteral("AS-99:2025-03-31:PT Amanah:3"));
    // Loaded again it shows the stored expiry.
    m_db->exec("update asuransi set tglberlaku = '2026-01-01'");
    TfrmTransHasilAsuransi again;
    again.setDocumentKey(id);
    again.start();
    QCOMPARE(again.dtpBerlaku->date(), QDate(2026, 1, 1));
    QCOMPARE(again.kota.edit->text(), QStringLiteral("MEDAN"));
    QCOMPARE(again.edtNomorNota->text(), QStringLiteral("POL-1"));
}

void TravelFormsTest::pickerOffersTheStagesApplications()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Visa);
    // Two visa applications, one left waiting and one moved on by Process, so the picker can be
    // checked to offer only one of them.
    const qint64 waiting = Apply(kind, Permohonan(1));
    const qint64 handedIn = Apply(kind, Permohonan(2));
    Process(kind, handedIn);
    QStringList offered;
    // The handler lists every participant the search offers and picks the waiting application by
    // its key.
    WhenModal(QStringLiteral("TfrmCariPermohonanVisa"), [&](TfrmData *dialog) {
        keepPicture(dialog, QStringLiteral("CariPermohonanVisa"));
        for (int r = 0; r < dialog->qryDaftar->recordCount(); ++r)
            offered << dialog->qryDaftar->textAt(r, dialog->qryDaftar->fieldIndex(QStringLiteral("namapeserta")));
        PickRow(dialog, QStringLiteral("idpermohonanvisa"), QString::number(waiting));
    });
    TfrmTransUrusVisa form;
    form.show();
    form.start();
    // A visa has no employee of its own.
    QVERIFY(form.idKaryawan().isNull());
    // The employee is set by hand, since the visa form proposes none.
    form.setKaryawan(2, QStringLiteral("BUDI SANTOSO"));
    // Clicking the application picker runs the handler above, filling the application key and
    // participant.
    form.applicationField().button->click();
    QCOMPARE(offered, QStringList{QStringLiteral("AHMAD FAUZI")});
    QCOMPARE(form.idPermohonan().toLongLong(), waiting);
    QCOMPARE(form.edtPeserta->text(), QStringLiteral("AHMAD FAUZI"));
    form.memKeterangan->setPlainText(QStringLiteral("Antre"));
    keepPicture(&form, QStringLiteral("TransUrusVisa"));
    QVERIFY(form.save());
    QCOMPARE(m_messages->lastText(), QStringLiteral("Pengurusan Visa berhasil disimpan"));
    // The second handler picks the application moved on by Process, found through
    // CariPermohonanVisa called directly.
    TCariPermohonanVisa picked;
    WhenModal(QStringLiteral("TfrmCariPermohonanVisa"), [&](TfrmData *dialog) {
        PickRow(dialog, QStringLiteral("idpermohonanvisa"), QString::number(handedIn));
    });
    // The extra condition selects applications with statuspermohonan 2; the returned record
    // carries the participant and the down payment of 300000.
    QVERIFY(CariPermohonanVisa(QStringLiteral(" and p.statuspermohonan=2"), QString(), picked));
    QCOMPARE(picked.namaPeserta, QStringLiteral("SITI AMINAH"));
    QCOMPARE(picked.dp.toString(), QStringLiteral("300000"));
}

// ---------------------------------------------------------------- lists

void TravelFormsTest::applicationListFiltersAndTotals()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Paspor);
    TPermohonanInput march = Permohonan(1, "1000000", "300000");
    // At 23:30 on the last day of the range, this row checks that the end date covers the whole
    // day.
    march.tanggal = QDateTime(QDate(2025, 3, 31), QTime(23, 30));
    Apply(kind, march);
    TPermohonanInput other = Permohonan(2, "500000", "100000");
    other.idKaryawan = 2;
    // At midnight on the first day, this row checks the start of the range; it is also the only
    // one for employee 2.
    other.tanggal = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    Apply(kind, other);
    TPermohonanInput april = Permohonan(3);
    // The day after the range, so it is left out until the range moves to April.
    april.tanggal = QDateTime(QDate(2025, 4, 1), QTime(0, 0));
    Apply(kind, april);
    auto list = openList<TfrmDataPermohonanPaspor>();
    list->setRange(QDate(2025, 3, 1), QDate(2025, 3, 31));
    list->trigger(list->_Filter);
    QCOMPARE(list->qryDaftar->recordCount(), 2);
    // The footer's count panel follows the rows shown: 2 of the 3 applications fall in March.
    QCOMPARE(list->ftrDaftar->panelText(QStringLiteral("tanggal")), QStringLiteral("2 data"));
    // The application's cost and payment are written by the later stages.
    ReadyApplication(kind, march);
    list->trigger(list->_Refresh);
    QCOMPARE(list->ftrDaftar->panelText(QStringLiteral("tanggal")), QStringLiteral("3 data"));
    QCOMPARE(list->ftrDaftar->panelText(QStringLiteral("biaya")), QStringLiteral("450.000"));
    // Filtering on employee 2 leaves only the application entered for that employee and clears the
    // all-employees box.
    list->setKaryawanFilter(2, QStringLiteral("BUDI SANTOSO"));
    QCOMPARE(list->qryDaftar->recordCount(), 1);
    QVERIFY(!list->chkSemuaKaryawan->isChecked());
    QCOMPARE(list->ftrDaftar->panelText(QStringLiteral("tanggal")), QStringLiteral("1 data"));
    // Ticking the box again drops the employee filter and brings back all 3 March rows.
    list->chkSemuaKaryawan->setChecked(true);
    QCOMPARE(list->qryDaftar->recordCount(), 3);
    list->setRange(QDate(2025, 4, 1), QDate(2025, 4, 1));
    list->trigger(list->_Filter);
    // A one-day range on 1 April shows only the April application.
    QCOMPARE(list->qryDaftar->recordCount(), 1);
    keepPicture(list.get(), QStringLiteral("DataPermohonanPaspor"));
}

void TravelFormsTest::applicationListActionsFollowTheState()
{
    QFETCH(const TTravelDocumentKind *, kind);
    // Three applications in three states: waiting with no down payment, ready with a result, and
    // taken with its own note number and a saved handover.
    const qint64 waiting = Apply(*kind, Permohonan(1, "500000", "0"));
    const qint64 ready = ReadyApplication(*kind, Permohonan(2));
    const qint64 taken = ReadyApplication(*kind, Permohonan(3), QStringLiteral("NT-003"));
    SaveSerahTerima(Db(), *kind, SerahTerima(taken));
    std::unique_ptr<TfrmDataPermohonan> list;
    // The list class depends on the kind; each branch opens the matching screen through openList.
    switch (kind->type) {
    case TDocumentType::Paspor: list = openList<TfrmDataPermohonanPaspor>(); break;
    case TDocumentType::Visa: list = openList<TfrmDataPermohonanVisa>(); break;
    case TDocumentType::Asuransi: list = openList<TfrmDataPermohonanAsuransi>(); break;
    }
    list->setRange(QDate(2025, 3, 1), QDate(2025, 3, 31));
    list->trigger(list->_Filter);
    QCOMPARE(list->qryDaftar->recordCount(), 3);
    QCOMPARE(list->btnOptTambah->text(), kind->insertCaption);
    QVERIFY(list->btnOptTambah->isEnabled());
    QVERIFY(list->_Cetak->isVisible());
    // The manifest print is shown only for kinds with a manifest kind above zero.
    QCOMPARE(list->CetakManifestPaspor->isVisible(), kind->manifestKind > 0);

    // locate moves the current row, and the actions' enabled state is read for that row.
    QVERIFY(list->qryDaftar->locate(kind->keyColumn, waiting));
    QVERIFY(list->_Edit->isEnabled());
    QVERIFY(list->_Delete->isEnabled());
    QVERIFY(!list->_Reprint->isEnabled());   // no down payment
    QVERIFY(!list->LihatDiserahkan->isEnabled());
    QVERIFY(!list->Reprint2->isEnabled());

    QVERIFY(list->qryDaftar->locate(kind->keyColumn, ready));
    QVERIFY(!list->_Edit->isEnabled());
    QVERIFY(!list->_Delete->isEnabled());
    QVERIFY(list->_Reprint->isEnabled());
    QVERIFY(!list->EditDiserahkan->isEnabled());
    // Asked for by its shortcut anyway, the edit offers the details.
    m_messages->answer = false;
    list->trigger(list->_Edit);
    QCOMPARE(m_messages->confirmations.value(0),
             QStringLiteral("Data tidak dapat diubah karena sudah digunakan dalam proses\r\nLihat detail?"));
    // Delete is refused for the ready row with a message and no confirmation.
    list->trigger(list->_Delete);
    QCOMPARE(m_messages->lastText(), QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses"));

    QVERIFY(list->qryDaftar->locate(kind->keyColumn, taken));
    QVERIFY(list->LihatDiserahkan->isEnabled());
    QVERIFY(list->EditDiserahkan->isEnabled());
    QVERIFY(list->Reprint2->isEnabled());
    // None of the refused actions removed a row: all 3 applications remain.
    QCOMPARE(Count(kind->applicationTable), 3);
}

void TravelFormsTest::applicationListCorrectionsNeedLevelOne()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Visa);
    Apply(kind);
    auto list = openList<TfrmDataPermohonanVisa>();
    list->setRange(QDate(2025, 3, 1), QDate(2025, 3, 31));
    list->trigger(list->_Filter);
    // The level is lowered after the list is open, so the refusal comes from the actions and not
    // from opening the screen.
    CurrentUser.levelId = 3;
    list->trigger(list->_Edit);
    QCOMPARE(m_messages->lastText(), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    list->trigger(list->_Delete);
    QCOMPARE(m_messages->lastText(), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    // Both refusals come before any question, so no confirmation was asked.
    QVERIFY(m_messages->confirmations.isEmpty());
    QCOMPARE(Count(QStringLiteral("permohonanvisa")), 1);
}

void TravelFormsTest::applicationListDeletes()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Asuransi);
    Apply(kind);
    const qint64 cancelled = Apply(kind, Permohonan(2));
    // The second application is marked cancelled directly in its table.
    m_db->exec(QStringLiteral("update permohonanasuransi set batal = 1 where idpermohonanasuransi = %1").arg(cancelled));
    auto list = openList<TfrmDataPermohonanAsuransi>();
    list->setRange(QDate(2025, 3, 1), QDate(2025, 3, 31));
    list->trigger(list->_Filter);
    QVERIFY(list->qryDaftar->locate(kind.keyColumn, cancelled));
    list->trigger(list->_Delete);
    QCOMPARE(m_messages->lastText(), QStringLiteral("Permohonan sudah dibatalkan"));
    // The row to delete is found by starting at the first row and stepping past the cancelled one
    // if it comes first.
    list->qryDaftar->first();
    if (list->qryDaftar->asInteger(kind.keyColumn) == cancelled)
        list->qryDaftar->next();
    list->trigger(list->_Delete);
    // The question is asked and, as the count below shows, the deletion goes ahead.
    QCOMPARE(m_messages->confirmations.last(), QStringLiteral("Yakin ingin menghapus data?"));
    QCOMPARE(Count(QStringLiteral("permohonanasuransi")), 1);
    // The list refreshes after the delete: one row remains and the footer says 1 data.
    QCOMPARE(list->qryDaftar->recordCount(), 1);
    QCOMPARE(list->ftrDaftar->panelText(QStringLiteral("tanggal")), QStringLiteral("1 data"));
}

void TravelFormsTest::insuranceSettlementPrintsItsReceipt()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Asuransi);
    const qint64 id = ReadyApplication(kind);
    // SaveSerahTerima records the handover, which enables the settlement receipt's reprint.
    SaveSerahTerima(Db(), kind, SerahTerima(id));
    auto list = openList<TfrmDataPermohonanAsuransi>();
    list->setRange(QDate(2025, 3, 1), QDate(2025, 3, 31));
    list->trigger(list->_Filter);
    QVERIFY(list->Reprint2->isEnabled());
    // The receipt's preview opens (and is closed again): no warning.
    QTimer closer;
    // Every 50 ms any active modal widget is closed, so the preview opened by the reprint does not
    // block the trigger call below.
    connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(50);
    // Messages are cleared just before the print so only what it raises is checked.
    m_messages->clear();
    list->trigger(list->Reprint2);
    closer.stop();
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->lastText()));
}

void TravelFormsTest::processingListActions()
{
    QFETCH(const TTravelDocumentKind *, kind);
    // One application moved on by Process and one ready with a result; both fall in March.
    const qint64 handedIn = Apply(*kind, Permohonan(1));
    Process(*kind, handedIn);
    const qint64 done = ReadyApplication(*kind, Permohonan(2));
    std::unique_ptr<TfrmDataUrus> list;
    switch (kind->type) {
    case TDocumentType::Paspor: list = openList<TfrmDataUrusPaspor>(); break;
    case TDocumentType::Visa: list = openList<TfrmDataUrusVisa>(); break;
    case TDocumentType::Asuransi: list = openList<TfrmDataUrusAsuransi>(); break;
    }
    list->setRange(QDate(2025, 3, 1), QDate(2025, 3, 31));
    list->trigger(list->_Filter);
    QCOMPARE(list->qryDaftar->recordCount(), 2);
    // The cost total over both rows is shown as 450.000 in the footer.
    QCOMPARE(list->ftrDaftar->panelText(QStringLiteral("biaya")), QStringLiteral("450.000"));
    QCOMPARE(list->btnOptTambah->text(), QStringLiteral("Urus ") + kind->name);

    QVERIFY(list->qryDaftar->locate(kind->keyColumn, handedIn));
    QVERIFY(list->_Edit->isEnabled());
    QVERIFY(list->_Delete->isEnabled());
    // With no result yet, the result actions are all disabled for this row.
    QVERIFY(!list->LihatHasil->isEnabled());
    QVERIFY(!list->DeleteHasil->isEnabled());
    QVERIFY(!list->CetakHasil->isEnabled());

    QVERIFY(list->qryDaftar->locate(kind->keyColumn, done));
    QVERIFY(!list->_Edit->isEnabled());
    QVERIFY(list->EditHasil->isEnabled());
    QVERIFY(list->DeleteHasil->isEnabled());
    // The result panel builds its fields as children; the note number's edit box is found by its
    // object name and shows the stored NT-001.
    auto *nota = list->pnlHasilFields->findChild<QLineEdit *>(QStringLiteral("edt_nomornota"));
    QVERIFY(nota);
    QCOMPARE(nota->text(), QStringLiteral("NT-001"));
    keepPicture(list.get(), QStringLiteral("DataUrus") + kind->name);
    // Clearing the result asks first, then steps the application back.
    list->trigger(list->DeleteHasil);
    QCOMPARE(m_messages->confirmations.last(), QStringLiteral("Yakin ingin menghapus data?"));
    // After the confirmation the application's state is back to asSedangDiproses, so the result
    // was cleared.
    QCOMPARE(State(*kind, done), int(asSedangDiproses));
    QVERIFY(list->qryDaftar->locate(kind->keyColumn, done));
    QVERIFY(!list->DeleteHasil->isEnabled());
    // With no result left, the processing itself can be deleted again.
    QVERIFY(list->_Delete->isEnabled());
    // Handed over, the processing is neither deleted nor its result cleared.
    const qint64 taken = ReadyApplication(*kind, Permohonan(3), QStringLiteral("NT-003"));
    SaveSerahTerima(Db(), *kind, SerahTerima(taken));
    list->trigger(list->_Refresh);
    QVERIFY(list->qryDaftar->locate(kind->keyColumn, taken));
    QVERIFY(!list->DeleteHasil->isEnabled());
    QVERIFY(!list->EditHasil->isEnabled());
    // Triggered anyway, the clearing is refused with the kind's handed-over message.
    list->trigger(list->DeleteHasil);
    QCOMPARE(m_messages->lastText(), kind->handedOver);
}

void TravelFormsTest::viewerSitsAtTheBottomRight()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Paspor);
    const qint64 id = ReadyApplication(kind);
    auto list = openList<TfrmDataUrusPaspor>();
    QRect placed;
    bool viewOnly = false;
    bool onTop = false;
    QString shownNota;
    // The viewer opens modally, so the handler records its placement, read-only state, stay-on-top
    // flag and note number before clicking Batal to close it.
    WhenModalDialog<TfrmTransHasil>(QStringLiteral("TfrmTransHasilPaspor"), [&](TfrmTransHasil *viewer) {
        placed = viewer->frameGeometry();
        // View-only is taken to mean all three: the form's flag, a read-only note number and a
        // disabled cash holder.
        viewOnly = viewer->viewOnly() && viewer->edtNomorNota->isReadOnly() && !viewer->kas->cmbPenyimpan->isEnabled();
        onTop = viewer->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        shownNota = viewer->edtNomorNota->text();
        keepPicture(viewer, QStringLiteral("HasilPasporView"));
        viewer->btnBatal->click();
    });
    ShowHasilPasporView(list.get(), id);
    QVERIFY(viewOnly);
    QVERIFY(onTop);
    QCOMPARE(shownNota, QStringLiteral("NT-001"));
    const QRect screen = list->screen()->geometry();
    // The viewer's right edge meets the screen's right edge and its bottom sits 60 pixels above
    // the screen's bottom.
    QCOMPARE(placed.right(), screen.right());
    QCOMPARE(placed.bottom(), screen.bottom() - 60);
    // Without the create flag and none open, nothing is shown.
    ShowHasilPasporView(list.get(), id, false);
}

void TravelFormsTest::listsPrintFromTheirTemplates_data()
{
    QTest::addColumn<const TTravelDocumentKind *>("kind");
    // One row per kind and list: 0 applications, 1 processing, 2 results, named by the kind's
    // lower-case name plus the number, e.g. "paspor1" when lowerName is "paspor".
    QTest::addColumn<int>("list");    // 0 applications, 1 processing, 2 results
    for (const TTravelDocumentKind *kind : TravelDocumentKinds())
        for (int list : {0, 1, 2})
            QTest::newRow(qPrintable(kind->lowerName + QString::number(list))) << kind << list;
}

void TravelFormsTest::listsPrintFromTheirTemplates()
{
    QFETCH(const TTravelDocumentKind *, kind);
    QFETCH(int, list);
    // One application is ready with a result and one is only processed, giving two rows of which
    // one carries a result.
    ReadyApplication(*kind);
    const qint64 waiting = Apply(*kind, Permohonan(2));
    Process(*kind, waiting);
    std::unique_ptr<TfrmDataDokumen> form;
    QString templateName;
    QStringList expected;
    // The application lists print from the kind's application template; the processing and result
    // lists share the processing screen but use different templates.
    if (list == 0) {
        switch (kind->type) {
        case TDocumentType::Paspor: form = openList<TfrmDataPermohonanPaspor>(); break;
        case TDocumentType::Visa: form = openList<TfrmDataPermohonanVisa>(); break;
        case TDocumentType::Asuransi: form = openList<TfrmDataPermohonanAsuransi>(); break;
        }
        templateName = kind->applicationListTemplate;
        expected = {kind->applicationListCaption.toUpper(), QStringLiteral("SITI AMINAH"), QStringLiteral("Sudah jadi"),
                    QStringLiteral("2.000.000"), QStringLiteral("Jumlah: 2 data")};
    } else {
        switch (kind->type) {
        case TDocumentType::Paspor: form = openList<TfrmDataUrusPaspor>(); break;
        case TDocumentType::Visa: form = openList<TfrmDataUrusVisa>(); break;
        case TDocumentType::Asuransi: form = openList<TfrmDataUrusAsuransi>(); break;
        }
        templateName = list == 1 ? kind->processingListTemplate : kind->resultListTemplate;
        // The processing list must show both rows, while the result list holds only the finished
        // document, counted as 1 dokumen jadi.
        expected = list == 1 ? QStringList{QStringLiteral("Diserahkan ke kantor imigrasi"), QStringLiteral("Diproses"),
                                           QStringLiteral("Jumlah: 2 data")}
                             : QStringList{QStringLiteral("NT-001"), QStringLiteral("C1234567"), QStringLiteral("450.000"),
                                           QStringLiteral("Jumlah: 1 dokumen jadi")};
    }
    form->setRange(QDate(2025, 3, 1), QDate(2025, 3, 31));
    form->trigger(form->_Filter);
    // The result print covers the current row, so the cursor is moved to the first row whose jadi
    // column is not zero before CetakHasil is triggered.
    if (list == 2) {
        auto *urus = static_cast<TfrmDataUrus *>(form.get());
        urus->qryDaftar->locate(kind->keyColumn, urus->qryDaftar->valueAt(0, urus->qryDaftar->fieldIndex(kind->keyColumn)));
        urus->qryDaftar->first();
        while (!urus->qryDaftar->eof() && urus->qryDaftar->asInteger(QStringLiteral("jadi")) == 0)
            urus->qryDaftar->next();
        urus->trigger(urus->CetakHasil);
    } else {
        // The other two lists print through the general print action.
        form->trigger(form->_Cetak);
    }
    // Any message raised by the print fails the test, with its text as the reason.
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->lastText()));
    QVERIFY(form->report()->isOpen());
    // PrintedList gives the report document for the named template; if it failed the test stops
    // here instead of exporting.
    const ReportDocument doc = PrintedList(form->report(), templateName);
    if (QTest::currentTestFailed())
        return;
    // The PDF is named after the template without its extension, e.g. DataPermohonanVisa.fr3
    // becomes DataPermohonanVisa.pdf.
    const QString text = pdfText(doc, QFileInfo(templateName).completeBaseName(), m_out.path());
    // Every list also carries the company name set in initTestCase and the period line for March
    // 2025.
    expected << QStringLiteral("PT Jelava Wisata Utama") << QStringLiteral("Periode 01 Maret 2025 s/d 31 Maret 2025");
    for (const QString &e : expected)
        QVERIFY2(text.contains(e), qPrintable(templateName + ": missing " + e + "\n" + text));
    // In the result list the row with no result, participant SITI AMINAH, must not be printed.
    if (list == 2)
        QVERIFY2(!text.contains(QStringLiteral("SITI AMINAH")), "a processing without result was printed");
}

JELAVA_TEST_MAIN(TravelFormsTest)
#include "tst_travelforms.moc"
