// jelavactl's commands for what follows a registration: a cancellation
// saved, refused the second time and undone; a package transfer; letters
// saved and deleted. The same services as the forms; refusals on stderr
// with exit status 1 and nothing written.

#include "JelavactlRun.h"
#include "FollowUpFixture.h"
#include "TestMain.h"


namespace {

using FollowUpRun = TJelavactlRun;

} // namespace

// Runs the command-line tool as a separate process against the test database. Exit status and
// output are checked alongside the rows written.
class FollowUpCliTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void cancellationSavedRefusedAndUndone();
    void transferPrintsBothNumbers();
    void lettersSavedAndDeleted();

private:
    // Passes input as the tool's standard input, for the "--json -" commands, with a 60-second
    // limit.
    FollowUpRun ctl(const QStringList &arguments, const QByteArray &input = QByteArray());
    std::unique_ptr<TestDatabase> m_db;
};

FollowUpRun FollowUpCliTest::ctl(const QStringList &arguments, const QByteArray &input)
{
    return RunJelavactl(m_db->name(), arguments, input, 60000);
}

void FollowUpCliTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("followupcli"));
}

void FollowUpCliTest::init()
{
    ResetRegistrationData(*m_db);
    // The same 15,000 USD rate as the form tests, so paying ten million leaves 9,990,000 paid.
    m_db->exec("update matauang set kursjual = 15000 where kodeuang = 'USD'");
    ActAsAdministrator();
}

void FollowUpCliTest::cleanupTestCase()
{
    m_db.reset();
}

void FollowUpCliTest::cancellationSavedRefusedAndUndone()
{
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    // The fee is given as text with cents. The answer shows the refund: 9,990,000 - 1,000,000.50 =
    // 8,989,999.50.
    const QByteArray json = QStringLiteral("{\"idpendaftaran\": %1, \"idkaryawan\": 1, \"idpenyimpan\": 1, "
                                           "\"biayapembatalan\": \"1000000.50\", \"alasan\": \"Sakit\"}")
                                .arg(id)
                                .toUtf8();
    FollowUpRun r = ctl({"cancellation", "save", "--json", "-"}, json);
    QCOMPARE(r.exitCode, 0);
    const TJson answer = TJson::parse(r.out.toUtf8());
    QCOMPARE(answer[QStringLiteral("idpendaftaran")].text().toLongLong(), id);
    QVERIFY(!answer[QStringLiteral("nomor")].text().isEmpty());
    QCOMPARE(Decimal::fromText(answer[QStringLiteral("pengembalian")].text()), Decimal::fromText("8989999.50"));
    // A second cancellation of it is refused and writes nothing.
    r = ctl({"cancellation", "save", "--json", "-"}, json);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(AlreadyCancelledMessage()), qPrintable(r.err));
    QCOMPARE(CountRows(QStringLiteral("pembatalan")), 1);
    // Undo takes the registration id as an argument.
    r = ctl({"cancellation", "undo", QString::number(id)});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(CountRows(QStringLiteral("pembatalan")), 0);
    // A negative fee is refused.
    r = ctl({"cancellation", "save", "--json", "-"}, QByteArray(json).replace("\"1000000.50\"", "-5"));
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(CountRows(QStringLiteral("pembatalan")), 0);
    QCOMPARE(Rows(QStringLiteral("select batal from pendaftaran where idpendaftaran = %1").arg(id)), QStringLiteral("0"));
}

void FollowUpCliTest::transferPrintsBothNumbers()
{
    const qint64 id = NewRegistration();
    PayTenMillion(id);
    // Moves the paid registration to package 2 with no fee.
    const FollowUpRun r = ctl({"transfer", "save", "--json", "-"},
                      QStringLiteral("{\"idpendaftaran\": %1, \"idkaryawan\": 1, \"idpenyimpan\": 1, \"biayapembatalan\": 0, "
                                     "\"idpakettravel_baru\": 2}")
                          .arg(id)
                          .toUtf8());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const TJson answer = TJson::parse(r.out.toUtf8());
    QVERIFY(!answer[QStringLiteral("nomor")].text().isEmpty());
    QVERIFY(!answer[QStringLiteral("nomor_pembatalan")].text().isEmpty());
    // The answer's id is the new registration's, and its nomor is separate from nomor_pembatalan.
    const qint64 baru = answer[QStringLiteral("idpendaftaran")].text().toLongLong();
    QCOMPARE(Rows(QStringLiteral("select idpendaftaranbaru from pembatalan where idpendaftaran = %1").arg(id)), QString::number(baru));
    // The balance check that counts money carried over by transfers must find nothing.
    QCOMPARE(BalanceMismatchesWithTransfers(), QString());
}

void FollowUpCliTest::lettersSavedAndDeleted()
{
    const qint64 id = NewRegistration();
    // Starts from no letters and a single institution, so the letter counts are exact.
    m_db->exec("delete from pendaftarrekom");
    m_db->exec("delete from instansi");
    m_db->exec("insert into instansi (idinstansi, nama, idkota) values (1, 'Kantor Imigrasi', 321)");
    const QByteArray json = QStringLiteral("{\"idpendaftaran\": %1, \"idinstansi\": 1, \"perihal\": \"Paspor\"}").arg(id).toUtf8();
    // No number is given, so the save assigns one.
    FollowUpRun r = ctl({"letter", "save", "--json", "-"}, json);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const TJson first = TJson::parse(r.out.toUtf8());
    const QString nomor = first[QStringLiteral("nomor")].text();
    QVERIFY(nomor.startsWith(QStringLiteral("REKOM")));
    // The same number typed again is refused.
    r = ctl({"letter", "save", "--json", "-"},
            QStringLiteral("{\"idpendaftaran\": %1, \"idinstansi\": 1, \"nomor\": \"%2\"}").arg(id).arg(nomor).toUtf8());
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(CountRows(QStringLiteral("pendaftarrekom")), 1);
    // Deletes by the id printed in the first answer.
    r = ctl({"letter", "delete", first[QStringLiteral("id")].text()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(CountRows(QStringLiteral("pendaftarrekom")), 0);
}

JELAVA_TEST_MAIN(FollowUpCliTest)
#include "tst_followupcli.moc"
