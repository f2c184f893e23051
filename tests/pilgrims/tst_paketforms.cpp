// The package windows as a user goes through them: opened from their
// actions, the package list filtered by the two check boxes, a package
// added with its kind, currency, dates and airlines (the duration worked
// out, the required fields and the dates refused), an airline removed, the
// facilities form from the list and on its own, the kinds' drop-down of
// travel kinds, the costs and discounts by the radio group, room types,
// and every pick routine.

#include "MessageRecorder.h"
#include "PilgrimFixture.h"
#include "forms/DataGrid.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "forms/MoneyEdit.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FasilitasModel.h"
#include "pilgrims/FormDataBiayaLain.h"
#include "pilgrims/FormDataJnsPaket.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "pilgrims/FormDataPeserta.h"
#include "pilgrims/FormDataTipeKamar.h"
#include "pilgrims/FormTransFasilitas.h"
#include "pilgrims/PaketMaskapaiModel.h"
#include "pilgrims/PaketService.h"
#include "pilgrims/PilgrimScreens.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

namespace {

// Creates the form, shows it and loads its list through openList. The test never deletes the form
// itself: cleanup's CloseAllForms and its flush of deferred deletes end every form opened here.
template <class Form>
Form *openForm()
{
    auto *form = new Form;
    form->show();
    form->openList();
    return form;
}

// Collects the named field's text from every record in dataset order, so the comparisons against
// string lists also check the order. For example, the facilities grid must read Buku Doa before
// Tas Paspor.
QStringList column(TKxDataset *ds, const QString &name)
{
    QStringList values;
    const int c = ds->fieldIndex(name);
    for (int r = 0; r < ds->recordCount(); ++r)
        values << ds->textAt(r, c);
    return values;
}

// MatchStartsWith lets a short code such as "USD" find an item whose text only begins with it.
// activated is emitted by hand because setCurrentIndex alone does not emit it, and the forms may
// only react to a user's choice. A failed QVERIFY2 here returns from this helper only, though
// QTest still records the failure.
void choose(QComboBox *box, const QString &text)
{
    const int index = box->findText(text, Qt::MatchStartsWith);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// addLine gives the index of the new row, which is then filled with the airline id, the status
// text and the transit tick. The tick goes in as a check state under CheckStateRole. Each setData
// must report success, or the test fails.
void addAirline(TPaketMaskapaiModel *model, qint64 id, const QString &status, bool transit)
{
    const int row = model->addLine();
    QVERIFY(model->setData(model->index(row, TPaketMaskapaiModel::ColMaskapai), id));
    QVERIFY(model->setData(model->index(row, TPaketMaskapaiModel::ColStatus), status));
    QVERIFY(model->setData(model->index(row, TPaketMaskapaiModel::ColTransit), transit ? Qt::Checked : Qt::Unchecked,
                           Qt::CheckStateRole));
}

// Writes the quantity as text and then ticks the goods line. Later tests show that a ticked line
// without a quantity is refused only at save time.
void tick(TFasilitasModel *model, int row, const QString &qty)
{
    QVERIFY(model->setData(model->index(row, TFasilitasModel::ColQty), qty));
    QVERIFY(model->setData(model->index(row, TFasilitasModel::ColFasilitas), Qt::Checked, Qt::CheckStateRole));
}

} // namespace

// QTest runs initTestCase once, then init, the test and cleanup for each slot, and finally
// cleanupTestCase. A slot ending in _data supplies the rows for the slot of the same name.
class PaketFormsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void opensFromTheirActions_data();
    void opensFromTheirActions();
    void listFollowsTheCheckBoxes();
    void newPackageThroughTheWindow();
    void returnBeforeDepartureKeepsTheRow();
    void airlineRemovedInTheWindow();
    void facilitiesFromTheList();
    void facilitiesFormOnItsOwn();
    void facilitiesNeedTheirRight();
    void packagePicker();
    void kindsOfferTheTravelKinds();
    void costsAndDiscountsByTheRadioGroup();
    void roomTypes();
    void panelsFitTheScreen_data();
    void panelsFitTheScreen();

private:
    // One database serves the whole test case; init resets its rows before every test.
    std::unique_ptr<TestDatabase> m_db;
    // Recreated for each test, so lastText, contains and the message count only see what that test
    // caused.
    std::unique_ptr<MessageRecorder> m_messages;
};

void PaketFormsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    InitIconTheme();
    // The database is created and the screens registered once, before any test looks up an action
    // with FindScreen.
    m_db = CreatePilgrimDatabase(QStringLiteral("paketforms"));
    RegisterPilgrimScreens();
}

void PaketFormsTest::init()
{
    // Wipes and reinserts the reference rows so that no test depends on rows another test added.
    // GrantEverything then restores full rights, undoing any GrantOnly from the test before.
    ResetPilgrimData(*m_db);
    m_messages = std::make_unique<MessageRecorder>();
    GrantEverything();
}

void PaketFormsTest::cleanup()
{
    // The forms are closed first, and the posted DeferredDelete events are delivered at once, so
    // they are destroyed before the next test resets the data. The user is cleared last.
    CloseAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
    CurrentUser.clear();
}

void PaketFormsTest::cleanupTestCase()
{
    m_db.reset();
}

void PaketFormsTest::opensFromTheirActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("menuIndex");
    // Each row gives the action name, the class of the form it opens, that form's title and the
    // menu index that guards it.
    QTest::newRow("packages") << "_PaketPerjalanan" << "TfrmDataPaketPerjalanan" << "Data Paket Perjalanan" << 25;
    QTest::newRow("room types") << "_TipeKamar" << "TfrmDataTipeKamar" << "Data Tipe Kamar" << 24;
    QTest::newRow("costs") << "_BiayaLain" << "TfrmDataBiayaLain" << "Data Jenis Biaya dan Potongan" << 13;
}

void PaketFormsTest::opensFromTheirActions()
{
    QFETCH(QString, action);
    QFETCH(QString, className);
    QFETCH(QString, title);
    QFETCH(int, menuIndex);
    QVERIFY(ScreenRegistered(action));
    // With every right granted, the action must open its form, found by class name.
    RunGuarded(nullptr, FindScreen(action));
    TfrmBase *form = FindForm(className);
    QVERIFY(form);
    QCOMPARE(form->titleText(), title);
    // Closing and flushing deletions here means that the later FindForm can only see a form opened
    // by the second, refused attempt.
    CloseAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Grants view on a different menu: 4, or 5 when the row's own index is 4. With the indices 25,
    // 24 and 13 it is always menu 4, so the screen's own menu has no right and the action must
    // refuse.
    GrantOnly(menuIndex == 4 ? 5 : 4, rmView);
    RunGuarded(nullptr, FindScreen(action));
    QCOMPARE(m_messages->lastText(), QString("Anda tidak diperkenankan mengakses menu ini"));
    QVERIFY(!FindForm(className));
}

void PaketFormsTest::listFollowsTheCheckBoxes()
{
    // Package 1 is current, package 2 has departed and package 3 is inactive. By default only
    // package 1 is listed. Ticking "departed" adds 2, ticking "inactive" as well gives all 3, and
    // unticking "departed" leaves 1 and 3.
    InsertPaket(*m_db, 1, QStringLiteral("UMROH MARET"));
    InsertPaket(*m_db, 2, QStringLiteral("UMROH JANUARI"), 1, 0);
    InsertPaket(*m_db, 3, QStringLiteral("HAJI LAMA"), 0, 1);
    auto *form = openForm<TfrmDataPaketPerjalanan>();
    QCOMPARE(column(form->qryDaftar, "nama"), QStringList{"UMROH MARET"});
    form->chkBerangkat->setChecked(true);
    QCOMPARE(form->qryDaftar->recordCount(), 2);
    form->chkTidakAktif->setChecked(true);
    QCOMPARE(form->qryDaftar->recordCount(), 3);
    form->chkBerangkat->setChecked(false);
    QCOMPARE(form->qryDaftar->recordCount(), 2);
    QVERIFY(!column(form->qryDaftar, "nama").contains("UMROH JANUARI"));
    // The list carries the currency's rate and the kind and room names.
    QVERIFY(form->qryDaftar->locate("idpakettravel", 1));
    QCOMPARE(form->qryDaftar->text("jnspaket"), QString("Umroh Reguler"));
    QCOMPARE(form->qryDaftar->text("tipekamar"), QString("Triple"));
    // Room type 2 shows as "Triple", and the USD rate joined into the list is expected to be
    // 15000.
    QCOMPARE(form->qryDaftar->asDecimal("kursjual"), Decimal(15000));
}

