// The savings and medical check screens as a clerk uses them: a deposit
// typed into the savings form is saved with its slip's number and the
// balance it leaves shown; a withdrawal beyond the balance keeps the form
// and its input; the savings list shows the rows of the pilgrim chosen;
// the medical check form saves a check and the list shows who still lacks
// one. With JELAVA_SCREENSHOTS the screens are kept as pictures.

#include "MessageRecorder.h"
#include "SavingsFixture.h"
#include "Screenshot.h"
#include "TestMain.h"
#include "access/KaryawanPicker.h"
#include "forms/CurrencyRatePanel.h"
#include "forms/MoneyEdit.h"
#include "medical/FormDataCekMedis.h"
#include "medical/FormTransCekMedis.h"
#include "savings/FormDataTabunganPeserta.h"
#include "savings/FormPakaiTabungan.h"
#include "savings/FormTransTabunganPeserta.h"
#include "savings/PenyimpanMataUangPicker.h"
#include "masters/PenyimpanPicker.h"
#include "units/KxDataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Drives the real savings and medical check forms in-process against one database made for the
// class. Each slot starts from the registration fixture with no savings and no medical checks.
class SavingsFormsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void depositThroughTheForm();
    void withdrawalBeyondTheBalanceKeepsTheInput();
    void savingsUsedForARegistration();
    void medicalCheckThroughTheForm();

private:
    // Owned here: created in initTestCase, dropped in cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
};

void SavingsFormsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("savingsforms"));
}

void SavingsFormsTest::init()
{
    ActAsAdministrator();
    // Medical checks are cleared with foreign key checks off, then ResetSavingsData resets the
    // savings and registrations.
    m_db->exec("set foreign_key_checks = 0");
    m_db->exec("delete from cekmedis");
    m_db->exec("set foreign_key_checks = 1");
    ResetSavingsData(*m_db);
}

void SavingsFormsTest::cleanupTestCase()
{
    m_db.reset();
}

void SavingsFormsTest::depositThroughTheForm()
{
    // Records the messages the form shows, so lastText holds the result of save.
    MessageRecorder messages;
    TfrmTransTabunganPeserta form;
    // Start is called before the fields are filled in.
    form.start();
    form.show();
    form.karyawan->set(1, QStringLiteral("Rina Marlina"));
    form.setPeserta(1, QStringLiteral("AHMAD FAUZI"));
    form.rbSetoran->setChecked(true);
    form.mataUang->setKodeUang(QStringLiteral("USD"));
    // Holder 3 is the USD safe, matching the currency chosen.
    form.penyimpan->setId(3);
    form.edtNominal->setValue(Decimal(750));
    // Printing is off so saving does not print a slip.
    form.chkCetak->setChecked(false);
    SaveScreenshot(&form, QStringLiteral("tabungan-setoran"));
    QVERIFY2(form.save(), qPrintable(messages.lastText()));
    QVERIFY2(messages.lastText().contains(QStringLiteral("Tabungan peserta berhasil disimpan")), qPrintable(messages.lastText()));
    // First number in the series, and kurs 15000 comes from the fixture's USD rate.
    QCOMPARE(Rows("select nomor, kodeuang, kurs, nominal, idpenyimpan from tabunganpeserta"),
             QStringLiteral("TB00000001 USD 15000 750 3"));

    // The list of the pilgrim's savings.
    TfrmDataTabunganPeserta list;
    list.show();
    // The range is wide enough to hold the saved row's date.
    list.setRange(QDate(2020, 1, 1), QDate(2035, 12, 31));
    list.setPesertaFilter(1, QStringLiteral("AHMAD FAUZI"));
    // The one deposit is listed, with jenis shown as "Setoran".
    QCOMPARE(list.qryDaftar->recordCount(), 1);
    QCOMPARE(list.qryDaftar->text(QStringLiteral("jenis")), QStringLiteral("Setoran"));
    SaveScreenshot(&list, QStringLiteral("tabungan-daftar"));
}

void SavingsFormsTest::withdrawalBeyondTheBalanceKeepsTheInput()
{
    Save(SavingsRow("100"));
    MessageRecorder messages;
    TfrmTransTabunganPeserta form;
    form.start();
    form.show();
    form.karyawan->set(1, QStringLiteral("Rina Marlina"));
    form.setPeserta(1, QStringLiteral("AHMAD FAUZI"));
    form.rbPenarikan->setChecked(true);
    form.mataUang->setKodeUang(QStringLiteral("USD"));
    form.penyimpan->setId(3);
    form.edtNominal->setValue(Decimal(150));
    form.chkCetak->setChecked(false);
    // Withdrawing 150 against a balance of 100 is refused.
    QVERIFY(!form.save());
    QCOMPARE(messages.lastText(), SaldoKurangMessage(QStringLiteral("USD"), Decimal(100)));
    // The refused save leaves the amount typed and the form open, and writes no row.
    QCOMPARE(form.edtNominal->value(), Decimal(150));
    QVERIFY(form.isVisible());
    QCOMPARE(CountRows(QStringLiteral("tabunganpeserta")), 1);
}

