// Medical checks of registrations: numbered in their own series, the
// registration's status following its checks (a check that found the
// pilgrim fit, changed to unfit, deleted); the refusals, nothing written
// by any; the list of a package with who still lacks a check; and the
// manifest reading the status and the vaccination.

#include "../registration/RegistrationFixture.h"
#include "departure/ManifestService.h"
#include "medical/CekMedisService.h"
#include "units/DocumentNumbers.h"
#include "TestMain.h"

namespace {

// Clears the medical checks before the shared registration reset, so every test starts with no
// check rows and a fresh number series, as the first save in each test expects number 00000001.
void resetMedicalData(TestDatabase &db)
{
    // Foreign key checks are switched off only around the delete, so the check rows can go
    // regardless of the rows they point to, and are switched back on before anything else is
    // written.
    db.exec("set foreign_key_checks = 0");
    db.exec("delete from cekmedis");
    db.exec("set foreign_key_checks = 1");
    ResetRegistrationData(db);
}

// A fit pilgrim, examined and vaccinated, paid in full into the IDR safe.
TCekMedisInput medicalCheck(qint64 idPendaftaran)
{
    // Cost and payment are both 450000, so a check built here is fully paid (lunas 1), and its
    // result is the fit value from HasilMemenuhiSyarat.
    TCekMedisInput in;
    in.tanggal = QDateTime(QDate(2027, 1, 20), QTime(8, 0));
    in.idKaryawan = 1;
    in.idPendaftaran = idPendaftaran;
    in.tempat = QStringLiteral("RS Haji Jakarta");
    in.vaksin = QStringLiteral("Meningitis ACWY");
    in.hasil = HasilMemenuhiSyarat();
    in.biaya = Decimal(450000);
    in.bayar = Decimal(450000);
    in.idPenyimpan = 1;
    return in;
}

// Returns the registration's two columns joined by a space, for example "1 0" when a check exists
// but its result is unfit.
QString medicalStatusOf(qint64 idPendaftaran)
{
    return Rows(QStringLiteral("select cekmedis, statuscekmedis from pendaftaran where idpendaftaran = %1").arg(idPendaftaran));
}

} // namespace

class CekMedisTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void registrationStatusFollowsItsChecks();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void listShowsWhoStillLacksACheck();
    void manifestReadsTheStatus();

private:
    // Opened once in initTestCase and released in cleanupTestCase; every test case shares it and
    // init empties it.
    std::unique_ptr<TestDatabase> m_db;
};

void CekMedisTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("cekmedis"));
}

// Runs before each test case, so rights changed by one case, such as the view-only row, do not
// reach the next.
void CekMedisTest::init()
{
    ActAsAdministrator();
    resetMedicalData(*m_db);
}

void CekMedisTest::cleanupTestCase()
{
    m_db.reset();
}

void CekMedisTest::registrationStatusFollowsItsChecks()
{
    const qint64 reg = NewRegistration(1);
    // A new registration starts with no check and no fit status.
    QCOMPARE(medicalStatusOf(reg), QStringLiteral("0 0"));
    // The registration as the form shows it beside the check.
    const TCekMedisPendaftaran shown = LoadCekMedisPendaftaran(*KxDB->FDBCon, reg);
    QVERIFY(shown.found);
    QCOMPARE(shown.nomor, Rows(QStringLiteral("select nomor from pendaftaran where idpendaftaran = %1").arg(reg)));
    QVERIFY(!shown.nomor.isEmpty());
    QCOMPARE(shown.namaPeserta, QStringLiteral("AHMAD FAUZI"));
    QCOMPARE(shown.namaPaket, QStringLiteral("UMROH MARET"));
    const TSavedCekMedis saved = SaveCekMedis(*KxDB->FDBCon, medicalCheck(reg));
    // The number is the check kind's prefix followed by an eight-digit counter.
    QCOMPARE(saved.nomor, DocumentKindPrefix(dkCekMedis) + QStringLiteral("00000001"));
    QVERIFY(saved.statusPendaftaran);
    QCOMPARE(medicalStatusOf(reg), QStringLiteral("1 1"));
    // The check takes pilgrim 1 from its registration, and lunas is 1 because the payment equals
    // the cost.
    QCOMPARE(Rows(QStringLiteral("select idpeserta, lunas, hasil from cekmedis where idcekmedis = %1").arg(saved.id)),
             QStringLiteral("1 1 Memenuhi syarat"));
    // Found unfit after all.
    TCekMedisView stored = LoadCekMedis(*KxDB->FDBCon, saved.id);
    stored.input.hasil = QStringLiteral("Tidak memenuhi syarat");
    // Saving the loaded input again edits the stored check: the flag stays at 1 and the status
    // drops to 0.
    QVERIFY(!SaveCekMedis(*KxDB->FDBCon, stored.input).statusPendaftaran);
    QCOMPARE(medicalStatusOf(reg), QStringLiteral("1 0"));
    // A second check that finds him fit, then deleted again.
    const TSavedCekMedis second = SaveCekMedis(*KxDB->FDBCon, medicalCheck(reg));
    // The series keeps counting even though the first check still exists.
    QCOMPARE(second.nomor, DocumentKindPrefix(dkCekMedis) + QStringLiteral("00000002"));
    QCOMPARE(medicalStatusOf(reg), QStringLiteral("1 1"));
    DeleteCekMedis(*KxDB->FDBCon, second.id);
    // With the fit check gone, the status falls back to the remaining unfit check instead of being
    // cleared.
    QCOMPARE(medicalStatusOf(reg), QStringLiteral("1 0"));
}