void PaketFormsTest::newPackageThroughTheWindow()
{
    auto *form = openForm<TfrmDataPaketPerjalanan>();
    // A new row starts in Insert, with departure set to the server's date and an empty airline
    // grid that can be edited.
    form->trigger(form->_Insert);
    QCOMPARE(form->qryDaftar->state(), TKxDataset::Insert);
    QCOMPARE(form->qryDaftar->value("blnthnberangkat").toDate(), KxDB->ServerTime().date());
    QVERIFY(form->maskapai->lines().empty());
    QVERIFY(form->maskapai->editable());

    // Each required field in turn, the row kept.
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QString("Nama paket perjalanan harus diisi"));
    QTest::keyClicks(form->edtNama, QStringLiteral("UMROH SYAWAL 2025"));
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QString("Jenis paket harus diisi"));
    // The handler is armed before the click that shows the kinds picker, and it picks "Umroh
    // Reguler" inside that modal window.
    WhenModal("TfrmDataJnsPaket", [](TfrmData *d) { PickRow(d, "nama", "Umroh Reguler"); });
    form->jnsPaket.button->click();
    QCOMPARE(form->jnsPaket.edit->text(), QString("Umroh Reguler"));
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QString("Mata uang harus diisi"));
    choose(form->cmbUang, "USD");
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QString("Harga normal harus diisi"));
    form->edtHarga->setValue(Decimal::fromText("2450.75"));
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QString("Quota harus diisi"));
    form->spnQuota->setValue(40);
    // Picking "Quad" is expected to store room type id 3.
    WhenModal("TfrmDataTipeKamar", [](TfrmData *d) { PickRow(d, "nama", "Quad"); });
    form->tipeKamar.button->click();

    // The duration follows the two dates.
    form->dtpBerangkat->setDate(QDate(2025, 4, 10));
    // Both ends of the stay are counted: 10 to 21 April is 21 − 10 + 1 = 12 days, hence "12 Hr".
    // The April departure is what later gives bulanke = 4.
    form->dtpPulang->setDate(QDate(2025, 4, 21));
    QCOMPARE(form->edtLamaWaktu->text(), QString("12 Hr"));
    addAirline(form->maskapai, 1, "berangkat", false);
    addAirline(form->maskapai, 3, "pulang", true);
    QVERIFY(form->postRow());
    // The five refusals above are the only messages, so the successful post adds none. On failure
    // the last text is printed.
    QVERIFY2(m_messages->messages.size() == 5, qPrintable(m_messages->lastText()));

    // The form assigns the id, so it is looked up by the unique name that was typed.
    const int id = KxDB->GetValue("select idpakettravel from pakettravel where nama = 'UMROH SYAWAL 2025'", vkInteger).toInt();
    QVERIFY(id > 0);
    QCOMPARE(CountRows("pakettravel", QStringLiteral("idpakettravel = %1 and bulanke = 4 and lamawaktu = '12 Hr' and "
                                                "harga = 2450.75 and quota = 40 and idtipekamar = 3 and idjnspaket = 1 "
                                                "and kodeuang = 'USD' and nonaktif = 0")
                                 .arg(id)),
             1);
    QCOMPARE(CountRows("pakettravelmaskapai", QStringLiteral("idpakettravel = %1").arg(id)), 2);
    QCOMPARE(CountRows("pakettravelmaskapai", QStringLiteral("idpakettravel = %1 and idmaskapai = 3 and status = 'pulang' "
                                                        "and transit = 1").arg(id)),
             1);
    // The saved row is current and shows its airlines.
    QCOMPARE(form->qryDaftar->asInteger("idpakettravel"), id);
    // After the post the form reloads the airlines with their names, in the order they were added,
    // and locks the grid again.
    QCOMPARE(int(form->maskapai->lines().size()), 2);
    QCOMPARE(form->maskapai->lines()[1].namaMaskapai, QString("Emirates"));
    QVERIFY(!form->maskapai->editable());
}

