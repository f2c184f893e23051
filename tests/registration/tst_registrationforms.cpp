// One pass through the registration screens as the counter uses them:
// a new registration with its pilgrim, package, a cost, a facility handed
// over and an heir, saved through the service, its goods receipt
// (document 15) previewed and the down payment taken in the payment form
// with its receipt (document 36); then the registration read-only, the
// receivables list with the latest payment deleted, the installment
// detail, and the payment form's figures following the amount and the
// deposit choice; the down payment form's proposal.
//
// With JELAVA_SCREENSHOTS set to a folder, each screen is saved there as
// a PNG (to look at them as a user would).

#include "MessageRecorder.h"
#include "Screenshot.h"
#include "RegistrationFixture.h"
#include "forms/LineGrid.h"
#include "forms/MoneyEdit.h"
#include "forms/PickerDelegate.h"
#include "followup/CancellationService.h"
#include "registration/FormDataPiutang.h"
#include "payments/FormDetailAngsuran.h"
#include "payments/FormTransAngsuran.h"
#include "registration/PaymentScreens.h"
#include "registration/FormTransPendaftaran.h"
#include "registration/PendaftarWarisWidget.h"
#include "registration/RegistrationDocuments.h"
#include "reports/ReportPreview.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace {

// Closes every report preview that opens (counting them) and lets a
// callback act on the payment form once it shows, each from the event
// loop of whatever modal window is running.
class ModalDriver : public QObject
{
public:
    explicit ModalDriver(std::function<void(TfrmTransAngsuran *)> onPayment = {})
        : m_onPayment(std::move(onPayment))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    int previews = 0;
    bool paymentShown = false;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (modal->findChild<ReportPreview *>()) {
            ++previews;
            SaveScreenshot(modal, QStringLiteral("preview%1").arg(previews));
            modal->close();
            return;
        }
        auto *payment = qobject_cast<TfrmTransAngsuran *>(modal);
        if (payment && !paymentShown) {
            paymentShown = true;
            QTimer::singleShot(0, payment, [this, payment] {
                if (m_onPayment)
                    m_onPayment(payment);
            });
        }
    }

    QTimer m_timer;
    std::function<void(TfrmTransAngsuran *)> m_onPayment;
};

} // namespace

class RegistrationFormsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void registersAndTakesTheDownPayment();
    void paymentFormFollowsAmountAndChoice();
    void downPaymentFormProposesWhatIsOwed();
    void readOnlyView();
    void receivablesListDeletesLatestPayment();
    void installmentDetail();

private:
    qint64 registerDirectly(bool withPayment);
    std::unique_ptr<TestDatabase> m_db;
};

void RegistrationFormsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("registrationforms"));
    RegisterRegistrationDocuments();
}

void RegistrationFormsTest::init()
{
    GrantEverything();
    CurrentUser.employeeId = 1;
    CurrentUser.employeeName = QStringLiteral("Rina Marlina");
    ResetRegistrationData(*m_db);
}

void RegistrationFormsTest::cleanupTestCase()
{
    m_db.reset();
}

qint64 RegistrationFormsTest::registerDirectly(bool withPayment)
{
    const qint64 id = SavePendaftaran(*KxDB->FDBCon, ValidPendaftaran()).id;
    if (withPayment) {
        TPembayaranInput dp = PaymentInto(id, 1, "1000000");
        dp.uangMuka = true;
        SavePembayaran(*KxDB->FDBCon, lkPendaftaran, dp);
        SavePembayaran(*KxDB->FDBCon, lkPendaftaran, PaymentInto(id, 3, "100"));
    }
    return id;
}

