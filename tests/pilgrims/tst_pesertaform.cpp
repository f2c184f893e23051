// The pilgrim register as a user goes through it: opened from its action
// (and refused without the right), a pilgrim added with the required
// fields missing and then given, an identity number already taken refused
// with the form kept, the address walked down and up the regions, the
// birth place, occupation and workplace pickers, the pick routine by text,
// by "NewData" with and without the insert right, and cancelled.

#include "MessageRecorder.h"
#include "PilgrimFixture.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FormDataPeserta.h"
#include "pilgrims/PesertaPager.h"
#include "pilgrims/PilgrimScreens.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The form is created without a parent. The cleanup function closes all forms and flushes deferred
// deletes so the next test starts without it.
TfrmDataPeserta *openForm()
{
    auto *form = new TfrmDataPeserta;
    form->show();
    form->openList();
    return form;
}

// Picks the row whose column has the value in the next pick dialog.
void pickNext(const QString &className, const QString &column, const QString &value, QStringList *listed = nullptr)
{
    // The handler is registered before the click that opens the dialog. When listed is given, it
    // first collects every "nama" in the dialog's list, whatever column is picked by, so a test
    // can check which rows the picker offered.
    WhenModal(className, [column, value, listed](TfrmData *dialog) {
        if (listed) {
            const int c = dialog->qryDaftar->fieldIndex(QStringLiteral("nama"));
            for (int r = 0; r < dialog->qryDaftar->recordCount(); ++r)
                listed->append(dialog->qryDaftar->textAt(r, c));
        }
        PickRow(dialog, column, value);
    });
}

} // namespace

class PesertaFormTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void opensFromItsAction();
    void requiredFieldsKeepTheRow_data();
    void requiredFieldsKeepTheRow();
    void takenIdentityNumberKeepsTheForm();
    void cityFillsProvinceAndClearsDistrict();
    void districtOfACityWithALongId();
    void villageWithoutDistrictFillsTheRest();
    void birthPlaceOccupationWorkplace();
    void pickerFindsThePilgrimsPage();
    void pickerNewData_data();
    void pickerNewData();
    void pickerCancelled();

private:
    std::unique_ptr<TestDatabase> m_db;
    // Recreated in init, so lastText and messages reflect only the current test.
    std::unique_ptr<MessageRecorder> m_messages;
};

void PesertaFormTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    InitIconTheme();
    m_db = CreatePilgrimDatabase(QStringLiteral("pesertaform"));
    // Registering the screens is what makes "_Peserta" findable by opensFromItsAction.
    RegisterPilgrimScreens();
}

void PesertaFormTest::init()
{
    ResetPilgrimData(*m_db);
    m_messages = std::make_unique<MessageRecorder>();
    // Every test starts with all rights. Tests that need fewer narrow them with GrantOnly.
    GrantEverything();
}

void PesertaFormTest::cleanup()
{
    CloseAllForms();
    // Closed forms are deleted only when deferred deletes are flushed. Without this, a later
    // FindForm could still return a window from the previous test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
    CurrentUser.clear();
}

void PesertaFormTest::cleanupTestCase()
{
    m_db.reset();
}

void PesertaFormTest::opensFromItsAction()
{
    QVERIFY(ScreenRegistered(QStringLiteral("_Peserta")));
    RunGuarded(nullptr, FindScreen(QStringLiteral("_Peserta")));
    auto *form = qobject_cast<TfrmDataPeserta *>(FindForm(QStringLiteral("TfrmDataPeserta")));
    QVERIFY(form);
    QCOMPARE(form->titleText(), QString("Data Jamaah/Peserta"));
    // The two pilgrims of the reset data fit on one page, hence " dari 1".
    QCOMPARE(form->qryDaftar->recordCount(), 2);
    QCOMPARE(form->pager->lblPages->text(), QString(" dari 1"));
    QVERIFY(form->RiwayatPaspor->isVisible());
    // A second opening brings the same window to the front.
    RunGuarded(nullptr, FindScreen(QStringLiteral("_Peserta")));
    QCOMPARE(FindForm(QStringLiteral("TfrmDataPeserta")), form);
    CloseAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // With only view right on 3, the action is refused with a message and no window opens.
    GrantOnly(3, rmView);
    RunGuarded(nullptr, FindScreen(QStringLiteral("_Peserta")));
    QCOMPARE(m_messages->lastText(), QString("Anda tidak diperkenankan mengakses menu ini"));
    QVERIFY(!FindForm(QStringLiteral("TfrmDataPeserta")));
    // Without the passport right the history button is gone.
    GrantOnly(4, rmView);
    auto *viewer = openForm();
    QVERIFY(!viewer->RiwayatPaspor->isVisible());
}

