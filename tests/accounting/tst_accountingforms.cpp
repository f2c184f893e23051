// The accounting screens as a user goes through them: the expense payment
// form (kind, participants of a package, ticks and total, the date alone,
// a refused save keeping everything entered, the read-only view), the
// payment list refusing to change or delete posted payments, the expense
// kinds and their picker, the pending-journal list (sources, display
// choices, posting one row, posting all with "Berhenti", the accounting
// connection closed with it), the journal settings (rights, an emptied
// account stored as '', nothing picked leaving the row), and the
// accounting database dialog (status lines, the program's own server with
// its generated password, saving).

#include "AccountingFixture.h"
#include "MessageRecorder.h"
#include "Refusal.h"
#include "access/MenuIndex.h"
#include "accounting/AccountingConnection.h"
#include "accounting/AccountingScreens.h"
#include "accounting/BayarBiayaService.h"
#include "accounting/FormAkunUnit.h"
#include "accounting/FormDataBayarBiayaLuar.h"
#include "accounting/FormDataBiayaLuar.h"
#include "accounting/FormDataJurnalPending.h"
#include "accounting/FormJurnalSetting.h"
#include "accounting/FormSettingDBAkuntansi.h"
#include "accounting/FormTransBayarBiayaLuar.h"
#include "forms/DateRangePanel.h"
#include "accounting/JournalPosting.h"
#include "accounting/JournalSettingsService.h"
#include "accounting/JournalSourceKind.h"
#include "admin/DatabaseAdmin.h"
#include "admin/SslSettingsWidget.h"
#include "forms/DataGrid.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "units/CurrentUser.h"
#include "units/IniFile.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeEdit>

namespace {

// Both pointers are set in initTestCase for the free helper functions below.
TestDatabase *g_formsDb = nullptr;
AccountingDatabases *g_formsDbs = nullptr;

// Creates registrations 21 to 23 on package 1, for participants 1, 2 and 1. It also creates three
// expense kinds: two per-participant kinds, in IDR and USD, each with an account, and one kind
// that is not per participant and has a zero nominal and no account.
void InsertPackageRegistrationsForForms()
{
    for (int i = 1; i <= 3; ++i)
        InsertPendaftaran(*g_formsDb, 20 + i, i % 2 == 1 ? 1 : 2, 1, "2500", "15000");
    g_formsDb->exec("insert into biayaluar (idbiayaluar, nama, kodeuang, nominal, perjamaah, kodeakun) values "
               "(1, 'Handling Bandara', 'IDR', 250000, 1, '5201'), (2, 'Handling Visa', 'USD', 10, 1, '5202'), "
               "(3, 'Biaya Kantor', 'IDR', 0, 0, null)");
}

// A new payment form with kind 1 and the participants of package 1.
std::unique_ptr<TfrmTransBayarBiayaLuar> NewPaymentForm()
{
    // start runs before any setter. Kind 1 and package 1 then fill the lines, and the note and
    // receipt number are set so tests can check that they survive a refusal.
    auto form = std::make_unique<TfrmTransBayarBiayaLuar>();
    form->start();
    form->setBiayaLuar(LoadBiayaLuar(MainDb(), 1));
    form->loadPeserta(1);
    form->edtKeterangan->setText(QStringLiteral("Handling keberangkatan Maret"));
    form->edtNota->setText(QStringLiteral("N-01"));
    return form;
}

// Some tests close the global accounting connection (closing the pending list does) or point it
// elsewhere. This sets the fields AccountingDatabases used and opens it again.
void ReopenAccounting()
{
    TKxConnection &ak = AkDb();
    ak.close();
    ak.HostName = TestDatabase::host();
    ak.Port = TestDatabase::port();
    ak.User = TestDatabase::user();
    ak.Password = TestDatabase::password();
    ak.Database = g_formsDbs->accountingName;
    ak.open();
}

} // namespace

class AccountingFormsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void screensAreRegistered();
    void paymentFormSplitAndTotal();
    void paymentFormKeepsInputWhenRefused();
    void paymentSavedFromTheOpener();
    void paymentViewIsReadOnly();
    void paymentListRefusesPostedPayments();
    void expenseKindsAndPicker();
    void pendingListSourcesAndChoices();
    void pendingListPostsOneRow();
    void pendingListPostsAllAndStops();
    void journalSettingsRights();
    void journalSettingsSave();
    void journalSettingsKeepAnotherWorkstationsChange();
    void accountPickerListsLeaves();
    void accountingDatabaseDialog();
    void accountingConnectionNeedsTheSettingsRight();

private:
    std::unique_ptr<AccountingDatabases> m_dbs;
    MessageRecorder *m_messages = nullptr;
};

void AccountingFormsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    InitIconTheme();
    m_dbs = std::make_unique<AccountingDatabases>(QStringLiteral("accountingforms"));
    g_formsDbs = m_dbs.get();
    g_formsDb = m_dbs->main.get();
    RegisterAccountingScreens();
}

void AccountingFormsTest::init()
{
    // The connection is reopened before the reset, because ResetAccountingData clears the journals
    // through it.
    if (!AkDb().isOpen())
        ReopenAccounting();
    ResetAccountingData(*g_formsDb);
    InsertPackageRegistrationsForForms();
    // The user's employee is what a new payment form shows and saves.
    CurrentUser.employeeId = 1;
    CurrentUser.employeeName = QStringLiteral("RINA KASIR");
    // A fresh recorder for each test captures messages and confirmations and supplies answers.
    // cleanup deletes it.
    m_messages = new MessageRecorder;
}

