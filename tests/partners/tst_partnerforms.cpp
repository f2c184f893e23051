// The partner screens as the counter uses them: every list and form opens
// over a small set of partners, bookings and registrations; the deposit
// form shows the rate of its preset currency and saves through its
// service; the partner registration's receivable mode governs the down
// payment; the receivables list leaves settled rows out until asked; the
// booking payment form shows the allocation the service will store; each
// list prints its rows through its own template.
//
// With JELAVA_SCREENSHOTS set to a folder, each screen is saved there as
// a PNG (to look at them as a user would).

#include "ListPrint.h"
#include "MessageRecorder.h"
#include "PartnerFixture.h"
#include "Screenshot.h"
#include "TestMain.h"
#include "access/KaryawanPicker.h"
#include "forms/CurrencyRatePanel.h"
#include "forms/FormRoutines.h"
#include "forms/LineGrid.h"
#include "forms/MoneyEdit.h"
#include "partners/FormDataAgen.h"
#include "partners/FormDataAgenDaftar.h"
#include "partners/FormDataAgenPiutang.h"
#include "partners/FormDataBooking.h"
#include "partners/FormDataDepositMitra.h"
#include "partners/FormDataFeeMarketing.h"
#include "partners/FormSettingFee.h"
#include "partners/FormTransAgenDaftar.h"
#include "partners/FormTransBooking.h"
#include "partners/FormTransDepositMitra.h"
#include "partners/FormTransFeeMarketing.h"
#include "payments/FormDetailAngsuran.h"
#include "payments/FormTransAngsuran.h"
#include "payments/PaymentListWidget.h"
#include "reports/ReportExport.h"
#include "reports/ReportListAdapter.h"
#include "masters/PenyimpanPicker.h"
#include "units/CompanySettings.h"
#include "units/KxDataset.h"
#include "units/ProgramEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Whether lower stands wholly below upper in their window, as the form's
// layout puts them.
bool below(const QWidget *upper, const QWidget *lower)
{
    const QWidget *window = upper->window();
    return lower->mapTo(window, QPoint(0, 0)).y() >= upper->mapTo(window, QPoint(0, upper->height())).y();
}


} // namespace

class PartnerFormsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void listsOpen();
    void listsPrint_data();
    void listsPrint();
    void depositForm();
    void partnerRegistrationMode();
    void receivablesFilter();
    void bookingPaymentForm();
    void entryFormsOpen();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void PartnerFormsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("partnerforms"));
    InstallListReport();
    // The templates of the source tree, as beside an installed program.
    SetProgramDir(QStringLiteral(JELAVA_TEST_SOURCE_DIR "/../.."));
    QVERIFY(QFile::exists(ReportDir() + QStringLiteral("DataBooking.fr3")));
    CompanySetting[cpNama] = QStringLiteral("PT Jelava Wisata Utama");
}

void PartnerFormsTest::init()
{
    ActAsAdministrator();
    ResetPartnerData(*m_db);
}

void PartnerFormsTest::cleanupTestCase()
{
    m_db.reset();
    SetProgramDir(QString());
}

void PartnerFormsTest::listsOpen()
{
    SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1, "100"), PerPaket());
    SaveDepositMitra(*KxDB->FDBCon, [] {
        TDepositMitraInput in;
        in.idKaryawan = 1;
        in.idAgen = 30;
        in.masuk = Decimal(500000);
        in.idPenyimpan = 1;
        return in;
    }());
    const std::vector<std::pair<QString, std::function<TfrmData *()>>> lists{
        {QStringLiteral("dataagen"), [] { return new TfrmDataAgen(); }},
        {QStringLiteral("datadepositmitra"), [] { return new TfrmDataDepositMitra(); }},
        {QStringLiteral("dataagenpiutang"), [] { return new TfrmDataAgenPiutang(); }},
        {QStringLiteral("dataagendaftar"), [] { return new TfrmDataAgenDaftar(); }},
        {QStringLiteral("databooking"), [] { return new TfrmDataBooking(); }},
        {QStringLiteral("datafeemarketing"), [] { return new TfrmDataFeeMarketing(); }},
    };
    for (const auto &[name, make] : lists) {
        std::unique_ptr<TfrmData> form(make());
        form->openList();
        form->resize(1366, 700);
        form->show();
        QVERIFY2(form->qryDaftar->isOpen(), qPrintable(name));
        SaveScreenshot(form.get(), name);
    }
}

void PartnerFormsTest::listsPrint_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("booking") << "databooking" << "DataBooking.fr3"
                             << QStringList{"DATA BOOKING", "Al Hidayah", "UMROH MARET", "USD", "100,00", "Jumlah: 1 booking"};
    QTest::newRow("mitra") << "dataagen" << "DataAgen.fr3"
                           << QStringList{"DATA MITRA", "M01", "Barokah", "Sub Agen", "500.000", "Jumlah: 2 mitra"};
    QTest::newRow("deposit") << "datadepositmitra" << "DataDepositMitra.fr3"
                             << QStringList{"DATA DEPOSIT MITRA", "Al Hidayah", "Brankas IDR", "500.000", "Jumlah: 1 transaksi"};
    QTest::newRow("pendaftaran") << "dataagendaftar" << "DataAgenDaftar.fr3"
                                 << QStringList{"PENDAFTARAN MELALUI MITRA", "AHMAD FAUZI", "Maret 2027", "Per paket",
                                                "Jumlah: 1 pendaftaran"};
}