void SavingsFormsTest::savingsUsedForARegistration()
{
    Save(SavingsRow("1000"));
    const qint64 reg = NewRegistration(1);
    MessageRecorder messages;
    TfrmPakaiTabungan form;
    form.start();
    form.show();
    form.karyawan->set(1, QStringLiteral("Rina Marlina"));
    form.setPeserta(1, QStringLiteral("AHMAD FAUZI"));
    // Only the currencies that hold something, with the balance beside.
    QCOMPARE(form.cmbKodeUang->count(), 1);
    QCOMPARE(form.cmbKodeUang->currentText(), QStringLiteral("USD"));
    // The balance is shown with '.' grouping and ',' decimals.
    QCOMPARE(form.lblSaldo->text(), QStringLiteral("Saldo: USD 1.000,00"));
    // The registration list holds only pilgrim 1's one registration, which is selected.
    QCOMPARE(form.cmbPendaftaran->count(), 1);
    QCOMPARE(form.cmbPendaftaran->currentData().toLongLong(), reg);
    // Holder 3 is chosen without the test setting it.
    QCOMPARE(form.penyimpan->id().toLongLong(), qint64(3));
    form.edtNominal->setValue(Decimal(600));
    form.chkCetak->setChecked(false);
    // Both the slip and the receipt are off so save prints nothing.
    form.chkKuitansi->setChecked(false);
    SaveScreenshot(&form, QStringLiteral("tabungan-pakai"));
    QVERIFY2(form.save(), qPrintable(messages.lastText()));
    QVERIFY2(messages.lastText().contains(QStringLiteral("Tabungan dipakai untuk uang muka pendaftaran")),
             qPrintable(messages.lastText()));
    // 1000 - 600 leaves 400.
    QCOMPARE(SavingsOf(), Decimal(400));

    // A pilgrim without savings is told so.
    form.setPeserta(2, QStringLiteral("SITI AMINAH"));
    QCOMPARE(form.cmbKodeUang->count(), 0);
    QCOMPARE(form.lblSaldo->text(), QStringLiteral("Peserta belum mempunyai saldo tabungan"));
}

void SavingsFormsTest::medicalCheckThroughTheForm()
{
    // Only the first registration gets a check; the second is the one the list must show as still
    // lacking one.
    const qint64 fit = NewRegistration(1);
    const qint64 unchecked = NewRegistration(2);
    MessageRecorder messages;
    TfrmTransCekMedis form;
    form.start();
    form.show();
    form.karyawan->set(1, QStringLiteral("Rina Marlina"));
    // Choosing the registration fills in its pilgrim's name.
    form.setPendaftaran(fit);
    QCOMPARE(form.edtPeserta->text(), QStringLiteral("AHMAD FAUZI"));
    form.edtTempat->setText(QStringLiteral("RS Haji Jakarta"));
    form.cmbVaksin->setCurrentText(QStringLiteral("Meningitis ACWY"));
    form.cmbHasil->setCurrentText(QStringLiteral("Memenuhi syarat"));
    form.edtBiaya->setValue(Decimal(450000));
    form.edtBayar->setValue(Decimal(450000));
    form.penyimpan->setId(1);
    form.chkCetak->setChecked(false);
    SaveScreenshot(&form, QStringLiteral("cekmedis-form"));
    QVERIFY2(form.save(), qPrintable(messages.lastText()));
    // Saving sets the registration's statuscekmedis to 1.
    QCOMPARE(Rows(QStringLiteral("select statuscekmedis from pendaftaran where idpendaftaran = %1").arg(fit)), QStringLiteral("1"));

    TfrmDataCekMedis list;
    list.show();
    list.setPaketFilter(1, QStringLiteral("UMROH MARET"));
    // Only registrations without a check are listed, so in package 1 just the unchecked one
    // remains.
    list.chkBelumSaja->setChecked(true);
    QCOMPARE(list.qryDaftar->recordCount(), 1);
    QCOMPARE(list.qryDaftar->value(QStringLiteral("idpendaftaran")).toLongLong(), unchecked);
    SaveScreenshot(&list, QStringLiteral("cekmedis-daftar"));
}

JELAVA_TEST_MAIN(SavingsFormsTest)
#include "tst_savingsforms.moc"
