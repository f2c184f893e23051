// The departure screens as a user goes through them: the schedule form
// loaded (the planned date when there is no schedule, the flights, the
// nights with 20 empty rows), its quota hint, a save through the form and a
// refused one that keeps the input, a departed package read-only; the
// departure form by day; the rooming form's "Proses", stays and save, and
// its viewer; the manifest form with the kind's columns, "Naik"/"Turun", save
// and load; the kind form's layout; the lists; and the documents 11, 13
// and 14 and the manifest print from data saved through the screens.

#include "DepartureFixture.h"
#include "MessageRecorder.h"
#include "TestMain.h"
#include "access/MenuIndex.h"
#include "departure/DepartureDocuments.h"
#include "departure/DepartureScreens.h"
#include "departure/FormCariPenjadwalan.h"
#include "departure/FormDataManifest.h"
#include "departure/FormDataPemberangkatan.h"
#include "departure/FormDataRoomingList.h"
#include "departure/FormJadwal.h"
#include "departure/FormJenisManifest.h"
#include "departure/FormTransJadwal.h"
#include "departure/FormTransManifest.h"
#include "departure/FormTransPemberangkatan.h"
#include "departure/FormTransRoomingList.h"
#include "departure/ManifestPrint.h"
#include "forms/DataGrid.h"
#include "forms/FormParts.h"
#include "forms/FormRoutines.h"
#include "forms/LineGrid.h"
#include "forms/PickerDelegate.h"
#include "forms/ScreenRegistry.h"
#include "reports/PrintDocument.h"
#include "reports/TKxReport.h"
#include "units/CompanySettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// Collects the text items of every page in page order and skips all other item kinds. Tests then
// check with contains(), and with indexOf() for which name comes first.
QStringList texts(const ReportDocument &doc)
{
    QStringList out;
    for (const ReportPage &page : doc.pages)
        for (const ReportItem &item : page.items)
            if (item.kind == ReportItemKind::Text)
                out << item.text;
    return out;
}

// The horizontal header labels of the grid's model, in column order. This is what the user sees as
// the column titles.
QStringList headers(QTableView *grid)
{
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        out << grid->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

// Shows the list form before its query is opened. The unique_ptr deletes the form when the
// caller's scope ends.
template <class Form>
std::unique_ptr<Form> openList()
{
    auto form = std::make_unique<Form>();
    form->show();
    form->openList();
    return form;
}

} // namespace

class DepartureFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void ribbonActionsOpenTheScreens();
    void scheduleFormLoadsThePackage();
    void scheduleFormSavesAndKeepsRefusedInput();
    void departedPackageIsReadOnly();
    void hotelPickedIntoANight();
    void departureFormByDay();
    void roomingFormBuildsAndSaves();
    void roomingViewerIsReadOnly();
    void manifestFormFollowsTheKind();
    void kindFormEditsTheLayout();
    void listsShowWhatWasSaved();
    void documentsFromSavedData();
    void picturesOfTheScreens();

private:
    void scheduleThroughTheForm();
    std::unique_ptr<TestDatabase> m_db;
    // Recreated by init for every test, so lastText() and confirmations only hold what the current
    // test caused. Setting answer decides how the next confirmation is answered.
    MessageRecorder *m_messages = nullptr;
};

void DepartureFormsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreatePilgrimDatabase(QStringLiteral("departureforms"));
    // Registers the screens and documents once. ScreenRegistered, FindScreen and RenderDocument
    // look them up by name or number.
    RegisterDepartureScreens();
    RegisterDepartureDocuments();
}

