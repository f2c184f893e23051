// The region lists and their pickers: a one- or two-character keyword
// names the parent (province, city, district) and lists only its rows;
// the district and village forms ask for the parent before searching a
// child, bring the city copy up to date first, and pass the parent on;
// every district and village picker goes by the cities' rights. The lists
// save through the region service: a refusal focuses the field it names,
// and a row another workstation changed meanwhile is refused.

#include "MasterFixture.h"
#include "MessageRecorder.h"
#include "forms/Glyphs.h"
#include "forms/FormRoutines.h"
#include "access/MenuIndex.h"
#include "masters/FormDataKecamatan.h"
#include "masters/FormDataKelurahan.h"
#include "masters/FormDataKota.h"
#include "masters/RegionPickers.h"
#include "masters/RegionService.h"
#include "units/KxDB.h"
#include "units/Messages.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QToolButton>

class RegionsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void pickerFiltersByParent_data();
    void pickerFiltersByParent();
    void villagePickCarriesIdsAsText();
    void cityFormPicksProvince();
    void districtFormNeedsProvinceBeforeCity();
    void villageFormWalksDownTheRegions();
    void cityCopyFollowsTheCities();
    void citiesOfAProvinceShowThoseWithoutOne();
    void regionPickersGoByTheCitiesRights_data();
    void regionPickersGoByTheCitiesRights();
    void villageRefusalFocusesTheDistrict();
    void cityChangedElsewhereIsRefused();

private:
    std::unique_ptr<TestDatabase> m_db;
    // Recreated in init and reset in cleanup, so lastText only shows messages from the current
    // test.
    std::unique_ptr<MessageRecorder> m_messages;
};

void RegionsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    // Sets up the icon theme before any form is built.
    InitIconTheme();
    m_db = CreateMasterDatabase(QStringLiteral("regions"));
}

void RegionsTest::cleanupTestCase()
{
    m_db.reset();
}

void RegionsTest::init()
{
    ResetMasterData(*m_db);
    // City 6 goes into both kota and kotakab so the copy matches the cities from the start. Its
    // name holds digits so the three-character search case can find it.
    m_db->exec("insert into kota (idkota, nama, idpropinsi) values (6, 'BLOK 123', 32)");
    m_db->exec("insert into kotakab (idkota, nama, idpropinsi) values (6, 'BLOK 123', 32)");
    m_messages = std::make_unique<MessageRecorder>();
    GrantEverything();
}

void RegionsTest::cleanup()
{
    CloseAllForms();
    // Deletes the forms that CloseAllForms queued for deferred deletion, before the next test
    // resets the data.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
    // Drops the current user's rights so the next init grants them afresh.
    CurrentUser.clear();
}

void RegionsTest::pickerFiltersByParent_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("searchBox");
    // A two-character keyword names province 12. Only its cities are listed, and the search box
    // stays empty.
    QTest::newRow("cities of province 12") << "kota" << "12" << QStringList{"MEDAN", "BINJAI"} << "";
    QTest::newRow("cities of province 32") << "kota" << "32" << QStringList{"BANDUNG", "BOGOR", "BLOK 123"} << "";
    // Three characters count as a name search. "123" matches "BLOK 123", and the keyword appears
    // in the search box.
    QTest::newRow("three characters search") << "kota" << "123" << QStringList{"BLOK 123"} << "123";
    // A name search ignores the province, so "band" finds BANDUNG and BANDA ACEH from different
    // provinces.
    QTest::newRow("a name searches") << "kota" << "band" << QStringList{"BANDUNG", "BANDA ACEH"} << "band";
    QTest::newRow("districts of city 1") << "kecamatan" << "1" << QStringList{"COBLONG", "SUKAJADI"} << "";
    QTest::newRow("districts of city 3") << "kecamatan" << "3" << QStringList{"MEDAN BARU"} << "";
    QTest::newRow("villages of district 1") << "kelurahan" << "1" << QStringList{"DAGO", "LEBAK SILIWANGI"} << "";
    QTest::newRow("villages of district 2") << "kelurahan" << "2" << QStringList{"PASTEUR"} << "";
    QTest::newRow("village by name") << "kelurahan" << "dago" << QStringList{"DAGO"} << "dago";
}

