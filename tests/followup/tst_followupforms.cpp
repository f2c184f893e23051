// The screens that follow a registration, driven as a user would: the
// cancellation form's figures and save, the transfer form, the handover
// grid's remainders, the registration list's edit, delete and print
// refusals, and the cancellation list's undo.

#include "FollowUpFixture.h"
#include "MessageRecorder.h"
#include "forms/DataGrid.h"
#include "forms/LineGrid.h"
#include "forms/MoneyEdit.h"
#include "followup/FormDataEliminasiPeserta.h"
#include "followup/FormDataPembatalan.h"
#include "followup/FollowUpScreens.h"
#include "followup/FormDataPendaftaran.h"
#include "payments/FormDetailAngsuran.h"
#include "payments/FormTransAngsuran.h"
#include "registration/PaymentScreens.h"
#include "registration/FormTransPendaftaran.h"
#include "followup/FormTransBeriFasilitas.h"
#include "followup/FormTransPembatalan.h"
#include "followup/FormTransPindahPaket.h"
#include "followup/FormTransInputDokumen.h"
#include "followup/FormTransUpdateDokumen.h"
#include "registration/PackageTransferOpener.h"
#include "registration/RegistrationDocuments.h"
#include "masters/PenyimpanPicker.h"
#include "units/CurrentUser.h"
#include "units/KxDataset.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// Each slot drives a real form against the test database; m_messages captures the message boxes
// and confirmations the forms raise, so a test can check what the user would have been told.
class FollowUpFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void cancellationFormFigures();
    void cancellationFormRefusesACancelledRegistration();
    void transferFormCarriesTheMoney();
    void registrationFormOpensTheTransfer();
    void handoverGridShowsWhatRemains();
    void listEditAndDeleteRules();
    void listPrintRefusals();
    void listOpensTheRegistrationForms();
    void listDetailFollowsTheRow();
    void cancellationListUndo();
    void picturesOfTheScreens();

private:
    // Built once per test case, then refilled with the same registration data before each test by
    // init().
    std::unique_ptr<TestDatabase> m_db;
    // Replaced before every test, so messages from one test never satisfy a check in the next.
    std::unique_ptr<MessageRecorder> m_messages;
};

void FollowUpFormsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("followupforms"));
    RegisterRegistrationDocuments();
}

void FollowUpFormsTest::init()
{
    // Every test starts from the same registrations, and the USD selling rate is pinned at 15000
    // so the rupiah figures of the USD package checked below come out the same on each run.
    ResetRegistrationData(*m_db);
    m_db->exec("update matauang set kursjual = 15000 where kodeuang = 'USD'");
    ActAsAdministrator();
    CurrentUser.employeeId = 1;   // the forms propose the user's employee
    // The old recorder goes first, so that the new one stays installed.
    m_messages.reset();
    m_messages = std::make_unique<MessageRecorder>();
}

void FollowUpFormsTest::cleanupTestCase()
{
    // The recorder goes before the database, the reverse of the order in which initTestCase and
    // init build them.
    m_messages.reset();
    m_db.reset();
}