void PartnerFormsTest::listsPrint()
{
    QFETCH(QString, name);
    QFETCH(QString, templateName);
    QFETCH(QStringList, expected);
    SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1, "100"), PerPaket());
    m_db->exec("update booking set tanggal = now()");
    TDepositMitraInput deposit;
    deposit.idKaryawan = 1;
    deposit.idAgen = 30;
    deposit.masuk = Decimal(500000);
    deposit.idPenyimpan = 1;
    SaveDepositMitra(*KxDB->FDBCon, deposit);
    const std::map<QString, std::function<TfrmData *()>> lists{
        {QStringLiteral("dataagen"), [] { return new TfrmDataAgen(); }},
        {QStringLiteral("datadepositmitra"), [] { return new TfrmDataDepositMitra(); }},
        {QStringLiteral("dataagendaftar"), [] { return new TfrmDataAgenDaftar(); }},
        {QStringLiteral("databooking"), [] { return new TfrmDataBooking(); }},
    };
    std::unique_ptr<TfrmData> form(lists.at(name)());
    form->openList();
    QVERIFY(form->_Cetak->isVisible());
    const ReportDocument doc = PrintedList(form->report(), templateName);
    if (QTest::currentTestFailed())
        return;
    // With JELAVA_REPORT_OUT set the PDFs stay there for looking at.
    QTemporaryDir out;
    const QString keep = qEnvironmentVariable("JELAVA_REPORT_OUT");
    const QString pdf = (keep.isEmpty() ? out.path() : keep) + QLatin1Char('/') + name + QStringLiteral(".pdf");
    ReportExport::pdf(doc, pdf);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    expected << QStringLiteral("PT Jelava Wisata Utama") << QStringLiteral("Halaman 1 dari 1");
    for (const QString &e : expected)
        QVERIFY2(text.contains(e), qPrintable(name + ": missing " + e + "\n" + text));
}

void PartnerFormsTest::depositForm()
{
    MessageRecorder messages;
    auto form = std::make_unique<TfrmTransDepositMitra>();
    form->start();
    form->chkNota->setChecked(false);   // the receipt would open its preview
    // The preset currency's rate is shown (and stored) from the start.
    QCOMPARE(form->mataUang->cmbKodeUang->currentData().toString(), QStringLiteral("IDR"));
    QCOMPARE(form->mataUang->edtKurs->text(), QStringLiteral("1,00"));
    form->setKodeUang(QStringLiteral("USD"));
    QCOMPARE(form->mataUang->edtKurs->text(), QStringLiteral("15.000,00"));
    form->setAgen(30, QStringLiteral("Al Hidayah"));
    form->karyawan->set(1, QStringLiteral("Rina Marlina"));
    form->edtNominal->setValue(Decimal(100));
    form->penyimpan->setId(1);
    form->show();
    SaveScreenshot(form.get(), QStringLiteral("transdepositmitra"));
    QVERIFY2(form->save(), qPrintable(messages.lastText()));
    QCOMPARE(Rows("select nominaldeposit from agen where idagen = 30"), QStringLiteral("1500000"));
    QVERIFY(messages.contains(QStringLiteral("Deposit mitra berhasil disimpan")));
}

void PartnerFormsTest::partnerRegistrationMode()
{
    auto form = std::make_unique<TfrmTransAgenDaftar>();
    form->start();
    form->show();
    QVERIFY(form->rbDirinci->isChecked());
    QVERIFY(form->chkTanpaUangMuka->isEnabled());
    form->rbDitotal->setChecked(true);
    QVERIFY(!form->chkTanpaUangMuka->isEnabled());
    QCOMPARE(form->rincianPiutang(), int(rpPerPaket));
    SaveScreenshot(form.get(), QStringLiteral("transagendaftar"));
    // A stored per-package registration opens in its mode.
    const TSavedPendaftaran saved = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1, "100"), PerPaket());
    auto edit = std::make_unique<TfrmTransAgenDaftar>();
    edit->setDocumentKey(saved.id);
    edit->start();
    QVERIFY(edit->rbDitotal->isChecked());
    QCOMPARE(edit->mitra.edit->text(), QStringLiteral("Al Hidayah"));
}

