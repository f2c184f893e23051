// The two databases written together: a row's journal and its mark commit
// together or not at all, whatever fails between them. The main commit
// failing (its connection killed, or refused) takes the journal out again,
// and when that fails too the error names the journal; the accounting
// connection lost at its COMMIT is settled by what the accounting database
// holds; two workstations never post one row twice; "Posting SEMUA data"
// commits in chunks of 500 and a failure keeps the chunks before it; the
// accounting connection killed in the middle of a chunk leaves no row
// posted without its journal and no journal without its row, and posting
// again makes no duplicate; "Berhenti" keeps what was posted.

#include "AccountingFixture.h"
#include "RowLockWait.h"
#include "accounting/JournalCheck.h"
#include "accounting/JournalPosting.h"
#include "accounting/JournalSourceKind.h"
#include "units/KxErrors.h"
#include "TestMain.h"

#include <QScopeGuard>

#include <thread>

namespace {

TestDatabase *g_protocolDb = nullptr;
AccountingDatabases *g_protocolDbs = nullptr;

// n installments of 100 USD, rows 1001.., numbers A01001...
void InsertPayments(int n)
{
    g_protocolDb->exec(QStringLiteral(
                   "insert into pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, "
                   "idpakettravel, blnthnberangkat, kodeuangpaket, kurspaket, biayapaket) select 1000 + seq, "
                   "'2026-03-02 09:00:00', concat('D', 1000 + seq), 1, 1, 1, 1, '2026-06-01', 'USD', 15000, 2500 "
                   "from seq_1_to_%1")
                   .arg(n));
    g_protocolDb->exec(QStringLiteral(
                   "insert into pendaftarbayar (idpendaftarbayar, idpendaftaran, seq, idpeserta, nomor, tanggal, "
                   "idkaryawan, iduser, kodeuang, kurs, nominal, idpenyimpan) select 1000 + seq, 1000 + seq, 1, 1, "
                   "concat('A', 1000 + seq), '2026-03-05 10:00:00', 1, 1, 'USD', 15000, 100, 2 from seq_1_to_%1")
                   .arg(n));
    g_protocolDb->exec(QStringLiteral("insert into pendaftarbayardtl (idpendaftarbayar, kodeuang, kurs, bayarkan, titipkan) "
                              "select 1000 + seq, 'USD', 15000, 100, 0 from seq_1_to_%1")
                   .arg(n));
}

std::vector<TJournalSourceRow> Rows(int n)
{
    std::vector<TJournalSourceRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({{1000 + i, 0}, QStringLiteral("A%1").arg(1000 + i)});
    return rows;
}

// Where "Posting SEMUA data" of the first n payments stopped: the failing
// row's number, the reason and how many rows were posted before it
// (posted -1 when it did not stop).
struct TBatchStop
{
    QString nomor;
    QString reason;
    int posted = -1;
};

TBatchStop PostUntilStopped(int n, const TJournalBatchProgress &progress = {}, int chunkSize = 500)
{
    TBatchStop stop;
    try {
        PostJournalBatch(MainDb(), AkDb(), jskPendaftarBayar, Rows(n), progress, chunkSize);
    } catch (const EJournalBatchFailed &e) {
        stop = {e.nomor(), e.reason(), e.posted()};
    }
    return stop;
}

// Kills a connection from a third one, as an administrator or a network
// failure would; its open transaction is rolled back by the server.
void Kill(TKxConnection &victim)
{
    const QString id = victim.select(QStringLiteral("select connection_id()"))->text(0);
    auto killer = g_protocolDb->openSecondConnection(TestDatabase::Server::Same);
    killer->exec(QStringLiteral("KILL CONNECTION %1").arg(id));
}

// What a second workstation sees.
int PostedRows()
{
    auto other = g_protocolDb->openSecondConnection();
    return Value(*other, QStringLiteral("select count(*) from pendaftarbayar where posted = 1")).toInt();
}

int Journals()
{
    auto other = g_protocolDbs->openAccounting();
    return Value(*other, QStringLiteral("select count(*) from ak_jurnal")).toInt();
}

// Every posted row has its journal and every journal its posted row, one
// journal per row.
void VerifyConsistent()
{
    auto main = g_protocolDb->openSecondConnection();
    auto ak = g_protocolDbs->openAccounting();
    const auto marks = main->select(
        QStringLiteral("select nojurnal, nomor from pendaftarbayar where posted = 1 order by nojurnal"));
    const auto journals = ak->select(QStringLiteral("select nojurnal, notrans from ak_jurnal order by nojurnal"));
    QCOMPARE(journals->recordCount(), marks->recordCount());
    for (int r = 0; r < marks->recordCount(); ++r) {
        QCOMPARE(journals->textAt(r, 0), marks->textAt(r, 0));
        QCOMPARE(journals->textAt(r, 1), marks->textAt(r, 1));
    }
    QCOMPARE(Value(*ak, QStringLiteral("select count(distinct notrans) from ak_jurnal")).toInt(),
             marks->recordCount());
    QCOMPARE(Value(*main, QStringLiteral("select count(*) from pendaftarbayar where posted = 0 and nojurnal is not null"))
                 .toInt(),
             0);
    // The auditor's check of the command line agrees.
    const TJournalCheck check = CheckJournals(*main, *ak);
    QVERIFY(check.postedWithoutJournal.empty());
    QVERIFY(check.unpostedNotPending.empty());
    QVERIFY(check.journalWithoutSource.empty());
}

} // namespace

class JournalProtocolTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void mainCommitLostTakesTheJournalOut();
    void mainCommitRefusedTakesTheJournalOut();
    void mainCommitLostAndUnreadableKeepsTheJournal();
    void mainCommitLandedKeepsThePosting();
    void journalThatCannotBeTakenOutIsNamed();
    void accountingCommitLostRollsBackMain();
    void accountingCommitLandedKeepsThePosting();
    void twoWorkstationsPostOneRowOnce();
    void batchPassesRowsPostedMeanwhile_data();
    void batchPassesRowsPostedMeanwhile();
    void chunksKeepWhatCommitted();
    void accountingKilledMidChunk();
    void mainCommitFailsAtAChunkEnd();
    void berhentiKeepsWhatWasPosted();
    void berhentiGivesTheLaterNumbersBack();
    void chunkRefusedNamesItsRow();
    void laterChunkAddsTheSettingItLacks();
    void linesChangedBeforeTheLockArePosted();
    void accountingKilledWhileNumbering();
    void mainRowsLockedBeforeAJournalNumber();

private:
    std::unique_ptr<AccountingDatabases> m_dbs;
};

void JournalProtocolTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_dbs = std::make_unique<AccountingDatabases>(QStringLiteral("journalprotocol"));
    g_protocolDbs = m_dbs.get();
    g_protocolDb = m_dbs->main.get();
}

void JournalProtocolTest::init()
{
    if (!MainDb().isOpen() || MainDb().lostConnection())
        MainDb().open();
    if (!AkDb().isOpen() || AkDb().lostConnection())
        AkDb().open();
    ResetAccountingData(*g_protocolDb);
}

void JournalProtocolTest::cleanup()
{
    JournalPostingHooks() = TJournalPostingHooks();
}

void JournalProtocolTest::cleanupTestCase()
{
    m_dbs.reset();
}

void JournalProtocolTest::mainCommitLostTakesTheJournalOut()
{
    InsertPayments(1);
    JournalPostingHooks().beforeMainCommit = [] { Kill(MainDb()); };
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {1001, 0}));
    QCOMPARE(PostedRows(), 0);
    QCOMPARE(Journals(), 0);
    JournalPostingHooks() = TJournalPostingHooks();
    const TJournalPostResult posted = PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {1001, 0});
    QCOMPARE(posted.nojurnal, QStringLiteral("JU00000002"));
    QCOMPARE(Journals(), 1);
    VerifyConsistent();
}