void DepartureFormsTest::init()
{
    // The recorder of the previous test is deleted before a new one is created, so only one
    // records at a time.
    delete m_messages;
    m_messages = new MessageRecorder;
    ResetDepartureData(*m_db);
    GrantEverything();
    // Matches employee 1, RINA PETUGAS, inserted by ResetDepartureData. The manifest form shows
    // this name as its employee.
    CurrentUser.employeeId = 1;
    CurrentUser.employeeName = QStringLiteral("RINA PETUGAS");
    // AHMAD gets room type 2 and AISYAH room type 1. The nights are 3 and 4 March in hotel 1
    // (Makkah) and 5 March in hotel 3 (Madinah): two stays.
    InsertJamaah(*m_db, 11, QStringLiteral("AHMAD"), PaketUmroh, 1, QDate(1970, 5, 1), true, 2);
    InsertJamaah(*m_db, 12, QStringLiteral("AISYAH"), PaketUmroh, 2, QDate(1960, 6, 1), true, 1);
    InsertNights(*m_db, PaketUmroh, {{QDate(2025, 3, 3), 1}, {QDate(2025, 3, 4), 1}, {QDate(2025, 3, 5), 3}});
}

void DepartureFormsTest::cleanupTestCase()
{
    delete m_messages;
    m_messages = nullptr;
    m_db.reset();
}

void DepartureFormsTest::ribbonActionsOpenTheScreens()
{
    for (const char *action : {"_Penjadwalan", "_Jadwal", "_RoomingList", "_Pemberangkatan", "_DataRoomingList",
                               "_DataPemberangkatan", "_DataManifest", "_BuatManifest", "_JenisManifest"})
        QVERIFY2(ScreenRegistered(QString::fromLatin1(action)), action);
    // Without the view right the list does not open.
    GrantOnly(miPenjadwalan, 0);
    // With only right 0 of the schedule menu, opening the list shows the refusal and throws
    // EAbort. No TfrmJadwal is left behind.
    QVERIFY_THROWS_EXCEPTION(EAbort, FindScreen(QStringLiteral("_Jadwal"))());
    QVERIFY(m_messages->contains(QStringLiteral("Anda tidak diperkenankan mengakses menu ini")));
    QVERIFY(!FormExists(QStringLiteral("TfrmJadwal")));
}

void DepartureFormsTest::scheduleFormLoadsThePackage()
{
    TfrmTransJadwal form;
    form.setDocumentKey(PaketUmroh);
    form.start();
    QCOMPARE(form.paket.edit->text(), QString("UMROH MARET"));
    // A document key was given, so the package cannot be picked again.
    QVERIFY(!form.paket.button->isEnabled());
    // No schedule yet: the planned date is the departure shown.
    QCOMPARE(form.dtpBerangkat->date(), QDate(2025, 3, 1));
    QCOMPARE(form.edtPesawatBerangkat->text(), QString("Garuda Indonesia"));
    QCOMPARE(form.edtPesawatPulang->text(), QString("Saudia"));
    // The filled count is the two registrations from init. The quota checks below compare against
    // this number.
    QCOMPARE(form.edtTerisi->text(), QString("2"));
    // Three stored nights followed by the fixed number of empty rows for new nights. Row 2 is the
    // Madinah night, and its city comes from its hotel.
    QCOMPARE(form.hotel->lineCount(), 3 + TfrmTransJadwal::EmptyNightRows);
    QCOMPARE(form.hotel->line(2).hotel, QString("MOVENPICK MADINAH"));
    QCOMPARE(form.hotel->line(2).kota, QString("MADINAH"));
    QCOMPARE(form.peserta->lineCount(), 2);
    QVERIFY(form.chkCetak->isChecked());
    // Two participants against quota 1 shows the warning, and quota 0 does too. Quota 45 leaves
    // room, so the label is hidden.
    form.spnQuota->setValue(1);
    QCOMPARE(form.lblQuota->text(), QString("Jumlah Peserta melebihi quota"));
    form.spnQuota->setValue(0);
    QCOMPARE(form.lblQuota->text(), QString("Jumlah Peserta melebihi quota"));
    form.spnQuota->setValue(45);
    QVERIFY(form.lblQuota->isHidden());
}

// Saves a schedule the way a user would. Quota is 40, the time 09:30 is added to the planned date
// 2025-03-01, column 3 of night 0 gets the remark "dekat Haram", and column 1 of the first
// participant gets the seat "14C". chkCetak is cleared before saving, as in every saving test
// here.
void DepartureFormsTest::scheduleThroughTheForm()
{
    TfrmTransJadwal form;
    form.setDocumentKey(PaketUmroh);
    form.start();
    form.chkCetak->setChecked(false);
    form.spnQuota->setValue(40);
    form.tmBerangkat->setTime(QTime(9, 30));
    form.hotel->setData(form.hotel->index(0, 3), QStringLiteral("dekat Haram"));
    form.peserta->setData(form.peserta->index(0, 1), QStringLiteral("14C"));
    QVERIFY(form.save());
}

