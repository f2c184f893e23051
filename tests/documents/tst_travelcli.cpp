// jelavactl's document commands, run as a user runs the program: each
// stage of each kind through the same service as the screens, answering
// one JSON object with the application's id and the stage's number; a
// refusal is the Indonesian message on stderr, exit status 1 and nothing
// written; money read exactly; --as acts as another user with that user's
// rights; a stored stage's omitted keys keep their values.

#include "JelavactlRun.h"
#include "DocumentFixture.h"
#include "TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
    // When stdout is not a JSON object, this yields an empty object, so lookups come back
    // undefined and toInteger gives 0.
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

} // namespace

// Drives the command-line program as a separate run against the test database. Unlike the
// cancellation test, it registers no descriptors and sets no acting user in-process.
class TravelCliTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void wholeWorkflow_data() { KindRows(); }
    void wholeWorkflow();
    void refusalWritesNothing();
    void correctionsAndDeletes();
    void actsAsAnotherUser();
    void unknownKindAndKeys();

private:
    Run ctl(const QStringList &arguments, const QByteArray &input = QByteArray());
    std::unique_ptr<TestDatabase> m_db;
};

void TravelCliTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateDocumentDatabase(QStringLiteral("travelcli"));
}

void TravelCliTest::init()
{
    ResetDocumentData(*m_db);
}

void TravelCliTest::cleanupTestCase()
{
    m_db.reset();
}

Run TravelCliTest::ctl(const QStringList &arguments, const QByteArray &input)
{
    // Runs the program on the test database by name, feeds input on standard input, and allows
    // 60000 ms.
    const TJelavactlRun ran = RunJelavactl(m_db->name(), arguments, input, 60000);
    return {ran.exitCode, ran.out, ran.err};
}

void TravelCliTest::wholeWorkflow()
{
    QFETCH(const TTravelDocumentKind *, kind);
    const QString k = kind->code;
    // "--json -" reads the JSON from standard input. The estimate is given as a fractional number
    // and the down payment as a string, and both must be stored exactly, as shown by the four
    // decimal places checked below.
    Run r = ctl({"document", "apply", k, "--json", "-"},
                R"({"tanggal": "2025-03-10 09:30:00", "idkaryawan": 1, "idpeserta": 1, "idpendaftaran": 10,
                    "perkiraanbiaya": 1250000.75, "dp": "300000.25", "idpenyimpan": 1})");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The reply carries the id both as "id" and under the kind's key column.
    const qint64 id = r.json().value(QStringLiteral("id")).toInteger();
    QVERIFY(id > 0);
    QCOMPARE(r.json().value(kind->keyColumn).toInteger(), id);
    QCOMPARE(r.json().value(QStringLiteral("nomor")).toString(),
             DocumentKindPrefix(kind->applicationNumberKind) + QStringLiteral("00000001"));
    QCOMPARE(Value(QStringLiteral("select concat(perkiraanbiaya, ':', dp) from %1").arg(kind->applicationTable)),
             QStringLiteral("1250000.7500:300000.2500"));

    // This key/value fragment identifies the application in every later stage's JSON.
    const QString key = QStringLiteral("\"%1\": %2").arg(kind->keyColumn).arg(id);
    r = ctl({"document", "process", k, "--json", "-"},
            QStringLiteral("{%1, \"idkaryawan\": 2, \"keteranganmasuk\": \"Ke kantor imigrasi\"}").arg(key).toUtf8());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Processing issues no number, so "nomor" comes back null.
    QVERIFY(r.json().value(QStringLiteral("nomor")).isNull());
    QCOMPARE(State(*kind, id), int(asSedangDiproses));

    // The provider is sent only for kinds whose document has one. The document object is keyed by
    // the kind's documentTable name.
    const QString provider = kind->documentHasProvider ? QStringLiteral(", \"provider\": \"PT Amanah\"") : QString();
    r = ctl({"document", "result", k, "--json", "-"},
            QStringLiteral("{%1, \"nomornota\": \"NT-7\", \"idkaryawan2\": 1, \"biaya\": 450000, \"idpenyimpan\": 1, "
                           "\"%2\": {\"nomor\": \"C77\", \"tanggal\": \"2024-02-29\", \"nama\": \"AHMAD FAUZI\", "
                           "\"idkota\": 1%3}}")
                .arg(key, kind->documentTable, provider)
                .toUtf8());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.json().value(QStringLiteral("nomor")).toString(), QStringLiteral("NT-7"));
    const qint64 document = r.json().value(kind->documentKey).toInteger();
    QVERIFY(document > 0);
    // The expiry was proposed from the issue date.
    QCOMPARE(Value(QStringLiteral("select tglberlaku from %1").arg(kind->documentTable)),
             ProposeExpiry(*kind, QDate(2024, 2, 29)).toString(Qt::ISODate));
    // The result links the new document to registration 10, which was named at apply time.
    QCOMPARE(Value(QStringLiteral("select %1 from pendaftaran where idpendaftaran = 10").arg(kind->registrationDocumentColumn)),
             QString::number(document));

    r = ctl({"document", "handover", k, "--json", "-"},
            QStringLiteral("{%1, \"idkaryawan\": 1, \"biaya\": \"250000\", \"diterimaoleh\": \"AHMAD FAUZI\", "
                           "\"idpenyimpan\": 1}")
                .arg(key)
                .toUtf8());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.json().value(QStringLiteral("nomor")).toString(),
             DocumentKindPrefix(kind->handoverNumberKind) + QStringLiteral("00000001"));
    // Worked example: a handover cost of 250000 against a 300000.25 down payment gives bayar 0 and
    // a refund of 50000.25.
    QCOMPARE(Value(QStringLiteral("select concat(cast(bayar as double), ':', cast(pengembalian as double)) from %1").arg(kind->handoverTable)),
             QStringLiteral("0:50000.25"));
    QCOMPARE(State(*kind, id), int(asSudahDiambil));
}

