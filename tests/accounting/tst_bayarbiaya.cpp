// Outside-expense payments saved as the payment form saves them: the split
// over the ticked registrations numbered 1..n with the total its sum, a
// shrunk split leaving exactly its rows, the date alone; the refusals in
// the form's order; the participant search leaving out registrations paid
// already; a registration held by another payment of the kind refused by
// name (also when two workstations save at once); posted payments neither
// changed nor deleted; a negative total of a kind paid once refused; a
// second workstation's stale edit refused.

#include "AccountingFixture.h"
#include "accounting/BayarBiayaService.h"
#include "accounting/JournalPosting.h"
#include "accounting/JournalSourceKind.h"
#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "TestMain.h"

#include <QThread>
#include <algorithm>
#include <thread>

namespace {

// Points at the main test database that m_dbs owns. It is set in initTestCase and used by the
// helpers here, so it is only valid between initTestCase and cleanupTestCase.
TestDatabase *g_expenseDb = nullptr;

// Package 1 with five registrations (ids 21..25, participants alternating),
// expense kinds 1 (IDR, per participant) and 2 (USD).
void InsertPackageRegistrationsForExpenses()
{
    // Odd i gives participant 1 and even i gives participant 2. So registrations 21, 23 and 25
    // belong to participant 1, and 22 and 24 belong to participant 2.
    for (int i = 1; i <= 5; ++i)
        InsertPendaftaran(*g_expenseDb, 20 + i, i % 2 == 1 ? 1 : 2, 1, "2500", "15000");
    // Payment uses kind 1. Kind 2 lets a test show that paying a registration under one kind does
    // not hide it from another kind.
    g_expenseDb->exec("insert into biayaluar (idbiayaluar, nama, kodeuang, nominal, perjamaah, kodeakun) values "
               "(1, 'Handling Bandara', 'IDR', 250000, 1, '5201'), (2, 'Handling Visa', 'USD', 10, 1, '5202')");
}

// Builds a kind-1 payment with one line per registration id, each line carrying the same nominal.
// For example, {21, 22} with the default gives two lines of 250000. An empty list gives a payment
// with no lines.
TBayarBiayaInput Payment(std::vector<int> registrations, const char *nominal = "250000")
{
    TBayarBiayaInput in;
    in.idBiayaLuar = 1;
    in.nomor = QStringLiteral("N-01");
    in.tanggal = QDate(2026, 3, 12);
    in.idKaryawan = 1;
    in.idPenyimpan = 1;
    in.keterangan = QStringLiteral("Handling keberangkatan Maret");
    for (int id : registrations) {
        TBayarPerJamaah line;
        line.idPendaftaran = id;
        line.nominal = Decimal::fromText(nominal);
        in.lines.push_back(line);
    }
    return in;
}

// Renders a payment's split as space-separated idx:registration:currency:nominal entries ordered
// by idx, with the nominal cast to a whole number. One string comparison then checks numbering,
// order and amounts at once, e.g. "1:21:USD:250000 2:23:USD:250000".
QString Split(qint64 id)
{
    return Value(MainDb(), QStringLiteral("select group_concat(concat(idx, ':', idpendaftaran, ':', kodeuang, ':', "
                                          "cast(nominal as decimal(19,0))) order by idx separator ' ') "
                                          "from bayarperjamaah where idbayarbiaya = %1")
                               .arg(id));
}

// Runs the save and returns the validation message it throws, or an empty string when the save
// succeeds. Other exception types pass through to the test.
QString Refusal(const TBayarBiayaInput &in)
{
    try {
        SaveBayarBiaya(MainDb(), in);
    } catch (const EValidation &e) {
        return e.message();
    }
    return QString();
}

} // namespace

class BayarBiayaTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void splitOfTickedRows();
    void shrunkSplitLeavesItsRows();
    void refusals_data();
    void refusals();
    void searchLeavesOutPaidRegistrations();
    void registrationHeldByAnotherPayment();
    void twoWorkstationsPayOneRegistration();
    void postedPaymentIsKept();
    void deletesWithTheSplit();
    void rateAndCurrencyFromTheCashHolder();
    void negativeTotalOfAKindPaidOnceRefused();
    void twoWorkstationsEditOnePayment();

