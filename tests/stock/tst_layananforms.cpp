// The travel-service screens: the register with its drop-downs, supplier
// picker and required fields, the picker that offers only deposit
// services to the deposit form, the deposit form with the rate of its
// preset currency from the start and the signed amount, the purchase form
// numbering its purchase and showing a posted one read-only, and the
// purchase list filtered by period and service.

#include "Screenshot.h"
#include "StockFixture.h"
#include "access/MenuIndex.h"
#include "forms/CurrencyRatePanel.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/MoneyEdit.h"
#include "stock/FormDataLayanan.h"
#include "stock/FormDataLayananBeli.h"
#include "stock/FormTransBeli.h"
#include "stock/FormTransDepositLayanan.h"
#include "stock/LayananBeliService.h"
#include "masters/PenyimpanPicker.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

class LayananFormsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void registerRequiresInOrder();
    void registerPicksSupplier();
    void depositPickerOffersDepositServices();
    void depositFormRateAndSignedAmount();
    void purchaseFormNumbersAndSaves();
    void postedPurchaseIsReadOnly();
    void purchaseListFilters();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void LayananFormsTest::initTestCase()
{
    REQUIRE_STOCK_SERVER();
    m_db = CreateStockDatabase(QStringLiteral("layananforms"));
}

void LayananFormsTest::init()
{
    ResetStockData(*m_db);
    ActAsClerk();
    m_messages = std::make_unique<MessageRecorder>();
}

void LayananFormsTest::cleanup()
{
    CloseAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
}

void LayananFormsTest::cleanupTestCase()
{
    m_db.reset();
}

void LayananFormsTest::registerRequiresInOrder()
{
    // The register starts with the three seeded services.
    auto *form = ShowListForm<TfrmDataLayanan>(miLayanan);
    QCOMPARE(form->qryDaftar->recordCount(), 3);
    // postRow refuses while a required field is empty and names only the first one missing. The
    // fields are therefore filled one at a time, in the order they are checked: name, supplier
    // kind, service kind.
    form->trigger(form->_Insert);
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QString("Nama Layanan harus diisi"));
    QTest::keyClicks(form->edtNama, QStringLiteral("Bus Madinah"));
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QString("Penyedia harus diisi"));
    form->cmbPenyedia->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which Qt sends only on a user's choice. The
    // signal is emitted by hand so the form's handler runs as it would after a click.
    emit form->cmbPenyedia->activated(1);
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QString("Jenis Layanan harus diisi"));
    // A refused post leaves the row in Insert state, so what was already entered stays in the
    // form.
    QCOMPARE(form->qryDaftar->state(), TKxDataset::Insert);
    form->cmbJenis->setCurrentIndex(2);
    emit form->cmbJenis->activated(2);
    // With supplier index 1 and kind index 2, the row is stored as Sendiri and LA, with stok,
    // deposit and nominaldeposit all 0.
    QVERIFY(form->postRow());
    QCOMPARE(RowsText("select penyedia, jenislayanan, stok, deposit, nominaldeposit from layanan "
                      "where namalayanan = 'Bus Madinah'"),
             QString("Sendiri:LA:0:0:0"));
}

void LayananFormsTest::registerPicksSupplier()
{
    auto *form = ShowListForm<TfrmDataLayanan>(miLayanan);
    QVERIFY(form->qryDaftar->locate(QStringLiteral("namalayanan"), QStringLiteral("Kamar Makkah")));
    form->trigger(form->_Edit);
    // The company dialog is modal and click blocks until it closes. The handler that picks the row
    // must therefore be registered before the click.
    WhenModal("TfrmPerusahaan", [](TfrmData *dialog) { PickRow(dialog, QStringLiteral("namaprsh"), "PT GARUDA TIKET"); });
    form->perusahaan.button->click();
    QCOMPARE(form->perusahaan.edit->text(), QString("PT GARUDA TIKET"));
    form->chkDeposit->setChecked(true);
    QVERIFY(form->postRow());
    // Kamar Makkah is service 2; after the post it points at company 1 with its deposit flag set.
    QCOMPARE(RowsText("select idperushpenyedia, deposit from layanan where idlayanan = 2"), QString("1:1"));
}

