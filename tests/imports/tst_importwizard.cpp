// "Impor Peserta" as a clerk goes through it: a partner's sheet chosen,
// its columns matched (one changed by hand), the preview with the bad rows
// red on their cells, the import onto a package, the outcome with the
// refused rows saved as a sheet for the partner; the wizard refusing to go
// on without the name or NIK column; and every list saved as a workbook with
// its columns, its filter and its totals (the pilgrim register, imported
// again, changes nothing).

#include "ImportFixture.h"
#include "MessageRecorder.h"
#include "Screenshot.h"
#include "TestMain.h"
#include "access/FormDataUserLevel.h"
#include "access/LoginService.h"
#include "access/MenuCatalogue.h"
#include "forms/DataGrid.h"
#include "imports/FormImporPeserta.h"
#include "imports/ImportPreviewModel.h"
#include "imports/SheetFile.h"
#include "pilgrims/FormDataPeserta.h"
#include "units/CurrentUser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

class ImportWizardTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void importsPartnerSheetOntoPackage();
    void needsNameAndNikColumns();
    void pilgrimListSavedAndImportedAgain();
    void levelFormGrantsTheImport();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ImportWizardTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("importwizard"));
}

void ImportWizardTest::init()
{
    ResetPartnerData(*m_db);
    m_db->exec("delete from setting where nama like 'imporpeta.%'");
    GrantEverything();
    CurrentUser.employeeId = 1;
    CurrentUser.employeeName = QStringLiteral("Rina Marlina");
    m_dir = std::make_unique<QTemporaryDir>();
}

void ImportWizardTest::cleanupTestCase()
{
    m_db.reset();
}

void ImportWizardTest::importsPartnerSheetOntoPackage()
{
    MessageRecorder messages;
    const QString file = WritePesertaSheet(
        *m_dir, QStringLiteral("KBIH Al Hidayah.xlsx"),
        {WithPaspor(PesertaRow(1, QStringLiteral("Ahmad Zaini"), QStringLiteral("3273010101700001")), QStringLiteral("C1000001"),
                    QDate(2025, 1, 2), QDate(2035, 1, 1)),
         PesertaRow(2, QStringLiteral("Fatimah"), QStringLiteral("3273010101700002"), QStringLiteral("3 Des 1980"), QStringLiteral("P")),
         PesertaRow(3, QStringLiteral("Umar"), QStringLiteral("32730101017000"), QStringLiteral("01/02/1970")),
         PesertaRow(4, QStringLiteral("Aisyah"), QStringLiteral("3273010101700004"), QStringLiteral("31/02/1970"), QStringLiteral("P")),
         PesertaRow(5, QStringLiteral("Bilal"), QStringLiteral("3273010101700005"), QStringLiteral("1975-08-17"), QStringLiteral("L"),
                    QStringLiteral("Jl. Braga 5"), QStringLiteral("0811 2233 445"))});
    TfrmImporPeserta form;
    form.start();
    form.show();
    SetEditKey(form.mitra.edit, 30, QStringLiteral("Al Hidayah"));
    form.openFile(file);
    QVERIFY(form.lblInfoBerkas->text().contains(QStringLiteral("baris 3")));
    SaveScreenshot(&form, QStringLiteral("impor_1_berkas"));
    form.next();
    QCOMPARE(form.page(), TfrmImporPeserta::pgKolom);
    // Matched by heading; the clerk leaves the "No" column out by hand.
    QCOMPARE(form.mapping().at(2), QStringLiteral("nama"));
    QCOMPARE(form.mapping().at(3), QStringLiteral("noktp"));
    QVERIFY(!form.mapping().count(1));
    form.setMapping(8, QStringLiteral("telp"));
    SaveScreenshot(&form, QStringLiteral("impor_2_kolom"));
    form.next();
    form.grpDaftar->setChecked(true);
    SetEditKey(form.paket.edit, 1, QStringLiteral("UMROH MARET"));
    form.rbPerPaket->setChecked(true);
    form.chkBuatBooking->setChecked(true);
    SaveScreenshot(&form, QStringLiteral("impor_3_pilihan"));
    form.next();
    QCOMPARE(form.page(), TfrmImporPeserta::pgPratinjau);
    QCOMPARE(form.preview().count(TImportStatus::Tolak), 2);
    QVERIFY(form.lblRingkasPratinjau->text().contains(QStringLiteral("3 baru")));
    // The bad cells are red with their reasons.
    auto *model = static_cast<TImportPreviewModel *>(form.grdPratinjau->model());
    int nikColumn = 0;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->sheetColumnOf(c) == 3)
            nikColumn = c;
    const QModelIndex umar = model->index(2, nikColumn);
    QVERIFY(model->data(umar, Qt::ToolTipRole).toString().contains(QStringLiteral("16 digit")));
    QVERIFY(model->data(umar, Qt::BackgroundRole).isValid());
    SaveScreenshot(&form, QStringLiteral("impor_4_pratinjau"));
    QVERIFY(form.btnSimpan->isVisible());
    form.btnSimpan->click();
    QVERIFY2(form.outcome() && form.outcome()->committed, qPrintable(messages.lastText()));
    QCOMPARE(form.page(), TfrmImporPeserta::pgHasil);
    QVERIFY(form.lblHasil->text().contains(QStringLiteral("3 baru")));
    QCOMPARE(ImportScalar("select count(*) from pendaftaran where idagen = 30 and lunas = 1").toInt(), 3);
    QCOMPARE(ImportScalar("select telp from peserta where noktp = '3273010101700005'").toString(), QStringLiteral("08112233445"));
    SaveScreenshot(&form, QStringLiteral("impor_5_hasil"));
    // The refused rows go back to the partner as a sheet with the reasons.
    const QString back = m_dir->filePath(QStringLiteral("ditolak.xlsx"));
    form.saveRefused(back);
    const TSheet sheet = SheetFile::read(back);
    QCOMPARE(sheet.rows.size(), std::size_t(3));
    QCOMPARE(sheet.rows[1].cell(2).text(), QStringLiteral("Umar"));
    QVERIFY(sheet.rows[2].cell(13).text().contains(QStringLiteral("bukan tanggal")));
    // Closing on the outcome asks nothing.
    messages.clear();
    form.btnBatal->click();
    QVERIFY(messages.confirmations.isEmpty());
    QVERIFY(!form.isVisible());
}