void RegionsTest::pickerFiltersByParent()
{
    QFETCH(QString, picker);
    QFETCH(QString, keyword);
    QFETCH(QStringList, listed);
    QFETCH(QString, searchBox);
    QStringList seen;
    QString box;
    // The first expected name is picked, so the returned record can be compared with it.
    const QString toPick = listed.value(0);
    const QString className = picker == "kota" ? "TfrmDataKota" : picker == "kecamatan" ? "TfrmDataKecamatan"
                                                                                        : "TfrmDataKelurahan";
    // Set up before the search call below, because that call opens the dialog this handler reads
    // and answers.
    WhenModal(className, [&](TfrmData *dialog) {
        // Waits until _Pilih is enabled before reading rows.
        QTRY_VERIFY(dialog->_Pilih->isEnabled());
        box = dialog->edtKeyword->text();
        for (int r = 0; r < dialog->qryDaftar->recordCount(); ++r)
            seen << dialog->qryDaftar->textAt(r, dialog->qryDaftar->fieldIndex("nama"));
        PickRow(dialog, "nama", toPick);
    });
    QString picked;
    if (picker == "kota") {
        TDataKota r;
        QVERIFY(CariKota(keyword, r));
        picked = r.namaKota;
    } else if (picker == "kecamatan") {
        TDataKecamatan r;
        QVERIFY(CariKecamatan(keyword, r));
        picked = r.namaKecamatan;
        // For a keyword of one or two characters the picked district must carry that keyword as
        // its city id. For longer keywords the comparison always matches itself.
        QCOMPARE(r.idKota.toString(), keyword.size() <= 2 ? keyword : r.idKota.toString());
    } else {
        TDataKelurahan r;
        QVERIFY(CariKelurahan(keyword, r));
        picked = r.namaKelurahan;
    }
    // Both lists are sorted, so the check ignores the order the dialog lists them in.
    seen.sort();
    listed.sort();
    QCOMPARE(seen, listed);
    QCOMPARE(box, searchBox);
    QCOMPARE(picked, toPick);
}

void RegionsTest::villagePickCarriesIdsAsText()
{
    WhenModal("TfrmDataKelurahan", [](TfrmData *dialog) { PickRow(dialog, "nama", "PASTEUR"); });
    TDataKelurahan r;
    QVERIFY(CariKelurahan("2", r));
    // Every id comes back as a QString variant rather than a number. Each level from village up to
    // province is filled in: district 2, city 1, province 32.
    QCOMPARE(r.idKelurahan.typeId(), QMetaType::QString);
    QCOMPARE(r.idKelurahan.toString(), QString("3"));
    QCOMPARE(r.idKecamatan.toString(), QString("2"));
    QCOMPARE(r.idKota.toString(), QString("1"));
    QCOMPARE(r.idPropinsi.toString(), QString("32"));
    QCOMPARE(r.namaKecamatan, QString("SUKAJADI"));
    QCOMPARE(r.namaKota, QString("BANDUNG"));
    QCOMPARE(r.namaPropinsi, QString("JAWA BARAT"));
}

void RegionsTest::cityFormPicksProvince()
{
    auto *form = new TfrmDataKota;
    form->show();
    form->openList();
    // The province button is disabled while browsing and enabled only after Insert. Its edit is
    // read-only, so the province can only be set through the picker.
    QVERIFY(!form->propinsi.button->isEnabled());   // only while editing
    form->trigger(form->_Insert);
    QVERIFY(form->propinsi.button->isEnabled());
    QVERIFY(form->propinsi.edit->isReadOnly());
    QTest::keyClicks(form->edtNama, "CIMAHI");
    form->btnPost->click();
    // The first post, without a province, is refused with this message and the row stays in edit.
    QCOMPARE(m_messages->lastText(), QString("Nama Propinsi tujuan perjalanan harus diisi"));
    WhenModal("TfrmDataPropinsi", [](TfrmData *dialog) { PickRow(dialog, "nama", "JAWA BARAT"); });
    form->propinsi.button->click();
    QCOMPARE(form->propinsi.edit->text(), QString("JAWA BARAT"));
    form->btnPost->click();
    // No longer editing means the second post was saved, with idpropinsi 32 for JAWA BARAT.
    QVERIFY(!form->qryDaftar->isEditing());
    QCOMPARE(KxDB->GetValue("select idpropinsi from kota where nama='CIMAHI'", vkInteger).toInt(), 32);
    form->close();
}