private:
    // Owns the test databases for the whole run; g_expenseDb borrows its main database.
    std::unique_ptr<AccountingDatabases> m_dbs;
};

void BayarBiayaTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_dbs = std::make_unique<AccountingDatabases>(QStringLiteral("bayarbiaya"));
    g_expenseDb = m_dbs->main.get();
}

void BayarBiayaTest::init()
{
    // Runs before every test function and before every row of refusals, so ids and counts such as
    // an empty bayarbiaya start fresh each time.
    ResetAccountingData(*g_expenseDb);
    InsertPackageRegistrationsForExpenses();
}

void BayarBiayaTest::cleanupTestCase()
{
    m_dbs.reset();
}

void BayarBiayaTest::splitOfTickedRows()
{
    TBayarBiayaInput in = Payment({21, 22, 23});
    // Unticks registration 22, the middle line, so the split must skip it and renumber 23 as idx
    // 2.
    in.lines[1].bayarkan = false;
    in.nominal = Decimal(1);   // the form's total is computed again
    // The header total comes out as two ticked lines × 250000 = 500000, not the 1 set above.
    const qint64 id = SaveBayarBiaya(MainDb(), in);
    QCOMPARE(Split(id), QStringLiteral("1:21:USD:250000 2:23:USD:250000"));
    // The header must hold a total of 500000, be unposted, store the date with a zero time, record
    // user 1, and take the kind's currency IDR with rate 1.
    QCOMPARE(Value(MainDb(), QStringLiteral("select concat(cast(nominal as decimal(19,0)), '/', posted, '/', "
                                            "date_format(tanggal, '%Y-%m-%d %H:%i:%s'), '/', iduser, '/', kodeuang, "
                                            "'/', cast(kurs as decimal(19,0))) from bayarbiaya where idbayarbiaya = %1")
                             .arg(id)),
             QStringLiteral("500000/0/2026-03-12 00:00:00/1/IDR/1"));
}

void BayarBiayaTest::shrunkSplitLeavesItsRows()
{
    const qint64 id = SaveBayarBiaya(MainDb(), Payment({21, 22, 23, 24, 25}));
    // Loading returns all five saved lines, so the edit starts from the full split.
    TBayarBiayaInput in = LoadBayarBiaya(MainDb(), id);
    QCOMPARE(in.lines.size(), std::size_t(5));
    in.lines[0].bayarkan = false;
    in.lines[2].bayarkan = false;
    // Saving a loaded payment keeps its id instead of inserting a new one.
    QCOMPARE(SaveBayarBiaya(MainDb(), in), id);
    QCOMPARE(Split(id), QStringLiteral("1:22:USD:250000 2:24:USD:250000 3:25:USD:250000"));
    QCOMPARE(Value(MainDb(), QStringLiteral("select cast(nominal as decimal(19,0)) from bayarbiaya where idbayarbiaya = %1")
                                 .arg(id)),
             QStringLiteral("750000"));
}

void BayarBiayaTest::refusals_data()
{
    // Each row names one change applied to an otherwise valid payment, together with the message
    // the save must throw for it.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("no kind") << "kind" << "Biaya luar harus diisi";
    QTest::newRow("no employee") << "karyawan" << "Karyawan harus diisi";
    QTest::newRow("blank remark") << "keterangan" << "Keterangan harus diisi";
    QTest::newRow("no cash holder") << "kas" << "Diambilkan dari Kas harus diisi";
    QTest::newRow("nothing ticked") << "untick" << "Maaf, cek di kolom bayarkan masih kosong, silakan cek ulang";
    // An empty line list is refused with the same message as a list with nothing ticked.
    QTest::newRow("no rows") << "empty" << "Maaf, cek di kolom bayarkan masih kosong, silakan cek ulang";
    QTest::newRow("cash holder of another currency")
        << "usd cash" << "Mata uang kas Kas Dolar (USD) tidak sama dengan mata uang biaya (IDR)";
    QTest::newRow("registration twice") << "twice" << "Peserta 21 tercantum dua kali";
    // The number given is 16 characters long, one past the limit the message states.
    QTest::newRow("long receipt number") << "nomor" << "Nomor Nota terlalu panjang: paling banyak 15 huruf";
}