void AccountingFormsTest::cleanup()
{
    // Posting hooks a test installed, such as afterRow, are reset so they cannot fire in later
    // tests. Open forms are closed before the recorder is deleted.
    JournalPostingHooks() = TJournalPostingHooks();
    CloseAllForms();
    delete m_messages;
    m_messages = nullptr;
}

void AccountingFormsTest::cleanupTestCase()
{
    m_dbs.reset();
}

void AccountingFormsTest::screensAreRegistered()
{
    // Each action name must have been registered by RegisterAccountingScreens in initTestCase.
    for (const char *action :
         {"_JurnalPending", "_JurnalSetting", "_SettingDBAkuntansi", "_BiayaLuar", "_DataBayarBiayaLuar", "_BayarBiayaLuar"})
        QVERIFY2(ScreenRegistered(QString::fromLatin1(action)), action);
    // The start-up refreshes the account settings: a new currency gets its
    // receivable rows and the row of the pilgrims' savings.
    g_formsDb->exec("insert into matauang (kodeuang, namauang, acuan, kursjual) values ('MYR', 'Ringgit', 0, 3500)");
    // Runs every start-up hook directly. For the new MYR currency, three settingakun rows are
    // expected.
    for (const auto &hook : StartupSettingsHooks())
        hook();
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from settingakun where kodeuang = 'MYR'")), 3);
}