void RegionsTest::districtFormNeedsProvinceBeforeCity()
{
    auto *form = new TfrmDataKecamatan;
    form->show();
    form->openList();
    form->trigger(form->_Insert);
    // The city search before a province: the warning, and no dialog.
    form->kota.button->click();
    QCOMPARE(m_messages->lastText(), QString("Nama Propinsi harus diisi"));
    // The refusal leaves the new row in edit, so the user can pick a province and carry on.
    QVERIFY(form->qryDaftar->isEditing());

    WhenModal("TfrmDataPropinsi", [](TfrmData *dialog) { PickRow(dialog, "nama", "SUMATERA UTARA"); });
    form->propinsi.button->click();
    QStringList offered;
    WhenModal("TfrmDataKota", [&](TfrmData *dialog) {
        for (int r = 0; r < dialog->qryDaftar->recordCount(); ++r)
            offered << dialog->qryDaftar->textAt(r, dialog->qryDaftar->fieldIndex("nama"));
        PickRow(dialog, "nama", "BINJAI");
    });
    form->kota.button->click();
    offered.sort();
    // Only the two cities of the chosen province are offered, the same pair the picker data lists
    // for province 12.
    QCOMPARE(offered, (QStringList{"BINJAI", "MEDAN"}));
    QCOMPARE(form->kota.edit->text(), QString("BINJAI"));
    QTest::keyClicks(form->edtNama, "BINJAI KOTA");
    form->btnPost->click();
    QVERIFY2(!form->qryDaftar->isEditing(), qPrintable(m_messages->lastText()));
    // BINJAI's id, 5, is what gets stored for the new district.
    QCOMPARE(KxDB->GetValue("select idkota from kecamatan where nama='BINJAI KOTA'", vkInteger).toInt(), 5);
    // After the save the list row shows the province name that belongs to the chosen city.
    QCOMPARE(form->qryDaftar->text("propinsi"), QString("SUMATERA UTARA"));
    form->close();
}

void RegionsTest::villageFormWalksDownTheRegions()
{
    auto *form = new TfrmDataKelurahan;
    form->show();
    form->openList();
    form->trigger(form->_Insert);
    form->kecamatan.button->click();
    // At the village level, the district search before a city is picked warns about the missing
    // city.
    QCOMPARE(m_messages->lastText(), QString("Nama Kota/ Kabupaten harus diisi"));

    WhenModal("TfrmDataPropinsi", [](TfrmData *dialog) { PickRow(dialog, "nama", "JAWA BARAT"); });
    form->propinsi.button->click();
    WhenModal("TfrmDataKota", [](TfrmData *dialog) { PickRow(dialog, "nama", "BANDUNG"); });
    form->kota.button->click();
    QStringList offered;
    WhenModal("TfrmDataKecamatan", [&](TfrmData *dialog) {
        for (int r = 0; r < dialog->qryDaftar->recordCount(); ++r)
            offered << dialog->qryDaftar->textAt(r, dialog->qryDaftar->fieldIndex("nama"));
        PickRow(dialog, "nama", "SUKAJADI");
    });
    form->kecamatan.button->click();
    offered.sort();
    QCOMPARE(offered, (QStringList{"COBLONG", "SUKAJADI"}));
    QCOMPARE(form->kecamatan.edit->text(), QString("SUKAJADI"));

    // Another province: the city and district picked under the old one go.
    WhenModal("TfrmDataPropinsi", [](TfrmData *dialog) { PickRow(dialog, "nama", "ACEH"); });
    form->propinsi.button->click();
    // Changing the province clears both the city and the district that were picked under the old
    // province.
    QVERIFY(form->kota.edit->text().isEmpty());
    QVERIFY(form->kecamatan.edit->text().isEmpty());
    QTest::keyClicks(form->edtNama, "CIHAMPELAS");
    form->btnPost->click();
    // The missing fields are refused from the top down: the city first, then, after it is picked,
    // the district.
    QCOMPARE(m_messages->lastText(), QString("Nama Kota harus diisi"));

    WhenModal("TfrmDataPropinsi", [](TfrmData *dialog) { PickRow(dialog, "nama", "JAWA BARAT"); });
    form->propinsi.button->click();
    WhenModal("TfrmDataKota", [](TfrmData *dialog) { PickRow(dialog, "nama", "BANDUNG"); });
    form->kota.button->click();
    form->btnPost->click();
    QCOMPARE(m_messages->lastText(), QString("Nama Kecamatan harus diisi"));
    WhenModal("TfrmDataKecamatan", [](TfrmData *dialog) { PickRow(dialog, "nama", "SUKAJADI"); });
    form->kecamatan.button->click();
    form->btnPost->click();
    QVERIFY2(!form->qryDaftar->isEditing(), qPrintable(m_messages->lastText()));
    // SUKAJADI is district 2, which the village is stored under.
    QCOMPARE(KxDB->GetValue("select idkecamatan from kelurahan where nama='CIHAMPELAS'", vkInteger).toInt(), 2);
    form->close();
}