void FollowUpFormsTest::cancellationFormFigures()
{
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    TfrmTransPembatalan form;
    form.start();
    // start() proposes a document number before any registration is loaded.
    QVERIFY(!form.edtNomor->text().isEmpty());
    form.loadRegistration(id);
    QCOMPARE(form.edtNamaPeserta->text(), QStringLiteral("AHMAD FAUZI"));
    QCOMPARE(form.edtTotalBiaya->value(), Decimal(32250000));
    QCOMPARE(form.edtTotalBayar->value(), Decimal(9990000));
    // Below what was paid: the rest is refunded.
    form.edtBiayaPembatalan->setValue(Decimal(1000000));
    QCOMPARE(form.edtBayar->value(), Decimal());
    // Worked: 9,990,000 paid minus a 1,000,000 fee leaves 8,990,000 to refund, with nothing to
    // pay.
    QCOMPARE(form.edtPengembalian->value(), Decimal(8990000));
    // Above: the pilgrim pays the shortfall at the counter.
    form.edtBiayaPembatalan->setValue(Decimal(12000000));
    // Worked: a 12,000,000 fee minus the 9,990,000 paid is a 2,010,000 shortfall, which becomes
    // the amount paid while the refund drops to 0.
    QCOMPARE(form.edtKekurangan->value(), Decimal(2010000));
    QCOMPARE(form.edtBayar->value(), Decimal(2010000));
    QCOMPARE(form.edtPengembalian->value(), Decimal());
    // Without a cash holder the save names the field and keeps the input.
    QVERIFY(!form.save());
    QVERIFY(m_messages->contains(QStringLiteral("Rekening penyimpan harus diisi")));
    // The refused save writes no cancellation row.
    QCOMPARE(CountRows(QStringLiteral("pembatalan")), 0);
    form.penyimpan->setId(1);
    // "Ahli waris" needs the heir.
    form.cmbDibatalkan->setCurrentIndex(1);
    QVERIFY(!form.save());
    QVERIFY(m_messages->contains(QStringLiteral("Yang membatalkan harus diisi")));
    // The first heir in the fixture data is the name stored as dibatalkanoleh below.
    form.cmbWaris->setCurrentIndex(0);
    QVERIFY(form.save());
    // The save that succeeds goes through a confirmation, and its question is recorded.
    QVERIFY(m_messages->confirmations.contains(QStringLiteral("Anda yakin ingin melanjutkan proses pembatalan pendaftaran?")));
    // The stored row carries the fee, the shortfall paid at the counter, a zero refund and the
    // heir who cancelled.
    QCOMPARE(Rows(QStringLiteral("select biayapembatalan, bayarpembatalan, pengembalian, dibatalkanoleh from pembatalan")),
             QStringLiteral("12000000 2010000 0 Hendra Gunawan"));
    // Saving the cancellation also marks the registration itself as cancelled.
    QCOMPARE(Rows(QStringLiteral("select batal from pendaftaran where idpendaftaran = %1").arg(id)), QStringLiteral("1"));
}

void FollowUpFormsTest::cancellationFormRefusesACancelledRegistration()
{
    const qint64 id = NewRegistration();
    TfrmTransPembatalan first;
    first.start();
    // The form is loaded before the other cancellation exists, so the load is not refused and only
    // the save can catch it.
    first.loadRegistration(id);
    first.penyimpan->setId(1);
    // A second workstation saves first.
    TPembatalanInput other = CancellationOf(id, "0");
    SavePembatalan(*KxDB->FDBCon, other);
    // The save checks the registration again at save time, not only when it was loaded.
    QVERIFY(!first.save());
    QVERIFY(m_messages->contains(AlreadyCancelledMessage()));
    // Only the other workstation's row is there.
    QCOMPARE(CountRows(QStringLiteral("pembatalan")), 1);
    // Opening it again for a new cancellation is refused at once.
    TfrmTransPembatalan second;
    second.start();
    QCOMPARE(Refusal([&] { second.loadRegistration(id); }), AlreadyCancelledMessage());
}

void FollowUpFormsTest::transferFormCarriesTheMoney()
{
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    TfrmTransPindahPaket form;
    // Both are set before start(), which loads the registration named by the key; the
    // participant's name is read right after it.
    form.setForRegistration(true);
    form.setDocumentKey(id);
    form.start();
    QCOMPARE(form.edtNamaPeserta->text(), QStringLiteral("AHMAD FAUZI"));
    // Package 2 costs 30,000,000, and the 9,990,000 already paid is carried over to it.
    form.setPaket(2);
    QCOMPARE(form.edtHargaPaket->value(), Decimal(30000000));
    QCOMPARE(form.edtDibawa->value(), Decimal(9990000));
    // The fee is paid at the counter whatever was paid before.
    form.edtBiayaPembatalan->setValue(Decimal(500000));
    QCOMPARE(form.edtBayar->value(), Decimal(500000));
    QCOMPARE(form.edtPengembalian->value(), Decimal());
    form.penyimpan->setId(1);
    QVERIFY(form.save());
    // One cancellation row, linked to the new registration through idpendaftaranbaru.
    QCOMPARE(Rows(QStringLiteral("select count(*), max(idpendaftaranbaru is not null) from pembatalan")), QStringLiteral("1 1"));
    // Exactly one live registration is on package 2: the one the transfer created.
    QCOMPARE(CountRows(QStringLiteral("pendaftaran"), QStringLiteral("batal = 0 and idpakettravel = 2")), 1);
    // An empty string means no balance mismatches were found.
    QCOMPARE(BalanceMismatchesWithTransfers(), QString());
}