void DepartureFormsTest::scheduleFormSavesAndKeepsRefusedInput()
{
    {
        TfrmTransJadwal form;
        form.setDocumentKey(PaketUmroh);
        form.start();
        form.chkCetak->setChecked(false);
        form.spnQuota->setValue(1);
        // Quota 1 is below the two participants, so the save is refused with the same message
        // jelavactl gives.
        QVERIFY(!form.save());
        QCOMPARE(m_messages->lastText(), QString("Peserta melebihi quota, jumlah Quota  harus diisi"));
        // The form keeps what was typed.
        QCOMPARE(form.spnQuota->value(), 1);
        QCOMPARE(form.paket.edit->text(), QString("UMROH MARET"));
    }
    scheduleThroughTheForm();
    QCOMPARE(Rows("select quota, cast(jadwalberangkat as char), pesawatberangkat from pakettravel where idpakettravel = 10"),
             QString("40:2025-03-01 09:30:00:Garuda Indonesia"));
    // Only the first night got a remark. The other two are stored with empty ones.
    QCOMPARE(Rows("select idx, keterangan from jadwalhotel order by idx"), QString("1:dekat Haram 2: 3:"));
    // The form's first participant row is registration 11, so the typed seat lands there.
    QCOMPARE(Rows("select nokursiberangkat from pendaftaran where idpendaftaran = 11"), QString("14C"));
}

void DepartureFormsTest::departedPackageIsReadOnly()
{
    // Marks the package as departed directly in the database, without going through the departure
    // form.
    m_db->exec("update pakettravel set berangkat = 1 where idpakettravel = 10");
    TfrmTransJadwal form;
    form.setDocumentKey(PaketUmroh);
    form.start();
    QVERIFY(form.readOnly());
    QVERIFY(form.btnSimpan->isHidden());
    QCOMPARE(form.btnBatal->text(), QString("Tutup"));
    QVERIFY(!form.grpJadwal->isEnabled());
    QVERIFY(form.chkCetak->isHidden());
    QVERIFY(!(form.hotel->flags(form.hotel->index(0, 0)) & Qt::ItemIsEditable));
    // A read-only form refuses to save.
    QVERIFY(!form.save());
}

void DepartureFormsTest::hotelPickedIntoANight()
{
    TfrmTransJadwal form;
    form.setDocumentKey(PaketUmroh);
    form.start();
    form.chkCetak->setChecked(false);
    // The first empty row: a hotel picked there follows the last night.
    const QModelIndex cell = form.hotel->index(3, 1);
    // The handler takes over the hotel picker when it opens modally and chooses the row named
    // PULLMAN ZAMZAM, so pick() below completes without user input.
    WhenModal(QStringLiteral("TfrmDataHotel"), [](TfrmData *picker) {
        PickRow(picker, QStringLiteral("nama"), QStringLiteral("PULLMAN ZAMZAM"));
    });
    form.grdHotel->pickerOf(1)->pick(cell, QString());
    QCOMPARE(form.hotel->line(3).hotel, QString("PULLMAN ZAMZAM"));
    QCOMPARE(form.hotel->line(3).kota, QString("MAKKAH"));
    // The new night is dated one day after the last night (5 → 6 March), and its city comes from
    // the picked hotel.
    QCOMPARE(form.hotel->line(3).tanggal, QDate(2025, 3, 6));
    form.spnQuota->setValue(40);
    QVERIFY(form.save());
    // The picked night is stored as night 4 with hotel 2 and city 1.
    QCOMPARE(Rows("select idx, tanggal, idhotel, idkota from jadwalhotel order by idx"),
             QString("1:2025-03-03:1:1 2:2025-03-04:1:1 3:2025-03-05:3:2 4:2025-03-06:2:1"));
}