void RegionsTest::cityCopyFollowsTheCities()
{
    // Four changes are made to kota: an insert, a rename, a province move and a delete.
    // SyncKotaKab must mirror all of them, dropping 6, adding 7, renaming 2 and moving 5 to
    // province 11.
    m_db->exec("insert into kota (idkota, nama, idpropinsi) values (7, 'CIREBON', 32)");
    m_db->exec("update kota set nama = 'KOTA BOGOR' where idkota = 2");
    m_db->exec("update kota set idpropinsi = 11 where idkota = 5");
    m_db->exec("delete from kota where idkota = 6");
    SyncKotaKab(m_db->connection());
    QCOMPARE(KxDB->GetValue("select group_concat(concat(idkota, ':', nama, ':', idpropinsi) order by idkota) "
                            "from kotakab", vkText).toString(),
             QString("1:BANDUNG:32,2:KOTA BOGOR:32,3:MEDAN:12,4:BANDA ACEH:11,5:BINJAI:11,7:CIREBON:32"));

    // The district form's city search runs it: a new city can be picked.
    m_db->exec("insert into kota (idkota, nama, idpropinsi) values (8, 'DEPOK', 32)");
    // DEPOK exists only in kota, since it was added after the sync. Picking it here proves the
    // district form's city search updates kotakab first.
    auto *form = new TfrmDataKecamatan;
    form->show();
    form->openList();
    form->trigger(form->_Insert);
    WhenModal("TfrmDataPropinsi", [](TfrmData *dialog) { PickRow(dialog, "nama", "JAWA BARAT"); });
    form->propinsi.button->click();
    WhenModal("TfrmDataKota", [](TfrmData *dialog) { PickRow(dialog, "nama", "DEPOK"); });
    form->kota.button->click();
    QTest::keyClicks(form->edtNama, "BEJI");
    form->btnPost->click();
    QVERIFY2(!form->qryDaftar->isEditing(), qPrintable(m_messages->lastText()));
    QCOMPARE(form->qryDaftar->text("kota"), QString("DEPOK"));
    form->close();
}

void RegionsTest::citiesOfAProvinceShowThoseWithoutOne()
{
    // A city not yet linked to a province is offered under "(tanpa
    // propinsi)" after the province's own cities, instead of an empty list.
    m_db->exec("insert into kota (idkota, nama, idpropinsi) values (7, 'CIREBON', null)");
    QStringList seen;
    QStringList provinces;
    WhenModal("TfrmDataKota", [&](TfrmData *dialog) {
        QTRY_VERIFY(dialog->_Pilih->isEnabled());
        for (int r = 0; r < dialog->qryDaftar->recordCount(); ++r) {
            seen << dialog->qryDaftar->textAt(r, dialog->qryDaftar->fieldIndex("nama"));
            provinces << dialog->qryDaftar->textAt(r, dialog->qryDaftar->fieldIndex("propinsi"));
        }
        PickRow(dialog, "nama", "CIREBON");
    });
    TDataKota picked;
    QVERIFY(CariKotaDiPropinsi(32, picked));
    // The list is not sorted here. The province's own cities come by name, and the city without a
    // province comes last.
    QCOMPARE(seen, (QStringList{"BANDUNG", "BLOK 123", "BOGOR", "CIREBON"}));
    QCOMPARE(provinces.last(), QString("(tanpa propinsi)"));
    QCOMPARE(provinces.first(), QString("JAWA BARAT"));
    QCOMPARE(picked.namaKota, QString("CIREBON"));
    // The picked city carries a null province id and an empty province name.
    QVERIFY(picked.idPropinsi.isNull());   // the chosen province stays
    QVERIFY(picked.namaPropinsi.isEmpty());
}