// The registration form lives below the follow-up screens: its "Pindah
// Paket" button shows only once they have given the transfer's opener, and
// opens the transfer of the registration shown.
void FollowUpFormsTest::registrationFormOpensTheTransfer()
{
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    // Each call builds, starts and shows a fresh form, so the button's visibility reflects the
    // opener in place at that moment; WA_DeleteOnClose is off so the unique_ptr stays the form's
    // only owner.
    const auto storedForm = [id] {
        auto form = std::make_unique<TfrmTransPendaftaran>();
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->setDocumentKey(id);
        form->start();
        form->show();
        return form;
    };
    // With no opener set, the first form must hide the button.
    SetPackageTransferOpener({});
    // The form is a temporary, destroyed at the end of this statement.
    QVERIFY(!storedForm()->btnPindahPaket->isVisible());

    RegisterFollowUpScreens();
    const auto form = storedForm();
    QVERIFY(form->btnPindahPaket->isVisible());
    QString peserta;
    // The handler is installed before the click because the dialog is modal; it reads the name and
    // rejects the dialog, so click() can return.
    WhenModalDialog<TfrmTransPindahPaket>(QStringLiteral("TfrmTransPindahPaket"), [&](TfrmTransPindahPaket *f) {
        peserta = f->edtNamaPeserta->text();
        f->reject();
    });
    form->btnPindahPaket->click();
    QCOMPARE(peserta, QStringLiteral("AHMAD FAUZI"));
}

void FollowUpFormsTest::handoverGridShowsWhatRemains()
{
    TPendaftaranInput in = ValidPendaftaran();
    // ValidPendaftaran hands the suitcase over at registration, which is the line that makes
    // handedOver true.
    const qint64 id = SavePendaftaran(*KxDB->FDBCon, in).id;
    TfrmTransBeriFasilitas form;
    form.setRegistrationKey(id);
    form.start();
    QVERIFY(form.lines->lineCount() > 0);
    bool handedOver = false;
    for (int r = 0; r < form.lines->lineCount(); ++r) {
        const TPemberianFasilitasLine &l = form.lines->line(r);
        QCOMPARE(l.qtyDiberikan, Decimal());   // starts at 0, not at what was handed over
        handedOver = handedOver || l.sudahDiberikan > Decimal();
    }
    // At least one line must already have something handed over, or the check above would prove
    // nothing.
    QVERIFY(handedOver);
    // More than remains is not taken by the grid.
    const Decimal sisa = form.lines->line(0).sisa();
    // Worked: when one item remains, "2" is refused and the line's quantity stays at 0.
    QVERIFY(!form.lines->setData(form.lines->index(0, TfrmTransBeriFasilitas::ColDiberikan),
                                 QVariant((sisa + Decimal(1)).toString()), Qt::EditRole));
    QCOMPARE(form.lines->line(0).qtyDiberikan, Decimal());
    // When the first line has nothing left, the accepting case cannot be tried.
    if (sisa > Decimal()) {
        QVERIFY(form.lines->setData(form.lines->index(0, TfrmTransBeriFasilitas::ColDiberikan), QVariant(sisa.toString()),
                                    Qt::EditRole));
        QCOMPARE(form.lines->line(0).qtyDiberikan, sisa);
    }
}