void RegistrationFormsTest::registersAndTakesTheDownPayment()
{
    MessageRecorder messages;
    auto form = std::make_unique<TfrmTransPendaftaran>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->start();
    form->resize(1000, 660);
    form->show();
    QCOMPARE(form->edtNomor->text(), QStringLiteral("D00000001"));
    QCOMPARE(form->karyawan.edit->text(), QStringLiteral("Rina Marlina"));
    QCOMPARE(form->biayaLain->lineCount(), 16);

    WhenModal(QStringLiteral("TfrmDataPeserta"), [](TfrmData *f) { PickRow(f, QStringLiteral("noktp"), QStringLiteral("3273010101")); });
    form->peserta.button->click();
    QCOMPARE(form->edtNama->text(), QStringLiteral("AHMAD FAUZI"));
    WhenModal(QStringLiteral("TfrmDataPaketPerjalanan"), [](TfrmData *f) { PickRow(f, QStringLiteral("idpakettravel"), QStringLiteral("1")); });
    form->paket.button->click();
    QCOMPARE(form->lblUangPaket->text(), QStringLiteral("USD"));
    QCOMPARE(form->edtKurs->value(), Decimal(15000));
    QCOMPARE(form->cmbBulan->currentIndex(), 2);
    QCOMPARE(form->cmbTipeKamar->currentText(), QStringLiteral("Triple"));
    // A man gets the suitcase and the cloths; one suitcase is handed over.
    QCOMPARE(form->fasilitas->line(0).nama, QStringLiteral("Koper"));
    QCOMPARE(form->fasilitas->line(1).nama, QStringLiteral("Kain Ihram"));
    QVERIFY(form->fasilitas->setData(form->fasilitas->index(0, 2), QVariant(1)));
    // More than due is refused in the grid.
    QVERIFY(!form->fasilitas->setData(form->fasilitas->index(1, 2), QVariant(3)));
    // A visa from the cost items.
    WhenModal(QStringLiteral("TfrmDataBiayaLain"), [](TfrmData *f) { PickRow(f, QStringLiteral("nama"), QStringLiteral("Visa")); });
    form->grdBiaya->pickerOf(0)->pick(form->biayaLain->index(0, 0), QString());
    QCOMPARE(form->biayaLain->line(0).nama, QStringLiteral("Visa"));
    QCOMPARE(form->totalBiaya->lineCount(), 1);
    QCOMPARE(form->totalBiaya->line(0).biaya, Decimal(2150));
    // An heir.
    form->waris->btnTambah->click();
    form->waris->edtNama->setText(QStringLiteral("Budi Santoso"));
    form->waris->edtHubungan->setText(QStringLiteral("Anak"));
    form->waris->dtpTglLahir->setDate(QDate(2001, 2, 3));
    form->waris->btnPost->click();
    QCOMPARE(int(form->waris->lines().size()), 1);
    SaveScreenshot(form.get(), QStringLiteral("pendaftaran"));
    const QStringList tabs{QString(), QStringLiteral("paspor"), QStringLiteral("biaya"), QStringLiteral("fasilitas"),
                           QStringLiteral("waris"), QStringLiteral("ketentuan")};
    for (int tab = 1; tab < tabs.size(); ++tab) {
        form->pgcPendaftaran->setCurrentIndex(tab);
        SaveScreenshot(form.get(), QStringLiteral("pendaftaran_") + tabs[tab]);
    }
    form->pgcPendaftaran->setCurrentIndex(0);

    // The down payment: USD 500 into the USD safe.
    ModalDriver driver([](TfrmTransAngsuran *payment) {
        SaveScreenshot(payment, QStringLiteral("angsuran"));
        payment->cmbPenyimpan->setCurrentIndex(payment->cmbPenyimpan->findText(QStringLiteral("Brankas USD"), Qt::MatchStartsWith));
        payment->edtPembayaran->setValue(Decimal(500));
        payment->proses();
        payment->btnSimpan->click();
    });
    QVERIFY(form->save());
    QVERIFY2(messages.contains(QStringLiteral("Data pendaftaran sudah tersimpan")), qPrintable(messages.lastText()));
    QVERIFY(driver.paymentShown);
    QVERIFY2(messages.contains(QStringLiteral("Data berhasil disimpan")), qPrintable(messages.lastText()));
    // The goods receipt and the payment's receipt.
    QCOMPARE(driver.previews, 2);
    QCOMPARE(Rows("select nomor, idpeserta, idpakettravel, idtipekamar, idkaryawan from pendaftaran"),
             QStringLiteral("D00000001 1 1 2 1"));
    QCOMPARE(Rows("select kodeuang, biaya, bayar, titipan from pendaftarbiaya"), QStringLiteral("USD 2150 500 0"));
    QCOMPARE(Rows("select seq, nomor, kodeuang, nominal from pendaftarbayar"), QStringLiteral("0 A00000001 USD 500"));
    QCOMPARE(StockOf(QStringLiteral("1")), QStringLiteral("1 9"));
    QCOMPARE(Rows("select nama, hubungan from pendaftarwaris"), QStringLiteral("Budi Santoso Anak"));
    // Cleared for the next registration.
    QCOMPARE(form->edtNomor->text(), QStringLiteral("D00000002"));
    QVERIFY(form->edtNama->text().isEmpty());
}