void BayarBiayaTest::refusals()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    // The two lines start out valid, so only the change chosen below makes the payment fail.
    TBayarBiayaInput in = Payment({21, 22});
    if (change == QLatin1String("kind"))
        in.idBiayaLuar = QVariant();
    else if (change == QLatin1String("karyawan"))
        in.idKaryawan = QVariant();
    else if (change == QLatin1String("keterangan"))
        in.keterangan = QStringLiteral("   ");
    else if (change == QLatin1String("kas"))
        in.idPenyimpan = QVariant();
    else if (change == QLatin1String("untick"))
        in.lines[0].bayarkan = in.lines[1].bayarkan = false;
    else if (change == QLatin1String("empty"))
        in.lines.clear();
    else if (change == QLatin1String("usd cash"))
        in.idPenyimpan = 2;
    else if (change == QLatin1String("twice"))
        in.lines[1].idPendaftaran = 21;
    else if (change == QLatin1String("nomor"))
        in.nomor = QStringLiteral("NOTA-12345678901");
    QCOMPARE(Refusal(in), message);
    // A refused save leaves no header row behind.
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from bayarbiaya")), 0);
}

void BayarBiayaTest::searchLeavesOutPaidRegistrations()
{
    // Before any payment, all five registrations come back numbered from 1 and ticked. The first
    // row carries its participant, package and currency names.
    std::vector<TBayarPerJamaah> found = FindUnpaidRegistrations(MainDb(), 1, 1, Decimal(250000));
    QCOMPARE(found.size(), std::size_t(5));
    QCOMPARE(found[0].idx, 1);
    QCOMPARE(found[0].nama, QStringLiteral("AHMAD FAUZI"));
    QCOMPARE(found[0].namaPaket, QStringLiteral("UMROH RAMADHAN"));
    QCOMPARE(found[0].kodeUang, QStringLiteral("USD"));
    QVERIFY(found[0].bayarkan);
    SaveBayarBiaya(MainDb(), Payment({21, 22, 23, 24, 25}));
    found = FindUnpaidRegistrations(MainDb(), 1, 1, Decimal(250000));
    // Once kind 1 is paid for every registration, the search finds none.
    QVERIFY(found.empty());
    // Another kind still finds them.
    QCOMPARE(FindUnpaidRegistrations(MainDb(), 2, 1, Decimal(10)).size(), std::size_t(5));
    // A payment whose lines are the empty search result is refused as nothing ticked.
    TBayarBiayaInput in = Payment({});
    in.lines = found;
    QCOMPARE(Refusal(in), QStringLiteral("Maaf, cek di kolom bayarkan masih kosong, silakan cek ulang"));
}

void BayarBiayaTest::registrationHeldByAnotherPayment()
{
    // This first payment holds registrations 21 and 22 under kind 1, with nota N-01 dated
    // 12/03/2026.
    SaveBayarBiaya(MainDb(), Payment({21, 22}));
    // Registration 22 is refused by participant name and registration number, along with the kind,
    // date and nota of the payment already holding it. Nothing of the second payment is written.
    QCOMPARE(Refusal(Payment({23, 22})),
             QStringLiteral("Peserta SITI AMINAH (D22) sudah dibayar untuk Handling Bandara pada pembayaran tanggal "
                            "12/03/2026 nomor nota N-01"));
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from bayarbiaya")), 1);
}