void JournalProtocolTest::mainCommitRefusedTakesTheJournalOut()
{
    InsertPayments(1);
    JournalPostingHooks().beforeMainCommit = [] { throw EDatabaseError(1180, QStringLiteral("Got error during COMMIT")); };
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {1001, 0}));
    QCOMPARE(PostedRows(), 0);
    QCOMPARE(Journals(), 0);
    VerifyConsistent();
}

// The answer to the main COMMIT is lost and the server does not answer
// again in time (away for a while, a node not in step): whether the marks
// were stored cannot be read. The journal stays and is named; it was
// deleted before, which left a posted row without its journal when the
// COMMIT had landed. The next posting of the row writes over the kept
// journal: no second journal.
void JournalProtocolTest::mainCommitLostAndUnreadableKeepsTheJournal()
{
    InsertPayments(1);
    const int port = MainDb().Port;
    JournalPostingHooks().beforeMainCommit = [] {
        Kill(MainDb());
        MainDb().Port = 1;   // nothing listens there: the marks cannot be read
    };
    QString message;
    try {
        PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {1001, 0});
    } catch (const EJournalKept &e) {
        message = e.message();
    }
    MainDb().Port = port;
    QVERIFY2(message.contains(QStringLiteral("JU00000001")), qPrintable(message));
    QCOMPARE(PostedRows(), 0);
    QCOMPARE(Journals(), 1);
    JournalPostingHooks() = TJournalPostingHooks();
    MainDb().open();
    const TJournalPostResult posted = PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {1001, 0});
    QCOMPARE(posted.nojurnal, QStringLiteral("JU00000001"));
    QCOMPARE(Journals(), 1);
    VerifyConsistent();
}

// The main COMMIT reached the server but its answer did not come back:
// the marks read again show the posting stored.
void JournalProtocolTest::mainCommitLandedKeepsThePosting()
{
    InsertPayments(1);
    JournalPostingHooks().beforeMainCommit = [] {
        MainDb().exec("COMMIT");
        MainDb().exec("START TRANSACTION");
        Kill(MainDb());
    };
    const TJournalPostResult posted = PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {1001, 0});
    QCOMPARE(posted.nojurnal, QStringLiteral("JU00000001"));
    QCOMPARE(PostedRows(), 1);
    QCOMPARE(Journals(), 1);
    VerifyConsistent();
}

void JournalProtocolTest::journalThatCannotBeTakenOutIsNamed()
{
    InsertPayments(1);
    const int port = AkDb().Port;
    JournalPostingHooks().beforeMainCommit = [] {
        Kill(MainDb());
        Kill(AkDb());
        AkDb().Port = 1;   // nothing listens there: the journal cannot be removed
    };
    QString message;
    try {
        PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {1001, 0});
    } catch (const EJournalOrphaned &e) {
        message = e.message();
    }
    AkDb().Port = port;
    QVERIFY2(message.contains(QStringLiteral("JU00000001")), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("Hapus jurnal itu dari aplikasi akuntansi")));
    QCOMPARE(PostedRows(), 0);
    QCOMPARE(Journals(), 1);
}

void JournalProtocolTest::accountingCommitLostRollsBackMain()
{
    InsertPayments(1);
    JournalPostingHooks().beforeAccountingCommit = [] { Kill(AkDb()); };
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {1001, 0}));
    QCOMPARE(PostedRows(), 0);
    QCOMPARE(Journals(), 0);
    JournalPostingHooks() = TJournalPostingHooks();
    QCOMPARE(PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {1001, 0}).nojurnal, QStringLiteral("JU00000001"));
    VerifyConsistent();
}