void PesertaFormTest::requiredFieldsKeepTheRow_data()
{
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("jnskelamin");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << "" << "Perempuan" << "Nama Peserta harus diisi";
    QTest::newRow("only spaces") << "   " << "Perempuan" << "Nama Peserta harus diisi";
    QTest::newRow("no sex") << "FATIMAH" << "" << "Jenis Kelamin harus diisi";
}

void PesertaFormTest::requiredFieldsKeepTheRow()
{
    QFETCH(QString, nama);
    QFETCH(QString, jnskelamin);
    QFETCH(QString, message);
    auto *form = openForm();
    form->trigger(form->_Insert);
    // Focus is checked only when the window is active; an inactive window gives no reliable focus
    // widget.
    QVERIFY(form->edtNoKtp->hasFocus() || !form->isActiveWindow());
    // New rows start as the register wants them.
    QCOMPARE(form->qryDaftar->text("agama"), QString("ISLAM"));
    QCOMPARE(form->qryDaftar->asInteger("nonaktif"), 0);
    QTest::keyClicks(form->edtNoKtp, QStringLiteral("3273019999"));
    QTest::keyClicks(form->edtNama, nama);
    const int index = form->cmbJnsKelamin->findText(jnskelamin);
    if (index >= 0) {
        form->cmbJnsKelamin->setCurrentIndex(index);
        // QComboBox::setCurrentIndex does not emit activated, so the signal is emitted by hand to
        // reach the form's handler as a user's choice would.
        emit form->cmbJnsKelamin->activated(index);
    }
    // The other page is in front: the message brings the field's page back.
    form->pgcDetail->setCurrentIndex(1);
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), message);
    // A refused post keeps the dataset in Insert and keeps what was typed, so the user can correct
    // it and post again.
    QCOMPARE(form->qryDaftar->state(), TKxDataset::Insert);
    QCOMPARE(form->pgcDetail->currentIndex(), 0);
    QCOMPARE(form->edtNoKtp->text(), QString("3273019999"));
    QCOMPARE(CountRows("peserta", "noktp = '3273019999'"), 0);

    // Given, the row is saved.
    if (nama.trimmed().isEmpty())
        QTest::keyClicks(form->edtNama, QStringLiteral("FATIMAH"));
    if (jnskelamin.isEmpty()) {
        form->cmbJnsKelamin->setCurrentIndex(1);
        emit form->cmbJnsKelamin->activated(1);
    }
    QVERIFY(form->postRow());
    // The default agama is saved, and last_update is set by the save.
    QCOMPARE(CountRows("peserta", "noktp = '3273019999' and nama = 'FATIMAH' and agama = 'ISLAM' and last_update is not null"), 1);
    QCOMPARE(form->qryDaftar->text("nama"), QString("FATIMAH"));
}