void LayananFormsTest::depositPickerOffersDepositServices()
{
    QStringList offered;
    // Collects every row the service dialog shows before picking one, so the test can check that
    // the condition given to CariLayanan reaches the dialog.
    WhenModal("TfrmDataLayanan", [&](TfrmData *dialog) {
        for (int r = 0; r < dialog->qryDaftar->recordCount(); ++r)
            offered << dialog->qryDaftar->textAt(r, dialog->qryDaftar->fieldIndex(QStringLiteral("namalayanan")));
        PickRow(dialog, QStringLiteral("namalayanan"), QStringLiteral("Visa Umroh"));
    });
    const TDataLayanan picked = CariLayanan(QString(), DepositLayananCondition());
    // Sorted so the comparison does not depend on the dialog's row order.
    offered.sort();
    // Only two of the three seeded services are offered.
    QCOMPARE(offered, QStringList({"Tiket Jeddah", "Visa Umroh"}));
    // The returned record carries more than the name: id 3, its deposit flag, its current balance
    // of 250000 and its supplier kind.
    QVERIFY(picked.assigned());
    QCOMPARE(picked.idlayanan.toInt(), 3);
    QVERIFY(picked.deposit);
    QCOMPARE(picked.nominaldeposit, Decimal(250000));
    QCOMPARE(picked.penyedia, QString("Sendiri"));
}

void LayananFormsTest::depositFormRateAndSignedAmount()
{
    TfrmTransDepositLayanan form;
    form.start();
    form.chkNota->setChecked(false);   // the slip would open its preview
    form.show();
    // The preset currency carries its rate from the start.
    QCOMPARE(form.mataUang->cmbKodeUang->currentData().toString(), QString("IDR"));
    QCOMPARE(form.kurs(), Decimal(1));
    // The rate is shown with a comma for decimals, so 1 appears as "1,00".
    QCOMPARE(form.mataUang->edtKurs->text(), QString("1,00"));
    form.setKodeUang(QStringLiteral("USD"));
    // Choosing USD loads that currency's rate, 15000.
    QCOMPARE(form.kurs(), Decimal(15000));
    SaveScreenshot(&form, QStringLiteral("transdepositlayanan"));
    form.setKodeUang(QStringLiteral("IDR"));
    // Back on IDR, the holder list keeps only the holders of that currency, two of them.
    QCOMPARE(form.penyimpan->cmbPenyimpan->count(), 2);   // the IDR holders only
    WhenModal("TfrmDataLayanan", [](TfrmData *dialog) { PickRow(dialog, QStringLiteral("namalayanan"), "Visa Umroh"); });
    form.layanan.button->click();
    QCOMPARE(form.layanan.edit->text(), QString("Visa Umroh"));
    // Saving is refused first for the missing holder and then for a zero amount; each refusal
    // leaves the entered fields as they were.
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QString("Dibayar ke harus diisi"));
    form.penyimpan->setId(2);
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QString("Nominal tidak boleh 0"));
    // A negative amount is a withdrawal. It is stored with masuk 0 and keluar -50000, and it takes
    // service 3's balance from 250000 to 200000.
    form.edtNominal->setValue(Decimal(-50000));
    QVERIFY(form.save());
    QCOMPARE(m_messages->lastText(), QString("Deposit layanan berhasil disimpan"));
    QCOMPARE(RowsText("select idlayanan, masuk, keluar, kodeuang, kurs, idpenyimpan from lananandeposit"),
             QString("3:0:-50000:IDR:1:2"));
    QCOMPARE(RowsText("select nominaldeposit from layanan where idlayanan = 3"), QString("200000"));
    // Cleared for the next entry, with the rate still there.
    QVERIFY(form.layanan.edit->text().isEmpty());
    QCOMPARE(form.edtNominal->value(), Decimal());
    QCOMPARE(form.kurs(), Decimal(1));
}

void LayananFormsTest::purchaseFormNumbersAndSaves()
{
    TfrmTransBeli form;
    form.start();
    form.chkNota->setChecked(false);   // the slip would open its preview
    form.show();
    // A new form proposes the next free purchase number, BL00000001, with quantity 1.
    QCOMPARE(form.edtNomor->text(), QString("BL00000001"));
    QCOMPARE(form.spnJumlah->value(), 1);
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QString("Layanan harus diisi"));
    form.setLayanan(2, QStringLiteral("Kamar Makkah"));
    form.spnJumlah->setValue(3);
    SaveScreenshot(&form, QStringLiteral("transbeli"));
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QString("Biaya Satuan harus diisi"));
    // Three units at 120.5 give 361.5, shown as "SAR 361,50" once SAR is chosen; SAR's rate then
    // shows as "4.000,00".
    form.edtBiaya->setValue(Decimal::fromText("120.5"));
    form.setKodeUang(QStringLiteral("SAR"));
    QCOMPARE(form.mataUang->edtKurs->text(), QString("4.000,00"));
    QVERIFY(form.lblTotal->text().contains(QStringLiteral("SAR 361,50")));
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QString("Dibaya via harus diisi"));
    form.penyimpan->setId(1);
    // The save stores the rate 4000 and leaves the purchase unposted. The form then proposes
    // BL00000002 for the next entry.
    QVERIFY(form.save());
    QCOMPARE(m_messages->lastText(), QString("Data berhasil disimpan"));
    QCOMPARE(RowsText("select nomor, idlayanan, jumlah, hargabeli, kodeuang, kurs, idpenyimpan, posted from layananbeli"),
             QString("BL00000001:2:3:120.5:SAR:4000:1:0"));
    QCOMPARE(form.edtNomor->text(), QString("BL00000002"));
}

