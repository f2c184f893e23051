// The trail on screen:
// - "Riwayat" shows a document's rows oldest first, the newest selected,
//   each row's changed columns side by side (before, after) under the
//   line that says when, who, where and what;
// - the registration list opens the current row's history from its
//   "Riwayat" button, and says so when the document has none;
// - "Audit" lists the period's rows newest first, narrows them by user,
//   table and action, and shows the selected row side by side;
// - a user without the Audit right does not open the list.

#include "AuditFixture.h"
#include "ListPrint.h"
#include "MessageRecorder.h"
#include "Screenshot.h"
#include "access/MenuIndex.h"
#include "admin/FormDataAudit.h"
#include "forms/AuditChangesView.h"
#include "forms/FormRiwayatAudit.h"
#include "forms/FormRoutines.h"
#include "forms/DateRangePanel.h"
#include "followup/FormDataPendaftaran.h"
#include "reports/ReportExport.h"
#include "reports/ReportListAdapter.h"
#include "units/CompanySettings.h"
#include "TestMain.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// Registration id edited once: its package price 2,000 → 1,900.50.
qint64 auditFormsRegistrationEdited()
{
    const qint64 id = NewRegistration();
    TPendaftaranInput edit = LoadPendaftaran(*KxDB->FDBCon, id).input;
    edit.biayaPaket = Decimal::fromText("1900.5");
    edit.ketentuanLain = QStringLiteral("Kamar dekat lift");
    SavePendaftaran(*KxDB->FDBCon, edit);
    return id;
}

const TAuditFieldChange *auditFormsChange(const std::vector<TAuditFieldChange> &changes, const QString &column)
{
    for (const TAuditFieldChange &change : changes)
        if (change.column == column)
            return &change;
    return nullptr;
}

} // namespace

class AuditFormsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void historySideBySide();
    void listOpensTheHistory();
    void auditListFilters();
    void auditListNeedsItsRight();
    void auditListPrints();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void AuditFormsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("auditforms"));
    m_messages = std::make_unique<MessageRecorder>();
}

void AuditFormsTest::init()
{
    ResetAuditData(*m_db);
    m_db->exec("update matauang set kursjual = 15000 where kodeuang = 'USD'");
    ActAsAdministrator();
    m_messages->clear();
}

void AuditFormsTest::cleanupTestCase()
{
    m_messages.reset();
    m_db.reset();
}

void AuditFormsTest::historySideBySide()
{
    const qint64 id = auditFormsRegistrationEdited();
    TfrmRiwayatAudit form(QStringLiteral("pendaftaran"), QString::number(id), QStringLiteral("Pendaftaran D00000001"));
    form.show();
    QCOMPARE(int(form.records().size()), 2);
    QCOMPARE(form.records()[0].action, QStringLiteral("tambah"));
    // The newest row is shown first.
    QCOMPARE(form.currentRow(), 1);
    const std::vector<TAuditFieldChange> &changes = form.changesView()->changes();
    const TAuditFieldChange *price = auditFormsChange(changes, QStringLiteral("biayapaket"));
    QVERIFY(price);
    QCOMPARE(price->before, QStringLiteral("2000.0000"));
    QCOMPARE(price->after, QStringLiteral("1900.5000"));
    const TAuditFieldChange *note = auditFormsChange(changes, QStringLiteral("ketentuanlain"));
    QVERIFY(note);
    QCOMPARE(note->after, QStringLiteral("Kamar dekat lift"));
    QVERIFY(form.changesView()->headline().contains(QStringLiteral("ubah")));
    QVERIFY(form.changesView()->headline().contains(CurrentUser.userName));
    SaveScreenshot(&form, QStringLiteral("riwayat"));
    // The first row: only the state after.
    form.selectRow(0);
    const TAuditFieldChange *nomor = auditFormsChange(form.changesView()->changes(), QStringLiteral("nomor"));
    QVERIFY(nomor);
    QCOMPARE(nomor->before, QString());
    QCOMPARE(nomor->after, QStringLiteral("D00000001"));
}