void DepartureFormsTest::departureFormByDay()
{
    TfrmTransPemberangkatan form;
    form.start();
    // The form opens in day mode. Choosing 2025-03-01 loads the package planned for that day, with
    // its two participants and its three nights, which are read-only.
    QVERIFY(form.modeHari());
    form.dtpTanggal->setDate(QDate(2025, 3, 1));
    QCOMPARE(form.pakets->lineCount(), 1);
    QCOMPARE(form.peserta->lineCount(), 2);
    QCOMPARE(form.hotel->lineCount(), 3);
    QVERIFY(form.hotel->readOnly());
    QVERIFY(!form.paket.button->isEnabled());
    // Without the declaration checked the save is refused. Checking it and adding a remark lets
    // the save write the jadwal row and mark both registrations as departed.
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QString("Pernyataan keberangkatan belum dicentang harus diisi"));
    form.chkPernyataan->setChecked(true);
    form.edtKeterangan->setText(QStringLiteral("Rombongan Maret"));
    QVERIFY(form.save());
    QCOMPARE(Rows("select idpakettravel, keterangan, berangkat from jadwal"), QString("10:Rombongan Maret:1"));
    QCOMPARE(CountRows("pendaftaran", "statusberangkat = 1"), 2);
    // Cleared for the next day: the package has left.
    QCOMPARE(form.pakets->lineCount(), 0);
    // Package mode: a departed package opens read-only.
    TfrmTransPemberangkatan view;
    // With a document key the form opens in package mode. The package has now departed, so the
    // form only shows it and its declaration reads back as checked.
    view.setDocumentKey(PaketUmroh);
    view.start();
    QVERIFY(!view.modeHari());
    QCOMPARE(view.btnBatal->text(), QString("Tutup"));
    QVERIFY(view.chkPernyataan->isChecked());
}

void DepartureFormsTest::roomingFormBuildsAndSaves()
{
    TfrmTransRoomingList form;
    form.start();
    // Nothing can be saved before a package is chosen.
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QString("Penjadwalan harus diisi"));
    form.showPaket(PaketUmroh);
    // The three nights make two stays: hotel 1 for two nights, then hotel 3 for one night.
    QCOMPARE(form.stays->lineCount(), 2);
    // Building makes one line per pilgrim per stay, 2 × 2 = 4, and disables "Proses" so the list
    // is not built twice.
    form.proses();
    QVERIFY(form.built());
    QVERIFY(!form.btnProses->isEnabled());
    QCOMPARE(form.allRows().size(), std::size_t(4));
    // The grid shows the rows of the chosen stay.
    QCOMPARE(form.rooming->lineCount(), 2);
    QCOMPARE(form.rooming->index(0, 1).data().toString(), QString("HILTON MAKKAH"));
    // Column 3 is the room number. This sets the second pilgrim's room in the first (Makkah) stay
    // before switching to the second stay.
    form.rooming->setData(form.rooming->index(1, 3), QStringLiteral("301"));
    form.grdStay->setCurrentIndex(form.stays->index(1, 0));
    QCOMPARE(form.rooming->lineCount(), 2);
    QCOMPARE(form.rooming->index(0, 1).data().toString(), QString("MOVENPICK MADINAH"));
    form.rooming->setData(form.rooming->index(0, 3), QStringLiteral("710"));
    // Only a room type of the list is taken.
    QVERIFY(!form.rooming->setData(form.rooming->index(1, 2), QVariant(999)));
    form.chkCetak->setChecked(false);
    QVERIFY(form.save());
    // Six rows are stored, one per pilgrim per night. '710' was typed for the one-night Madinah
    // stay and is stored once. '301' was typed for the two-night Makkah stay and is stored twice.
    QCOMPARE(CountRows("roominglist"), 6);
    QCOMPARE(CountRows("roominglist", "nokamar = '710'"), 1);
    // What was typed in the first stay was kept when the second was shown.
    QCOMPARE(CountRows("roominglist", "nokamar = '301'"), 2);
    // "Proses" on a package with a list offers to change it.
    TfrmTransRoomingList again;
    again.start();
    again.showPaket(PaketUmroh);
    // A second "Proses" on a package that already has a list asks first. Answering no leaves the
    // form unbuilt, and answering yes builds the four lines again.
    m_messages->answer = false;
    again.proses();
    QCOMPARE(m_messages->confirmations.last(), QString("Sudah ada proses rooming untuk data ini\r\nUbah data?"));
    QVERIFY(!again.built());
    m_messages->answer = true;
    again.proses();
    QVERIFY(again.built());
    QCOMPARE(again.allRows().size(), std::size_t(4));
}