void FollowUpFormsTest::listEditAndDeleteRules()
{
    const qint64 paid = NewRegistration(1);
    PayTenMillion(paid);
    TfrmDataPendaftaran list;
    list.cmbTampilkan->setCurrentIndex(1);
    list.show();
    list.openList();
    // locate() makes this registration the current row, which the triggered actions act on.
    QVERIFY(list.qryDaftar->locate(QStringLiteral("idpendaftaran"), paid));
    // A paid registration cannot be deleted (its payment refers to it).
    m_messages->clear();
    list.trigger(list._Delete);
    // Some message explains the refusal, and the registration is still there.
    QVERIFY(!m_messages->messages.isEmpty());
    QCOMPARE(CountRows(QStringLiteral("pendaftaran")), 1);
    // One without payments is deleted, and the goods it took come back.
    m_db->exec("update stok set qty = 10");
    TPendaftaranInput in = ValidPendaftaran();
    in.idPeserta = 2;
    const qint64 fresh = SavePendaftaran(*KxDB->FDBCon, in).id;
    const QString stockAfterRegistration = StockOf();
    // The refresh is needed for the list to contain the registration saved after it was opened.
    list.trigger(list._Refresh);
    QVERIFY(list.qryDaftar->locate(QStringLiteral("idpendaftaran"), fresh));
    m_messages->clear();
    list.trigger(list._Delete);
    QCOMPARE(CountRows(QStringLiteral("pendaftaran"), QStringLiteral("idpendaftaran = %1").arg(fresh)), 0);
    QCOMPARE(Rows(QStringLiteral("select sum(qty) from stok")), QStringLiteral("30"));
    Q_UNUSED(stockAfterRegistration);
    // A cancelled registration leaves the list.
    SavePembatalan(*KxDB->FDBCon, CancellationOf(paid, "0"));
    list.trigger(list._Refresh);
    // After the cancellation, a refresh drops the registration from the list.
    QVERIFY(!list.qryDaftar->locate(QStringLiteral("idpendaftaran"), paid));
}

void FollowUpFormsTest::listPrintRefusals()
{
    const qint64 id = NewRegistration();
    TfrmDataPendaftaran list;
    list.cmbTampilkan->setCurrentIndex(1);
    list.show();
    list.openList();
    QVERIFY(list.qryDaftar->locate(QStringLiteral("idpendaftaran"), id));
    // No payment yet: no receipt to print.
    m_messages->clear();
    list.trigger(list._Reprint);
    QVERIFY(m_messages->contains(QStringLiteral("Peserta Belum Mambayar Angsuran/ DP")));
    // Paid up: no invoice.
    PayTenMillion(id);
    // Ten million does not pay off 32,250,000, so the paid-off flag is set by hand.
    m_db->exec(QStringLiteral("update pendaftaran set lunas = 1 where idpendaftaran = %1").arg(id));
    list.trigger(list._Refresh);
    QVERIFY(list.qryDaftar->locate(QStringLiteral("idpendaftaran"), id));
    m_messages->clear();
    list._CetakInvoice->trigger();
    QVERIFY(m_messages->contains(QStringLiteral("Peserta Sudah Lunas")));
}