// The COMMIT reached the server but its answer did not come back.
void JournalProtocolTest::accountingCommitLandedKeepsThePosting()
{
    InsertPayments(1);
    // The journal is committed, then the link dies before the program's
    // own COMMIT is answered. The session looks as if its transaction were
    // still open (a new one begun), as it does to the program when the
    // answer of a landed COMMIT is lost.
    JournalPostingHooks().beforeAccountingCommit = [] {
        AkDb().exec("COMMIT");
        AkDb().exec("START TRANSACTION");
        Kill(AkDb());
    };
    const TJournalPostResult posted = PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {1001, 0});
    QCOMPARE(posted.nojurnal, QStringLiteral("JU00000001"));
    QCOMPARE(PostedRows(), 1);
    QCOMPARE(Journals(), 1);
    VerifyConsistent();
}

void JournalProtocolTest::twoWorkstationsPostOneRowOnce()
{
    InsertPayments(1);
    auto otherMain = g_protocolDb->openSecondConnection();
    auto otherAk = m_dbs->openAccounting();
    QString otherNumber;
    // The other workstation posts the row after this one planned it.
    JournalPostingHooks().beforeTransactions = [&] {
        JournalPostingHooks().beforeTransactions = nullptr;
        otherNumber = PostJournal(*otherMain, *otherAk, jskPendaftarBayar, {1001, 0}).nojurnal;
    };
    QString message;
    try {
        PostJournal(MainDb(), AkDb(), jskPendaftarBayar, {1001, 0});
    } catch (const EValidation &e) {
        message = e.message();
    }
    QCOMPARE(message, QStringLiteral("Transaksi sudah diposting"));
    QCOMPARE(otherNumber, QStringLiteral("JU00000001"));
    QCOMPARE(Journals(), 1);
    VerifyConsistent();
}

// Row 1003 posted by another workstation just before the transactions of
// its chunk: the first chunk (planned before them too) or a later one
// (planned under its lock only).
void JournalProtocolTest::batchPassesRowsPostedMeanwhile_data()
{
    QTest::addColumn<int>("chunkSize");
    QTest::addColumn<int>("chunkOfTheRow");
    QTest::newRow("first chunk") << 500 << 1;
    QTest::newRow("later chunk") << 2 << 2;
}

void JournalProtocolTest::batchPassesRowsPostedMeanwhile()
{
    QFETCH(int, chunkSize);
    QFETCH(int, chunkOfTheRow);
    InsertPayments(5);
    auto otherMain = g_protocolDb->openSecondConnection();
    auto otherAk = m_dbs->openAccounting();
    int chunk = 0;
    JournalPostingHooks().beforeTransactions = [&] {
        if (++chunk == chunkOfTheRow)
            PostJournal(*otherMain, *otherAk, jskPendaftarBayar, {1003, 0});
    };
    const TJournalBatchResult result = PostJournalBatch(MainDb(), AkDb(), jskPendaftarBayar, Rows(5), {}, chunkSize);
    QCOMPARE(result.posted, 4);
    QCOMPARE(result.skipped, 1);
    QCOMPARE(Journals(), 5);
    VerifyConsistent();
}

// The Part's 1,200 rows: commits after 500 and 1,000 and at the end; a
// row 700 that cannot be posted keeps rows 1 to 500.
void JournalProtocolTest::chunksKeepWhatCommitted()
{
    InsertPayments(1200);
    g_protocolDb->exec("update pendaftarbayar set idpenyimpan = 3 where idpendaftarbayar = 1700");
    int commits = 0;
    JournalPostingHooks().beforeMainCommit = [&] { ++commits; };
    const TBatchStop stop = PostUntilStopped(1200);
    QCOMPARE(stop.reason, QStringLiteral("Akun kas penyimpan belum disetting"));
    QCOMPARE(stop.nomor, QStringLiteral("A1700"));
    QCOMPARE(stop.posted, 500);
    QCOMPARE(commits, 1);
    QCOMPARE(PostedRows(), 500);
    VerifyConsistent();

    g_protocolDb->exec("update pendaftarbayar set idpenyimpan = 2 where idpendaftarbayar = 1700");
    commits = 0;
    const TJournalBatchResult result = PostJournalBatch(MainDb(), AkDb(), jskPendaftarBayar, Rows(1200));
    QCOMPARE(result.posted, 700);
    QCOMPARE(result.skipped, 500);
    QCOMPARE(commits, 2);   // rows 501-1000 and 1001-1200
    QCOMPARE(PostedRows(), 1200);
    VerifyConsistent();
}