void DepartureFormsTest::roomingViewerIsReadOnly()
{
    // With false as the last argument, the function only returns an open viewer, and none is open
    // yet. With true it creates one.
    QCOMPARE(ShowRoomingListView(nullptr, PaketUmroh, false), nullptr);
    TfrmTransRoomingList *viewer = ShowRoomingListView(nullptr, PaketUmroh, true);
    QVERIFY(viewer);
    QVERIFY(viewer->viewOnly());
    QVERIFY(viewer->btnSimpan->isHidden());
    QCOMPARE(viewer->btnBatal->text(), QString("Tutup"));
    QVERIFY(!viewer->grpPaket->isEnabled());
    QVERIFY(viewer->rooming->readOnly());
    QVERIFY(viewer->windowFlags() & Qt::WindowStaysOnTopHint);
    // The open viewer is reused.
    QCOMPARE(ShowRoomingListView(nullptr, PaketUmroh, false), viewer);
    viewer->close();
    // Once the closed viewer is gone, the lookup returns nullptr again. QTRY_COMPARE keeps the
    // event loop running until that happens.
    QTRY_COMPARE(ShowRoomingListView(nullptr, PaketUmroh, false), nullptr);
}

void DepartureFormsTest::manifestFormFollowsTheKind()
{
    EnsureManifestKinds(*m_db);
    TfrmTransManifest form;
    form.start();
    // The form opens in day mode, with the current user's employee name filled in.
    QVERIFY(form.modeHari());
    QCOMPARE(form.karyawan.edit->text(), QString("RINA PETUGAS"));
    form.setModeHari(false);
    form.loadPaket(PaketUmroh, QStringLiteral("UMROH MARET"));
    // Kind 1, "Visa", defines the 13 grid columns listed below. Its last column, "Ket", shows the
    // remark that the form fills in as "WOG" for AISYAH.
    form.applyJenis(1, QStringLiteral("Visa"));
    QCOMPARE(headers(form.grdPeserta),
             (QStringList{"No Paspor", "Nama", "Gender", "Nama Waris", "Hubungan Waris", "Kota Lahir", "Tgl Lahir", "Usia",
                          "ISSUING OFFICE", "DATE OF ISSUE", "DATE OF EXPIRY", "Simpan", "Ket"}));
    QCOMPARE(form.peserta->lineCount(), 2);
    QCOMPARE(form.peserta->line(1).ket, QString("WOG"));
    // "Turun" on the first row, then "Naik" twice: the second changes nothing.
    form.grdPeserta->setCurrentIndex(form.peserta->index(0, 0));
    form.btnDown->click();
    QCOMPARE(form.peserta->line(0).nama, QString("AISYAH"));
    QCOMPARE(form.peserta->line(0).idx, 1);
    form.btnUp->click();
    form.btnUp->click();
    QCOMPARE(form.peserta->line(0).nama, QString("AHMAD"));
    form.btnDown->click();
    QCOMPARE(form.peserta->line(0).nama, QString("AISYAH"));
    // The save is refused without a remark on the manifest.
    QVERIFY(!form.save());
    QCOMPARE(m_messages->lastText(), QString("Keterangan harus diisi"));
    form.edtKeterangan->setText(QStringLiteral("Visa Maret"));
    form.chkCetak->setChecked(false);
    QVERIFY(form.save());
    // The stored idx follows the order left in the grid. AHMAD's remark is stored empty.
    QCOMPARE(Rows("select d.idx, d.idpendaftaran, d.ket from manifestdtl d order by d.idx"), QString("1:12:WOG 2:11:"));

    TfrmTransManifest loaded;
    // Loading by the saved id locks the mode and the package. setViewer(true) then hides saving,
    // disables reordering and hides chkCetak.
    loaded.setDocumentKey(form.savedIds().front());
    loaded.start();
    QVERIFY(!loaded.rbKeberangkatan->isEnabled());
    QVERIFY(!loaded.paket.button->isEnabled());
    QCOMPARE(loaded.jenis.edit->text(), QString("Visa"));
    QCOMPARE(loaded.edtKeterangan->text(), QString("Visa Maret"));
    QCOMPARE(loaded.peserta->line(0).nama, QString("AISYAH"));
    loaded.setViewer(true);
    QVERIFY(loaded.btnSimpan->isHidden());
    QVERIFY(!loaded.btnUp->isEnabled());
    QVERIFY(loaded.chkCetak->isHidden());
}