void RegionsTest::regionPickersGoByTheCitiesRights_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<int>("ownIndex");
    QTest::newRow("districts") << "kecamatan" << int(miKecamatan);
    QTest::newRow("districts of a city") << "kecamatan di kota" << int(miKecamatan);
    QTest::newRow("villages") << "kelurahan" << int(miKelurahan);
    QTest::newRow("villages of a district") << "kelurahan di kecamatan" << int(miKelurahan);
}

// One answer wherever a district or village is picked: the tool buttons
// show for a user who may see the cities, and not for one who may only
// see the districts' or villages' own menu.
void RegionsTest::regionPickersGoByTheCitiesRights()
{
    QFETCH(QString, picker);
    QFETCH(int, ownIndex);
    // Both the district and the village lists are tied to the cities' menu.
    QCOMPARE(RegionListMenu(rlKecamatan), int(miKota));
    QCOMPARE(RegionListMenu(rlKelurahan), int(miKota));
    const QString className = picker.startsWith(QLatin1String("kecamatan")) ? "TfrmDataKecamatan" : "TfrmDataKelurahan";
    // Runs twice. With view rights on the cities' menu the button panel shows; with view rights
    // only on the district's or village's own menu it does not.
    for (const int granted : {int(miKota), ownIndex}) {
        GrantOnly(granted, rmView);
        bool buttons = false;
        WhenModal(className, [&](TfrmData *dialog) {
            // isVisibleTo checks the panel relative to the dialog, whatever the screen state. The
            // reject closes without a pick, so the search result is not used.
            buttons = dialog->pnlButton->isVisibleTo(dialog);
            dialog->reject();
        });
        TDataKecamatan district;
        TDataKelurahan village;
        if (picker == "kecamatan")
            CariKecamatan(QString(), district);
        else if (picker == "kecamatan di kota")
            CariKecamatanDiKota(1, district);
        else if (picker == "kelurahan")
            CariKelurahan(QString(), village);
        else
            CariKelurahanDiKecamatan(1, village);
        // This is checked for each picker variant, whether or not it is limited to a parent.
        QCOMPARE(buttons, granted == miKota);
    }
}

void RegionsTest::villageRefusalFocusesTheDistrict()
{
    auto *form = new TfrmDataKelurahan;
    form->show();
    form->openList();
    form->trigger(form->_Insert);
    WhenModal("TfrmDataPropinsi", [](TfrmData *dialog) { PickRow(dialog, "nama", "JAWA BARAT"); });
    form->propinsi.button->click();
    WhenModal("TfrmDataKota", [](TfrmData *dialog) { PickRow(dialog, "nama", "BANDUNG"); });
    form->kota.button->click();
    QTest::keyClicks(form->edtNama, "CIHAMPELAS");
    // Focus is moved to the name first, so the focus on the district edit afterwards can only come
    // from the refusal.
    form->edtNama->setFocus();
    QCOMPARE(form->focusWidget(), form->edtNama);
    form->btnPost->click();
    QCOMPARE(m_messages->lastText(), QString("Nama Kecamatan harus diisi"));
    QVERIFY(form->qryDaftar->isEditing());
    QCOMPARE(form->edtNama->text(), QString("CIHAMPELAS"));
    // The window's focus (whether or not it is the active one here).
    QCOMPARE(form->focusWidget(), form->kecamatan.edit);
    // Drops the unsaved row before the form is closed.
    form->cancelRow();
    form->close();
}

void RegionsTest::cityChangedElsewhereIsRefused()
{
    auto *form = new TfrmDataKota;
    form->show();
    form->openList();
    QVERIFY(form->qryDaftar->locate("nama", "BOGOR"));
    form->trigger(form->_Edit);
    form->edtNama->clear();
    QTest::keyClicks(form->edtNama, "KOTA BOGOR");
    // Another connection renames the row while it is being edited. The post must return false with
    // the stale-data message, the form stays in edit, and the other rename remains in the
    // database.
    m_db->exec("update kota set nama = 'BOGOR RAYA' where idkota = 2");
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), StaleDataMessage());
    QVERIFY(form->qryDaftar->isEditing());
    QCOMPARE(KxDB->GetValue("select nama from kota where idkota = 2", vkText).toString(), QString("BOGOR RAYA"));
    form->cancelRow();
    form->close();
}

JELAVA_TEST_MAIN(RegionsTest)
#include "tst_regions.moc"