// Another workstation saves a payment of the kind for registration 22 and
// commits while this save, past its check, waits on that row: the unique
// key refuses this one, by name.
void BayarBiayaTest::twoWorkstationsPayOneRegistration()
{
    // A second connection to the same server acts as the other workstation. Its inserts stay
    // uncommitted until the thread below commits them.
    auto other = g_expenseDb->openSecondConnection(TestDatabase::Server::Same);
    other->exec("start transaction");
    other->exec("insert into bayarbiaya (idbayarbiaya, idbiayaluar, tanggal, idkaryawan, iduser, idpenyimpan, kodeuang, "
                "kurs, nominal, keterangan) values (90, 1, '2026-03-11', 1, 1, 1, 'IDR', 1, 250000, 'Workstation lain')");
    other->exec("insert into bayarperjamaah (idbayarbiaya, idx, idpendaftaran, idbiayaluar, kodeuang, kurs, nominal) "
                "values (90, 1, 22, 1, 'USD', 1, 250000)");
    // Commits after half a second, while the save below is already waiting on registration 22.
    std::thread committer([&] {
        QThread::msleep(500);
        other->exec("commit");
    });
    // Blocks until the other transaction commits, then is refused.
    const QString message = Refusal(Payment({21, 22}));
    committer.join();
    // Only the prefix is compared, since the other payment was inserted without a nota number. The
    // date shown is the other payment's, 11/03/2026.
    QVERIFY2(message.startsWith(QStringLiteral("Peserta SITI AMINAH (D22) sudah dibayar untuk Handling Bandara pada "
                                               "pembayaran tanggal 11/03/2026")),
             qPrintable(message));
    // The only header left is payment 90.
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from bayarbiaya")), 1);
    // The other workstation keeps its row.
    QCOMPARE(Split(90), QStringLiteral("1:22:USD:250000"));
}

void BayarBiayaTest::postedPaymentIsKept()
{
    const qint64 id = SaveBayarBiaya(MainDb(), Payment({21}));
    // Posting marks the payment as posted, as the reload below shows.
    PostJournal(MainDb(), AkDb(), jskBayarBiaya, {id, 0});
    TBayarBiayaInput in = LoadBayarBiaya(MainDb(), id);
    QVERIFY(in.posted);
    in.keterangan = QStringLiteral("Diubah");
    // An edited posted payment is refused, and nothing is written.
    QCOMPARE(Refusal(in), QStringLiteral("Data pembayaran sudah diposting"));
    QString message;
    try {
        DeleteBayarBiaya(MainDb(), id);
    } catch (const EValidation &e) {
        message = e.message();
    }
    QCOMPARE(message, QStringLiteral("Data pembayaran sudah diposting"));
    // The source row still reads as it did right after posting.
    QCOMPARE(SourceState(QStringLiteral("bayarbiaya"), QStringLiteral("idbayarbiaya = %1").arg(id)),
             QStringLiteral("1/JU00000001"));
}

void BayarBiayaTest::deletesWithTheSplit()
{
    const qint64 id = SaveBayarBiaya(MainDb(), Payment({21, 22}));
    DeleteBayarBiaya(MainDb(), id);
    // Deleting removes the split rows as well as the header.
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from bayarperjamaah")), 0);
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from bayarbiaya")), 0);
    ActAsAdministrator();
    // With only view rights on the expense-payment menu, saving still goes through but deleting
    // throws ENoRight.
    CurrentUser.rights[miBayarPengeluaran] = rmView;
    const qint64 again = SaveBayarBiaya(MainDb(), Payment({21}));
    QVERIFY_THROWS_EXCEPTION(ENoRight, DeleteBayarBiaya(MainDb(), again));
}