void DepartureFormsTest::kindFormEditsTheLayout()
{
    EnsureManifestKinds(*m_db);
    auto form = openList<TfrmJenisManifest>();
    QVERIFY(form->qryDaftar->locate(QStringLiteral("nama"), QStringLiteral("Tiket")));
    // After the login upgrade, "Tiket" has 11 columns. _Insert starts a new kind with none.
    QCOMPARE(form->kolom->lineCount(), 11);
    form->trigger(form->_Insert);
    QCOMPARE(form->kolom->lineCount(), 0);
    QTest::keyClicks(form->edtNama, QStringLiteral("Hotel"));
    // The combo is searched by column title. The stored namakolom is a different name, as the
    // query below shows.
    for (const char *title : {"Tgl Berlaku", "Nama", "Tgl Berlaku"}) {
        form->cmbKolom->setCurrentIndex(form->cmbKolom->findText(QLatin1String(title)));
        form->edtJudul->setText(QStringLiteral("JUDUL ") + QLatin1String(title));
        form->btnTambahKolom->click();
    }
    // "Tgl Berlaku" added twice keeps its first place with the new title.
    QCOMPARE(form->kolom->lineCount(), 2);
    QCOMPARE(form->kolom->line(0).judulKolom, QString("JUDUL Tgl Berlaku"));
    QVERIFY(form->postRow());
    QCOMPARE(Rows("select k.kolomke, k.namakolom from jenismanifestkolom k join jenismanifest j "
                  "on j.idjenismanifest = k.idjenismanifest where j.nama = 'Hotel' order by k.kolomke"),
             QString("1:tglberlaku 2:nama"));
}

void DepartureFormsTest::listsShowWhatWasSaved()
{
    // The schedule saved through the form is what the lists below must show.
    scheduleThroughTheForm();
    auto jadwal = openList<TfrmJadwal>();
    jadwal->rbBelumBerangkat->setChecked(true);
    // The filter for packages that have not departed shows the one package, with its two
    // participants and three nights as details.
    QCOMPARE(jadwal->qryDaftar->recordCount(), 1);
    QCOMPARE(jadwal->qryDaftar->text(QStringLiteral("namapaket")), QString("UMROH MARET"));
    QCOMPARE(jadwal->qryPeserta->recordCount(), 2);
    QCOMPARE(jadwal->qryHotel->recordCount(), 3);
    QCOMPARE(jadwal->_Delete->text(), QString("&Hapus Jadwal"));
    QCOMPARE(jadwal->_Insert->text(), QString("&Buat Jadwal"));
    // With quota 40 and two participants the package is listed. After the quota is lowered to 2 in
    // the database and the list is refreshed, it drops out.
    jadwal->rbQuota->setChecked(true);
    QCOMPARE(jadwal->qryDaftar->recordCount(), 1);
    m_db->exec("update pakettravel set quota = 2 where idpakettravel = 10");
    jadwal->trigger(jadwal->_Refresh);
    QCOMPARE(jadwal->qryDaftar->recordCount(), 0);

    // The rooming list is built and saved directly. For March the list shows the four per-stay
    // rows, and the first ends on 4 March.
    SaveRooming(*KxDB->FDBCon, PaketUmroh, BuildRooming(*KxDB->FDBCon, PaketUmroh));
    auto rooming = openList<TfrmDataRoomingList>();
    rooming->setRange(QDate(2025, 3, 1), QDate(2025, 3, 31));
    rooming->trigger(rooming->_Filter);
    // Two participants, two stays.
    QCOMPARE(rooming->qryDaftar->recordCount(), 4);
    QCOMPARE(rooming->qryDaftar->asDateTime(QStringLiteral("tglakhir")).date(), QDate(2025, 3, 4));

    EnsureManifestKinds(*m_db);
    // A manifest of kind 2 with one line, saved without the form. Deleting it from the list, with
    // the confirmation answered yes, removes it from both the table and the list.
    TManifestInput in;
    in.tanggal = KxDB->ServerTime();
    in.idKaryawan = 1;
    in.keterangan = QStringLiteral("Tiket");
    in.idPaket = PaketUmroh;
    in.idJenis = 2;
    in.lines = {TManifestLine{11, {}, {}, {}, {}, {}}};
    SaveManifest(*KxDB->FDBCon, in);
    auto manifest = openList<TfrmDataManifest>();
    QCOMPARE(manifest->qryDaftar->recordCount(), 1);
    QCOMPARE(manifest->qryDaftar->text(QStringLiteral("namapaket")), QString("UMROH MARET"));
    m_messages->answer = true;
    manifest->trigger(manifest->_Delete);
    QCOMPARE(CountRows("manifest"), 0);
    QCOMPARE(manifest->qryDaftar->recordCount(), 0);
}