void LayananFormsTest::postedPurchaseIsReadOnly()
{
    // The purchase is saved through the service layer with only the fields it requires. It is then
    // marked posted directly in the table.
    TLayananBeliInput in;
    in.idLayanan = 1;
    in.hargaBeli = Decimal(10);
    in.kodeUang = QStringLiteral("IDR");
    in.idPenyimpan = 1;
    const TSavedLayananBeli saved = SaveLayananBeli(*KxDB->FDBCon, in);
    m_db->exec("update layananbeli set posted = 1, nojurnal = 'JU-1'");
    TfrmTransBeli form;
    // The key is set before start so that start loads this purchase instead of opening a new one.
    form.setDocumentKey(saved.id);
    form.start();
    // A posted purchase opens view-only: the save button is hidden, cancel reads Tutup, and save
    // is refused even when called directly.
    QVERIFY(form.viewOnly());
    QVERIFY(!form.btnSimpan->isVisible());
    QCOMPARE(form.btnBatal->text(), QString("Tutup"));
    QCOMPARE(form.edtNomor->text(), saved.nomor);
    // Service 1 is displayed by its name, Tiket Jeddah.
    QCOMPARE(form.layanan.edit->text(), QString("Tiket Jeddah"));
    QVERIFY(!form.save());
}

void LayananFormsTest::purchaseListFilters()
{
    TLayananBeliInput in;
    in.hargaBeli = Decimal(10);
    in.kodeUang = QStringLiteral("IDR");
    in.idPenyimpan = 1;
    // Three purchases: service 1 and service 2 in March, then service 1 again in April. The same
    // input is reused, changing only the service and the date.
    for (const auto &[layanan, tanggal] : {std::pair{1, "2025-03-02 10:00:00"}, std::pair{2, "2025-03-20 10:00:00"},
                                           std::pair{1, "2025-04-02 10:00:00"}}) {
        in.idLayanan = layanan;
        in.tanggal = QDateTime::fromString(QString::fromLatin1(tanggal), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        SaveLayananBeli(*KxDB->FDBCon, in);
    }
    auto *list = ShowListForm<TfrmDataLayananBeli>(miLayananBeli);
    list->setRange(QDate(2025, 3, 1), QDate(2025, 3, 31));
    list->trigger(list->_Filter);
    // The March range keeps the two March purchases and drops the April one.
    QCOMPARE(list->qryDaftar->recordCount(), 2);
    WhenModal("TfrmDataLayanan", [](TfrmData *dialog) { PickRow(dialog, QStringLiteral("namalayanan"), "Tiket Jeddah"); });
    // Picking a service unchecks "all services" and narrows March to the single Tiket Jeddah
    // purchase.
    list->layanan.button->click();
    QVERIFY(!list->chkSemuaLayanan->isChecked());
    QCOMPARE(list->qryDaftar->recordCount(), 1);
    QCOMPARE(list->qryDaftar->text(QStringLiteral("namalayanan")), QString("Tiket Jeddah"));
    // Checking "all services" again clears the picked service and brings both March rows back.
    list->chkSemuaLayanan->setChecked(true);
    QCOMPARE(list->qryDaftar->recordCount(), 2);
    QVERIFY(list->layanan.edit->text().isEmpty());
    // Deleting the current unposted purchase.
    QVERIFY(list->_Delete->isEnabled());
    // The current row is removed from the table as well as from the list, so the table drops from
    // three rows to two.
    list->trigger(list->_Delete);
    QCOMPARE(list->qryDaftar->recordCount(), 1);
    QCOMPARE(CountRows("layananbeli"), 2);
}

JELAVA_TEST_MAIN(LayananFormsTest)
#include "tst_layananforms.moc"