void FollowUpFormsTest::listDetailFollowsTheRow()
{
    const qint64 usd = NewRegistration(1);
    TPendaftaranInput in = ValidPendaftaran();
    in.idPeserta = 2;
    in.idPaketTravel = 2;
    // The second registration is on package 2, in rupiah at a rate of 1, with no other costs or
    // facilities, so its cost grid shows only IDR.
    in.blnThnBerangkat = QDate(2027, 4, 1);
    in.kodeUangPaket = QStringLiteral("IDR");
    in.biayaPaket = Decimal(30000000);
    in.kursPaket = Decimal(1);
    in.biayaLain.clear();
    in.fasilitas.clear();
    const qint64 idr = SavePendaftaran(*KxDB->FDBCon, in).id;
    // The passport flag is set by hand so the checkbox tells the two rows apart.
    m_db->exec(QStringLiteral("update pendaftaran set statuspaspor = 1 where idpendaftaran = %1").arg(idr));
    TfrmDataPendaftaran list;
    list.cmbTampilkan->setCurrentIndex(1);
    list.show();
    list.openList();
    // Joins the first column of the cost grid, then adds " paspor" when the checkbox is ticked;
    // for the USD registration this gives "IDR USD".
    const auto shown = [&list] {
        QStringList lines;
        for (int r = 0; r < list.grdBiaya->model()->rowCount(); ++r)
            lines << list.grdBiaya->model()->index(r, 0).data().toString();
        return lines.join(QLatin1Char(' ')) + (list.chkPaspor->isChecked() ? QStringLiteral(" paspor") : QString());
    };
    QVERIFY(list.qryDaftar->locate(QStringLiteral("idpendaftaran"), usd));
    // The record numbers decide which arrow key moves from the rupiah row to the USD row.
    const int usdRow = list.qryDaftar->recNo();
    QCOMPARE(shown(), QStringLiteral("IDR USD"));
    QVERIFY(list.qryDaftar->locate(QStringLiteral("idpendaftaran"), idr));
    const int idrRow = list.qryDaftar->recNo();
    QCOMPARE(shown(), QStringLiteral("IDR paspor"));
    // Arrow keys in the grid, and a click on the other row.
    list.dbgDaftar->setFocus();
    // The rupiah row is current after the last locate, so one key press toward usdRow must select
    // the USD registration and refresh the detail.
    QTest::keyClick(list.dbgDaftar, usdRow < idrRow ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(list.qryDaftar->asInteger(QStringLiteral("idpendaftaran")), usd);
    QCOMPARE(shown(), QStringLiteral("IDR USD"));
    // A click at the centre of a cell in column 1 of the rupiah row selects it again.
    const QRect idrCell = list.dbgDaftar->visualRect(list.dbgDaftar->model()->index(idrRow, 1));
    QTest::mouseClick(list.dbgDaftar->viewport(), Qt::LeftButton, {}, idrCell.center());
    QCOMPARE(list.qryDaftar->asInteger(QStringLiteral("idpendaftaran")), idr);
    QCOMPARE(shown(), QStringLiteral("IDR paspor"));
}

void FollowUpFormsTest::listOpensTheRegistrationForms()
{
    const qint64 id = NewRegistration(1);
    PayTenMillion(id);
    TfrmDataPendaftaran list;
    // No display filter is chosen here, and the paid registration is still found.
    list.show();
    list.openList();
    QVERIFY(list.qryDaftar->locate(QStringLiteral("idpendaftaran"), id));
    // "Lihat Detail": the registration read-only.
    list.trigger(list._Lihat);
    // The view is not modal, so it is looked up among the visible top-level windows by its object
    // name.
    TfrmTransPendaftaran *view = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmViewPendaftaran") && w->isVisible())
            view = qobject_cast<TfrmTransPendaftaran *>(w);
    QVERIFY(view);
    QVERIFY(view->isReadOnly());
    QCOMPARE(view->edtNama->text(), QStringLiteral("AHMAD FAUZI"));
    // Closing it keeps it from being found again by later lookups.
    view->close();
    // "Detail Angsur": the registration's payments and what it still owes.
    int payments = -1;
    // Each modal handler is installed before its action is triggered, and it rejects the dialog so
    // trigger() returns.
    WhenModalDialog<TfrmDetailAngsuran>(QStringLiteral("TfrmDetailAngsuran"), [&](TfrmDetailAngsuran *d) {
        payments = d->grdAngsuran->model()->rowCount();
        d->reject();
    });
    list.trigger(list._DetailAngsur);
    // The single payment comes from PayTenMillion.
    QCOMPARE(payments, 1);
    // "Angsur": a new installment of the selected registration.
    QString peserta;
    WhenModalDialog<TfrmTransAngsuran>(QStringLiteral("TfrmTransAngsuran"), [&](TfrmTransAngsuran *f) {
        peserta = f->edtNamaPeserta->text();
        f->reject();
    });
    list.trigger(list._Angsur);
    QCOMPARE(peserta, QStringLiteral("AHMAD FAUZI"));
    // "Daftar Baru": an empty registration form.
    QString nama = QStringLiteral("unopened");
    WhenModalDialog<TfrmTransPendaftaran>(QStringLiteral("TfrmTransPendaftaran"), [&](TfrmTransPendaftaran *f) {
        nama = f->edtNama->text();
        f->reject();
    });
    list.trigger(list._Insert);
    QCOMPARE(nama, QString());
}

void FollowUpFormsTest::cancellationListUndo()
{
    const qint64 id = NewRegistration();
    SavePembatalan(*KxDB->FDBCon, CancellationOf(id, "0"));
    TfrmDataPembatalan list;
    // The row shows only if the cancellation's date lies in this range; the count of 1 confirms it
    // does.
    list.setRange(QDate(2026, 12, 1), QDate(2026, 12, 31));
    list.show();
    list.openList();
    QCOMPARE(list.qryDaftar->recordCount(), 1);
    // Posted: refused, whatever its journal number.
    m_db->exec("update pembatalan set posted = 1, nojurnal = ''");
    list.trigger(list._Refresh);
    m_messages->clear();
    list.trigger(list._Delete);
    QVERIFY(m_messages->contains(PostedUndoMessage()));
    QCOMPARE(CountRows(QStringLiteral("pembatalan")), 1);
    // With both the flag and the journal number cleared, the undo is allowed.
    m_db->exec("update pembatalan set posted = 0, nojurnal = null");
    list.trigger(list._Refresh);
    m_messages->clear();
    list.trigger(list._Delete);
    QVERIFY(m_messages->confirmations.contains(QStringLiteral("Yakin ingin mengurungkan pembatalan peserta?")));
    QCOMPARE(CountRows(QStringLiteral("pembatalan")), 0);
    // Undoing the cancellation also clears the registration's cancelled flag.
    QCOMPARE(Rows(QStringLiteral("select batal from pendaftaran where idpendaftaran = %1").arg(id)), QStringLiteral("0"));
    // The list refreshes itself after the undo, with no _Refresh triggered.
    QCOMPARE(list.qryDaftar->recordCount(), 0);
}

// Pictures of the screens at the size of a small office screen, kept in
// JELAVA_SCREEN_OUT for looking at.
void FollowUpFormsTest::picturesOfTheScreens()
{
    const QString out = qEnvironmentVariable("JELAVA_SCREEN_OUT");
    // Without an output directory the test is skipped, so ordinary runs write no files.
    if (out.isEmpty())
        QSKIP("JELAVA_SCREEN_OUT not set");
    const qint64 id = SavePendaftaran(*KxDB->FDBCon, ValidPendaftaran()).id;
    PayTenMillion(id);
    // Shows the widget, waits until it is exposed so the grab is not blank, and saves it as
    // <name>.png in the output directory.
    const auto shoot = [&out](QWidget &w, const char *name) {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.grab().save(out + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    };
    {
        // Each screen lives in its own scope, so it is destroyed before the next one is shown.
        TfrmTransPembatalan form;
        form.start();
        form.loadRegistration(id);
        form.penyimpan->setId(1);
        form.edtBiayaPembatalan->setValue(Decimal(1500000));
        shoot(form, "pembatalan");
    }
    {
        TfrmTransPindahPaket form;
        form.setForRegistration(true);
        form.setDocumentKey(id);
        form.start();
        form.setPaket(2);
        shoot(form, "pindahpaket");
    }
    {
        TfrmTransBeriFasilitas form;
        form.setRegistrationKey(id);
        form.start();
        shoot(form, "berifasilitas");
    }
    {
        TfrmTransInputDokumen form;
        form.setRegistrationKey(id);
        form.start();
        shoot(form, "inputdokumen");
    }
    {
        TfrmTransUpdatePaspor form;
        form.setDocumentKey(id);
        form.start();
        shoot(form, "updatepaspor");
    }
    {
        TfrmDataPendaftaran list;
        list.resize(1366, 700);
        list.cmbTampilkan->setCurrentIndex(1);
        list.openList();
        shoot(list, "datapendaftaran");
    }
    {
        // The cancellation is saved only here, after the cancellation form above has used the
        // registration while it was still live.
        SavePembatalan(*KxDB->FDBCon, CancellationOf(id, "500000"));
        TfrmDataPembatalan list;
        list.resize(1366, 700);
        list.setRange(QDate(2026, 12, 1), QDate(2026, 12, 31));
        list.openList();
        shoot(list, "datapembatalan");
    }
}

JELAVA_TEST_MAIN(FollowUpFormsTest)
#include "tst_followupforms.moc"