void AuditFormsTest::listOpensTheHistory()
{
    const qint64 id = auditFormsRegistrationEdited();
    TfrmDataPendaftaran list;
    list.cmbTampilkan->setCurrentIndex(1);
    list.show();
    list.openList();
    // On the option panel, beside Lihat and Cetak.
    QVERIFY(list.btnOptRiwayat->isVisible());
    QVERIFY(list.qryDaftar->locate(QStringLiteral("idpendaftaran"), id));
    QVERIFY(list._Riwayat->isEnabled());
    SaveScreenshot(&list, QStringLiteral("pendaftaran-riwayat"));
    int shown = -1;
    QTimer::singleShot(0, [&shown] {
        auto *history = qobject_cast<TfrmRiwayatAudit *>(QApplication::activeModalWidget());
        if (history) {
            shown = int(history->records().size());
            history->close();
        }
    });
    list.trigger(list._Riwayat);
    QCOMPARE(shown, 2);
    // A document the trail does not know: said, nothing opened.
    m_db->exec("delete from auditlog");
    m_messages->clear();
    list.trigger(list._Riwayat);
    QVERIFY(m_messages->contains(QStringLiteral("Belum ada riwayat")));
}

void AuditFormsTest::auditListFilters()
{
    const qint64 id = auditFormsRegistrationEdited();
    PayTenMillion(id);
    TfrmDataAudit list;
    list.pnlOptTanggal->setRange(QDate::currentDate().addDays(-1), QDate::currentDate());
    list.show();
    list.openList();
    QCOMPARE(list.qryDaftar->recordCount(), 3);
    SaveScreenshot(&list, QStringLiteral("audit"));
    // Narrowed to the payments.
    list.cboTabel->setCurrentIndex(list.cboTabel->findData(QStringLiteral("pendaftarbayar")));
    list.trigger(list._Filter);
    QCOMPARE(list.qryDaftar->recordCount(), 1);
    QCOMPARE(list.qryDaftar->text(QStringLiteral("aksi")), QStringLiteral("tambah"));
    QVERIFY(auditFormsChange(list.pnlPerubahan->changes(), QStringLiteral("nominal")));
    // Narrowed to the changes of every table.
    list.cboTabel->setCurrentIndex(0);
    list.cboAksi->setCurrentIndex(list.cboAksi->findData(QStringLiteral("ubah")));
    list.trigger(list._Filter);
    QCOMPARE(list.qryDaftar->recordCount(), 1);
    const TAuditFieldChange *price = auditFormsChange(list.pnlPerubahan->changes(), QStringLiteral("biayapaket"));
    QVERIFY(price);
    QCOMPARE(price->before, QStringLiteral("2000.0000"));
    // Another period has none.
    list.pnlOptTanggal->setRange(QDate(2020, 1, 1), QDate(2020, 1, 31));
    list.trigger(list._Filter);
    QCOMPARE(list.qryDaftar->recordCount(), 0);
}

void AuditFormsTest::auditListNeedsItsRight()
{
    CurrentUser.rights[miAudit] = 0;
    m_messages->clear();
    QVERIFY_THROWS_EXCEPTION(EAbort, ShowDataAudit());
    QVERIFY(!FindForm(QStringLiteral("TfrmDataAudit")));
    QVERIFY(m_messages->contains(QStringLiteral("tidak diperkenankan")));
}

void AuditFormsTest::auditListPrints()
{
    InstallListReport();
    auditFormsRegistrationEdited();
    CompanySetting[cpNama] = QStringLiteral("PT Jelava Wisata");
    TfrmDataAudit list;
    list.pnlOptTanggal->setRange(QDate::currentDate(), QDate::currentDate());
    list.show();
    list.openList();
    QVERIFY(list._Cetak->isEnabled());
    const ReportDocument doc = PrintedList(list.report(), QStringLiteral("DataAudit.fr3"));
    if (QTest::currentTestFailed())
        return;
    const QString text = doc.pages.front().texts().join(QLatin1Char('\n'));
    for (const char *expected : {"AUDIT", "PT Jelava Wisata", "pendaftaran", "ubah", "tambah", "D00000001", "1900.5000",
                                 "Jumlah: 2 catatan"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    if (const QString out = qEnvironmentVariable("JELAVA_REPORT_OUT"); !out.isEmpty())
        ReportExport::pdf(doc, out + QStringLiteral("/DataAudit.pdf"));
}

JELAVA_TEST_MAIN(AuditFormsTest)
#include "tst_auditforms.moc"
