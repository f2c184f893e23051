// A pilgrim's savings toward a trip: deposits and withdrawals numbered in
// their own series at the day's rate, each leaving the balance it tells;
// the refusals, nothing written by any (a withdrawal beyond the balance, a
// cash holder of another currency, nothing saved, no right); a balance
// moved into a registration as its down payment, the savings row and the
// payment naming each other and the ledger's sums holding; another
// pilgrim's registration refused; the latest row deleted with the payment
// it made; two workstations withdrawing at once, and a use and a
// withdrawal at once, never taking more than the balance.

#include "SavingsFixture.h"
#include "SaveThread.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "TestMain.h"

class TabunganTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void depositsAndWithdrawalsKeepTheBalance();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void balanceMovesIntoARegistration();
    void anotherPilgrimsRegistrationIsRefused();
    void deletingTheUseTakesItsPayment();
    void twoWithdrawalsAtOnceNeverOverdraw();
    void useAndWithdrawalAtOnceLeaveOneRefused();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TabunganTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("tabungan"));
}

void TabunganTest::init()
{
    ActAsAdministrator();
    ResetSavingsData(*m_db);
}

void TabunganTest::cleanupTestCase()
{
    m_db.reset();
}

void TabunganTest::depositsAndWithdrawalsKeepTheBalance()
{
    const TSavedTabungan first = Save(SavingsRow("500"));
    QCOMPARE(first.nomor, DocumentKindPrefix(dkTabunganPeserta) + QStringLiteral("00000001"));
    QCOMPARE(first.saldo, Decimal(500));
    // The rate of the day when none is given.
    QCOMPARE(Rows(QStringLiteral("select kurs, nominal, idpenyimpan from tabunganpeserta where idtabunganpeserta = %1")
                      .arg(first.id)),
             QStringLiteral("15000 500 3"));
    const TSavedTabungan second = Save(SavingsRow("-120.50"));
    QCOMPARE(second.nomor, DocumentKindPrefix(dkTabunganPeserta) + QStringLiteral("00000002"));
    QCOMPARE(second.saldo, Decimal::fromText("379.5"));
    TTabunganInput rupiah = SavingsRow("2000000", 1, 1);   // rupiah beside the dollars
    rupiah.kodeUang = QStringLiteral("IDR");
    Save(rupiah);
    const auto balances = LoadSaldoTabungan(*KxDB->FDBCon, 1);
    QCOMPARE(int(balances.size()), 2);
    QCOMPARE(balances[0].kodeUang, QStringLiteral("IDR"));
    QCOMPARE(balances[1].saldo, Decimal::fromText("379.5"));
    QCOMPARE(SavingsOf(2), Decimal(0));
}

void TabunganTest::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("nominal");
    QTest::addColumn<int>("holder");
    QTest::addColumn<int>("menuRights");
    QTest::addColumn<QString>("message");
    QTest::newRow("beyond the balance") << "-500.01" << 3 << 31 << SaldoKurangMessage(QStringLiteral("USD"), Decimal(500));
    QTest::newRow("holder of another currency") << "100" << 1 << 31 << "Penyimpan uang harus dalam mata uang USD";
    QTest::newRow("nothing") << "0" << 3 << 31 << "Nominal tidak boleh 0";
    QTest::newRow("view right only") << "100" << 3 << int(rmView | rmPrint) << "Anda tidak diperkenankan mengakses menu ini";
}

void TabunganTest::refusalsWriteNothing()
{
    QFETCH(QString, nominal);
    QFETCH(int, holder);
    QFETCH(int, menuRights);
    QFETCH(QString, message);
    Save(SavingsRow("500"));
    CurrentUser.rights[miTabungan] = quint8(menuRights);
    QCOMPARE(Refusal([&] { Save(SavingsRow(qPrintable(nominal), 1, holder)); }), message);
    QCOMPARE(CountRows(QStringLiteral("tabunganpeserta")), 1);
    QCOMPARE(SavingsOf(), Decimal(500));
    // The number was not used up.
    ActAsAdministrator();
    QCOMPARE(Save(SavingsRow("1")).nomor, DocumentKindPrefix(dkTabunganPeserta) + QStringLiteral("00000002"));
}

void TabunganTest::balanceMovesIntoARegistration()
{
    Save(SavingsRow("1000"));
    const qint64 reg = NewRegistration(1);
    const TSavedPakaiTabungan used = PakaiTabungan(*KxDB->FDBCon, UseFor(reg));
    // The registration had no down payment: this is it.
    QCOMPARE(used.seq, 0);
    QCOMPARE(used.saldo, Decimal(400));
    QCOMPARE(SavingsOf(), Decimal(400));
    // The savings row and the payment name each other.
    QCOMPARE(Rows(QStringLiteral("select idpendaftarbayar, nominal, idpenyimpan from tabunganpeserta where idtabunganpeserta = %1")
                      .arg(used.idTabungan)),
             QStringLiteral("%1 -600 3").arg(used.idPembayaran));
    QCOMPARE(Rows(QStringLiteral("select idtabunganpeserta, kodeuang, nominal, idpenyimpan, seq from pendaftarbayar "
                                 "where idpendaftarbayar = %1")
                      .arg(used.idPembayaran)),
             QStringLiteral("%1 USD 600 3 0").arg(used.idTabungan));
    QCOMPARE(BalanceMismatches(), QString());
    // An installment next time.
    QCOMPARE(PakaiTabungan(*KxDB->FDBCon, UseFor(reg, "100")).seq, 1);
    QCOMPARE(SavingsOf(), Decimal(300));
}

