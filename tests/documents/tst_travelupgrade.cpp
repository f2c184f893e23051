// The upgrade of a database that older releases wrote: the application
// and handover numbers get unique keys, the office's receipt number one
// that ignores the rows without a result, the applications' and
// processings' dates their indexes. Numbers that older releases stored
// twice stay as they were: the step names them in err.log, leaves the
// stored date before it and is tried again at the next start, which adds
// the key once they were renumbered.

#include "DocumentFixture.h"
#include "schema/SchemaUpgrade.h"
#include "TestMain.h"

#include <QTemporaryDir>

namespace {

const char *const Kinds[] = {"paspor", "visa", "asuransi"};

bool hasIndex(const QString &table, const QString &index)
{
    return Count(QStringLiteral("information_schema.STATISTICS"),
                 QStringLiteral("TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' AND INDEX_NAME = '%2'").arg(table, index))
        > 0;
}

// The tables as the releases before these keys left them.
void withoutTheKeys(TestDatabase &db)
{
    for (const char *name : Kinds) {
        const QString kind = QString::fromLatin1(name);
        db.exec(QStringLiteral("ALTER TABLE permohonan%1 DROP INDEX nomor, DROP INDEX tanggal").arg(kind));
        db.exec(QStringLiteral("ALTER TABLE serahterima%1 DROP INDEX nomor").arg(kind));
        db.exec(QStringLiteral("ALTER TABLE urus%1 DROP INDEX nomornota, DROP INDEX tanggal, DROP COLUMN nomornotaunik")
                    .arg(kind));
    }
    db.exec("UPDATE applog SET aupdate = '2026-12-04 00:00:00' WHERE aid = 1");
}

} // namespace

class TravelUpgradeTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void keysAreAdded();
    void doubledNumbersAreNamedAndKept();

private:
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_dir;
};

void TravelUpgradeTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateDocumentDatabase(QStringLiteral("travelupgrade"));
}

void TravelUpgradeTest::init()
{
    ResetDocumentData(*m_db);
    // Put the keys back as the current schema has them, then take them off.
    Schema::runStartupUpgrade(Db(), QString());
    withoutTheKeys(*m_db);
}

void TravelUpgradeTest::cleanupTestCase()
{
    m_db.reset();
}

void TravelUpgradeTest::keysAreAdded()
{
    const auto &kind = TravelDocumentKind(TDocumentType::Paspor);
    const qint64 a = Apply(kind);
    const qint64 b = Apply(kind, Permohonan(2));
    Process(kind, a);
    Process(kind, b);   // two rows without a result: empty receipt numbers
    const auto result = Schema::runStartupUpgrade(Db(), m_dir.filePath(QStringLiteral("err.log")));
    QVERIFY2(result.ok(), qPrintable(result.failures.value(0).message));
    QCOMPARE(result.storedAfter, Schema::startupUpgradeSteps().last());
    for (const char *name : Kinds) {
        const QString k = QString::fromLatin1(name);
        QVERIFY(hasIndex(QStringLiteral("permohonan") + k, QStringLiteral("nomor")));
        QVERIFY(hasIndex(QStringLiteral("permohonan") + k, QStringLiteral("tanggal")));
        QVERIFY(hasIndex(QStringLiteral("serahterima") + k, QStringLiteral("nomor")));
        QVERIFY(hasIndex(QStringLiteral("urus") + k, QStringLiteral("nomornota")));
        QVERIFY(hasIndex(QStringLiteral("urus") + k, QStringLiteral("tanggal")));
    }
    // The hidden column stays out of "select *".
    const auto row = Db().select(QStringLiteral("select * from uruspaspor limit 1"));
    QVERIFY(!row->hasField(QStringLiteral("nomornotaunik")));
    // A second start changes nothing.
    QCOMPARE(Schema::runStartupUpgrade(Db(), QString()).changes, QStringList());
}

void TravelUpgradeTest::doubledNumbersAreNamedAndKept()
{
    const auto &visa = TravelDocumentKind(TDocumentType::Visa);
    TPermohonanInput in = Permohonan();
    in.nomor = QStringLiteral("V-GANDA");
    const qint64 first = Apply(visa, in);
    // Stored twice by an older release, which did not look.
    m_db->exec("insert into permohonanvisa (tanggal, iduser, nomor, idpeserta, idkaryawan) "
               "values ('2025-03-10 10:00:00', 1, 'V-GANDA', 2, 1)");
    const qint64 second = KxDB->GetValue(QStringLiteral("select max(idpermohonanvisa) from permohonanvisa"), vkLargeInt)
                              .toLongLong();
    Process(visa, first);
    Process(visa, second);
    m_db->exec("update urusvisa set nomornota = 'NT-SAMA'");
    const QString log = m_dir.filePath(QStringLiteral("err2.log"));
    const auto failed = Schema::runStartupUpgrade(Db(), log);
    QCOMPARE(failed.failedSteps(), (QList<QDate>{QDate(2026, 12, 29), QDate(2026, 12, 30)}));
    QStringList messages;
    for (const Schema::UpgradeFailure &f : failed.failures)
        messages << f.message;
    QVERIFY2(messages.contains(QStringLiteral("Kunci unik permohonanvisa.nomor belum dibuat: nomor ganda \"V-GANDA\"")),
             qPrintable(messages.join('\n')));
    QVERIFY2(messages.contains(QStringLiteral("Kunci unik urusvisa.nomornota belum dibuat: nomor ganda \"NT-SAMA\"")),
             qPrintable(messages.join('\n')));
    QVERIFY(QFile::exists(log));
    // The stored step stays before the first failed one, so the next start tries it again.
    QVERIFY(failed.storedAfter < QDate(2026, 12, 29));
    // The other tables got theirs, and the user's rows are as they were.
    QVERIFY(hasIndex(QStringLiteral("permohonanpaspor"), QStringLiteral("nomor")));
    QVERIFY(hasIndex(QStringLiteral("urusasuransi"), QStringLiteral("nomornota")));
    QVERIFY(hasIndex(QStringLiteral("permohonanvisa"), QStringLiteral("tanggal")));
    QVERIFY(!hasIndex(QStringLiteral("permohonanvisa"), QStringLiteral("nomor")));
    QCOMPARE(Count(QStringLiteral("permohonanvisa"), QStringLiteral("nomor = 'V-GANDA'")), 2);
    // Meanwhile the saves still refuse a taken number.
    TPermohonanInput third = Permohonan(3);
    third.nomor = QStringLiteral("V-GANDA");
    QCOMPARE(RefusalOf([&] { SavePermohonan(Db(), visa, third); }), QStringLiteral("Nomor permohonan sudah ada"));

    // Renumbered, the next start adds the keys and moves on.
    m_db->exec(QStringLiteral("update permohonanvisa set nomor = 'V-GANDA-2' where idpermohonanvisa = %1").arg(second));
    m_db->exec(QStringLiteral("update urusvisa set nomornota = 'NT-SAMA-2' where idpermohonanvisa = %1").arg(second));
    const auto retried = Schema::runStartupUpgrade(Db(), log);
    QVERIFY2(retried.ok(), qPrintable(retried.failures.value(0).message));
    QCOMPARE(retried.storedAfter, Schema::startupUpgradeSteps().last());
    QVERIFY(hasIndex(QStringLiteral("permohonanvisa"), QStringLiteral("nomor")));
    QVERIFY(hasIndex(QStringLiteral("urusvisa"), QStringLiteral("nomornota")));
}

JELAVA_TEST_MAIN(TravelUpgradeTest)
#include "tst_travelupgrade.moc"