void PesertaFormTest::takenIdentityNumberKeepsTheForm()
{
    auto *form = openForm();
    form->trigger(form->_Insert);
    QTest::keyClicks(form->edtNoKtp, QStringLiteral("3273010101"));
    QTest::keyClicks(form->edtNama, QStringLiteral("AHMAD KEDUA"));
    form->cmbJnsKelamin->setCurrentIndex(0);
    emit form->cmbJnsKelamin->activated(0);
    QVERIFY(!form->postRow());
    // 3273010101 already belongs to AHMAD FAUZI in the reset data. QVERIFY2 prints the actual
    // message if the prefix differs.
    QVERIFY2(m_messages->lastText().startsWith("No Identitas 3273010101 sudah dipakai oleh peserta AHMAD FAUZI"),
             qPrintable(m_messages->lastText()));
    QCOMPARE(form->qryDaftar->state(), TKxDataset::Insert);
    QCOMPARE(form->edtNama->text(), QString("AHMAD KEDUA"));
    QCOMPARE(CountRows("peserta", "nama = 'AHMAD KEDUA'"), 0);
    // Corrected, it goes in.
    form->edtNoKtp->clear();
    QTest::keyClicks(form->edtNoKtp, QStringLiteral("3273010199"));
    QVERIFY(form->postRow());
    QCOMPARE(CountRows("peserta", "nama = 'AHMAD KEDUA' and noktp = '3273010199'"), 1);
}

void PesertaFormTest::cityFillsProvinceAndClearsDistrict()
{
    auto *form = openForm();
    QVERIFY(form->qryDaftar->locate("idpeserta", 1));
    form->trigger(form->_Edit);
    // With no province, the city list is the whole register of cities and
    // the city brings its province.
    QStringList listed;
    pickNext("TfrmDataKota", "nama", "BANDUNG", &listed);
    form->kota.button->click();
    // With no province set, the city list spans every province, including MEDAN.
    QVERIFY(listed.contains("MEDAN") && listed.contains("BANDUNG BARAT"));
    QCOMPARE(form->kota.edit->text(), QString("BANDUNG"));
    QCOMPARE(form->propinsi.edit->text(), QString("JAWA BARAT"));
    // Picking the city also sets idpropinsi on the row, not just the province text.
    QCOMPARE(form->qryDaftar->asInteger("idpropinsi"), 32);
    pickNext("TfrmDataKecamatan", "nama", "COBLONG");
    form->kecamatan.button->click();
    pickNext("TfrmDataKelurahan", "nama", "DAGO");
    form->kelurahan.button->click();
    QCOMPARE(form->kelurahan.edit->text(), QString("DAGO"));

    // A province picked later keeps the city.
    pickNext("TfrmDataPropinsi", "nama", "JAWA BARAT");
    form->propinsi.button->click();
    QCOMPARE(form->kota.edit->text(), QString("BANDUNG"));
    // A city picked again lists the province's cities and clears the
    // district and the village.
    listed.clear();
    pickNext("TfrmDataKota", "nama", "BOGOR", &listed);
    form->kota.button->click();
    // Once the province is set, the list holds only that province's cities; it is compared as a
    // set, so order does not matter.
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()), QSet<QString>({"BANDUNG", "BOGOR", "BANDUNG BARAT"}));
    QCOMPARE(form->kota.edit->text(), QString("BOGOR"));
    QVERIFY(form->kecamatan.edit->text().isEmpty());
    QVERIFY(form->kelurahan.edit->text().isEmpty());
    QVERIFY(form->postRow());
    // The cleared district and village are stored as 0, and idkota 2 is BOGOR.
    QCOMPARE(CountRows("peserta", "idpeserta = 1 and idkota = 2 and idpropinsi = 32 and idkecamatan = 0 and idkelurahan = 0"), 1);
    QCOMPARE(form->kota.edit->text(), QString("BOGOR"));
    QCOMPARE(form->propinsi.edit->text(), QString("JAWA BARAT"));
    // The whole walk through the regions raised no message.
    QVERIFY(m_messages->messages.isEmpty());
}

