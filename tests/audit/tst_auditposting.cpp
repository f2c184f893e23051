// The trail of the accounting side:
// - a posted row has its "posting" row in the main transaction that marked
//   it: the source's table and key, its number, posted 0 → 1 and the
//   journal's number; a batch writes one per row it posted;
// - a posting that rolls back (its main COMMIT refused) leaves none;
// - the journal settings are one document whose rows name the accounts
//   that changed.

#include "../accounting/AccountingFixture.h"
#include "accounting/JournalPosting.h"
#include "accounting/JournalSettingsService.h"
#include "accounting/JournalSourceKind.h"
#include "units/AuditTrail.h"
#include "units/KxErrors.h"
#include "TestMain.h"

namespace {

TestDatabase *g_auditPostingDb = nullptr;

// Registrations and payments 2001.. of USD 100 each into the dollar cash.
void insertAuditedPayments(int n)
{
    for (int i = 1; i <= n; ++i) {
        InsertPendaftaran(*g_auditPostingDb, 2000 + i, 1, 1, "2500", "15000");
        InsertPembayaran(*g_auditPostingDb, 2000 + i, 2000 + i, 1, "USD", "15000", "100", 2);
        InsertPembayaranDtl(*g_auditPostingDb, 2000 + i, "USD", "15000", "100");
    }
}

int postingRows(const QString &condition = QStringLiteral("true"))
{
    return Count(MainDb(), QStringLiteral("select count(*) from auditlog where aksi = 'posting' and %1").arg(condition));
}

} // namespace

class AuditPostingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void postingHasItsRow();
    void batchRowPerPostedRow();
    void postingRolledBackLeavesNoRow();
    void journalSettingsChange();

private:
    std::unique_ptr<AccountingDatabases> m_dbs;
};

void AuditPostingTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_dbs = std::make_unique<AccountingDatabases>(QStringLiteral("auditposting"));
    g_auditPostingDb = m_dbs->main.get();
}

void AuditPostingTest::init()
{
    if (!MainDb().isOpen() || MainDb().lostConnection())
        MainDb().open();
    ResetAccountingData(*g_auditPostingDb);
    g_auditPostingDb->exec("insert ignore into peserta (idpeserta, noktp, nama) values (1, '3273010101', 'AHMAD FAUZI')");
    g_auditPostingDb->exec("delete from auditlog");
}

void AuditPostingTest::cleanup()
{
    JournalPostingHooks() = TJournalPostingHooks();
}

void AuditPostingTest::cleanupTestCase()
{
    m_dbs.reset();
    g_auditPostingDb = nullptr;
}

void AuditPostingTest::postingHasItsRow()
{
    insertAuditedPayments(1);
    const TJournalPostResult posted = PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {2001, 0});
    const std::vector<TAuditRecord> rows = LoadAuditHistory(MainDb(), QStringLiteral("pendaftarbayar"), QStringLiteral("2001"));
    QCOMPARE(int(rows.size()), 1);
    QCOMPARE(rows[0].action, QStringLiteral("posting"));
    QCOMPARE(rows[0].number, QStringLiteral("A2001"));
    QCOMPARE(rows[0].userId, CurrentUser.userId);
    QCOMPARE(AuditValueText(rows[0].before[QStringLiteral("posted")]), QStringLiteral("0"));
    QCOMPARE(AuditValueText(rows[0].after[QStringLiteral("posted")]), QStringLiteral("1"));
    QCOMPARE(AuditValueText(rows[0].after[QStringLiteral("nojurnal")]), posted.nojurnal);
    QVERIFY(VerifyAuditTrail(MainDb()).ok());
}

void AuditPostingTest::batchRowPerPostedRow()
{
    insertAuditedPayments(3);
    // One of them another workstation posted already: no second row.
    PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {2002, 0});
    std::vector<TJournalSourceRow> rows;
    for (int i = 1; i <= 3; ++i)
        rows.push_back({{2000 + i, 0}, QStringLiteral("A%1").arg(2000 + i)});
    const TJournalBatchResult result = PostJournalBatch(MainDb(), AkDb(), jskPendaftarBayar, rows);
    QCOMPARE(result.posted, 2);
    QCOMPARE(postingRows(), 3);
    QCOMPARE(postingRows(QStringLiteral("kunci = '2002'")), 1);
    QVERIFY(VerifyAuditTrail(MainDb()).ok());
}

void AuditPostingTest::postingRolledBackLeavesNoRow()
{
    insertAuditedPayments(1);
    JournalPostingHooks().beforeMainCommit = [] { throw EDatabaseError(1180, QStringLiteral("Got error during COMMIT")); };
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {2001, 0}));
    JournalPostingHooks() = TJournalPostingHooks();
    QCOMPARE(postingRows(), 0);
    PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {2001, 0});
    QCOMPARE(postingRows(), 1);
}

void AuditPostingTest::journalSettingsChange()
{
    SetAccountSetting(MainDb(), AkDb(), 1, QStringLiteral("IDR"), QStringLiteral("4102"));
    const std::vector<TAuditRecord> rows = LoadAuditHistory(MainDb(), QStringLiteral("settingakun"), QStringLiteral("jurnal"));
    QCOMPARE(int(rows.size()), 1);
    QCOMPARE(rows[0].action, QStringLiteral("ubah"));
    // Only the account that changed, before and after.
    const std::vector<TAuditFieldChange> changes = AuditFieldChanges(rows[0]);
    QCOMPARE(int(changes.size()), 1);
    QCOMPARE(changes[0].before, QStringLiteral("4101"));
    QCOMPARE(changes[0].after, QStringLiteral("4102"));
}

JELAVA_TEST_MAIN(AuditPostingTest)
#include "tst_auditposting.moc"