void JournalProtocolTest::accountingKilledMidChunk()
{
    InsertPayments(1200);
    int written = 0;
    JournalPostingHooks().afterRow = [&](int) {
        if (++written == 699)
            Kill(AkDb());
    };
    const TBatchStop stop = PostUntilStopped(1200);
    QCOMPARE(stop.nomor, QStringLiteral("A1700"));
    QCOMPARE(stop.posted, 500);
    QCOMPARE(PostedRows(), 500);
    QCOMPARE(Journals(), 500);
    VerifyConsistent();

    JournalPostingHooks() = TJournalPostingHooks();
    std::vector<TJournalSourceRow> rest;
    for (const TJournalSourceRow &row : Rows(1200))
        if (row.key.id > 1500)
            rest.push_back(row);
    QCOMPARE(PostJournalBatch(MainDb(), AkDb(), jskPendaftarBayar, rest).posted, 700);
    QCOMPARE(PostedRows(), 1200);
    QCOMPARE(Journals(), 1200);
    VerifyConsistent();
}

void JournalProtocolTest::mainCommitFailsAtAChunkEnd()
{
    InsertPayments(120);
    int commits = 0;
    JournalPostingHooks().beforeMainCommit = [&] {
        if (++commits == 2)
            Kill(MainDb());
    };
    QCOMPARE(PostUntilStopped(120, {}, 50).posted, 50);
    QCOMPARE(PostedRows(), 50);
    QCOMPARE(Journals(), 50);
    VerifyConsistent();
    JournalPostingHooks() = TJournalPostingHooks();
    QCOMPARE(PostJournalBatch(MainDb(), AkDb(), jskPendaftarBayar, Rows(120), {}, 50).posted, 70);
    QCOMPARE(Journals(), 120);
    VerifyConsistent();
}