void PesertaFormTest::districtOfACityWithALongId()
{
    auto *form = openForm();
    QVERIFY(form->qryDaftar->locate("idpeserta", 2));
    form->trigger(form->_Edit);
    pickNext("TfrmDataKota", "nama", "BANDUNG BARAT");
    form->kota.button->click();
    QStringList listed;
    pickNext("TfrmDataKecamatan", "nama", "LEMBANG", &listed);
    form->kecamatan.button->click();
    // Only the districts of city 321, found by its id and not by a text search.
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()), QSet<QString>({"LEMBANG", "PARONGPONG"}));
    listed.clear();
    pickNext("TfrmDataKelurahan", "nama", "JAYAGIRI", &listed);
    form->kelurahan.button->click();
    // Exactly one village of LEMBANG is offered.
    QCOMPARE(listed, QStringList{"JAYAGIRI"});
    QVERIFY(form->postRow());
    QCOMPARE(CountRows("peserta", "idpeserta = 2 and idkota = 321 and idkecamatan = 150 and idkelurahan = 400"), 1);
    QCOMPARE(form->kelurahan.edit->text(), QString("JAYAGIRI"));
    QCOMPARE(form->kecamatan.edit->text(), QString("LEMBANG"));
}

void PesertaFormTest::villageWithoutDistrictFillsTheRest()
{
    auto *form = openForm();
    form->trigger(form->_Insert);
    // In a new row, picking a village first fills its district, city and province upward.
    pickNext("TfrmDataKelurahan", "nama", "PASTEUR");
    form->kelurahan.button->click();
    QCOMPARE(form->kelurahan.edit->text(), QString("PASTEUR"));
    QCOMPARE(form->kecamatan.edit->text(), QString("SUKAJADI"));
    QCOMPARE(form->kota.edit->text(), QString("BANDUNG"));
    QCOMPARE(form->propinsi.edit->text(), QString("JAWA BARAT"));
    // Outside editing the pickers do nothing.
    form->cancelRow();
    QVERIFY(!form->kelurahan.button->isEnabled());
}

void PesertaFormTest::birthPlaceOccupationWorkplace()
{
    m_db->exec("insert into pekerjaan (idpekerjaan, nama) values (5, 'Guru'), (6, 'Pedagang')");
    m_db->exec("insert into tempatkerja (idtempatkerja, namatempatkerja, telp) values (8, 'SMAN 3 BANDUNG', '0224')");
    auto *form = openForm();
    QVERIFY(form->qryDaftar->locate("idpeserta", 1));
    form->trigger(form->_Edit);
    pickNext("TfrmDataKota", "nama", "MEDAN");
    form->tptLahir.button->click();
    pickNext("TfrmDataPekerjaan", "nama", "Guru");
    form->pekerjaan.button->click();
    pickNext("TfrmTempatKerja", "namatempatkerja", "SMAN 3 BANDUNG");
    form->tempatKerja.button->click();
    QCOMPARE(form->tptLahir.edit->text(), QString("MEDAN"));
    QCOMPARE(form->pekerjaan.edit->text(), QString("Guru"));
    // Picking a workplace also fills its telp into edtTelpTempatKerja.
    QCOMPARE(form->edtTelpTempatKerja->text(), QString("0224"));
    QVERIFY(form->postRow());
    // Both idpekerjaan and the occupation's name are stored; idkotalahir 3 is the id of MEDAN.
    QCOMPARE(CountRows("peserta", "idpeserta = 1 and idkotalahir = 3 and idpekerjaan = 5 and pekerjaan = 'Guru' "
                              "and idtempatkerja = 8"),
             1);
    QCOMPARE(form->tempatKerja.edit->text(), QString("SMAN 3 BANDUNG"));
}