void PaketFormsTest::returnBeforeDepartureKeepsTheRow()
{
    InsertPaket(*m_db, 1, QStringLiteral("UMROH MARET"));
    auto *form = openForm<TfrmDataPaketPerjalanan>();
    form->trigger(form->_Edit);
    // The package departs on 2025-03-01, so a return on 27 February lies before departure.
    form->dtpPulang->setDate(QDate(2025, 2, 27));
    // The duration keeps its last sensible value.
    QCOMPARE(form->edtLamaWaktu->text(), QString("12 Hr"));
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QString("Tanggal pulang tidak boleh kurang dari tanggal berangkat"));
    // A refused post leaves the dataset in Edit, so the user can correct the date.
    QCOMPARE(form->qryDaftar->state(), TKxDataset::Edit);
    form->dtpPulang->setDate(QDate(2025, 3, 1));
    // Return on the day of departure counts as one day: 1 − 1 + 1 = 1.
    QCOMPARE(form->edtLamaWaktu->text(), QString("1 Hr"));
    QVERIFY(form->postRow());
    QCOMPARE(CountRows("pakettravel", "idpakettravel = 1 and date(jadwalpulang) = '2025-03-01' and lamawaktu = '1 Hr'"), 1);
}

void PaketFormsTest::airlineRemovedInTheWindow()
{
    InsertPaket(*m_db, 1, QStringLiteral("UMROH MARET"));
    m_db->exec("insert into pakettravelmaskapai (idpakettravel, idmaskapai, status, transit) values "
               "(1, 1, 'berangkat', 0), (1, 2, 'pulang', 0)");
    auto *form = openForm<TfrmDataPaketPerjalanan>();
    QCOMPARE(int(form->maskapai->lines().size()), 2);
    // Removing an airline is only possible while the package is in Edit or Insert.
    QVERIFY(!form->btnHapusMaskapai->isEnabled());
    form->trigger(form->_Edit);
    QVERIFY(form->btnHapusMaskapai->isEnabled());
    // Row 0 is the departing Garuda line; after the post only airline 2 must remain stored.
    form->grdMaskapai->setCurrentIndex(form->maskapai->index(0, 0));
    form->btnHapusMaskapai->click();
    QVERIFY(form->postRow());
    QCOMPARE(CountRows("pakettravelmaskapai", "idpakettravel = 1"), 1);
    QCOMPARE(CountRows("pakettravelmaskapai", "idpakettravel = 1 and idmaskapai = 2"), 1);
    // Cancelling a change leaves the stored airlines.
    form->trigger(form->_Edit);
    addAirline(form->maskapai, 3, "berangkat", false);
    // Cancelling reloads the stored lines, so the added Emirates line disappears from the grid as
    // well as the database.
    form->cancelRow();
    QCOMPARE(int(form->maskapai->lines().size()), 1);
    QCOMPARE(CountRows("pakettravelmaskapai", "idpakettravel = 1"), 1);
}