void TabunganTest::anotherPilgrimsRegistrationIsRefused()
{
    Save(SavingsRow("1000"));
    const qint64 other = NewRegistration(2);
    QCOMPARE(Refusal([&] { PakaiTabungan(*KxDB->FDBCon, UseFor(other)); }), QStringLiteral("Pendaftaran bukan milik peserta ini"));
    QCOMPARE(Refusal([&] { PakaiTabungan(*KxDB->FDBCon, UseFor(NewRegistration(1), "1000.01")); }),
             SaldoKurangMessage(QStringLiteral("USD"), Decimal(1000)));
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 0);
    QCOMPARE(CountRows(QStringLiteral("tabunganpeserta")), 1);
}

void TabunganTest::deletingTheUseTakesItsPayment()
{
    m_db->exec(QStringLiteral("delete from auditlog"));   // keys start again with each test's rows
    const TSavedTabungan deposit = Save(SavingsRow("1000"));
    const qint64 reg = NewRegistration(1);
    const TSavedPakaiTabungan used = PakaiTabungan(*KxDB->FDBCon, UseFor(reg));
    QCOMPARE(DeleteLatestTabungan(*KxDB->FDBCon, 1), used.nomor);
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), 0);
    // The trail keeps the deposit, the use and its delete.
    QCOMPARE(CountRows(QStringLiteral("auditlog"), QStringLiteral("tabel = 'tabunganpeserta' and aksi = 'tambah' and kunci in ('%1', '%2')")
                                                         .arg(deposit.id)
                                                         .arg(used.idTabungan)),
             2);
    QCOMPARE(CountRows(QStringLiteral("auditlog"),
                       QStringLiteral("tabel = 'tabunganpeserta' and aksi = 'hapus' and kunci = '%1'").arg(used.idTabungan)),
             1);
    QCOMPARE(SavingsOf(), Decimal(1000));
    QCOMPARE(BalanceMismatches(), QString());
    // A posted row stays.
    m_db->exec(QStringLiteral("update tabunganpeserta set posted = 1 where idtabunganpeserta = %1").arg(deposit.id));
    QCOMPARE(Refusal([&] { DeleteLatestTabungan(*KxDB->FDBCon, 1); }), QStringLiteral("Data tabungan sudah diposting"));
    QCOMPARE(SavingsOf(), Decimal(1000));
}

void TabunganTest::twoWithdrawalsAtOnceNeverOverdraw()
{
    Save(SavingsRow("500"));
    auto one = m_db->openSecondConnection();
    auto two = m_db->openSecondConnection();
    auto blocker = m_db->openSecondConnection();
    SaveThread first([&] { SaveTabungan(*one, SavingsRow("-300")); });
    SaveThread second([&] { SaveTabungan(*two, SavingsRow("-300")); });
    QVERIFY(RaceAtRow(*blocker, QStringLiteral("peserta"), QStringLiteral("idpeserta"), 1,
                      QStringLiteral("update peserta set versitabungan"), first, second));
    const QStringList errors{first.error, second.error};
    QCOMPARE(errors.count(QString()), 1);
    QVERIFY2(errors.contains(SaldoKurangMessage(QStringLiteral("USD"), Decimal(200))), qPrintable(errors.join('|')));
    QCOMPARE(SavingsOf(), Decimal(200));
}

void TabunganTest::useAndWithdrawalAtOnceLeaveOneRefused()
{
    Save(SavingsRow("500"));
    const qint64 reg = NewRegistration(1);
    auto one = m_db->openSecondConnection();
    auto two = m_db->openSecondConnection();
    auto blocker = m_db->openSecondConnection();
    SaveThread use([&] { PakaiTabungan(*one, UseFor(reg, "400")); });
    SaveThread withdraw([&] { SaveTabungan(*two, SavingsRow("-300")); });
    QVERIFY(RaceAtRow(*blocker, QStringLiteral("peserta"), QStringLiteral("idpeserta"), 1,
                      QStringLiteral("update peserta set versitabungan"), use, withdraw));
    const QStringList errors{use.error, withdraw.error};
    QCOMPARE(errors.count(QString()), 1);
    QVERIFY2(errors.join('|').contains(QStringLiteral("tidak mencukupi")), qPrintable(errors.join('|')));
    QVERIFY(SavingsOf() >= Decimal(0));
    QCOMPARE(CountRows(QStringLiteral("pendaftarbayar")), use.error.isEmpty() ? 1 : 0);
    QCOMPARE(BalanceMismatches(), QString());
}

JELAVA_TEST_GUILESS_MAIN(TabunganTest)
#include "tst_tabungan.moc"