void JournalProtocolTest::berhentiKeepsWhatWasPosted()
{
    InsertPayments(10);
    const TJournalBatchResult result =
        PostJournalBatch(MainDb(), AkDb(), jskPendaftarBayar, Rows(10), [](int done, int) { return done < 3; });
    QVERIFY(result.stopped);
    QCOMPARE(result.posted, 3);
    QCOMPARE(PostedRows(), 3);
    QCOMPARE(SourceState(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftarbayar = 1004")),
             QStringLiteral("0/"));
    VerifyConsistent();
}

// The rows of a chunk take their journal numbers several at a time: a stop
// after the third row gives the numbers the rows after it had taken back,
// so that the next posting goes on from the fourth number.
void JournalProtocolTest::berhentiGivesTheLaterNumbersBack()
{
    InsertPayments(10);
    const TJournalBatchResult stopped =
        PostJournalBatch(MainDb(), AkDb(), jskPendaftarBayar, Rows(10), [](int done, int) { return done < 3; });
    QCOMPARE(stopped.posted, 3);
    QCOMPARE(SourceState(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftarbayar = 1003")),
             QStringLiteral("1/JU00000003"));
    QCOMPARE(PostJournalBatch(MainDb(), AkDb(), jskPendaftarBayar, Rows(10)).posted, 7);
    QCOMPARE(SourceState(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftarbayar = 1004")),
             QStringLiteral("1/JU00000004"));
    QCOMPARE(Value(AkDb(), QStringLiteral("select max(nojurnal) from ak_jurnal")), QStringLiteral("JU00000010"));
    QCOMPARE(Journals(), 10);
    VerifyConsistent();
}

// An accounting database that refuses one journal of a chunk (its own
// check, here a trigger): the chunk's journals were written together, so
// the chunk runs again journal by journal and the refusal names its row.
// Nothing of the chunk stays, and no number is lost.
void JournalProtocolTest::chunkRefusedNamesItsRow()
{
    InsertPayments(5);
    AkDb().exec("create trigger jelava_test_refuse before insert on ak_jurnal for each row "
                "if new.notrans = 'A1003' then signal sqlstate '45000' set message_text = 'Jurnal ditolak'; end if");
    auto dropTrigger = qScopeGuard([] { AkDb().exec("drop trigger if exists jelava_test_refuse"); });
    const TBatchStop stop = PostUntilStopped(5);
    QCOMPARE(stop.nomor, QStringLiteral("A1003"));
    QVERIFY2(stop.reason.contains(QStringLiteral("Jurnal ditolak")), qPrintable(stop.reason));
    QCOMPARE(stop.posted, 0);
    QCOMPARE(PostedRows(), 0);
    QCOMPARE(Journals(), 0);
    dropTrigger.dismiss();
    AkDb().exec("drop trigger if exists jelava_test_refuse");
    QCOMPARE(PostJournalBatch(MainDb(), AkDb(), jskPendaftarBayar, Rows(5)).posted, 5);
    QCOMPARE(SourceState(QStringLiteral("pendaftarbayar"), QStringLiteral("idpendaftarbayar = 1001")),
             QStringLiteral("1/JU00000001"));
    VerifyConsistent();
}

// The chunks after the first are planned under their lock only; the one
// that needs a setting without a row is planned before its transactions
// as the first is, so that the row is added for the journal settings
// screen, and the batch stops at that payment with nothing of its chunk.
void JournalProtocolTest::laterChunkAddsTheSettingItLacks()
{
    InsertPayments(4);
    g_protocolDb->exec("update pendaftarbayardtl set bayarkan = 80, titipkan = 20 where idpendaftarbayar = 1003");
    const QString missing = QStringLiteral("Setting akun \"Titipan pembayaran peserta\" untuk USD belum diisi (Jurnal Setting)");
    const TBatchStop stop = PostUntilStopped(4, {}, 2);
    QCOMPARE(stop.nomor, QStringLiteral("A1003"));
    QCOMPARE(stop.reason, missing);
    QCOMPARE(stop.posted, 2);
    QCOMPARE(PostedRows(), 2);
    QCOMPARE(Value(MainDb(), QStringLiteral("select concat(nama, '/', coalesce(kodeakun, 'null')) from settingakun "
                                            "where idsetting = 5 and kodeuang = 'USD'")),
             QStringLiteral("Titipan pembayaran peserta/null"));
    VerifyConsistent();

    g_protocolDb->exec("update settingakun set kodeakun = '2101' where idsetting = 5 and kodeuang = 'USD'");
    QCOMPARE(PostJournalBatch(MainDb(), AkDb(), jskPendaftarBayar, Rows(4), {}, 2).posted, 2);
    QVERIFY(JournalLines(QStringLiteral("JU00000003")).contains(QStringLiteral("2101 D=0 K=300000 N=-20 R=15000 USD")));
    VerifyConsistent();
}

// The rows are read for the whole chunk before it begins and again under
// the lock: a payment whose allocation another workstation changed in
// between is posted as it stands under the lock.
void JournalProtocolTest::linesChangedBeforeTheLockArePosted()
{
    InsertPayments(3);
    g_protocolDb->exec("insert into settingakun (idsetting, kodeuang, nama, kodeakun) values (5, 'USD', 'Titipan', '2101')");
    auto other = g_protocolDb->openSecondConnection();
    JournalPostingHooks().beforeTransactions = [&] {
        other->exec("update pendaftarbayardtl set bayarkan = 60, titipkan = 40 where idpendaftarbayar = 1002");
    };
    QCOMPARE(PostJournalBatch(MainDb(), AkDb(), jskPendaftarBayar, Rows(3)).posted, 3);
    QCOMPARE(JournalLines(QStringLiteral("JU00000002")),
             (QStringList{"1102 D=1500000 K=0 N=100 R=15000 USD", "1202 D=0 K=900000 N=-60 R=15000 USD",
                          "2101 D=0 K=600000 N=-40 R=15000 USD"}));
    QCOMPARE(JournalLines(QStringLiteral("JU00000003")),
             (QStringList{"1102 D=1500000 K=0 N=100 R=15000 USD", "1202 D=0 K=1500000 N=-100 R=15000 USD"}));
    VerifyConsistent();
}

// The accounting connection killed between two rows of a group that took
// its numbers together (from the progress, as a network failure would
// come): the chunk rolls back whole, the chunk before stays, and posting
// again makes no duplicate.
void JournalProtocolTest::accountingKilledWhileNumbering()
{
    InsertPayments(700);
    const TBatchStop stop = PostUntilStopped(700, [](int done, int) {
        if (done == 620)
            Kill(AkDb());
        return true;
    });
    QCOMPARE(stop.posted, 500);
    QCOMPARE(PostedRows(), 500);
    QCOMPARE(Journals(), 500);
    VerifyConsistent();
    QCOMPARE(PostJournalBatch(MainDb(), AkDb(), jskPendaftarBayar, Rows(700)).posted, 200);
    QCOMPARE(PostedRows(), 700);
    QCOMPARE(Journals(), 700);
    VerifyConsistent();
}

// A registration's posting marks its down payment too. Both rows of the
// main database are locked before a journal takes its number on the
// accounting database's counter row: a posting waiting for the down
// payment (another workstation posting it on its own) holds nothing there.
// Before, it held the counter while it waited, the other workstation then
// waited for the counter while holding the down payment, and across their
// two connections the server saw no deadlock: both waited until the lock
// wait timed out.
void JournalProtocolTest::mainRowsLockedBeforeAJournalNumber()
{
    InsertPayments(1);
    g_protocolDb->exec("update pendaftarbayar set seq = 0 where idpendaftarbayar = 1001");
    auto blocker = g_protocolDb->openSecondConnection(TestDatabase::Server::Same);
    blocker->startTransaction();
    blocker->exec("select posted from pendaftarbayar where idpendaftarbayar = 1001 for update");
    const qint64 posterId = Value(MainDb(), QStringLiteral("select connection_id()")).toLongLong();
    QString error;
    std::thread poster([&error] {
        try {
            PostJournal(MainDb(), AkDb(), jskPendaftaran, {1001, 0});
        } catch (const std::exception &e) {
            error = ExceptionText(e);
        }
    });
    auto watcher = g_protocolDb->openSecondConnection(TestDatabase::Server::Same);
    const bool waited = WaitForRowLock(*watcher, posterId, 10000);
    // The posting waits for the down payment; the counter row is free.
    auto probe = m_dbs->openAccounting();
    probe->exec("SET SESSION innodb_lock_wait_timeout = 1");
    QString probeError;
    try {
        probe->inTransaction([](TKxConnection &tx) { tx.exec("select * from ak_kode for update"); });
    } catch (const EDatabaseError &e) {
        probeError = e.message();
    }
    blocker->rollback();
    poster.join();
    QVERIFY(waited);
    QVERIFY2(probeError.isEmpty(), qPrintable(probeError));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(Value(*watcher, QStringLiteral("select count(*) from pendaftarbayar where posted = 1")).toInt(), 1);
    QCOMPARE(Value(*watcher, QStringLiteral("select count(*) from pendaftaran where posted = 1")).toInt(), 1);
    QCOMPARE(Journals(), 2);
}

JELAVA_TEST_GUILESS_MAIN(JournalProtocolTest)
#include "tst_journalprotocol.moc"