// A payment in USD takes the USD cash holder's rate when none is given.
void BayarBiayaTest::rateAndCurrencyFromTheCashHolder()
{
    // One line of 10 under kind 2, paid from cash holder 2. Both are in USD, so the currency check
    // passes.
    TBayarBiayaInput in = Payment({21}, "10");
    in.idBiayaLuar = 2;
    in.idPenyimpan = 2;
    const qint64 id = SaveBayarBiaya(MainDb(), in);
    // No rate was given, so the header takes the holder's 15000. The total is the single line's
    // 10.
    QCOMPARE(Value(MainDb(), QStringLiteral("select concat(kodeuang, '/', cast(kurs as decimal(19,0)), '/', "
                                            "cast(nominal as decimal(19,0))) from bayarbiaya where idbayarbiaya = %1")
                                 .arg(id)),
             QStringLiteral("USD/15000/10"));
    const TJournalPostResult posted = PostJournal(MainDb(), AkDb(), jskBayarBiaya, {id, 0});
    // The posted journal has zero imbalance.
    QCOMPARE(JournalImbalance(posted.nojurnal), Decimal());
    // The cash holders the form offers, with their kind and rate.
    const std::vector<TKasPenyimpan> kas = LoadKasPenyimpan(MainDb());
    // Finds the USD holder by id in the list the form offers.
    const auto dolar = std::find_if(kas.begin(), kas.end(), [](const TKasPenyimpan &k) { return k.id == 2; });
    QVERIFY(dolar != kas.end());
    QCOMPARE(dolar->nama, QStringLiteral("Kas Dolar"));
    QCOMPARE(dolar->kodeUang, QStringLiteral("USD"));
    QCOMPARE(dolar->tipe, QStringLiteral("Brankas"));
    QCOMPARE(dolar->kurs, Decimal(15000));
}

// A kind paid once, not per pilgrim, takes the total typed: a negative one
// is refused and nothing is written.
void BayarBiayaTest::negativeTotalOfAKindPaidOnceRefused()
{
    // Kind 3 has perjamaah 0 and nominal 0, so the total is taken from the input rather than from
    // the split.
    g_expenseDb->exec("insert into biayaluar (idbiayaluar, nama, kodeuang, nominal, perjamaah, kodeakun) values "
               "(3, 'Sewa Bus', 'IDR', 0, 0, '5203')");
    TBayarBiayaInput in = Payment({21});
    in.idBiayaLuar = 3;
    in.nominal = Decimal(-500000);
    // The refusal leaves no header row.
    QCOMPARE(Refusal(in), QStringLiteral("Total Bayar tidak boleh kurang dari 0"));
    QCOMPARE(Count(MainDb(), QStringLiteral("select count(*) from bayarbiaya")), 0);
    in.nominal = Decimal(500000);
    // The positive total is saved as typed, 500000, even though the one line carries 250000.
    const qint64 id = SaveBayarBiaya(MainDb(), in);
    QCOMPARE(Value(MainDb(), QStringLiteral("select cast(nominal as decimal(19,0)) from bayarbiaya where idbayarbiaya = %1").arg(id)),
             QStringLiteral("500000"));
}

// Two workstations load one payment; the first one's change moves its
// version, and the second one's save is refused with nothing written.
void BayarBiayaTest::twoWorkstationsEditOnePayment()
{
    const qint64 id = SaveBayarBiaya(MainDb(), Payment({21, 22}));
    // Both copies are loaded at the same version, before either is changed.
    TBayarBiayaInput first = LoadBayarBiaya(MainDb(), id);
    TBayarBiayaInput second = LoadBayarBiaya(MainDb(), id);
    first.keterangan = QStringLiteral("Workstation satu");
    // This save moves the stored version to 1, as the check below shows.
    SaveBayarBiaya(MainDb(), first);
    second.keterangan = QStringLiteral("Workstation dua");
    second.lines.pop_back();
    // The second copy's version no longer matches, so its save is refused. Neither its remark nor
    // its dropped line is written.
    QCOMPARE(Refusal(second), StaleDataMessage());
    QCOMPARE(Value(MainDb(), QStringLiteral("select concat(keterangan, '/', versi) from bayarbiaya")),
             QStringLiteral("Workstation satu/1"));
    // The split still has both lines, although the refused copy had dropped one.
    QCOMPARE(Split(id), QStringLiteral("1:21:USD:250000 2:22:USD:250000"));
    // Loaded again, the change saves.
    second = LoadBayarBiaya(MainDb(), id);
    second.keterangan = QStringLiteral("Workstation dua");
    SaveBayarBiaya(MainDb(), second);
    QCOMPARE(Value(MainDb(), QStringLiteral("select concat(keterangan, '/', versi) from bayarbiaya")),
             QStringLiteral("Workstation dua/2"));
}

JELAVA_TEST_GUILESS_MAIN(BayarBiayaTest)
#include "tst_bayarbiaya.moc"