void DepartureFormsTest::documentsFromSavedData()
{
    // Loads the company settings before any document is rendered.
    LoadSettings(KxDB->FDBCon);
    scheduleThroughTheForm();
    // Document 11 is the schedule of a package and is rendered by package id, as is document 14,
    // the rooming list.
    const QStringList schedule = texts(RenderDocument(11, PaketUmroh));
    QVERIFY(schedule.contains(QStringLiteral("JADWAL KEBERANGKATAN")));
    QVERIFY(schedule.contains(QStringLiteral("AHMAD")));
    QVERIFY(schedule.contains(QStringLiteral("14C")));
    // A package without airline and accommodation texts prints its airlines
    // and the hotels of its nights.
    const QString scheduleText = schedule.join(QLatin1Char('\n'));
    QVERIFY2(scheduleText.contains(QStringLiteral("Garuda Indonesia")), qPrintable(scheduleText));
    QVERIFY2(scheduleText.contains(QStringLiteral("HILTON MAKKAH")), qPrintable(scheduleText));

    SaveRooming(*KxDB->FDBCon, PaketUmroh, BuildRooming(*KxDB->FDBCon, PaketUmroh));
    const QStringList rooming = texts(RenderDocument(14, PaketUmroh));
    QVERIFY(rooming.contains(QStringLiteral("ROOMING LIST")));
    QVERIFY(rooming.contains(QStringLiteral("AISYAH")));

    EnsureManifestKinds(*m_db);
    TManifestInput in;
    in.tanggal = QDateTime(QDate(2025, 2, 20), QTime(10, 0));
    in.idKaryawan = 1;
    in.keterangan = QStringLiteral("Manifest Visa");
    in.idPaket = PaketUmroh;
    in.idJenis = 1;
    // AISYAH comes first and AHMAD second. Document 13 is rendered by manifest id and must keep
    // that order. "WOG" still appears among its texts.
    TManifestLine aisyah{12, {}, {}, {}, {}, {QStringLiteral("ket")}};
    in.lines = {aisyah, TManifestLine{11, {}, {}, {}, {}, {}}};
    const qint64 id = SaveManifest(*KxDB->FDBCon, in).front();
    const QStringList manifest = texts(RenderDocument(13, id));
    QVERIFY(manifest.contains(QStringLiteral("MANIFEST JAMAAH")));
    QVERIFY(manifest.contains(QStringLiteral("WOG")));
    QVERIFY(manifest.indexOf(QStringLiteral("AISYAH")) < manifest.indexOf(QStringLiteral("AHMAD")));

    // The grid print through the report component, as the preview gets it.
    const TManifestPrint print = BuildManifestPrint(*KxDB->FDBCon, {id});
    TKxReport report;
    report.FileName = QStringLiteral("Manifest.fr3");
    report.Alias = ManifestPrintAlias();
    report.SetDataSource(print.rows);
    report.SetTemplate(print.layout);
    const QStringList grid = texts(report.BuildDocument());
    QVERIFY(!report.UsesDefaultLayout());
    QVERIFY(grid.contains(QStringLiteral("DATE OF EXPIRY")));
    QVERIFY(grid.contains(QStringLiteral("UMROH MARET")));
    QVERIFY(grid.indexOf(QStringLiteral("AISYAH")) < grid.indexOf(QStringLiteral("AHMAD")));
}