void AccountingFormsTest::paymentFormSplitAndTotal()
{
    auto form = NewPaymentForm();
    // Three unpaid registrations at 250,000 each make the 750.000,00 total in the form's display
    // format.
    QCOMPARE(form->peserta->lineCount(), 3);
    QCOMPARE(form->lblUang->text(), QStringLiteral("IDR"));
    QCOMPARE(form->cbxKeRekening->count(), 3);   // the IDR cash holders only
    QCOMPARE(form->edtKurs->text(), QStringLiteral("1,00"));
    QCOMPARE(form->edtTotalBayar->text(), QStringLiteral("750.000,00"));
    QVERIFY(form->grpPeserta->isVisibleTo(form.get()));
    // Unticking a participant leaves it out of the total and of the save.
    form->peserta->setData(form->peserta->index(1, 6), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(form->edtTotalBayar->text(), QStringLiteral("500.000,00"));
    // A time is entered, but the saved tanggal keeps only the date, as the 00:00:00 below shows.
    form->dtpJam->setTime(QTime(14, 30));
    QVERIFY(form->save());
    QCOMPARE(Value(MainDb(), QStringLiteral("select concat(date_format(tanggal, '%H:%i:%s'), '/', "
                                            "cast(nominal as decimal(19,0)), '/', coalesce(nomor, '')) from bayarbiaya")),
             QStringLiteral("00:00:00/500000/N-01"));
    // The saved lines are numbered 1 and 2 for registrations 21 and 23, skipping the unticked
    // line.
    QCOMPARE(Value(MainDb(), QStringLiteral("select group_concat(concat(idx, ':', idpendaftaran) order by idx) "
                                            "from bayarperjamaah")),
             QStringLiteral("1:21,2:23"));
    // A new payment follows: the form is empty again, the employee the user's.
    QCOMPARE(form->peserta->lineCount(), 0);
    QCOMPARE(form->karyawan.edit->text(), QStringLiteral("RINA KASIR"));
    QVERIFY(form->edtKeterangan->text().isEmpty());
    // A kind paid otherwise than per participant hides the participants.
    form->setBiayaLuar(LoadBiayaLuar(MainDb(), 3));
    QVERIFY(!form->grpPeserta->isVisibleTo(form.get()));
    // With the participants hidden, the total follows the nominal typed in.
    form->edtNominal->setValue(Decimal(80000));
    QCOMPARE(form->edtTotalBayar->text(), QStringLiteral("80.000,00"));
}

void AccountingFormsTest::paymentFormKeepsInputWhenRefused()
{
    auto form = NewPaymentForm();
    // Another workstation pays registration 22 meanwhile.
    TBayarBiayaInput other;
    other.idBiayaLuar = 1;
    other.tanggal = QDate(2026, 3, 11);
    other.idKaryawan = 1;
    other.idPenyimpan = 4;
    other.keterangan = QStringLiteral("Workstation lain");
    // Only the registration, the nominal and the last field are given values; the other fields are
    // left empty.
    other.lines.push_back(TBayarPerJamaah{0, 22, {}, {}, {}, {}, Decimal(250000), true});
    SaveBayarBiaya(MainDb(), other);
    // The save is refused with a message naming the participant, and every value entered stays in
    // the form.
    QVERIFY(!form->save());
    QVERIFY2(m_messages->lastText().startsWith(QStringLiteral("Peserta SITI AMINAH (D22) sudah dibayar")),
             qPrintable(m_messages->lastText()));
    QCOMPARE(form->peserta->lineCount(), 3);
    QCOMPARE(form->edtKeterangan->text(), QStringLiteral("Handling keberangkatan Maret"));
    QCOMPARE(form->edtNota->text(), QStringLiteral("N-01"));
    QCOMPARE(form->biayaLuar.edit->text(), QStringLiteral("Handling Bandara"));
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from bayarbiaya")), 1);
    // Unticking it is enough to save.
    form->peserta->setData(form->peserta->index(1, 6), Qt::Unchecked, Qt::CheckStateRole);
    // The save writes 21 and 23, which with the other workstation's line makes three lines.
    QVERIFY(form->save());
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from bayarperjamaah")), 3);

    // Nothing ticked: the warning, and nothing lost.
    auto empty = NewPaymentForm();
    // The new form loads no lines, so nothing can be ticked.
    QCOMPARE(empty->peserta->lineCount(), 0);   // every registration is paid now
    QVERIFY(!empty->save());
    QCOMPARE(m_messages->lastText(), QStringLiteral("Maaf, cek di kolom bayarkan masih kosong, silakan cek ulang"));
    QCOMPARE(empty->edtKeterangan->text(), QStringLiteral("Handling keberangkatan Maret"));
}

void AccountingFormsTest::paymentSavedFromTheOpener()
{
    bool refreshed = false;
    // The handler runs once the modal form opens: it fills the form and clicks Simpan.
    // ShowBayarBiayaLuar then returns and calls the refresh callback.
    WhenModalDialog<TfrmTransBayarBiayaLuar>(QStringLiteral("TfrmTransBayarBiayaLuar"), [](TfrmTransBayarBiayaLuar *form) {
        form->setBiayaLuar(LoadBiayaLuar(MainDb(), 1));
        form->loadPeserta(1);
        form->edtKeterangan->setText(QStringLiteral("Dari daftar"));
        form->btnSimpan->click();
    });
    ShowBayarBiayaLuar(QVariant(), [&refreshed] { refreshed = true; });
    QVERIFY(refreshed);
    QVERIFY(m_messages->contains(QStringLiteral("Data BiayaLuar tersimpan")));
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from bayarperjamaah")), 3);
    // Without the insert right the form does not open.
    CurrentUser.rights[miBiayaLuar] = rmView;
    QVERIFY_THROWS_EXCEPTION(EAbort, ShowBayarBiayaLuar());
}

void AccountingFormsTest::paymentViewIsReadOnly()
{
    auto form = NewPaymentForm();
    QVERIFY(form->save());
    const qint64 id = Value(MainDb(), QStringLiteral("select idbayarbiaya from bayarbiaya")).toLongLong();
    bool checked = false;
    // The read-only view opens modally, so its checks run inside the handler. checked proves the
    // handler ran at all.
    WhenModalDialog<TfrmTransBayarBiayaLuar>(QStringLiteral("TfrmTransBayarBiayaLuar"),
                                             [&checked](TfrmTransBayarBiayaLuar *view) {
                                                 QVERIFY(view->viewOnly());
                                                 QVERIFY(view->btnSimpan->isHidden());
                                                 QCOMPARE(view->btnBatal->text(), QStringLiteral("Tutup"));
                                                 QVERIFY(!view->grpData->isEnabled());
                                                 QVERIFY(view->peserta->readOnly());
                                                 QCOMPARE(view->peserta->lineCount(), 3);
                                                 QCOMPARE(view->edtTotalBayar->text(), QStringLiteral("750.000,00"));
                                                 QVERIFY(view->windowFlags() & Qt::WindowStaysOnTopHint);
                                                 checked = true;
                                             });
    ViewBayarBiayaLuar(id);
    QVERIFY(checked);
}

void AccountingFormsTest::paymentListRefusesPostedPayments()
{
    auto form = NewPaymentForm();
    QVERIFY(form->save());
    auto list = std::make_unique<TfrmDataBayarBiayaLuar>();
    // A wide date range lists the saved payment whatever date the form gave it.
    list->setRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    list->openList();
    list->trigger(list->_Filter);
    QCOMPARE(list->qryDaftar->recordCount(), 1);
    const qint64 id = list->qryDaftar->asInteger(QStringLiteral("idbayarbiaya"));
    // Posting through the service marks the payment posted, and the refresh makes the list see it.
    PostJournal(MainDb(), AkDb(), jskBayarBiaya, {id, 0});
    list->trigger(list->_Refresh);
    m_messages->clear();
    // Edit and delete are refused with the same message, and the delete asks for no confirmation
    // first.
    list->trigger(list->_Edit);
    QCOMPARE(m_messages->lastText(), QStringLiteral("Data pembayaran sudah diposting"));
    m_messages->clear();
    list->trigger(list->_Delete);
    QCOMPARE(m_messages->lastText(), QStringLiteral("Data pembayaran sudah diposting"));
    QVERIFY(m_messages->confirmations.isEmpty());
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from bayarbiaya")), 1);

    // An unposted payment is deleted after the confirmation, with its split.
    g_formsDb->exec("update bayarbiaya set posted = 0");
    list->trigger(list->_Refresh);
    list->trigger(list->_Delete);
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from bayarbiaya")), 0);
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from bayarperjamaah")), 0);
}

void AccountingFormsTest::expenseKindsAndPicker()
{
    auto form = std::make_unique<TfrmDataBiayaLuar>();
    form->openList();
    // Only the per-participant kinds.
    QCOMPARE(form->qryDaftar->recordCount(), 2);
    QCOMPARE(form->lblNama->text(), QStringLiteral("Keterangan biaya luar per jamaah"));
    form->trigger(form->_Insert);
    // A name of spaces counts as empty. The trailing space of the next name is trimmed on save,
    // since the row is later found under the trimmed name.
    form->qryDaftar->setValue(QStringLiteral("nama"), QStringLiteral("   "));
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QStringLiteral("Keterangan biaya luar per jamaah harus diisi"));
    form->qryDaftar->setValue(QStringLiteral("nama"), QStringLiteral("Asuransi Perjalanan "));
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), QStringLiteral("Kode Uang harus diisi"));
    form->qryDaftar->setValue(QStringLiteral("kodeuang"), QStringLiteral("IDR"));
    QVERIFY2(form->postRow(), qPrintable(m_messages->lastText()));
    // Kinds added from this list are per participant and have no account.
    QCOMPARE(Value(MainDb(), QStringLiteral("select concat(perjamaah, '/', coalesce(kodeakun, 'null')) from biayaluar "
                                            "where nama = 'Asuransi Perjalanan'")),
             QStringLiteral("1/null"));
    // Renaming a kind leaves the account the journal settings gave it.
    g_formsDb->exec("update biayaluar set kodeakun = '5201' where nama = 'Asuransi Perjalanan'");
    // Refreshing and locating the row first lets the edit act on it.
    form->trigger(form->_Refresh);
    form->qryDaftar->locate(QStringLiteral("nama"), QStringLiteral("Asuransi Perjalanan"));
    form->trigger(form->_Edit);
    form->qryDaftar->setValue(QStringLiteral("nama"), QStringLiteral("Asuransi Jamaah"));
    QVERIFY(form->postRow());
    QCOMPARE(Value(MainDb(), QStringLiteral("select kodeakun from biayaluar where nama = 'Asuransi Jamaah'")),
             QStringLiteral("5201"));

    WhenModal(QStringLiteral("TfrmDataBiayaLuar"),
              [](TfrmData *picker) { PickRow(picker, QStringLiteral("nama"), QStringLiteral("Handling Visa")); });
    // Picking Handling Visa returns its id, currency and nominal, while a rejected picker returns
    // a null id.
    const TDataBiayaLuar picked = CariBiayaLuar(QString());
    QCOMPARE(picked.idbiayaluar.toInt(), 2);
    QCOMPARE(picked.kodeuang, QStringLiteral("USD"));
    QCOMPARE(picked.nominal, Decimal(10));
    WhenModal(QStringLiteral("TfrmDataBiayaLuar"), [](TfrmData *picker) { picker->reject(); });
    QVERIFY(CariBiayaLuar(QStringLiteral("Handling")).idbiayaluar.isNull());
}