void PesertaFormTest::pickerFindsThePilgrimsPage()
{
    // Adds 150 pilgrims with ids 11..160, names "JAMAAH 001".."JAMAAH 150" and noktp "K1".."K150".
    // "JAMAAH 120" is therefore seq 120, id 130 and noktp "K120".
    m_db->exec("insert into peserta (idpeserta, noktp, nama, jnskelamin, alamat, hp, idpekerjaan) select seq + 10, "
               "concat('K', seq), concat('JAMAAH ', lpad(seq, 3, '0')), 'Perempuan', 'Jl. Asia Afrika', '0812', 6 "
               "from seq_1_to_150");
    TDataPeserta picked;
    WhenModal("TfrmDataPeserta", [](TfrmData *dialog) {
        auto *form = static_cast<TfrmDataPeserta *>(dialog);
        // The search text opens the dialog on the page holding the match, page 2, with the text in
        // the keyword box.
        QCOMPARE(form->currentPage(), 2);
        QCOMPARE(form->edtKeyword->text(), QString("JAMAAH 120"));
        QVERIFY(!form->RiwayatPaspor->isVisible());
        QCOMPARE(form->qryDaftar->recordCount(), 1);   // the search box filters the page
        form->trigger(form->_Pilih);
    });
    picked = CariPeserta(QStringLiteral("JAMAAH 120"));
    QVERIFY(picked.assigned());
    QCOMPARE(picked.id.toInt(), 130);
    QCOMPARE(picked.noKtp, QString("K120"));
    QCOMPARE(picked.nama, QString("JAMAAH 120"));
    QCOMPARE(picked.alamat, QString("Jl. Asia Afrika"));
    QCOMPARE(picked.hp, QString("0812"));
    QCOMPARE(picked.jnsKelamin, QString("Perempuan"));
    QCOMPARE(picked.idPekerjaan.toInt(), 6);
}

void PesertaFormTest::pickerNewData_data()
{
    QTest::addColumn<int>("rights");
    QTest::addColumn<bool>("inserting");
    // With rmInsert the dialog opens already inserting; with view right alone it opens in browse,
    // and the handler rejects it.
    QTest::newRow("with insert right") << int(rmView | rmInsert) << true;
    QTest::newRow("view only") << int(rmView) << false;
}

void PesertaFormTest::pickerNewData()
{
    QFETCH(int, rights);
    QFETCH(bool, inserting);
    GrantOnly(4, quint8(rights));
    bool sawInsert = false;
    WhenModal("TfrmDataPeserta", [&](TfrmData *dialog) {
        auto *form = static_cast<TfrmDataPeserta *>(dialog);
        sawInsert = form->qryDaftar->state() == TKxDataset::Insert;
        QVERIFY(form->edtKeyword->text().isEmpty());
        // NewDataText is not put into the keyword box, and the list starts on page 1.
        QCOMPARE(form->currentPage(), 1);
        if (!sawInsert) {
            form->reject();
            return;
        }
        QVERIFY(form->edtNoKtp->hasFocus() || !form->isActiveWindow());
        QTest::keyClicks(form->edtNoKtp, QStringLiteral("3201777"));
        QTest::keyClicks(form->edtNama, QStringLiteral("PESERTA DARI PENDAFTARAN"));
        form->cmbJnsKelamin->setCurrentIndex(0);
        emit form->cmbJnsKelamin->activated(0);
        QVERIFY(form->postRow());
        form->trigger(form->_Pilih);
    });
    // A pilgrim comes back only when a row was inserted and then chosen with _Pilih; a rejected
    // dialog leaves the result unassigned.
    const TDataPeserta picked = CariPeserta(NewDataText);
    QCOMPARE(sawInsert, inserting);
    QCOMPARE(picked.assigned(), inserting);
    if (inserting) {
        QCOMPARE(picked.nama, QString("PESERTA DARI PENDAFTARAN"));
        QCOMPARE(CountRows("peserta", QStringLiteral("idpeserta = %1 and noktp = '3201777'").arg(picked.id.toInt())), 1);
    }
}

void PesertaFormTest::pickerCancelled()
{
    WhenModal("TfrmDataPeserta", [](TfrmData *dialog) { dialog->btnClose->click(); });
    TDataPeserta picked;
    // picked starts with an id, yet after the cancel it is not assigned and CariPeserta returns
    // false.
    picked.id = 99;
    QVERIFY(!CariPeserta(QStringLiteral("AHMAD FAUZI"), picked));
    QVERIFY(!picked.assigned());
}

JELAVA_TEST_MAIN(PesertaFormTest)
#include "tst_pesertaform.moc"