void PaketFormsTest::facilitiesFromTheList()
{
    InsertPaket(*m_db, 1, QStringLiteral("UMROH MARET"));
    auto *form = openForm<TfrmDataPaketPerjalanan>();
    // With every right granted, the facilities button is shown and usable. The new package starts
    // without facilities.
    QVERIFY(form->btnFasilitas->isVisible() && form->btnFasilitas->isEnabled());
    QCOMPARE(form->dbgFasilitas->dataset()->recordCount(), 0);
    WhenModalDialog<TfrmTransFasilitas>("TfrmTransFasilitas", [](TfrmTransFasilitas *f) {
        QCOMPARE(f->paket.edit->text(), QString("UMROH MARET"));
        QCOMPARE(f->edtDeskripsi->text(), QString("Paket UMROH MARET"));
        // Opened from the list, the dialog is tied to the current package, so its package picker
        // is disabled.
        QVERIFY(!f->paket.button->isEnabled());
        // One line per goods row, sorted by name: Buku Doa, Kain Ihram, Koper, Mukena, Payung,
        // Syal, Tas Paspor. That puts Tas Paspor at row 6 and Buku Doa at row 0.
        QCOMPARE(f->fasilitas->rowCount(), 7);
        tick(f->fasilitas, 6, "1");       // Tas Paspor (by name the 7th)
        tick(f->fasilitas, 0, "2");       // Buku Doa
        f->btnSimpan->click();
    });
    form->btnFasilitas->click();
    QCOMPARE(m_messages->lastText(), QString("Data berhasil disimpan"));
    QCOMPARE(CountRows("fasilitas", "idpakettravel = 1"), 2);
    // The list was refreshed: the grid under it shows the goods by name.
    QCOMPARE(column(form->dbgFasilitas->dataset(), "nama"), (QStringList{"Buku Doa", "Tas Paspor"}));
}

void PaketFormsTest::facilitiesFormOnItsOwn()
{
    InsertPaket(*m_db, 1, QStringLiteral("UMROH MARET"));
    // Package 1 already has Koper and Kain Ihram; the save below must replace them.
    m_db->exec("insert into fasilitas (idpakettravel, idx, idbarang, qty) values (1, 1, 1, 1), (1, 2, 2, 1)");
    // Set inside the dialog and checked after it returns, because a failed check inside the lambda
    // would only leave the lambda.
    bool cleared = false;
    WhenModalDialog<TfrmTransFasilitas>("TfrmTransFasilitas", [&](TfrmTransFasilitas *f) {
        QVERIFY(f->paket.button->isEnabled());
        QCOMPARE(f->fasilitas->rowCount(), 0);
        // A letter typed in the package box opens the package search with it.
        WhenModal("TfrmDataPaketPerjalanan", [](TfrmData *d) {
            QCOMPARE(d->edtKeyword->text(), QString("u"));
            PickRow(d, "nama", "UMROH MARET");
        });
        QTest::keyClick(f->paket.edit, Qt::Key_U);
        // QTRY_COMPARE keeps polling, so the pick has time to load the package before the lines
        // are counted.
        QTRY_COMPARE(f->idPaket(), 1);
        QCOMPARE(f->fasilitas->rowCount(), 7);
        QVERIFY(f->fasilitas->lines()[0].fasilitas && f->fasilitas->lines()[1].fasilitas);
        // Unticking everything saves nothing and says so; the form stays.
        for (int r = 0; r < 2; ++r)
            f->fasilitas->setData(f->fasilitas->index(r, TFasilitasModel::ColFasilitas), Qt::Unchecked, Qt::CheckStateRole);
        // With nothing ticked, save refuses with "Data masih kosong" and keeps the dialog open.
        QVERIFY(!f->save());
        QVERIFY(f->isVisible());
        // A ticked line without a quantity is refused on its Qty cell.
        f->fasilitas->setData(f->fasilitas->index(3, TFasilitasModel::ColFasilitas), Qt::Checked, Qt::CheckStateRole);
        QVERIFY(!f->save());
        // The refused save moves the cursor to the Qty cell of the failing line, row 3.
        QCOMPARE(f->grdFasilitas->currentIndex(), f->fasilitas->index(3, TFasilitasModel::ColQty));
        // A comma is accepted as the decimal mark: "1,5" is stored as 1.5.
        f->fasilitas->setData(f->fasilitas->index(3, TFasilitasModel::ColQty), QStringLiteral("1,5"));
        QVERIFY(f->save());
        // Without a caller the form is cleared for the next package.
        cleared = f->isVisible() && f->idPaket() == 0 && f->paket.edit->text().isEmpty();
        f->reject();
    });
    EditFasilitasPaket(QVariant());
    QVERIFY(cleared);
    QVERIFY(m_messages->contains("Data masih kosong"));
    QVERIFY(m_messages->contains("Jumlah harus diisi"));
    // The earlier two rows are gone: only the new line, idx 1 with 1.5, is left.
    QCOMPARE(CountRows("fasilitas", "idpakettravel = 1"), 1);
    QCOMPARE(CountRows("fasilitas", "idpakettravel = 1 and idx = 1 and qty = 1.5"), 1);
}