void TravelCliTest::refusalWritesNothing()
{
    Run r = ctl({"document", "apply", "passport", "--json", "-"},
                R"({"idkaryawan": 1, "idpeserta": 1, "perkiraanbiaya": 100000, "dp": 200000, "idpenyimpan": 1})");
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.trimmed(), QStringLiteral("Uang muka melebihi perkiraan biaya"));
    QVERIFY(r.out.isEmpty());
    QCOMPARE(Count(QStringLiteral("permohonanpaspor")), 0);
    // Nothing consumed: the first number is still free.
    QCOMPARE(ProposeDocumentNumber(Db(), dkPermohonanPaspor), QStringLiteral("P00000001"));
    // The visa handover lacks required fields, so only the shared "harus diisi" wording is
    // checked.
    r = ctl({"document", "handover", "visa", "--json", "-"}, R"({"idpermohonanvisa": 99, "idkaryawan": 1})");
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("harus diisi")), qPrintable(r.err));
}

void TravelCliTest::correctionsAndDeletes()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Visa);
    // The application is brought to a result through the service directly. The later steps go
    // through the program.
    const qint64 id = ReadyApplication(kind);
    // A correction of the result: omitted keys keep their values.
    Run r = ctl({"document", "result", "visa", "--json", "-"},
                QStringLiteral(R"({"idpermohonanvisa": %1, "keterangankeluar": "Dikoreksi"})").arg(id).toUtf8());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(Value("select concat(nomornota, ':', keterangankeluar, ':', cast(biaya as double)) from urusvisa"),
             QStringLiteral("NT-001:Dikoreksi:450000"));
    r = ctl({"document", "clear-result", "visa", QString::number(id)});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(State(kind, id), int(asSedangDiproses));
    // Deleting is refused while a processing row exists. Deleting with --processing first takes
    // the application back to not yet processed, and only then does a plain delete remove it.
    r = ctl({"document", "delete", "visa", QString::number(id)});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.trimmed(), QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses"));
    r = ctl({"document", "delete", "visa", QString::number(id), "--processing"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(State(kind, id), int(asBelumDiproses));
    r = ctl({"document", "delete", "visa", QString::number(id)});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(Count(QStringLiteral("permohonanvisa")), 0);
}

void TravelCliTest::actsAsAnotherUser()
{
    // A counter clerk: insert right on the passport entry only, level 2.
    m_db->exec("insert into userlevel (iduserlevel, nama, kewenangan, hanyabaca) values (2, 'Loket', 1024, 1024)");
    m_db->exec("insert into user (iduser, uname, pwd, nama, iduserlevel) values (2, 'loket', '', 'Petugas Loket', 2)");
    // "--as loket" records the clerk's user id 2 in iduser.
    Run r = ctl({"document", "apply", "passport", "--as", "loket", "--json", "-"},
                R"({"idkaryawan": 1, "idpeserta": 1, "perkiraanbiaya": 100000})");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(Value("select iduser from permohonanpaspor"), QStringLiteral("2"));
    const QString id = QString::number(r.json().value(QStringLiteral("id")).toInteger());
    // Changing the stored application is refused: the clerk's level allows insert only.
    r = ctl({"document", "apply", "passport", "--as", "loket", "--json", "-"},
            QStringLiteral(R"({"idpermohonanpaspor": %1, "perkiraanbiaya": 5})").arg(id).toUtf8());
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.trimmed(), QStringLiteral("Anda tidak diperkenankan mengakses menu ini"));
    // The visa entry is outside the clerk's rights. Only the exit status and the absence of a row
    // are checked.
    r = ctl({"document", "apply", "visa", "--as", "loket", "--json", "-"},
            R"({"idkaryawan": 1, "idpeserta": 1})");
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(Count(QStringLiteral("permohonanvisa")), 0);
}

void TravelCliTest::unknownKindAndKeys()
{
    // An unknown kind is refused with a message naming the accepted kinds.
    Run r = ctl({"document", "apply", "ticket", "--json", "-"}, "{}");
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("passport, visa atau insurance")), qPrintable(r.err));
    // An unknown key is refused, and the message quotes it.
    r = ctl({"document", "apply", "passport", "--json", "-"}, R"({"idkaryawan": 1, "idpeserta": 1, "dpp": 5})");
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("\"dpp\"")), qPrintable(r.err));
    // A passport has no provider.
    const qint64 id = Apply(TravelDocumentKind(TDocumentType::Paspor));
    Process(TravelDocumentKind(TDocumentType::Paspor), id);
    // The provider key is refused inside the passport object.
    r = ctl({"document", "result", "passport", "--json", "-"},
            QStringLiteral(R"({"idpermohonanpaspor": %1, "paspor": {"provider": "X"}})").arg(id).toUtf8());
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("\"provider\"")), qPrintable(r.err));
}

JELAVA_TEST_MAIN(TravelCliTest)
#include "tst_travelcli.moc"