void AccountingFormsTest::pendingListSourcesAndChoices()
{
    InsertPembayaran(*g_formsDb, 101, 21, 1, "IDR", "1", "1000000", 1);
    InsertPembayaranDtl(*g_formsDb, 101, "IDR", "1", "1000000");
    InsertPembayaran(*g_formsDb, 102, 22, 1, "IDR", "1", "2000000", 1);
    InsertPembayaranDtl(*g_formsDb, 102, "IDR", "1", "2000000");
    // Moving payment 102 out of the range leaves only 101 in the dated view.
    g_formsDb->exec("update pendaftarbayar set tanggal = '2025-01-15 10:00:00' where idpendaftarbayar = 102");
    auto form = std::make_unique<TfrmDataJurnalPending>();
    form->setRange(QDate(2026, 3, 1), QDate(2026, 3, 31));
    form->show();
    form->openList();
    // Opens the global accounting connection for the list. Closing the form closes the connection
    // again, as checked at the end.
    form->connectAccounting();
    form->setSource(jskPendaftarBayar);
    QCOMPARE(form->titleText(), QStringLiteral("          Data jurnal :: Pembayaran Angsuran Peserta"));
    QCOMPARE(form->qryDaftar->recordCount(), 1);
    QCOMPARE(form->qryDaftar->text(QStringLiteral("nomor")), QStringLiteral("A101"));
    QVERIFY(form->pnlOptTanggal->isVisible());
    // Every unposted row, whatever its date; the date panel hides.
    form->setDisplayChoice(2);
    QVERIFY(!form->pnlOptTanggal->isVisible());
    QCOMPARE(form->qryDaftar->recordCount(), 2);
    QVERIFY(form->filter().source == QLatin1String("pendaftarbayar") && !form->filter().byDate);
    // The menu lists the sources in their order.
    QStringList captions;
    for (QAction *action : form->pmSumber->actions())
        if (!action->isSeparator())
            captions << action->text();
    // The 25 sources are counted with separators skipped, and the indexes below start at 0.
    QCOMPARE(captions.size(), 25);
    QCOMPARE(captions.first(), QStringLiteral("Pendaftaran Peserta Langsung"));
    QCOMPARE(captions.at(7), QStringLiteral("Permohonan Paspor"));
    QCOMPARE(captions.at(13), QStringLiteral("Fee Marketing"));
    QCOMPARE(captions.at(14), QStringLiteral("Permohonan Asuransi"));
    QCOMPARE(captions.last(), QStringLiteral("Deposit Mitra"));
    // Registrations of the same data.
    form->setSource(jskPendaftaran);
    // All three registrations are unposted.
    QCOMPARE(form->qryDaftar->recordCount(), 3);
    // Closing the list closes the accounting connection.
    form->close();
    QVERIFY(!AkDb().isOpen());
}