void PaketFormsTest::facilitiesNeedTheirRight()
{
    InsertPaket(*m_db, 1, QStringLiteral("UMROH MARET"));
    // Menu 26 is granted view and insert but not edit, so EditFasilitasPaket must show the refusal
    // and throw EAbort.
    GrantOnly(26, rmView | rmInsert);
    // Changing a package's facilities needs the edit right.
    QVERIFY_THROWS_EXCEPTION(EAbort, EditFasilitasPaket(1));
    QCOMPARE(m_messages->lastText(), QString("Anda tidak diperkenankan mengakses menu ini"));
    // With only view on the packages' menu, 25, the list opens but hides the facilities button.
    GrantOnly(25, rmView);
    auto *form = openForm<TfrmDataPaketPerjalanan>();
    QVERIFY(!form->btnFasilitas->isVisible());
}

void PaketFormsTest::packagePicker()
{
    InsertPaket(*m_db, 1, QStringLiteral("UMROH MARET"));
    InsertPaket(*m_db, 2, QStringLiteral("UMROH JANUARI"), 1, 0);
    QStringList listed;
    WhenModal("TfrmDataPaketPerjalanan", [&](TfrmData *d) {
        listed = column(d->qryDaftar, "nama");
        PickRow(d, "nama", "UMROH MARET");
    });
    // The search text "umroh" matches both packages, yet the departed January one is left out of
    // the list.
    const TDataPaketPerjalanan picked = CariPaketPerjalanan(QStringLiteral("umroh"));
    // Packages that have left are not offered.
    QCOMPARE(listed, QStringList{"UMROH MARET"});
    QVERIFY(picked.assigned());
    QCOMPARE(picked.id.toInt(), 1);
    QCOMPARE(picked.nama, QString("UMROH MARET"));
    QCOMPARE(picked.deskripsi, QString("Paket UMROH MARET"));
    QCOMPARE(picked.jnsPaket, QString("Umroh Reguler"));
    QCOMPARE(picked.kodeUang, QString("USD"));
    QCOMPARE(picked.lamaWaktu, QString("12 Hr"));
    QCOMPARE(picked.harga, Decimal(2500));
    // The picked package carries every field of its row plus the joined kind name and the USD
    // rate.
    QCOMPARE(picked.kursJual, Decimal(15000));
    QCOMPARE(picked.blnThnBerangkat, QDate(2025, 3, 1));
    QCOMPARE(picked.bulanKe, 3);
    QCOMPARE(picked.quota, 45);
    QCOMPARE(picked.idTipeKamar.toInt(), 2);

    // "NewData" with the insert right starts a package at once.
    bool inserting = false;
    WhenModal("TfrmDataPaketPerjalanan", [&](TfrmData *d) {
        inserting = d->qryDaftar->state() == TKxDataset::Insert;
        d->reject();
    });
    // NewDataText opens the picker already in Insert. Rejecting the dialog yields an unassigned
    // result.
    QVERIFY(!CariPaketPerjalanan(NewDataText).assigned());
    QVERIFY(inserting);
}