void RegistrationFormsTest::paymentFormFollowsAmountAndChoice()
{
    MessageRecorder messages;
    const qint64 id = registerDirectly(false);
    auto form = std::make_unique<TfrmTransAngsuran>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->setPendaftaran(id);
    form->start();
    form->show();
    QCOMPARE(form->edtNamaPeserta->text(), QStringLiteral("AHMAD FAUZI"));
    QVERIFY(!form->btnCariData->isEnabled());
    // Cash into the IDR safe: the proposal is the whole balance.
    QCOMPARE(form->lblUang->text(), QStringLiteral("IDR"));
    QCOMPARE(form->edtPembayaran->value(), Decimal(32250000));
    QCOMPARE(form->edtTotalBiaya->value(), Decimal(32250000));
    form->edtPembayaran->setValue(Decimal(10000000));
    form->proses();
    QCOMPARE(form->allocation().rows[0].bayarkan, Decimal(1500000));
    QCOMPARE(form->allocation().rows[1].bayarkan, Decimal(566));
    QCOMPARE(form->edtSelisih->value(), Decimal(10000));
    QCOMPARE(form->edtSaldo->value(), Decimal(22250000));
    form->rbTitipan->setChecked(true);
    QCOMPARE(form->allocation().rows[0].titipkan, Decimal(8500000));
    QCOMPARE(form->edtSelisih->value(), Decimal());
    // A transfer goes to a bank account and needs the bank.
    form->cmbJenisBayar->setCurrentIndex(1);
    QVERIFY(form->edtNoAc->isEnabled());
    QVERIFY(form->cmbPenyimpan->currentText().startsWith(QStringLiteral("BCA")));
    SaveScreenshot(form.get(), QStringLiteral("angsuran_transfer"));
    QVERIFY(!form->save());
    QCOMPARE(messages.lastText(), QStringLiteral("Nama Bank harus diisi"));
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 0);

    // A stored payment opens with its own holder, rate and amount, and
    // saved unchanged it leaves the balances as they were.
    const TSavedPembayaran stored = SavePembayaran(*KxDB->FDBCon, lkPendaftaran, PaymentInto(id, 2, "700"));
    const QString balances = BiayaOf(id);
    m_db->exec("update matauang set kursjual = 16000 where kodeuang = 'USD'");
    auto edit = std::make_unique<TfrmTransAngsuran>();
    edit->setAttribute(Qt::WA_DeleteOnClose, false);
    edit->setDocumentKey(stored.id);
    edit->start();
    edit->show();
    QCOMPARE(edit->cmbJenisBayar->currentText(), QStringLiteral("Transfer"));
    QVERIFY(edit->cmbPenyimpan->currentText().startsWith(QStringLiteral("BCA USD")));
    QCOMPARE(edit->edtKurs->value(), Decimal(15000));
    QCOMPARE(edit->edtPembayaran->value(), Decimal(700));
    QCOMPARE(edit->bank.edit->text(), QStringLiteral("BANK MANDIRI"));
    QCOMPARE(edit->edtNoAc->text(), QStringLiteral("1234567"));
    QVERIFY(!edit->edtNomor->isEnabled());
    ModalDriver driver;
    QVERIFY(edit->save());
    QCOMPARE(driver.previews, 1);
    QCOMPARE(BiayaOf(id), balances);
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 1);
}