void AccountingFormsTest::pendingListPostsOneRow()
{
    InsertPembayaran(*g_formsDb, 101, 21, 1, "IDR", "1", "1000000", 1);
    InsertPembayaranDtl(*g_formsDb, 101, "IDR", "1", "1000000");
    auto form = std::make_unique<TfrmDataJurnalPending>();
    // Choice 2 lists unposted rows with no date filter, so the payment's date does not matter.
    form->setDisplayChoice(2);
    form->setSource(jskPendaftarBayar);
    form->openList();
    QVERIFY(form->_Posting->isEnabled());
    // The posted row leaves the unposted list.
    form->_Posting->trigger();
    QCOMPARE(m_messages->lastText(), QStringLiteral("Data berhasil diposting"));
    QCOMPARE(form->qryDaftar->recordCount(), 0);
    QCOMPARE(SourceState(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftarbayar = 101")),
             QStringLiteral("1/JU00000001"));
    // Among the posted rows the button is off, and the routine says why.
    form->setRange(QDate(2026, 3, 1), QDate(2026, 3, 31));
    // Choice 1 lists posted rows in the range, and the posting button is disabled there.
    form->setDisplayChoice(1);
    QCOMPARE(form->qryDaftar->recordCount(), 1);
    QCOMPARE(form->qryDaftar->text(QStringLiteral("nojurnal")), QStringLiteral("JU00000001"));
    QVERIFY(!form->_Posting->isEnabled());
    m_messages->clear();
    // postCurrent is called despite the disabled button. RunGuarded turns the refusal into the
    // message checked below.
    RunGuarded(form.get(), [&] { form->postCurrent(); });
    QCOMPARE(m_messages->lastText(), QStringLiteral("Data sudah diposting ke jurnal"));
    // A refused posting shows the routine's message and leaves the row.
    InsertPembayaran(*g_formsDb, 103, 23, 1, "IDR", "1", "1000000", 3);
    form->setDisplayChoice(2);
    // locate makes 103 the current row for the posting.
    form->qryDaftar->locate(QStringLiteral("id"), 103);
    form->_Posting->trigger();
    QCOMPARE(m_messages->lastText(), QStringLiteral("Akun kas penyimpan belum disetting"));
    QCOMPARE(SourceState(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftarbayar = 103")), QStringLiteral("0/"));
}

void AccountingFormsTest::pendingListPostsAllAndStops()
{
    // Creates six payments, two on each registration with seq 1 and 2.
    for (int i = 1; i <= 3; ++i) {
        InsertPembayaran(*g_formsDb, 100 + i, 20 + i, 1, "IDR", "1", "1000000", 1);
        InsertPembayaranDtl(*g_formsDb, 100 + i, "IDR", "1", "1000000");
        InsertPembayaran(*g_formsDb, 110 + i, 20 + i, 2, "IDR", "1", "500000", 1);
        InsertPembayaranDtl(*g_formsDb, 110 + i, "IDR", "1", "500000");
    }
    auto form = std::make_unique<TfrmDataJurnalPending>();
    form->setDisplayChoice(2);
    form->setSource(jskPendaftarBayar);
    form->openList();
    QCOMPARE(form->qryDaftar->recordCount(), 6);
    // The count of rows is confirmed first; declined, nothing is posted.
    m_messages->answer = false;
    // postAll returns the number of rows written, so declining the confirmation gives 0.
    QCOMPARE(form->postAll(), 0);
    QCOMPARE(m_messages->confirmations, QStringList{QStringLiteral("6 data akan diposting ke jurnal. Lanjutkan?")});
    QCOMPARE(Count(AkDb(), QStringLiteral("select count(*) from ak_jurnal")), 0);
    m_messages->answer = true;
    // "Berhenti" pressed while the second row is posted.
    JournalPostingHooks().afterRow = [&form](int written) {
        QVERIFY(!form->btnBerhenti->isHidden());
        QVERIFY(!form->pbProses->isHidden());
        if (written == 2)
            form->btnBerhenti->click();
    };
    QCOMPARE(form->postAll(), 2);
    QCOMPARE(m_messages->lastText(), QStringLiteral("Posting dihentikan: 2 data sudah diposting"));
    QVERIFY(form->pbProses->isHidden());
    QVERIFY(form->btnBerhenti->isHidden());
    // Four unposted rows remain listed.
    QCOMPARE(form->qryDaftar->recordCount(), 4);
    JournalPostingHooks() = TJournalPostingHooks();
    // With the hook cleared, the menu action posts the remaining four without stopping.
    form->_PostingSemua->trigger();
    QCOMPARE(m_messages->lastText(), QStringLiteral("4 data berhasil diposting"));
    QCOMPARE(form->qryDaftar->recordCount(), 0);
    QCOMPARE(Count(AkDb(), QStringLiteral("select count(*) from ak_jurnal")), 6);
}

void AccountingFormsTest::journalSettingsRights()
{
    ActAsAdministrator();
    // All rights are cleared, and then only the view right of the pending list is given.
    CurrentUser.rights.fill(0);
    CurrentUser.rights[miJurnalPending] = rmView;
    QVERIFY_THROWS_EXCEPTION(EAbort, ShowJurnalSetting());
    QCOMPARE(m_messages->lastText(), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    // Posting needs only the list's right.
    InsertPembayaran(*g_formsDb, 101, 21, 1, "IDR", "1", "1000000", 1);
    InsertPembayaranDtl(*g_formsDb, 101, "IDR", "1", "1000000");
    QCOMPARE(PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {101, 0}).nojurnal, QStringLiteral("JU00000001"));
    CurrentUser.rights[miJurnalPending] = 0;
    // With that right set to zero, posting is refused with ENoRight.
    QVERIFY_THROWS_EXCEPTION(ENoRight, PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {101, 0}));
}

void AccountingFormsTest::journalSettingsSave()
{
    // A NULL account read by the form is written back as an empty string on save, as the count of
    // NULL rows afterwards shows.
    g_formsDb->exec("update settingakun set kodeakun = null where idsetting = 13");
    auto form = std::make_unique<TfrmJurnalSetting>();
    // The form has three tabs with the cash accounts on tab 1, and the expense grid has three
    // columns.
    QCOMPARE(form->pgcSetting->count(), 3);
    QCOMPARE(form->pgcSetting->tabText(1), QStringLiteral("Akun Kas"));
    QCOMPARE(form->biaya->columnCount(), 3);
    int row13 = -1;
    // The line of setting 13 is found by its key and must be listed although its account is NULL.
    for (int r = 0; r < form->aplikasi->lineCount(); ++r)
        if (form->aplikasi->line(r).key == 13)
            row13 = r;
    QVERIFY(row13 >= 0);
    QCOMPARE(form->aplikasi->line(0).namaakun, QStringLiteral("Pendapatan Paket Haji"));
    // Nothing picked leaves the row as it was.
    form->pickAccount = [](QString &, QString &) { return false; };
    QTest::keyClick(form->grdAplikasi, Qt::Key_F2);
    QCOMPARE(form->aplikasi->line(0).kodeakun, QStringLiteral("4101"));
    // A picked account and an emptied one.
    form->pickAccount = [](QString &kode, QString &nama) {
        kode = QStringLiteral("5202");
        nama = QStringLiteral("Biaya Perlengkapan Jamaah");
        return true;
    };
    // Return in column 2 of the first expense line picks 5202, and Delete in column 2 of the first
    // application line empties it.
    form->grdBiaya->setCurrentIndex(form->biaya->index(0, 2));
    QTest::keyClick(form->grdBiaya, Qt::Key_Return);
    form->grdAplikasi->setCurrentIndex(form->aplikasi->index(0, 2));
    QTest::keyClick(form->grdAplikasi, Qt::Key_Delete);
    // A cash holder another workstation deletes meanwhile stays deleted.
    g_formsDb->exec("delete from penyimpan where idpenyimpan = 4");
    // Saving must not bring back holder 4, which was deleted after the form loaded.
    form->btnOK->click();
    QCOMPARE(m_messages->lastText(), QStringLiteral("Data berhasil disimpan"));
    QCOMPARE(Value(MainDb(), QStringLiteral("select concat('[', kodeakun, ']') from settingakun where idsetting = 1")),
             QStringLiteral("[]"));
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from settingakun where kodeakun is null")), 0);
    QCOMPARE(Value(MainDb(), QStringLiteral("select kodeakun from biayaluar where idbiayaluar = 3")),
             QStringLiteral("5202"));   // the first kind by name: "Biaya Kantor"
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from penyimpan where idpenyimpan = 4")), 0);
    // Saving gives the USD receivable row of setting 2 its name with the currency suffix.
    QCOMPARE(Value(MainDb(), QStringLiteral("select nama from settingakun where idsetting = 2 and kodeuang = 'USD'")),
             QStringLiteral("Piutang peserta - USD"));
}

void AccountingFormsTest::journalSettingsKeepAnotherWorkstationsChange()
{
    // The second connection acts as the other workstation.
    auto other = g_formsDb->openSecondConnection();
    const auto accountOf = [](int setting) {
        return Value(MainDb(), QStringLiteral("select kodeakun from settingakun where idsetting = %1 and kodeuang = 'IDR'")
                                   .arg(setting));
    };
    const auto rowOf = [](TJournalSettings &settings, int setting) -> TJournalSettingRow & {
        for (TJournalSettingRow &row : settings.aplikasi)
            if (row.key == setting && row.kodeuang == QLatin1String("IDR"))
                return row;
        throw std::runtime_error("no such setting");
    };
    // This workstation opens the settings; another one sets 8 to 4105 -> 4110.
    TJournalSettings here = LoadJournalSettings(MainDb());
    QCOMPARE(rowOf(here, 8).kodeakun, QStringLiteral("4105"));
    other->exec(QStringLiteral("update settingakun set kodeakun = '4110' where idsetting = 8 and kodeuang = 'IDR'"));
    other->exec(QStringLiteral("update penyimpan set kodeakun = '1199' where idpenyimpan = 1"));
    // Saving a change of another row keeps what the other workstation set.
    rowOf(here, 13).kodeakun = QStringLiteral("5202");
    SaveJournalSettings(MainDb(), here);
    QCOMPARE(accountOf(13), QStringLiteral("5202"));
    QCOMPARE(accountOf(8), QStringLiteral("4110"));
    QCOMPARE(Value(MainDb(), QStringLiteral("select kodeakun from penyimpan where idpenyimpan = 1")), QStringLiteral("1199"));
    // Changing the very row the other workstation changed is refused, and
    // nothing of that save stays.
    TJournalSettings stale = LoadJournalSettings(MainDb());
    other->exec(QStringLiteral("update settingakun set kodeakun = '4111' where idsetting = 8 and kodeuang = 'IDR'"));
    rowOf(stale, 1).kodeakun = QStringLiteral("4102");
    rowOf(stale, 8).kodeakun = QStringLiteral("4109");
    QCOMPARE(RefusalOf([&] { SaveJournalSettings(MainDb(), stale); }), StaleDataMessage());
    QCOMPARE(accountOf(8), QStringLiteral("4111"));
    QCOMPARE(accountOf(1), QStringLiteral("4101"));
    // The same for a cash holder's account.
    TJournalSettings kas = LoadJournalSettings(MainDb());
    other->exec(QStringLiteral("update penyimpan set kodeakun = '1198' where idpenyimpan = 1"));
    for (TJournalSettingRow &row : kas.kas)
        if (row.key == 1)
            row.kodeakun = QStringLiteral("1101");
    QCOMPARE(RefusalOf([&] { SaveJournalSettings(MainDb(), kas); }), StaleDataMessage());
    QCOMPARE(Value(MainDb(), QStringLiteral("select kodeakun from penyimpan where idpenyimpan = 1")), QStringLiteral("1198"));
}

void AccountingFormsTest::accountPickerListsLeaves()
{
    TfrmAkunUnit list;
    list.openList();
    // The stand-in's chart has 41 accounts, 6 of them parents of others.
    QCOMPARE(list.qryDaftar->recordCount(), 35);
    // Only leaf accounts are listed, so the parent 11 cannot be located, and insert and delete are
    // hidden.
    QVERIFY(!list.qryDaftar->locate(QStringLiteral("kode"), QStringLiteral("11")));
    QVERIFY(list._Insert->isVisible() == false && list._Delete->isVisible() == false);
    // The picker returns the picked row's code, name, category and chart type. A rejected picker
    // returns an empty code.
    WhenModal(QStringLiteral("TfrmAkunUnit"),
              [](TfrmData *picker) { PickRow(picker, QStringLiteral("kode"), QStringLiteral("1102")); });
    const TDataAkun picked = CariAkun(QString());
    QCOMPARE(picked.kode, QStringLiteral("1102"));
    QCOMPARE(picked.namaakun, QStringLiteral("Kas Dolar"));
    QCOMPARE(picked.kategori, QStringLiteral("Kas"));
    QCOMPARE(picked.jeniscoa, QStringLiteral("Neraca"));
    WhenModal(QStringLiteral("TfrmAkunUnit"), [](TfrmData *picker) { picker->reject(); });
    QVERIFY(CariAkun(QStringLiteral("Kas")).kode.isEmpty());
}

void AccountingFormsTest::accountingDatabaseDialog()
{
    // A temporary settings file keeps the real one untouched, and the previous path is restored at
    // the end.
    QTemporaryDir dir;
    const QString previous = KxDB->settingsFile();
    KxDB->setSettingsFile(dir.filePath(QStringLiteral("setting.ini")));
    DatabaseAdmin::OwnServer own;
    own.known = true;
    own.port = 9393;
    own.password = QStringLiteral("Xy7-generated");
    // Writing own-server details into the settings file makes the dialog tick the default-server
    // box, with that generated password, user root and a disabled password field.
    DatabaseAdmin::WriteOwnServer(KxDB->settingsFile(), own);
    {
        TfrmSettingDBAkuntansi dialog;
        // These defaults come from a settings file that has no accounting section yet.
        QCOMPARE(dialog.edtServer->text(), QStringLiteral("localhost"));
        QCOMPARE(dialog.edtDatabase->text(), QStringLiteral("vq_akuntansi_sa"));
        // The program's own server, with the password its set-up generated.
        QVERIFY(dialog.chkServerDefault->isChecked());
        QCOMPARE(dialog.edtPassword->text(), QStringLiteral("Xy7-generated"));
        QCOMPARE(dialog.edtUsername->text(), QStringLiteral("root"));
        QVERIFY(!dialog.edtPassword->isEnabled());
        dialog.chkServerDefault->setChecked(false);
        dialog.edtServer->setText(TestDatabase::host());
        dialog.edtPort->setText(QString::number(TestDatabase::port()));
        dialog.edtUsername->setText(TestDatabase::user());
        dialog.edtPassword->setText(TestDatabase::password());
        dialog.edtDatabase->setText(QStringLiteral("tidak_ada_database_ini"));
        // With a wrong database name the server is reached but the test fails. With port 1 the
        // server itself cannot be reached. OK stays disabled until a test succeeds.
        QVERIFY(!dialog.testConnection());
        QVERIFY(dialog.mmoStatus->toPlainText().endsWith(QStringLiteral("Server terhubung tetapi database tidak ditemukan")));
        QVERIFY(!dialog.btnOK->isEnabled());
        dialog.edtPort->setText(QStringLiteral("1"));
        QVERIFY(!dialog.testConnection());
        QVERIFY2(dialog.mmoStatus->toPlainText().endsWith(QStringLiteral("Tidak dapat terkoneksi ke server")),
                 qPrintable(dialog.mmoStatus->toPlainText()));
        dialog.edtPort->setText(QString::number(TestDatabase::port()));
        dialog.edtDatabase->setText(g_formsDbs->accountingName);
        // A successful test with the real name enables OK.
        QVERIFY(dialog.testConnection());
        QVERIFY(dialog.mmoStatus->toPlainText().endsWith(QStringLiteral("Mencoba terkoneksi dengan database.... Database terhubung.")));
        QVERIFY(dialog.btnOK->isEnabled());
        // What was tested is what "Simpan" saves: a changed field (the
        // encryption among them) needs a new test first.
        dialog.sslSetting->setTls({TKxTls::Required, QString()});
        QVERIFY(!dialog.btnOK->isEnabled());
        QVERIFY(dialog.testConnection());
        QVERIFY(AkDb().isEncrypted());
        // Nobody changes where every workstation posts from the login prompt.
        CurrentUser.clear();
        // With nobody logged in the save is refused, and nothing is written to the file.
        dialog.btnOK->click();
        QVERIFY(dialog.mmoStatus->toPlainText().endsWith(QStringLiteral("oleh pengguna yang sudah login.")));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        {
            IniFile before(KxDB->settingsFile());
            before.load();
            QVERIFY(before.text("databaseakuntansi", "databasename").isEmpty());
        }
        ActAsAdministrator();
        // As administrator the save is accepted and written under databaseakuntansi, with ssl set
        // to required.
        dialog.btnOK->click();
        QCOMPARE(m_messages->lastText(), QStringLiteral("Setting disimpan"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    IniFile ini(KxDB->settingsFile());
    QVERIFY(ini.load());
    QCOMPARE(ini.text("databaseakuntansi", "databasename"), g_formsDbs->accountingName);
    QCOMPARE(ini.text("databaseakuntansi", "ssl"), QStringLiteral("required"));
    // The saved settings connect the accounting database.
    AkDb().close();
    // Connecting from the saved file alone proves that the section is enough.
    QVERIFY(ConnectAccountingDatabase());
    QCOMPARE(AkDb().Database, g_formsDbs->accountingName);
    // The previous settings file is restored, and the connection is set back to the test database.
    KxDB->setSettingsFile(previous);
    ReopenAccounting();
}

void AccountingFormsTest::accountingConnectionNeedsTheSettingsRight()
{
    QTemporaryDir dir;
    const QString previous = KxDB->settingsFile();
    KxDB->setSettingsFile(dir.filePath(QStringLiteral("setting.ini")));
    const auto savedDatabase = [] {
        IniFile ini(KxDB->settingsFile());
        ini.load();
        return ini.text("databaseakuntansi", "databasename");
    };
    // A clerk who may post but not change the program settings.
    ActAsAdministrator();
    CurrentUser.rights.fill(0);
    CurrentUser.rights[miJurnalPending] = rmView;
    // Both the save function and the dialog opener refuse a user without the program-settings
    // right.
    QVERIFY_THROWS_EXCEPTION(ENoRight, SaveAccountingConnectionSettings());
    QVERIFY(savedDatabase().isEmpty());
    QVERIFY_THROWS_EXCEPTION(EAbort, ShowSettingDBAkuntansi());
    QCOMPARE(m_messages->lastText(), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    {
        // The dialog made anyway (as the posting list would) saves nothing.
        TfrmSettingDBAkuntansi dialog;
        dialog.chkServerDefault->setChecked(false);
        dialog.edtServer->setText(TestDatabase::host());
        dialog.edtPort->setText(QString::number(TestDatabase::port()));
        dialog.edtUsername->setText(TestDatabase::user());
        dialog.edtPassword->setText(TestDatabase::password());
        dialog.edtDatabase->setText(g_formsDbs->accountingName);
        // The test connects, but OK refuses to save and the file stays empty.
        QVERIFY(dialog.testConnection());
        dialog.btnOK->click();
        QVERIFY(dialog.mmoStatus->toPlainText().endsWith(QStringLiteral("dengan hak Setting Program.")));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(savedDatabase().isEmpty());
    }
    // Not connected: the clerk is told, not offered the dialog.
    AkDb().close();
    m_messages->clear();
    // When not connected, the clerk gets a failure message and is not asked about opening the
    // dialog.
    QVERIFY(!ConnectAccountingDatabase());
    QVERIFY(m_messages->confirmations.isEmpty());
    QVERIFY(m_messages->lastText().startsWith(QStringLiteral("Database akuntansi tidak dapat terhubung")));
    // With the right of the program settings it is saved.
    ActAsAdministrator();
    ReopenAccounting();
    // Once the right is back, the settings of the open connection are saved to the file.
    SaveAccountingConnectionSettings();
    QCOMPARE(savedDatabase(), g_formsDbs->accountingName);
    KxDB->setSettingsFile(previous);
    ReopenAccounting();
}

JELAVA_TEST_MAIN(AccountingFormsTest)
#include "tst_accountingforms.moc"