void PaketFormsTest::kindsOfferTheTravelKinds()
{
    auto *form = openForm<TfrmDataJnsPaket>();
    QStringList kinds;
    for (int i = 0; i < form->cmbJenis->count(); ++i)
        kinds << form->cmbJenis->itemText(i);
    // The three kinds of travel, the stored "haji" and "umroh" among them.
    QCOMPARE(kinds, (QStringList{"Haji", "Umroh", "Wisata"}));
    // The kind can only be changed while a row is in Insert or Edit.
    QVERIFY(!form->cmbJenis->isEnabled());
    form->trigger(form->_Insert);
    QVERIFY(form->cmbJenis->isEnabled());
    QTest::keyClicks(form->cmbJenis->lineEdit(), QStringLiteral(" tour "));
    QVERIFY(!form->postRow());
    // The kind has been typed but the name is still empty, and this message refuses the post.
    QCOMPARE(m_messages->lastText(), QString("Jenis paket perjalanan harus diisi"));
    QTest::keyClicks(form->edtNama, QStringLiteral("Tour Eropa"));
    QVERIFY(form->postRow());
    // The typed " tour " is stored trimmed, as "tour".
    QCOMPARE(CountRows("jnspaket", "nama = 'Tour Eropa' and jenis = 'tour'"), 1);
    // A kind of travel typed once is offered afterwards.
    QVERIFY(form->cmbJenis->findText("tour") >= 0);
    // And a choice from the list is stored like typing.
    QVERIFY(form->qryDaftar->locate("nama", "Tour Turki"));
    form->trigger(form->_Edit);
    choose(form->cmbJenis, "Haji");
    QVERIFY(form->postRow());
    // A kind chosen from the list is stored as its item text, "Haji".
    QCOMPARE(CountRows("jnspaket", "nama = 'Tour Turki' and jenis = 'Haji'"), 1);

    TDataJnsPaket picked;
    WhenModal("TfrmDataJnsPaket", [](TfrmData *d) { PickRow(d, "nama", "Haji Plus"); });
    // With an empty search text the picker opens, and "Haji Plus", id 2, is returned through
    // picked.
    QVERIFY(CariJnsPaket(QString(), picked));
    QCOMPARE(picked.id.toInt(), 2);
    QCOMPARE(picked.nama, QString("Haji Plus"));
}

void PaketFormsTest::costsAndDiscountsByTheRadioGroup()
{
    // jenis 0 marks costs and 1 discounts. The jenis 2 row is expected in neither list.
    m_db->exec("insert into biayalain (idbiayalain, nama, kodeuang, nominal, jenis) values "
               "(1, 'Biaya Visa Progresif', 'SAR', 2000, 0), (2, 'Upgrade Kamar', 'USD', 150, 0), "
               "(3, 'Diskon Rombongan', 'USD', 50, 1), (4, 'Gratis Koper', 'IDR', 0, 2)");
    auto *form = openForm<TfrmDataBiayaLain>();
    QVERIFY(form->rbBiaya->isChecked());
    QCOMPARE(column(form->qryDaftar, "nama"), (QStringList{"Biaya Visa Progresif", "Upgrade Kamar"}));
    // The name label follows the radio group, and so does the required-field message below.
    QCOMPARE(form->lblNama->text(), QString("Keterangan jenis biaya"));
    form->rbPotongan->setChecked(true);
    QCOMPARE(column(form->qryDaftar, "nama"), QStringList{"Diskon Rombongan"});
    QCOMPARE(form->lblNama->text(), QString("Keterangan jenis potongan"));

    form->trigger(form->_Insert);
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QString("Keterangan jenis potongan harus diisi"));
    QTest::keyClicks(form->edtNama, QStringLiteral("Diskon Early Bird"));
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QString("Kode Uang harus diisi"));
    choose(form->cmbUang, "IDR");
    form->edtNominal->setValue(Decimal(500000));
    // The new row takes jenis 1 from the checked "discount" radio. After the post the discounts
    // list holds 2 rows.
    QVERIFY(form->postRow());
    QCOMPARE(CountRows("biayalain", "nama = 'Diskon Early Bird' and jenis = 1 and nonaktif = 0 and kodeuang = 'IDR' "
                                "and nominal = 500000"),
             1);
    QCOMPARE(form->qryDaftar->recordCount(), 2);

    TDataBiayaLain picked;
    WhenModal("TfrmDataBiayaLain", [](TfrmData *d) {
        auto *f = static_cast<TfrmDataBiayaLain *>(d);
        // The picker starts on costs, jenis 0, and is switched to discounts before picking.
        QCOMPARE(f->jenis(), 0);
        f->rbPotongan->setChecked(true);
        PickRow(d, "nama", "Diskon Rombongan");
    });
    QVERIFY(CariBiayaLain(QString(), picked));
    QCOMPARE(picked.id.toInt(), 3);
    QCOMPARE(picked.nama, QString("Diskon Rombongan"));
    QCOMPARE(picked.kodeUang, QString("USD"));
    QCOMPARE(picked.nominal, Decimal(50));
    QCOMPARE(picked.jenis, 1);
}