// With JELAVA_SCREEN_OUT set, each screen is shown with saved data and
// kept there as a picture to look at (run under a real display of
// 1366x768 to see them as a user does).
void DepartureFormsTest::picturesOfTheScreens()
{
    const QString out = qEnvironmentVariable("JELAVA_SCREEN_OUT");
    // Runs only when the environment variable names a directory; otherwise the test is skipped.
    if (out.isEmpty())
        QSKIP("JELAVA_SCREEN_OUT not set");
    // Shows the widget and waits until it is exposed, then 100 ms more for painting. It checks
    // that the window fits 1366×768 and saves it as name.png. A failed check here returns only
    // from the lambda, so the failure is recorded and the next screens are still taken.
    const auto keep = [&](QWidget &w, const char *name) {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(100);
        QVERIFY(w.width() <= 1366 && w.height() <= 768);
        QVERIFY(w.grab().save(out + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    };
    EnsureManifestKinds(*m_db);
    scheduleThroughTheForm();
    {
        TfrmTransJadwal form;
        form.setDocumentKey(PaketUmroh);
        form.start();
        keep(form, "jadwal-form");
    }
    {
        auto list = openList<TfrmJadwal>();
        list->resize(1366, 700);
        keep(*list, "jadwal-list");
    }
    {
        TfrmTransPemberangkatan form;
        form.start();
        form.dtpTanggal->setDate(QDate(2025, 3, 1));
        keep(form, "pemberangkatan-form");
    }
    // The rooming list is stored before the rooming form is shown.
    SaveRooming(*KxDB->FDBCon, PaketUmroh, BuildRooming(*KxDB->FDBCon, PaketUmroh));
    {
        TfrmTransRoomingList form;
        form.start();
        form.showPaket(PaketUmroh);
        form.proses();
        keep(form, "rooming-form");
    }
    {
        auto list = openList<TfrmDataRoomingList>();
        list->setRange(QDate(2025, 3, 1), QDate(2025, 3, 31));
        list->trigger(list->_Filter);
        list->resize(1366, 700);
        keep(*list, "rooming-list");
    }
    {
        auto kinds = openList<TfrmJenisManifest>();
        keep(*kinds, "jenis-manifest");
    }
    {
        TfrmTransManifest form;
        form.start();
        form.setModeHari(false);
        form.loadPaket(PaketUmroh, QStringLiteral("UMROH MARET"));
        form.applyJenis(1, QStringLiteral("Visa"));
        form.edtKeterangan->setText(QStringLiteral("Visa Maret"));
        keep(form, "manifest-form");
        form.chkCetak->setChecked(false);
        QVERIFY(form.save());
    }
    {
        auto list = openList<TfrmDataManifest>();
        list->resize(1366, 700);
        keep(*list, "manifest-list");
    }
    {
        auto list = openList<TfrmDataPemberangkatan>();
        list->resize(1366, 700);
        keep(*list, "pemberangkatan-list");
    }
    {
        // The extra condition limits the picker to packages whose jadwal has not departed.
        TfrmCariPenjadwalan pick(QStringLiteral("and j.berangkat=0"));
        pick.show();
        pick.openList();
        keep(pick, "cari-penjadwalan");
    }
}

JELAVA_TEST_MAIN(DepartureFormsTest)
#include "tst_departureforms.moc"