void PartnerFormsTest::receivablesFilter()
{
    const qint64 open = SaveAgenDaftar(*KxDB->FDBCon, MitraPendaftaran(1, "100"), PerJamaah()).id;
    TPendaftaranInput paid = MitraPendaftaran(2, "100");
    paid.idAgen = 31;
    SaveAgenDaftar(*KxDB->FDBCon, paid, PerPaket());
    m_db->exec("update bookingbiaya set bayar = biaya where idbooking = (select idbooking from booking where idagen = 31)");
    m_db->exec("update booking set lunas = 1 where idagen = 31");
    auto form = std::make_unique<TfrmDataAgenPiutang>();
    form->openList();
    form->applyFilter();
    // The settled booking is not in the view at all; a partner's settled
    // per-participant rows only with "Tampilkan Sudah Lunas".
    QCOMPARE(form->qryDaftar->recordCount(), 1);
    QCOMPARE(form->qryDaftar->text(QStringLiteral("piutangrincian")), QStringLiteral("USD 100"));
    QCOMPARE(form->perPeserta->count(), 0);
    TPembayaranInput dp = PaymentInto(open, 3, "100");
    dp.uangMuka = true;
    SavePembayaran(*KxDB->FDBCon, lkPendaftaran, dp);
    form->openList();
    form->applyFilter();
    QCOMPARE(form->qryDaftar->recordCount(), 0);
    form->chkTampilkanLunas->setChecked(true);
    QCOMPARE(form->qryDaftar->recordCount(), 0);
}

void PartnerFormsTest::bookingPaymentForm()
{
    BookingOwing(*m_db, QStringLiteral("(1, 'USD', 1000)"));
    auto form = std::make_unique<TfrmTransAngsuran>(lkBooking);
    form->setPendaftaran(1);
    form->start();
    form->cmbPenyimpan->setCurrentIndex(form->cmbPenyimpan->findData(1));
    // The proposal: the whole shortfall in the holder's currency.
    QCOMPARE(form->edtPembayaran->value().toString(), QStringLiteral("15000000"));
    form->edtPembayaran->setValue(Decimal(10000000));
    form->proses();
    QCOMPARE(form->edtSaldo->value().toString(), QStringLiteral("5000000"));
    QCOMPARE(form->edtSelisih->value().toString(), QStringLiteral("10000"));
    form->chkCetak->setChecked(false);
    SetEditKey(form->karyawan.edit, 1, QStringLiteral("Rina Marlina"));
    form->show();
    SaveScreenshot(form.get(), QStringLiteral("transangsuranbooking"));
    QVERIFY(form->save());
    QCOMPARE(BookingBiayaOf(1), QStringLiteral("USD 1000 666 0"));
    SaveScreenshot(form.get(), QStringLiteral("transangsuranbooking-saved"));
    // Ready for the next payment of the same booking: its history, what is
    // left in the cash holder of the currency owed, a new number, and the
    // employee the user chose.
    QCOMPARE(form->grdRiwayat->model()->rowCount(), 1);
    QCOMPARE(form->cmbPenyimpan->currentData().toInt(), 3);
    QCOMPARE(form->edtPembayaran->value().toString(), QStringLiteral("334"));
    QCOMPARE(form->edtNomor->text(), QStringLiteral("G00000002"));
    QCOMPARE(form->karyawan.edit->text(), QStringLiteral("Rina Marlina"));
    // Every row of the form at its full height on a 1366 x 768 screen.
    QVERIFY(form->height() <= 768 - 40);
    for (QWidget *w : std::initializer_list<QWidget *>{form->edtPembayaran, form->cmbPenyimpan, form->rbKonversi, form->rbTitipan,
                                                       form->edtNoAc})
        QVERIFY2(w->height() >= w->sizeHint().height(), qPrintable(w->objectName()));

    // The booking's payment details list that payment, under the title.
    TfrmDetailAngsuran detail(lkBooking);
    detail.loadInduk(1);
    detail.show();
    SaveScreenshot(&detail, QStringLiteral("detailangsuranbooking"));
    QCOMPARE(detail.grdAngsuran->model()->rowCount(), 1);
    QCOMPARE(detail.edtNamaMitra->text(), QStringLiteral("Al Hidayah"));
    QVERIFY(below(detail.pnlTitle, detail.edtNomor));
    QVERIFY(below(detail.edtNomor, detail.grdAngsuran));
    QVERIFY(below(detail.grdBiaya, detail.btnReprint));
}

void PartnerFormsTest::entryFormsOpen()
{
    auto booking = std::make_unique<TfrmTransBooking>();
    booking->start();
    booking->show();
    SaveScreenshot(booking.get(), QStringLiteral("transbooking"));
    auto fee = std::make_unique<TfrmTransFeeMarketing>();
    fee->start();
    fee->show();
    SaveScreenshot(fee.get(), QStringLiteral("transfeemarketing"));
    auto setting = std::make_unique<TfrmSettingFee>();
    setting->show();
    QCOMPARE(setting->fees->lineCount(), CountRows(QStringLiteral("jnspaket")) * 2);
    // The grid under the title, the buttons under the grid.
    QVERIFY(below(setting->pnlTitle, setting->grdFee));
    QVERIFY(below(setting->grdFee, setting->btnOK));
    SaveScreenshot(setting.get(), QStringLiteral("settingfee"));
}

JELAVA_TEST_MAIN(PartnerFormsTest)
#include "tst_partnerforms.moc"