// The down payment after a registration: a cash holder of the currency
// first owed, an amount never above the balance, and the registration's
// employee for a user without one of his own.
void RegistrationFormsTest::downPaymentFormProposesWhatIsOwed()
{
    TPendaftaranInput usdOnly = ValidPendaftaran();
    usdOnly.biayaLain.clear();
    usdOnly.fasilitas.clear();
    const qint64 id = SavePendaftaran(*KxDB->FDBCon, usdOnly).id;
    CurrentUser.employeeId = QVariant();
    CurrentUser.employeeName.clear();
    auto form = std::make_unique<TfrmTransAngsuran>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->setPendaftaran(id);
    form->setUangMuka(true);
    form->start();
    form->resize(1366, 768);
    form->show();
    QVERIFY2(form->cmbPenyimpan->currentText().startsWith(QStringLiteral("Brankas USD")), qPrintable(form->cmbPenyimpan->currentText()));
    QCOMPARE(form->edtPembayaran->value(), Decimal(2000));
    QCOMPARE(form->edtSaldo->value(), Decimal());
    QCOMPARE(form->karyawan.edit->text(), QStringLiteral("Rina Marlina"));
    SaveScreenshot(form.get(), QStringLiteral("angsuran_uangmuka"));

    // USD 2,050 and IDR 1,500,000 owed with USD at 16,000 today: IDR first,
    // the whole balance; in USD, 34,300,000 / 16,000 = 2,143.75 is proposed
    // as 2,143, never above what is owed.
    m_db->exec("update matauang set kursjual = 16000 where kodeuang = 'USD'");
    const qint64 both = NewRegistration(2);
    auto second = std::make_unique<TfrmTransAngsuran>();
    second->setAttribute(Qt::WA_DeleteOnClose, false);
    second->setPendaftaran(both);
    second->setUangMuka(true);
    second->start();
    second->show();
    QVERIFY(second->cmbPenyimpan->currentText().startsWith(QStringLiteral("Brankas IDR")));
    QCOMPARE(second->edtPembayaran->value(), Decimal(34300000));
    second->cmbPenyimpan->setCurrentIndex(second->cmbPenyimpan->findText(QStringLiteral("Brankas USD"), Qt::MatchStartsWith));
    QCOMPARE(second->edtPembayaran->value(), Decimal(2143));
    QCOMPARE(second->edtSaldo->value(), Decimal(12000));
    SaveScreenshot(second.get(), QStringLiteral("angsuran_uangmuka_usd"));
}

void RegistrationFormsTest::readOnlyView()
{
    const qint64 id = registerDirectly(false);
    QWidget owner;
    ViewPendaftaran(&owner, id, true);
    TfrmTransPendaftaran *view = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmViewPendaftaran") && w->isVisible())
            view = qobject_cast<TfrmTransPendaftaran *>(w);
    QVERIFY(view);
    QVERIFY(view->isReadOnly());
    QVERIFY(!view->btnSimpan->isVisible());
    QCOMPARE(view->btnBatal->text(), QStringLiteral("Tutup"));
    QVERIFY(!view->chkCetak->isVisible());
    QCOMPARE(view->edtNama->text(), QStringLiteral("AHMAD FAUZI"));
    QCOMPARE(view->totalBiaya->lineCount(), 2);
    QVERIFY(view->grdBiaya->isReadOnly());
    SaveScreenshot(view, QStringLiteral("pendaftaran_lihat"));
    view->close();
}