void ImportWizardTest::needsNameAndNikColumns()
{
    MessageRecorder messages;
    const QString path = m_dir->filePath(QStringLiteral("tanpanik.csv"));
    WriteBytes(path, QByteArray("Nama;Kota;L/P\nAli;BANDUNG;L\n"));
    TfrmImporPeserta form;
    form.start();
    form.show();
    form.openFile(path);
    form.next();
    QVERIFY(!RunGuarded(&form, [&] { form.next(); }));
    QCOMPARE(form.page(), TfrmImporPeserta::pgKolom);
    QVERIFY(messages.contains(QStringLiteral("Kolom NIK belum dipilih")));
    // A file that is not what its name says leaves the wizard on its first page.
    const QString fake = m_dir->filePath(QStringLiteral("palsu.xlsx"));
    WriteBytes(fake, QByteArray("Nama;NIK\n"));
    TfrmImporPeserta other;
    other.start();
    QVERIFY(!RunGuarded(&other, [&] { other.openFile(fake); }));
    QVERIFY(messages.contains(QStringLiteral("bukan buku kerja .xlsx")));
    QVERIFY(!RunGuarded(&other, [&] { other.next(); }));
    QCOMPARE(other.page(), TfrmImporPeserta::pgBerkas);
}

void ImportWizardTest::pilgrimListSavedAndImportedAgain()
{
    m_db->exec("update peserta set noktp = concat(noktp, '700001'), jnskelamin = 'Laki-laki', tgllahir = '1970-01-01', "
               "idkotalahir = 1, hp = '081299998888'");
    TfrmDataPeserta list;
    list.show();
    list.openList();
    QVERIFY(list._Ekspor->isEnabled());
    SaveScreenshot(&list, QStringLiteral("daftar_peserta"));
    const QString file = m_dir->filePath(QStringLiteral("peserta.xlsx"));
    list.exportList(file);
    const TSheet sheet = SheetFile::read(file);
    // The title, the columns of the grid and a row per pilgrim, the NIK as text.
    QCOMPARE(sheet.rows[0].cell(1).text(), QStringLiteral("Data Jamaah/Peserta"));
    QCOMPARE(sheet.rows[1].cell(1).text(), QStringLiteral("3 data"));
    const TSheetRow &headings = sheet.rows[2];
    QCOMPARE(headings.cell(1).text(), QStringLiteral("No Identitas"));
    QCOMPARE(headings.cell(2).text(), QStringLiteral("Nama"));
    QCOMPARE(sheet.rows[3].cell(1).value.toString(), QStringLiteral("3273010101700001"));
    QCOMPARE(int(sheet.rows.size()), 6);
    // Imported again it finds every pilgrim and changes nothing.
    const QString before = RegisterChecksum();
    const TImportSource source = ReadImportSource(file);
    const TImportResult done = RunImport(*KxDB->FDBCon, source, ImportOptionsFor(source));
    QCOMPARE(done.count(TImportStatus::Lewati), 3);
    QCOMPARE(RegisterChecksum(), before);
}

void ImportWizardTest::levelFormGrantsTheImport()
{
    // Its own row on the Customer Service page; the administrator has it.
    QCOMPARE(FindMenuEntry(miImporPeserta)->row, QStringLiteral("Impor Peserta"));
    QCOMPARE(int(LevelRightsFromSetTexts(1, QString(), QString())[miImporPeserta]), 31);
    m_db->exec("delete from userlevel where iduserlevel > 1");
    m_db->exec("insert into userlevel (iduserlevel, nama, hanyabaca, kewenangan) values (2, 'Kasir', 'h04', 'h04')");
    TfrmDataUserLevel form;
    form.show();
    form.openList();
    QVERIFY(form.qryDaftar->locate("nama", "Kasir"));
    form.trigger(form._Edit);
    QVERIFY(form.viewBox(miImporPeserta) && form.viewBox(miImporPeserta)->isEnabled());
    form.fullBox(miImporPeserta)->setChecked(true);
    form.btnPost->click();
    QVERIFY(!form.qryDaftar->isEditing());
    QCOMPARE(ImportScalar("select concat(idx, ':', hanyabaca, kewenangan) from userlevelhak where iduserlevel = 2").toString(),
             QStringLiteral("66:11"));
}

JELAVA_TEST_MAIN(ImportWizardTest)
#include "tst_importwizard.moc"