void PaketFormsTest::roomTypes()
{
    auto *form = openForm<TfrmDataTipeKamar>();
    // The reference data already holds three room types.
    QCOMPARE(form->qryDaftar->recordCount(), 3);
    form->trigger(form->_Insert);
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QString("Nama Tipe Kamar harus diisi"));
    QTest::keyClicks(form->edtNama, QStringLiteral("Quint"));
    form->spnJmlBed->setValue(5);
    QVERIFY(form->postRow());
    QCOMPARE(CountRows("tipekamar", "nama = 'Quint' and jmlbed = 5"), 1);
    // A duplicate name is refused by the server, the row kept.
    form->trigger(form->_Insert);
    QTest::keyClicks(form->edtNama, QStringLiteral("Double"));
    QVERIFY(!form->postRow());
    // The server refuses the duplicate name "Double", and the row stays in Insert. cancelRow drops
    // it before the picker is used.
    QCOMPARE(m_messages->lastText(), QString("Nama Tipe Kamar Double sudah ada"));
    QCOMPARE(form->qryDaftar->state(), TKxDataset::Insert);
    form->cancelRow();

    TDataTipeKamar picked;
    WhenModal("TfrmDataTipeKamar", [](TfrmData *d) { PickRow(d, "nama", "Quint"); });
    QVERIFY(CariTipeKamar(QString(), picked));
    QCOMPARE(picked.nama, QString("Quint"));
    // The returned id must belong to exactly one stored row.
    QCOMPARE(CountRows("tipekamar", QStringLiteral("idtipekamar = %1").arg(picked.id.toInt())), 1);
}

void PaketFormsTest::panelsFitTheScreen_data()
{
    QTest::addColumn<QString>("name");
    // The data rows are the two detail forms whose panels are measured.
    QTest::newRow("paket") << "paket";
    QTest::newRow("peserta") << "peserta";
}

// At 1366x768 a maximized list has about 1366x590 under the ribbon, the tab
// bar and the status bar: the detail panel shows every field's width
// without a horizontal scroll bar. With JELAVA_SCREEN_OUT set the screen
// is kept as a picture to look at.
void PaketFormsTest::panelsFitTheScreen()
{
    QFETCH(QString, name);
    // Both forms are detail lists and are handled through their common base, TfrmDataDtl.
    TfrmDataDtl *form = name == "paket" ? static_cast<TfrmDataDtl *>(openForm<TfrmDataPaketPerjalanan>())
                                        : static_cast<TfrmDataDtl *>(openForm<TfrmDataPeserta>());
    form->resize(1366, 590);
    // Insert shows the detail panel with its edit fields, and that panel is what gets measured.
    form->trigger(form->_Insert);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // After the window is exposed, a short wait lets the layouts settle before the scroll bars are
    // read.
    QTest::qWait(50);
    const QList<QScrollArea *> areas = form->pnlDetail->findChildren<QScrollArea *>();
    // At least one scroll area must exist, or the loop below would check nothing.
    QVERIFY(!areas.isEmpty());
    for (QScrollArea *area : areas)
        QVERIFY2(!area->horizontalScrollBar()->isVisible(), qPrintable(name + " scrolls sideways"));
    const QString out = qEnvironmentVariable("JELAVA_SCREEN_OUT");
    // A picture is saved only when the variable is set, as <dir>/<name>.png.
    if (!out.isEmpty())
        QVERIFY(form->grab().save(out + QLatin1Char('/') + name + QStringLiteral(".png")));
    // Leaves Insert before cleanup closes the form.
    form->cancelRow();
}

JELAVA_TEST_MAIN(PaketFormsTest)
#include "tst_paketforms.moc"