void CekMedisTest::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    // Each row names the one change applied to a valid check and the refusal it must produce.
    QTest::newRow("no place") << "tempat" << "Tempat cek medis harus diisi";
    QTest::newRow("paid more than it cost") << "bayar" << "Bayar melebihi biaya";
    QTest::newRow("paid into nothing") << "penyimpan" << "Dibayar ke harus diisi";
    QTest::newRow("paid into dollars") << "dolar" << "Dibayar ke harus penyimpan uang dengan mata uang acuan";
    QTest::newRow("cancelled registration") << "batal" << "Pendaftaran sudah dibatalkan";
    QTest::newRow("view right only") << "hak" << "Anda tidak diperkenankan mengakses menu ini";
}

// Every case starts from a valid check for a new registration, applies a single change, and then
// expects the refusal, no check row and an untouched status.
void CekMedisTest::refusalsWriteNothing()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    const qint64 reg = NewRegistration(1);
    TCekMedisInput in = medicalCheck(reg);
    if (change == QLatin1String("tempat"))
        in.tempat = QStringLiteral("  ");
    else if (change == QLatin1String("bayar"))
        in.bayar = Decimal(450001);
    else if (change == QLatin1String("penyimpan"))
        in.idPenyimpan = QVariant();
    else if (change == QLatin1String("dolar"))
        in.idPenyimpan = 3;
    else if (change == QLatin1String("batal"))
        m_db->exec(QStringLiteral("update pendaftaran set batal = 1 where idpendaftaran = %1").arg(reg));
    else if (change == QLatin1String("hak"))
        CurrentUser.rights[miCekMedis] = quint8(rmView | rmPrint);
    QCOMPARE(Refusal([&] { SaveCekMedis(*KxDB->FDBCon, in); }), message);
    QCOMPARE(CountRows(QStringLiteral("cekmedis")), 0);
    QCOMPARE(medicalStatusOf(reg), QStringLiteral("0 0"));
}

void CekMedisTest::listShowsWhoStillLacksACheck()
{
    // Both registrations fall in package 1, as the package 1 list shows, while package 2 stays
    // empty.
    const qint64 fit = NewRegistration(1);
    const qint64 unchecked = NewRegistration(2);
    SaveCekMedis(*KxDB->FDBCon, medicalCheck(fit));
    QCOMPARE(Rows(QStringLiteral("select idpendaftaran, statuscek, vaksin from (%1) l order by idpendaftaran")
                      .arg(CekMedisListSql(1, false))),
             QStringLiteral("%1 Sudah Meningitis ACWY; %2 Belum null").arg(fit).arg(unchecked));
    // With the second argument true, the list keeps only the registrations still lacking a check.
    QCOMPARE(Rows(QStringLiteral("select idpendaftaran from (%1) l").arg(CekMedisListSql(1, true))), QString::number(unchecked));
    // Package 2 has nobody.
    QCOMPARE(Rows(QStringLiteral("select idpendaftaran from (%1) l").arg(CekMedisListSql(2, false))), QString());
}

void CekMedisTest::manifestReadsTheStatus()
{
    const qint64 fit = NewRegistration(1);
    const qint64 unchecked = NewRegistration(2);
    SaveCekMedis(*KxDB->FDBCon, medicalCheck(fit));
    // Both passports are ready: the manifest lists them.
    m_db->exec("update pendaftaran set statuspaspor = 1");
    QStringList seen;
    for (const TManifestPeserta &p : ListManifestPaket(*KxDB->FDBCon, 1))
        seen << QStringLiteral("%1 %2 %3")
                    .arg(p.idPendaftaran)
                    .arg(ManifestColumnValue(p, QStringLiteral("cekmedis")).toString(),
                         ManifestColumnValue(p, QStringLiteral("vaksin")).toString());
    // Sorting makes the comparison independent of the order ListManifestPaket returns.
    seen.sort();
    QCOMPARE(seen, (QStringList{QStringLiteral("%1 Sudah Meningitis ACWY").arg(fit),
                                QStringLiteral("%1 Belum ").arg(unchecked)}));
}

JELAVA_TEST_GUILESS_MAIN(CekMedisTest)
#include "tst_cekmedis.moc"