void RegistrationFormsTest::receivablesListDeletesLatestPayment()
{
    MessageRecorder messages;
    const qint64 id = registerDirectly(true);
    auto form = std::make_unique<TfrmDataPiutang>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(1300, 650);
    form->show();
    form->openList();
    QCOMPARE(form->qryDaftar->recordCount(), 1);
    QCOMPARE(form->qryDaftar->text(QStringLiteral("piutang")), QStringLiteral("IDR 500.000, USD 1.950"));
    QCOMPARE(form->currentPendaftaran(), QVariant(id));
    QCOMPARE(form->grdAngsuran->model()->rowCount(), 2);
    QCOMPARE(form->edtKekurangan->value(), Decimal(29750000));
    SaveScreenshot(form.get(), QStringLiteral("piutang"));
    // "Ubah Angsuran Peserta": the payment form on the selected payment.
    QString nomor;
    WhenModalDialog<TfrmTransAngsuran>(QStringLiteral("TfrmTransAngsuran"), [&](TfrmTransAngsuran *f) {
        nomor = f->edtNomor->text();
        f->reject();
    });
    QVERIFY(form->btnUbahAngsuran->isEnabled());
    form->btnUbahAngsuran->click();
    QCOMPARE(nomor, QStringLiteral("A00000002"));
    form->hapusAngsuranTerakhir();
    QCOMPARE(messages.confirmations.value(0),
             QStringLiteral("Anda yakin akan menghapus data detail angsuran?\r\n(pembayaran terakhir A00000002, 11 Des 2026 10:00)"));
    QCOMPARE(messages.lastText(), QStringLiteral("Data berhasil dihapus"));
    QCOMPARE(Rows("select nomor from pendaftarbayar"), QStringLiteral("A00000001"));
    QCOMPARE(form->grdAngsuran->model()->rowCount(), 1);
    QCOMPARE(form->qryDaftar->text(QStringLiteral("piutang")), QStringLiteral("IDR 500.000, USD 2.050"));
    // Paid up registrations show only when asked for.
    m_db->exec("update pendaftaran set lunas = 1");
    form->filter();
    QCOMPARE(form->qryDaftar->recordCount(), 0);
    form->chkTampilkanLunas->setChecked(true);
    QCOMPARE(form->qryDaftar->recordCount(), 1);
    // A cancelled registration owes nothing any more: it leaves the list,
    // whatever it still shows as open.
    m_db->exec("update pendaftaran set lunas = 0");
    form->chkTampilkanLunas->setChecked(false);
    QCOMPARE(form->qryDaftar->recordCount(), 1);
    TPembatalanInput batal;
    batal.idPendaftaran = id;
    batal.tanggal = QDateTime(QDate(2026, 12, 20), QTime(14, 0));
    batal.idKaryawan = 1;
    batal.idPenyimpan = 1;
    batal.alasan = QStringLiteral("Sakit");
    SavePembatalan(*KxDB->FDBCon, batal);
    form->_Refresh->trigger();
    QCOMPARE(form->qryDaftar->recordCount(), 0);
    form->chkTampilkanLunas->setChecked(true);
    QCOMPARE(form->qryDaftar->recordCount(), 0);
}

void RegistrationFormsTest::installmentDetail()
{
    const qint64 id = registerDirectly(true);
    QString kekurangan;
    int payments = -1;
    WhenModalDialog<TfrmDetailAngsuran>(QStringLiteral("TfrmDetailAngsuran"), [&](TfrmDetailAngsuran *d) {
        kekurangan = d->edtKekurangan->text();
        payments = d->grdAngsuran->model()->rowCount();
        SaveScreenshot(d, QStringLiteral("detailangsuran"));
        QCOMPARE(d->searchCondition(), QStringLiteral(" and p.statusberangkat=0 and p.batal=0"));
        d->reject();
    });
    ShowDetailAngsuran(nullptr, id, true);
    QCOMPARE(payments, 2);
    QCOMPARE(kekurangan, QStringLiteral("29.750.000,00"));
}

JELAVA_TEST_MAIN(RegistrationFormsTest)
#include "tst_registrationforms.moc"
